// cc.Sprite, cc.SpriteBatchNode, cc.SpriteFrame, cc.SpriteFrameCache and
// cc.AtlasNode. No script class is bound to TextureAtlas: its getters give
// null and its setters take only null.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// Members with default arguments, and the engine's defaults.
bool initBatchWithTexture(SpriteBatchNode* batch, Texture2D* texture, std::optional<ssize_t> capacity) {
    // Only a missing capacity gets the default; an explicit 0 is a value and is passed on as 0.
    return batch->initWithTexture(texture, capacity.value_or(SpriteBatchNode::DEFAULT_CAPACITY));
}
bool initBatchWithFile(SpriteBatchNode* batch, const std::string& file, std::optional<ssize_t> capacity) {
    return batch->initWithFile(file, capacity.value_or(SpriteBatchNode::DEFAULT_CAPACITY));
}
// A static function has no receiver, so the first parameter is already the script's first
// argument; in the two init functions above it is the object the method is called on.
SpriteBatchNode* createSpriteBatch(const std::string& file, std::optional<ssize_t> capacity) {
    return SpriteBatchNode::create(file, capacity.value_or(SpriteBatchNode::DEFAULT_CAPACITY));
}
SpriteBatchNode* createSpriteBatchWithTexture(Texture2D* texture, std::optional<ssize_t> capacity) {
    return SpriteBatchNode::createWithTexture(texture, capacity.value_or(SpriteBatchNode::DEFAULT_CAPACITY));
}

// Statics come from the manual registration (cc.Sprite.create).
struct SpriteTable : jsb::Table<Sprite, "js_cocos2dx_Sprite"> {
    // setSpriteFrame and setTexture have two forms of one argument each, so its type decides: an
    // engine object or a name. The other overloaded rows go by count; setTextureRect takes one
    // argument or three, and two fit neither form.
    JSB_METHOD_ROWS(
        JSB_OVERLOADS(setSpriteFrame, void(SpriteFrame*), void(const std::string&)),
        JSB_OVERLOADS(setTexture, void(Texture2D*), void(const std::string&)),
        JSB_METHODS(getTexture, setFlippedY, setFlippedX, setRotationSkewX, setRotationSkewY),
        JSB_OVERLOADS(initWithTexture, bool(Texture2D*), bool(Texture2D*, const Rect&),
                      bool(Texture2D*, const Rect&, bool)),
        JSB_METHODS(getBatchNode, getOffsetPosition, removeAllChildrenWithCleanup),
        JSB_OVERLOADS(setTextureRect, void(const Rect&), void(const Rect&, bool, const Size&)),
        JSB_METHODS(initWithSpriteFrameName, isFrameDisplayed, getAtlasIndex, setBatchNode, getBlendFunc,
                    setDisplayFrameWithAnimationName, setTextureAtlas, getSpriteFrame, isDirty, setAtlasIndex,
                    setDirty, isTextureRectRotated, getTextureRect),
        JSB_OVERLOADS(initWithFile, bool(const std::string&), bool(const std::string&, const Rect&)),
        JSB_METHODS(setBlendFunc, getTextureAtlas, initWithSpriteFrame, isFlippedX, isFlippedY, setVertexRect));
};

// Rows given a second argument bind the functions above instead of the engine's members, so
// initWithFile("a.png") and initWithFile("a.png", 50) are both served by one row.
struct SpriteBatchNodeTable : jsb::Table<SpriteBatchNode, "js_cocos2dx_SpriteBatchNode"> {
    JSB_METHOD_ROWS(
        JSB_METHODS(appendChild, addSpriteWithoutQuad, reorderBatch),
        JSB_METHOD(initWithTexture, &initBatchWithTexture),
        JSB_METHODS(getBlendFunc, lowestAtlasIndexInChild, atlasIndexForChild, setTextureAtlas),
        JSB_METHOD(initWithFile, &initBatchWithFile),
        JSB_METHODS(getTexture, increaseAtlasCapacity, getTextureAtlas, insertQuadFromSprite, setTexture,
                    rebuildIndexInOrder, highestAtlasIndexInChild, removeChildAtIndex, removeSpriteFromAtlas,
                    setBlendFunc));

    JSB_STATIC_ROWS(JSB_STATIC(create, &createSpriteBatch), JSB_STATIC(createWithTexture, &createSpriteBatchWithTexture));
};

// The five-argument forms: file or texture, rectangle, rotation flag, offset,
// untrimmed size.
struct SpriteFrameTable : jsb::Table<SpriteFrame, "js_cocos2dx_SpriteFrame"> {
    // The overloads take two or five arguments, so rotation flag, offset and untrimmed size are
    // given together or not at all. The rectangle and offset setters keep points and pixels in
    // step: at a content scale factor of 2, setRect with a width of 10 also stores 20 pixels.
    JSB_METHOD_ROWS(
        JSB_METHODS(setTexture, getTexture, setOffsetInPixels, getOriginalSizeInPixels, setOriginalSize,
                    setRectInPixels, getRect, setOffset),
        JSB_OVERLOADS(initWithTextureFilename, bool(const std::string&, const Rect&),
                      bool(const std::string&, const Rect&, bool, const Vec2&, const Size&)),
        JSB_METHOD(setRect),
        JSB_OVERLOADS(initWithTexture, bool(Texture2D*, const Rect&),
                      bool(Texture2D*, const Rect&, bool, const Vec2&, const Size&)),
        JSB_METHODS(getOriginalSize, clone, getRectInPixels, isRotated, setRotated, getOffset,
                    setOriginalSizeInPixels, getOffsetInPixels));

    // These factories accept the same argument lists as initWithTextureFilename and
    // initWithTexture above, so a new form belongs in both places.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, SpriteFrame*(const std::string&, const Rect&),
                             SpriteFrame*(const std::string&, const Rect&, bool, const Vec2&, const Size&)),
        JSB_STATIC_OVERLOADS(createWithTexture, SpriteFrame*(Texture2D*, const Rect&),
                             SpriteFrame*(Texture2D*, const Rect&, bool, const Vec2&, const Size&)));
};

// Two rows carry script names other than their members': their natives, and
// so their messages, keep the members' names.
struct SpriteFrameCacheTable : jsb::Table<SpriteFrameCache, "js_cocos2dx_SpriteFrameCache"> {
    // removeUnusedSpriteFrames drops the frames that nothing but the cache retains, so a frame a
    // script means to fetch again later must be retained elsewhere or loaded again.
    JSB_METHOD_ROWS(
        JSB_METHODS(addSpriteFramesWithFileContent, addSpriteFrame),
        // A second argument is a texture file name when it reads as a string
        // (numbers do), else a texture.
        JSB_OVERLOADS_AS("addSpriteFrames", addSpriteFramesWithFile, void(const std::string&),
                         void(const std::string&, const std::string&), void(const std::string&, Texture2D*)),
        JSB_METHOD_AS("getSpriteFrame", getSpriteFrameByName),
        JSB_METHODS(removeSpriteFramesFromFile, init, removeSpriteFrames, removeUnusedSpriteFrames,
                    removeSpriteFramesFromFileContent, removeSpriteFrameByName, isSpriteFramesWithFileLoaded,
                    removeSpriteFramesFromTexture));

    // The cache is a singleton: scripts fetch it with getInstance before calling the rows above.
    JSB_STATIC_ROWS(JSB_STATICS(destroyInstance, getInstance));
};

// updateAtlasValues is virtual and meant for subclasses to override. A call through a member
// pointer still dispatches virtually, so on a subclass object this row runs that subclass's
// version.
struct AtlasNodeTable : jsb::CreateTable<AtlasNode, "js_cocos2dx_AtlasNode"> {
    JSB_METHOD_ROWS(
        JSB_METHODS(updateAtlasValues, initWithTileFile, getTexture, setTextureAtlas, setBlendFunc, getTextureAtlas,
                    getBlendFunc, getQuadsToDraw, setTexture, initWithTexture, setQuadsToDraw));
};

}  // namespace

// As the structs sit in an unnamed namespace, a table added above also needs its class name here.
JSB_CLASS_TABLES(js_cocos2dx, Sprite, SpriteBatchNode, SpriteFrame, SpriteFrameCache, AtlasNode)
