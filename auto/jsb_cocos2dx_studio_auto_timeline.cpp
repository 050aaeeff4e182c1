// The timeline classes of ccs: timeline actions, timelines and their frames.
#include "class_tables.h"
#include "jsb_cocos2dx_studio_auto.h"

using namespace cocostudio::timeline;

namespace jsb {
// A named frame range travels as a plain object {name, startIndex, endIndex}.
JSB_VALUE_CONVERSION(cocostudio::timeline::AnimationInfo, jsval_to_AnimationInfo, AnimationInfo_to_jsval)
}  // namespace jsb

namespace {

struct ActionTimelineDataTable : jsb::CreateTable<ActionTimelineData, jsb::studio::prefix<"ActionTimelineData">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getActionTag),
        JSB_METHOD(init),
        JSB_METHOD(setActionTag),
        JS_FS_END};
};

// The four callback setters take a function as the binder's callback
// parameter: one wrapper, shared by every copy of the engine's callback,
// holds the function and this timeline's object; anything else gives an
// empty callback.
struct ActionTimelineTable : jsb::CreateTable<ActionTimeline, jsb::studio::prefix<"ActionTimeline">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(addAnimationInfo),
        JSB_METHOD(addFrameEndCallFunc),
        JSB_METHOD(addTimeline),
        JSB_METHOD(clearFrameEndCallFuncs),
        JSB_METHOD(clearFrameEventCallFunc),
        JSB_METHOD(clearLastFrameCallFunc),
        JSB_METHOD(getAnimationInfo),
        JSB_METHOD(getCurrentFrame),
        JSB_METHOD(getDuration),
        JSB_METHOD(getEndFrame),
        JSB_METHOD(getStartFrame),
        JSB_METHOD(getTimeSpeed),
        JSB_METHOD(getTimelines),
        JSB_METHOD(gotoFrameAndPause),
        JSB_OVERLOADS(gotoFrameAndPlay, void(int, bool), void(int), void(int, int, bool), void(int, int, int, bool)),
        JSB_METHOD(init),
        JSB_METHOD_AS("isAnimationInfoExists", IsAnimationInfoExists),
        JSB_METHOD(isPlaying),
        JSB_METHOD(pause),
        JSB_METHOD(play),
        JSB_METHOD(removeAnimationInfo),
        JSB_METHOD(removeFrameEndCallFunc),
        JSB_METHOD(removeFrameEndCallFuncs),
        JSB_METHOD(removeTimeline),
        JSB_METHOD(resume),
        JSB_METHOD(setAnimationEndCallFunc),
        JSB_METHOD(setCurrentFrame),
        JSB_METHOD(setDuration),
        JSB_METHOD(setFrameEventCallFunc),
        JSB_METHOD(setLastFrameCallFunc),
        JSB_METHOD(setTimeSpeed),
        JS_FS_END};
};

struct TimelineTable : jsb::CreateTable<Timeline, jsb::studio::prefix<"Timeline">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(addFrame),
        JSB_METHOD(clone),
        JSB_METHOD(getActionTag),
        JSB_METHOD(getActionTimeline),
        JSB_METHOD(getFrames),
        JSB_METHOD(getNode),
        JSB_METHOD(gotoFrame),
        JSB_METHOD(insertFrame),
        JSB_METHOD(removeFrame),
        JSB_METHOD(setActionTag),
        JSB_METHOD(setActionTimeline),
        JSB_METHOD(setNode),
        JSB_METHOD(stepToFrame),
        JS_FS_END};
};

// The frame index is unsigned; the tween type travels as its number.
struct FrameTable : jsb::Table<Frame, jsb::studio::prefix<"Frame">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(apply),
        JSB_METHOD(clone),
        JSB_METHOD(getFrameIndex),
        JSB_METHOD(getNode),
        JSB_METHOD(getTimeline),
        JSB_METHOD(getTweenType),
        JSB_METHOD(isEnterWhenPassed),
        JSB_METHOD(isTween),
        JSB_METHOD(setFrameIndex),
        JSB_METHOD(setNode),
        JSB_METHOD(setTimeline),
        JSB_METHOD(setTween),
        JSB_METHOD(setTweenType),
        JS_FS_END};
};

// --- the frame classes: a static create and the value's getters and setters ---

struct AlphaFrameTable : jsb::CreateTable<AlphaFrame, jsb::studio::prefix<"AlphaFrame">> {
    // The byte keeps the low 8 bits of the number: 300 gives 44, -1 gives 255.
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(getAlpha), JSB_METHOD(setAlpha), JS_FS_END};
};

// Points keep NaN, as the point reader does.
struct AnchorPointFrameTable : jsb::CreateTable<AnchorPointFrame, jsb::studio::prefix<"AnchorPointFrame">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getAnchorPoint), JSB_METHOD_READING(setAnchorPoint, 0, jsval_to_Point), JS_FS_END};
};

struct BlendFuncFrameTable : jsb::CreateTable<BlendFuncFrame, jsb::studio::prefix<"BlendFuncFrame">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(getBlendFunc), JSB_METHOD(setBlendFunc), JS_FS_END};
};

struct ColorFrameTable : jsb::CreateTable<ColorFrame, jsb::studio::prefix<"ColorFrame">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(getColor), JSB_METHOD(setColor), JS_FS_END};
};

struct EventFrameTable : jsb::CreateTable<EventFrame, jsb::studio::prefix<"EventFrame">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(getEvent), JSB_METHOD(setEvent), JSB_METHOD(init), JS_FS_END};
};

struct InnerActionFrameTable : jsb::CreateTable<InnerActionFrame, jsb::studio::prefix<"InnerActionFrame">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getEndFrameIndex),
        JSB_METHOD(getInnerActionType),
        JSB_METHOD(getSingleFrameIndex),
        JSB_METHOD(getStartFrameIndex),
        JSB_METHOD(setAnimationName),
        JSB_METHOD(setEndFrameIndex),
        JSB_METHOD(setEnterWithName),
        JSB_METHOD(setInnerActionType),
        JSB_METHOD(setSingleFrameIndex),
        JSB_METHOD(setStartFrameIndex),
        JS_FS_END};
};

struct PositionFrameTable : jsb::CreateTable<PositionFrame, jsb::studio::prefix<"PositionFrame">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getPosition), JSB_METHOD(getX), JSB_METHOD(getY),
        JSB_METHOD_READING(setPosition, 0, jsval_to_Point), JSB_METHOD(setX), JSB_METHOD(setY),
        JS_FS_END};
};

struct RotationFrameTable : jsb::CreateTable<RotationFrame, jsb::studio::prefix<"RotationFrame">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(getRotation), JSB_METHOD(setRotation), JS_FS_END};
};

// Its methods are the skew frame's.
struct RotationSkewFrameTable : jsb::CreateTable<RotationSkewFrame, jsb::studio::prefix<"RotationSkewFrame">> {};

struct ScaleFrameTable : jsb::CreateTable<ScaleFrame, jsb::studio::prefix<"ScaleFrame">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getScaleX), JSB_METHOD(getScaleY), JSB_METHOD(setScale), JSB_METHOD(setScaleX), JSB_METHOD(setScaleY),
        JS_FS_END};
};

struct SkewFrameTable : jsb::CreateTable<SkewFrame, jsb::studio::prefix<"SkewFrame">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getSkewX), JSB_METHOD(getSkewY), JSB_METHOD(setSkewX), JSB_METHOD(setSkewY), JS_FS_END};
};

struct TextureFrameTable : jsb::CreateTable<TextureFrame, jsb::studio::prefix<"TextureFrame">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(getTextureName), JSB_METHOD(setTextureName), JS_FS_END};
};

struct VisibleFrameTable : jsb::CreateTable<VisibleFrame, jsb::studio::prefix<"VisibleFrame">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(isVisible), JSB_METHOD(setVisible), JS_FS_END};
};

struct ZOrderFrameTable : jsb::CreateTable<ZOrderFrame, jsb::studio::prefix<"ZOrderFrame">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(getZOrder), JSB_METHOD(setZOrder), JS_FS_END};
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_studio, ActionTimeline, ActionTimelineData, Timeline, Frame, PositionFrame, ScaleFrame,
                 SkewFrame, RotationSkewFrame, RotationFrame, AnchorPointFrame, ColorFrame, AlphaFrame, VisibleFrame,
                 ZOrderFrame, TextureFrame, BlendFuncFrame, EventFrame, InnerActionFrame)
