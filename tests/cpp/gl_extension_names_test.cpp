// How "getSupportedExtensions" cuts GL's extension text into names.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "opengl/opengl_natives.h"

namespace {

std::vector<std::string> names(std::string_view text) {
    std::vector<std::string> out;
    for (std::string_view name : jsb::gl::splitExtensions(text)) out.emplace_back(name);
    return out;
}

TEST(GLExtensionNames, SplitsAsTheDriverTextIsWalked) {
    const struct {
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {"GL_A GL_B GL_C", {"GL_A", "GL_B", "GL_C"}},
        {"GL_A,GL_B", {"GL_A", "GL_B"}},
        {"GL_A, GL_B", {"GL_A", " GL_B"}},
        // A trailing separator gives no empty last name, as Mesa's text ends.
        {"GL_A GL_B ", {"GL_A", "GL_B"}},
        {"GL_A,", {"GL_A"}},
        // The character after a separator begins the next name, even a separator.
        {"GL_A  GL_B", {"GL_A", " GL_B"}},
        {"GL_A   GL_B", {"GL_A", " ", "GL_B"}},
        {"GL_A ,", {"GL_A", ","}},
        {"GL_A", {"GL_A"}},
        {"x", {"x"}},
        {"", {""}},
        {" ", {""}},
        {" GL_A", {"", "GL_A"}},
    };
    for (const auto& c : cases) EXPECT_EQ(names(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
