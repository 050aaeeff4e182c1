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
    // Defaults are lost when a member is bound by pointer, so they are repeated here:
    // initWithSpriteFrames(frames) reaches the engine as (frames, 0.0f, 1), which is one loop with
    // no delay.
    return animation->initWithSpriteFrames(frames, delay.value_or(0.0f), loops.value_or(1));
}
Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, std::optional<float> delay,
                                  std::optional<unsigned int> loops) {
    // The defaults must stay the same as in initWithSpriteFrames above, or the two ways of
    // building an animation would differ for the same arguments.
    return Animation::createWithSpriteFrames(frames, delay.value_or(0.0f), loops.value_or(1));
}
Animation* createWithAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit,
                                     std::optional<unsigned int> loops) {
    // Only the loops may be left out. A call with the frames alone matches neither this form nor
    // the empty one, since delayPerUnit is required.
    return Animation::create(frames, delayPerUnit, loops.value_or(1));
}

// The script's createWithAnimationFrames is the engine's overloaded create:
// its native, and so its messages, keep that name.
struct AnimationTable : jsb::Table<Animation, "js_cocos2dx_Animation"> {
    JSB_METHOD_ROWS(
        JSB_METHODS(getLoops, addSpriteFrame, setRestoreOriginalFrame, clone, getDuration, initWithAnimationFrames,
                    init, setFrames, getFrames, setLoops, setDelayPerUnit, addSpriteFrameWithFile, getTotalDelayUnits,
                    getDelayPerUnit),
        JSB_METHOD(initWithSpriteFrames, &initWithSpriteFrames),
        JSB_METHODS(getRestoreOriginalFrame, addSpriteFrameWithTexture));

    // Animation::create is overloaded, so the cast is needed to pick the form without arguments.
    // createWithAnimationFrames() thus makes an empty animation, while two or three arguments go
    // to the wrapper above.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS_OF("createWithAnimationFrames", create, &createWithAnimationFrames,
                                static_cast<Animation* (*)()>(&Animation::create)),
        JSB_STATIC(createWithSpriteFrames, &createWithSpriteFrames));
};

struct AnimationFrameTable : jsb::CreateTable<AnimationFrame, "js_cocos2dx_AnimationFrame"> {
    // getUserInfo has a const and a non-const form in the engine, so its name alone would be
    // ambiguous. The signature picks the non-const one.
    JSB_METHOD_ROWS(
        JSB_METHOD(setSpriteFrame),
        JSB_OVERLOADS(getUserInfo, ValueMap&()),
        JSB_METHODS(setDelayUnits, clone, getSpriteFrame, getDelayUnits, setUserInfo, initWithSpriteFrame));
};

// addAnimations keeps its member's name in its messages.
struct AnimationCacheTable : jsb::Table<AnimationCache, "js_cocos2dx_AnimationCache"> {
    // Scripts reach addAnimationsWithFile only as addAnimations, while addAnimationsWithDictionary
    // keeps its engine name.
    JSB_METHOD_ROWS(
        JSB_METHODS(getAnimation, addAnimation, init, addAnimationsWithDictionary, removeAnimation),
        JSB_METHOD_AS("addAnimations", addAnimationsWithFile));

    // After destroyInstance a script must call getInstance again, because an object it kept from
    // before stands for the cache that was given up.
    JSB_STATIC_ROWS(JSB_STATICS(destroyInstance, getInstance));
};

struct ProgressTimerTable : jsb::CreateTable<ProgressTimer, "js_cocos2dx_ProgressTimer"> {
    // setReverseDirection is an overloaded row with a single form, so it counts its arguments and
    // reports a wrong count the way overloaded rows do.
    JSB_METHOD_ROWS(
        JSB_METHODS(initWithSprite, isReverseDirection, setBarChangeRate, getPercentage, setSprite, getType,
                    getSprite, setMidpoint, getBarChangeRate),
        JSB_OVERLOADS(setReverseDirection, void(bool)),
        JSB_METHODS(getMidpoint, setPercentage, setType));
};

// The five-argument forms take a texture first, then, converting everything
// again, an image file (a number reads as its decimal text).
struct MotionStreakTable : jsb::Table<MotionStreak, "js_cocos2dx_MotionStreak"> {
    // For initWithFade with "streak.png" as the last argument, the texture reading fails and the
    // string form is tried from the start, so the colour object is read twice.
    JSB_METHOD_ROWS(
        JSB_METHODS(reset, setTexture, getTexture, tintWithColor, setBlendFunc, setStartingPositionInitialized,
                    getBlendFunc, isStartingPositionInitialized, isFastMode, getStroke),
        JSB_OVERLOADS(initWithFade, bool(float, float, float, const Color3B&, Texture2D*),
                      bool(float, float, float, const Color3B&, const std::string&)),
        JSB_METHODS(setFastMode, setStroke));

    // The order matches initWithFade, so the same five arguments select the same form in both.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, MotionStreak*(float, float, float, const Color3B&, Texture2D*),
                             MotionStreak*(float, float, float, const Color3B&, const std::string&)));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Animation, AnimationFrame, AnimationCache, ProgressTimer, MotionStreak)
