// The sprite, batch-node and frame-cache bindings where a script alone cannot
// tell: the capacity the batch node's atlas gets, and which failures write
// the two log lines under which name.
#include <png.h>

#include <string>

#include "2d/SpriteBatchNode.h"
#include "game_fixture.h"
#include "image_files.h"
#include "renderer/TextureAtlas.h"

namespace {

// Every test starts with a 4 x 4 image named tile.png in the game folder, so the rows that name a
// file find one that loads. The base set-up runs first and the image is written into the folder it
// uses.
class SpriteBindingsTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        image_files::write(game.path("tile.png").string(),
                           image_files::png(4, 4, PNG_COLOR_TYPE_RGBA, image_files::Bytes(4 * 4 * 4, 255)));
    }
};

TEST_F(SpriteBindingsTest, BatchNodeAtlasesHold29QuadsUnlessTheScriptSaysOtherwise) {
    struct Row {
        const char* make;
        ssize_t capacity;
    };
    // The rows come in pairs, one call without a capacity and one with it, for each of the two
    // factories and the two init methods. An explicit 0 stays 0 instead of counting as left out,
    // and the string '7' is converted to the number 7.
    const Row rows[] = {
        {"cc.SpriteBatchNode.create('tile.png')", 29},
        {"cc.SpriteBatchNode.create('tile.png', 5)", 5},
        {"cc.SpriteBatchNode.createWithTexture(null)", 29},
        {"cc.SpriteBatchNode.createWithTexture(null, 0)", 0},
        {"(function () { var b = new cc.SpriteBatchNode(); b.initWithFile('tile.png'); return b; })()", 29},
        {"(function () { var b = new cc.SpriteBatchNode(); b.initWithFile('tile.png', '7'); return b; })()", 7},
        {"(function () { var b = new cc.SpriteBatchNode(); b.initWithTexture(null); return b; })()", 29},
        {"(function () { var b = new cc.SpriteBatchNode(); b.initWithTexture(null, 3); return b; })()", 3},
    };
    for (const Row& row : rows) {
        // Each row assigns the same script variable again, so nativeOf must be asked afresh for
        // the object behind it.
        eval(std::string("var b = ") + row.make + ";");
        auto* batch = nativeOf<cocos2d::SpriteBatchNode>("b");
        ASSERT_NE(batch, nullptr) << row.make;
        // A null texture still has to give the node an atlas. This is asserted because the next
        // line reads through the pointer.
        ASSERT_NE(batch->getTextureAtlas(), nullptr) << row.make;
        EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), row.capacity) << row.make;
    }
}

TEST_F(SpriteBindingsTest, FailuresAreLoggedOrRaisedAtOnce) {
    struct Row {
        const char* call;
        const char* message;
        const char* logName;  // null: raised without log lines
    };
    // The message and the log name are separate columns because one does not follow from the
    // other: addSpriteFrames given {} raises a bare "Invalid Native Object", yet its log lines
    // carry the full function name. Calling a prototype method on {} supplies a receiver that has
    // no native object.
    const Row rows[] = {
        {"cc.Sprite.prototype.textureLoaded.call({})", "Invalid Native Object", nullptr},
        {"cc.Sprite.create(1, 2, 3)", "js_cocos2dx_Sprite_create : wrong number of arguments", nullptr},
        {"cc.SpriteBatchNode.prototype.getDescendants.call({})",
         "js_cocos2dx_SpriteBatchNode_getDescendants : Invalid Native Object",
         "js_cocos2dx_SpriteBatchNode_getDescendants"},
        {"new cc.SpriteBatchNode().getDescendants(1)",
         "js_cocos2dx_SpriteBatchNode_getDescendants : wrong number of arguments: 1, was expecting 0", nullptr},
        // Renamed rows log and raise under their engine members' names.
        {"cc.SpriteFrameCache.getInstance().getSpriteFrame(undefined)",
         "js_cocos2dx_SpriteFrameCache_getSpriteFrameByName : Error processing arguments",
         "js_cocos2dx_SpriteFrameCache_getSpriteFrameByName"},
        {"cc.SpriteFrameCache.getInstance().addSpriteFrames('a.plist', {})", "Invalid Native Object",
         "js_cocos2dx_SpriteFrameCache_addSpriteFramesWithFile"},
        {"new cc.Sprite().setTextureAtlas({})", "Invalid Native Object", "js_cocos2dx_Sprite_setTextureAtlas"},
        {"cc.AtlasNode.create('tile.png', 1, 'x', 1)", "js_cocos2dx_AtlasNode_create : Error processing arguments",
         "js_cocos2dx_AtlasNode_create"},
    };
    for (const Row& row : rows) expectFailure(row.call, row.message, row.logName);
}

}  // namespace
