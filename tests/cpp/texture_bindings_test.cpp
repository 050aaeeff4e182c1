// Textures made by scripts, compared pixel for pixel with the engine's: the
// defaults that the shorter forms of initWithString pass.
#include "game_fixture.h"
#include "renderer/Texture2D.h"

using namespace cocos2d;

namespace {

class TextureBindingsTest : public ScriptSceneTest {
protected:
    // The pixels of a new texture given `arguments` of initWithString.
    std::vector<unsigned char> textPixels(const std::string& arguments) {
        EXPECT_EQ(eval("var t = new cc.Texture2D(); t.initWithString(" + arguments + ")"), "true") << arguments;
        Texture2D* texture = nativeOf<Texture2D>("t");
        return texture ? texture->getPixels() : std::vector<unsigned char>();
    }
};

// The box, the horizontal and the vertical alignment left out: none,
// centred, from the top.
TEST_F(TextureBindingsTest, InitWithStringPassesTheEngineDefaults) {
    eval("var F = 'DejaVu Sans', B = {width: 160, height: 80};");
    struct Case {
        const char* shorter;
        const char* longer;
        bool same;
    };
    const Case cases[] = {
        {"'Hi', F, 20", "'Hi', F, 20, {width: 0, height: 0}, 1, 0", true},
        {"'Hi', {fontName: F, fontSize: 20}", "'Hi', F, 20, {width: 0, height: 0}, 1, 0", true},
        {"'Hi', F, 20, B", "'Hi', F, 20, B, 1, 0", true},
        {"'Hi', F, 20, B", "'Hi', F, 20, B, 0, 0", false},
        {"'Hi', F, 20, B, 0", "'Hi', F, 20, B, 0, 0", true},
        {"'Hi', F, 20, B, 0", "'Hi', F, 20, B, 0, 2", false},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> shorter = textPixels(c.shorter);
        std::vector<unsigned char> longer = textPixels(c.longer);
        ASSERT_FALSE(shorter.empty()) << c.shorter;
        EXPECT_EQ(shorter == longer, c.same) << c.shorter << " against " << c.longer;
    }
}

}  // namespace
