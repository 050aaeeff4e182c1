// Shader programs from scripts in a headless run: nothing compiles, and the
// script learns it from the initialiser's false and one log line.
#include "game_fixture.h"
#include "renderer/GLStateCache.h"

namespace {

// Calls the script bindings of GLProgram with no GL context and checks that each call returns its
// failure value and writes exactly one log line.
class HeadlessShaderBindingsTest : public LaunchedHostTest {};

TEST_F(HeadlessShaderBindingsTest, InitReturnsFalseWithItsOneLogLine) {
    // The expected results hold only without a context, so the test stops here if there is one.
    ASSERT_EQ(cocos2d::GL::contextId(), 0u) << "runs headless";
    const std::string noCompile = "GLProgram: no GL context, so the shaders cannot be compiled\n";
    const std::string noLink = "GLProgram: no GL context, so the program cannot be linked\n";
    struct Case {
        const char* script;
        const char* result;
        // A reference to one of the two strings above, which therefore have to outlive the table.
        const std::string& logged;
    };
    // The factories differ on failure: createWithByteArrays gives null, while create and
    // createWithString still give an object, whose program name is 0.
    const Case cases[] = {
        {"new cc.GLProgram().initWithString('void main() {}', 'void main() {}')", "false", noCompile},
        {"new cc.GLProgram().initWithString('void main() {}', 'void main() {}', '#define A 1')", "false", noCompile},
        {"new cc.GLProgram().init('a.vsh', 'a.fsh')", "false", noCompile},
        {"new cc.GLProgram().link()", "false", noLink},
        {"cc.GLProgram.createWithByteArrays('void main() {}', 'void main() {}')", "null", noCompile},
        {"cc.GLProgram.create('a.vsh', 'a.fsh').getProgram()", "0", noCompile},
        {"var made = cc.GLProgram.createWithString('a', 'b'); var name = made.getProgram(); made.release(); name", "0",
         noCompile},
    };
    for (const Case& c : cases) {
        // Captured anew for each row, so a line from one call cannot be counted for another.
        testing::internal::CaptureStdout();
        std::string result = eval(c.script);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.logged) << c.script;
        EXPECT_EQ(result, c.result) << c.script;
    }
}

}  // namespace
