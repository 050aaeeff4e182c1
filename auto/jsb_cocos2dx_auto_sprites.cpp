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
    return batch->initWithTexture(texture, capacity.value_or(SpriteBatchNode::DEFAULT_CAPACITY));
}
bool initBatchWithFile(SpriteBatchNode* batch, const std::string& file, std::optional<ssize_t> capacity) {
    return batch->initWithFile(file, capacity.value_or(SpriteBatchNode::DEFAULT_CAPACITY));
}
SpriteBatchNode* createBatch(const std::string& file, std::optional<ssize_t> capacity) {
    return SpriteBatchNode::create(file, capacity.value_or(SpriteBatchNode::DEFAULT_CAPACITY));
}
SpriteBatchNode* createBatchWithTexture(Texture2D* texture, std::optional<ssize_t> capacity) {
    return SpriteBatchNode::createWithTexture(texture, capacity.value_or(SpriteBatchNode::DEFAULT_CAPACITY));
}

// Statics come from the manual registration (cc.Sprite.create).
struct SpriteTable : jsb::Table<Sprite, "js_cocos2dx_Sprite"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_OVERLOADS(setSpriteFrame, void(SpriteFrame*), void(const std::string&)),
        JSB_OVERLOADS(setTexture, void(Texture2D*), void(const std::string&)),
        JSB_METHOD(getTexture),
        JSB_METHOD(setFlippedY),
        JSB_METHOD(setFlippedX),
        JSB_METHOD(setRotationSkewX),
        JSB_METHOD(setRotationSkewY),
        JSB_OVERLOADS(initWithTexture, bool(Texture2D*), bool(Texture2D*, const Rect&),
                      bool(Texture2D*, const Rect&, bool)),
        JSB_METHOD(getBatchNode),
        JSB_METHOD(getOffsetPosition),
        JSB_METHOD(removeAllChildrenWithCleanup),
        JSB_OVERLOADS(setTextureRect, void(const Rect&), void(const Rect&, bool, const Size&)),
        JSB_METHOD(initWithSpriteFrameName),
        JSB_METHOD(isFrameDisplayed),
        JSB_METHOD(getAtlasIndex),
        JSB_METHOD(setBatchNode),
        JSB_METHOD(getBlendFunc),
        JSB_METHOD(setDisplayFrameWithAnimationName),
        JSB_METHOD(setTextureAtlas),
        JSB_METHOD(getSpriteFrame),
        JSB_METHOD(isDirty),
        JSB_METHOD(setAtlasIndex),
        JSB_METHOD(setDirty),
        JSB_METHOD(isTextureRectRotated),
        JSB_METHOD(getTextureRect),
        JSB_OVERLOADS(initWithFile, bool(const std::string&), bool(const std::string&, const Rect&)),
        JSB_METHOD(setBlendFunc),
        JSB_METHOD(getTextureAtlas),
        JSB_METHOD(initWithSpriteFrame),
        JSB_METHOD(isFlippedX),
        JSB_METHOD(isFlippedY),
        JSB_METHOD(setVertexRect),
        JS_FS_END,
    };
};

struct SpriteBatchNodeTable : jsb::Table<SpriteBatchNode, "js_cocos2dx_SpriteBatchNode"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(appendChild),
        JSB_METHOD(addSpriteWithoutQuad),
        JSB_METHOD(reorderBatch),
        JSB_METHOD(initWithTexture, &initBatchWithTexture),
        JSB_METHOD(getBlendFunc),
        JSB_METHOD(lowestAtlasIndexInChild),
        JSB_METHOD(atlasIndexForChild),
        JSB_METHOD(setTextureAtlas),
        JSB_METHOD(initWithFile, &initBatchWithFile),
        JSB_METHOD(getTexture),
        JSB_METHOD(increaseAtlasCapacity),
        JSB_METHOD(getTextureAtlas),
        JSB_METHOD(insertQuadFromSprite),
        JSB_METHOD(setTexture),
        JSB_METHOD(rebuildIndexInOrder),
        JSB_METHOD(highestAtlasIndexInChild),
        JSB_METHOD(removeChildAtIndex),
        JSB_METHOD(removeSpriteFromAtlas),
        JSB_METHOD(setBlendFunc),
        JS_FS_END,
    };

    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(create, &createBatch),
        JSB_STATIC(createWithTexture, &createBatchWithTexture),
        JS_FS_END,
    };
};

// The five-argument forms: file or texture, rectangle, rotation flag, offset,
// untrimmed size.
struct SpriteFrameTable : jsb::Table<SpriteFrame, "js_cocos2dx_SpriteFrame"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setTexture),
        JSB_METHOD(getTexture),
        JSB_METHOD(setOffsetInPixels),
        JSB_METHOD(getOriginalSizeInPixels),
        JSB_METHOD(setOriginalSize),
        JSB_METHOD(setRectInPixels),
        JSB_METHOD(getRect),
        JSB_METHOD(setOffset),
        JSB_OVERLOADS(initWithTextureFilename, bool(const std::string&, const Rect&),
                      bool(const std::string&, const Rect&, bool, const Vec2&, const Size&)),
        JSB_METHOD(setRect),
        JSB_OVERLOADS(initWithTexture, bool(Texture2D*, const Rect&),
                      bool(Texture2D*, const Rect&, bool, const Vec2&, const Size&)),
        JSB_METHOD(getOriginalSize),
        JSB_METHOD(clone),
        JSB_METHOD(getRectInPixels),
        JSB_METHOD(isRotated),
        JSB_METHOD(setRotated),
        JSB_METHOD(getOffset),
        JSB_METHOD(setOriginalSizeInPixels),
        JSB_METHOD(getOffsetInPixels),
        JS_FS_END,
    };

    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, SpriteFrame*(const std::string&, const Rect&),
                             SpriteFrame*(const std::string&, const Rect&, bool, const Vec2&, const Size&)),
        JSB_STATIC_OVERLOADS(createWithTexture, SpriteFrame*(Texture2D*, const Rect&),
                             SpriteFrame*(Texture2D*, const Rect&, bool, const Vec2&, const Size&)),
        JS_FS_END,
    };
};

// Two rows carry script names other than their members': their natives, and
// so their messages, keep the members' names.
struct SpriteFrameCacheTable : jsb::Table<SpriteFrameCache, "js_cocos2dx_SpriteFrameCache"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(addSpriteFramesWithFileContent),
        JSB_METHOD(addSpriteFrame),
        // A second argument is a texture file name when it reads as a string
        // (numbers do), else a texture.
        JSB_OVERLOADS_AS("addSpriteFrames", addSpriteFramesWithFile, void(const std::string&),
                         void(const std::string&, const std::string&), void(const std::string&, Texture2D*)),
        JSB_METHOD_AS("getSpriteFrame", getSpriteFrameByName),
        JSB_METHOD(removeSpriteFramesFromFile),
        JSB_METHOD(init),
        JSB_METHOD(removeSpriteFrames),
        JSB_METHOD(removeUnusedSpriteFrames),
        JSB_METHOD(removeSpriteFramesFromFileContent),
        JSB_METHOD(removeSpriteFrameByName),
        JSB_METHOD(isSpriteFramesWithFileLoaded),
        JSB_METHOD(removeSpriteFramesFromTexture),
        JS_FS_END,
    };

    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(destroyInstance),
        JSB_STATIC(getInstance),
        JS_FS_END,
    };
};

struct AtlasNodeTable : jsb::CreateTable<AtlasNode, "js_cocos2dx_AtlasNode"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(updateAtlasValues),
        JSB_METHOD(initWithTileFile),
        JSB_METHOD(getTexture),
        JSB_METHOD(setTextureAtlas),
        JSB_METHOD(setBlendFunc),
        JSB_METHOD(getTextureAtlas),
        JSB_METHOD(getBlendFunc),
        JSB_METHOD(getQuadsToDraw),
        JSB_METHOD(setTexture),
        JSB_METHOD(initWithTexture),
        JSB_METHOD(setQuadsToDraw),
        JS_FS_END,
    };
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Sprite, SpriteBatchNode, SpriteFrame, SpriteFrameCache, AtlasNode)
