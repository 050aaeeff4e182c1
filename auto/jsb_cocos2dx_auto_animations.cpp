// cc.Animation, cc.AnimationFrame, cc.AnimationCache, cc.ProgressTimer and
// cc.MotionStreak.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// Members with default arguments, and the engine's defaults.
bool initWithSpriteFrames(Animation* animation, const Vector<SpriteFrame*>& frames, std::optional<float> delay,
                          std::optional<unsigned int> loops) {
    return animation->initWithSpriteFrames(frames, delay.value_or(0.0f), loops.value_or(1));
}
Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, std::optional<float> delay,
                                  std::optional<unsigned int> loops) {
    return Animation::createWithSpriteFrames(frames, delay.value_or(0.0f), loops.value_or(1));
}
Animation* createWithAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit,
                                     std::optional<unsigned int> loops) {
    return Animation::create(frames, delayPerUnit, loops.value_or(1));
}

// The script's createWithAnimationFrames is the engine's overloaded create:
// its native, and so its messages, keep that name.
struct AnimationTable : jsb::Table<Animation, "js_cocos2dx_Animation"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getLoops),
        JSB_METHOD(addSpriteFrame),
        JSB_METHOD(setRestoreOriginalFrame),
        JSB_METHOD(clone),
        JSB_METHOD(getDuration),
        JSB_METHOD(initWithAnimationFrames),
        JSB_METHOD(init),
        JSB_METHOD(setFrames),
        JSB_METHOD(getFrames),
        JSB_METHOD(setLoops),
        JSB_METHOD(setDelayPerUnit),
        JSB_METHOD(addSpriteFrameWithFile),
        JSB_METHOD(getTotalDelayUnits),
        JSB_METHOD(getDelayPerUnit),
        JSB_METHOD(initWithSpriteFrames, &initWithSpriteFrames),
        JSB_METHOD(getRestoreOriginalFrame),
        JSB_METHOD(addSpriteFrameWithTexture),
        JS_FS_END,
    };

    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS_OF("createWithAnimationFrames", create, &createWithAnimationFrames,
                                static_cast<Animation* (*)()>(&Animation::create)),
        JSB_STATIC(createWithSpriteFrames, &createWithSpriteFrames),
        JS_FS_END,
    };
};

struct AnimationFrameTable : jsb::CreateTable<AnimationFrame, "js_cocos2dx_AnimationFrame"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setSpriteFrame),
        JSB_OVERLOADS(getUserInfo, ValueMap&()),
        JSB_METHOD(setDelayUnits),
        JSB_METHOD(clone),
        JSB_METHOD(getSpriteFrame),
        JSB_METHOD(getDelayUnits),
        JSB_METHOD(setUserInfo),
        JSB_METHOD(initWithSpriteFrame),
        JS_FS_END,
    };
};

// addAnimations keeps its member's name in its messages.
struct AnimationCacheTable : jsb::Table<AnimationCache, "js_cocos2dx_AnimationCache"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getAnimation),
        JSB_METHOD(addAnimation),
        JSB_METHOD(init),
        JSB_METHOD(addAnimationsWithDictionary),
        JSB_METHOD(removeAnimation),
        JSB_METHOD_AS("addAnimations", addAnimationsWithFile),
        JS_FS_END,
    };

    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(destroyInstance),
        JSB_STATIC(getInstance),
        JS_FS_END,
    };
};

struct ProgressTimerTable : jsb::CreateTable<ProgressTimer, "js_cocos2dx_ProgressTimer"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithSprite),
        JSB_METHOD(isReverseDirection),
        JSB_METHOD(setBarChangeRate),
        JSB_METHOD(getPercentage),
        JSB_METHOD(setSprite),
        JSB_METHOD(getType),
        JSB_METHOD(getSprite),
        JSB_METHOD(setMidpoint),
        JSB_METHOD(getBarChangeRate),
        JSB_OVERLOADS(setReverseDirection, void(bool)),
        JSB_METHOD(getMidpoint),
        JSB_METHOD(setPercentage),
        JSB_METHOD(setType),
        JS_FS_END,
    };
};

// The five-argument forms take a texture first, then, converting everything
// again, an image file (a number reads as its decimal text).
struct MotionStreakTable : jsb::Table<MotionStreak, "js_cocos2dx_MotionStreak"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(reset),
        JSB_METHOD(setTexture),
        JSB_METHOD(getTexture),
        JSB_METHOD(tintWithColor),
        JSB_METHOD(setBlendFunc),
        JSB_METHOD(setStartingPositionInitialized),
        JSB_METHOD(getBlendFunc),
        JSB_METHOD(isStartingPositionInitialized),
        JSB_METHOD(isFastMode),
        JSB_METHOD(getStroke),
        JSB_OVERLOADS(initWithFade, bool(float, float, float, const Color3B&, Texture2D*),
                      bool(float, float, float, const Color3B&, const std::string&)),
        JSB_METHOD(setFastMode),
        JSB_METHOD(setStroke),
        JS_FS_END,
    };

    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, MotionStreak*(float, float, float, const Color3B&, Texture2D*),
                             MotionStreak*(float, float, float, const Color3B&, const std::string&)),
        JS_FS_END,
    };
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Animation, AnimationFrame, AnimationCache, ProgressTimer, MotionStreak)
