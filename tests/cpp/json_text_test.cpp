// The depth bound on JSON from outside, counted before any parse.
#include <gtest/gtest.h>

#include <string>

#include "base/JsonText.h"

using namespace cocos2d;

namespace {

// nested(2, '[', ']') gives "[[]]", which is 2 levels deep.
std::string nested(int depth, char open, char close) { return std::string(depth, open) + std::string(depth, close); }

TEST(JsonTextTest, DepthIsCountedAsAParserTokenizes) {
    struct Case {
        const char* what;
        std::string text;
        int limit;
        bool within;
    };
    const Case cases[] = {
        {"flat object", R"({"a": 1, "b": [1, 2]})", 2, true},
        {"one level too deep", R"({"a": [[1]]})", 2, false},
        {"arrays at the limit", nested(512, '[', ']'), kMaxJsonDepth, true},
        {"arrays past the limit", nested(513, '[', ']'), kMaxJsonDepth, false},
        {"a peer's 200 000 levels", "[\"e\"," + nested(200000, '[', ']') + "]", kMaxJsonDepth, false},
        {"brackets inside a string count for nothing", R"(["[[[[{{{{"])", 1, true},
        {"an escaped quote does not end the string", R"(["\"[[[["])", 1, true},
        {"an escaped backslash does", R"(["\\", [[1]]])", 2, false},
        {"siblings do not add up", "[[1],[2],[3],{\"a\":2}]", 2, true},
    };
    for (const Case& c : cases) EXPECT_EQ(jsonNestingWithin(c.text, c.limit), c.within) << c.what;
}

TEST(JsonTextTest, ParseRefusesTheTooDeepAndTheMalformed) {
    rapidjson::Document document;
    EXPECT_TRUE(parseJson(document, R"({"maxAgents": 4})"));
    ASSERT_TRUE(document.IsObject());
    EXPECT_EQ(document["maxAgents"].GetInt(), 4);

    // The document still holds the object parsed above, so the null check shows that a refusal
    // also clears earlier contents. The next refusal comes from text that ends too early, not from
    // depth.
    EXPECT_FALSE(parseJson(document, nested(100000, '{', '}')));
    EXPECT_TRUE(document.IsNull());
    EXPECT_FALSE(parseJson(document, "{\"a\": "));
    EXPECT_TRUE(document.IsNull());
    // Deep, but within the bound: parsed without recursion and freed.
    EXPECT_TRUE(parseJson(document, nested(kMaxJsonDepth, '[', ']')));
    EXPECT_TRUE(document.IsArray());
}

}  // namespace
