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
    JSB_METHOD_ROWS(JSB_METHODS(getActionTag, init, setActionTag));
};

// The four callback setters take a function as the binder's callback
// parameter: one wrapper, shared by every copy of the engine's callback,
// holds the function and this timeline's object; anything else gives an
// empty callback.
struct ActionTimelineTable : jsb::CreateTable<ActionTimeline, jsb::studio::prefix<"ActionTimeline">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(addAnimationInfo, addFrameEndCallFunc, addTimeline, clearFrameEndCallFuncs,
                    clearFrameEventCallFunc, clearLastFrameCallFunc, getAnimationInfo, getCurrentFrame, getDuration,
                    getEndFrame, getStartFrame, getTimeSpeed, getTimelines, gotoFrameAndPause),
        JSB_OVERLOADS(gotoFrameAndPlay, void(int, bool), void(int), void(int, int, bool), void(int, int, int, bool)),
        JSB_METHOD(init),
        JSB_METHOD_AS("isAnimationInfoExists", IsAnimationInfoExists),
        JSB_METHODS(isPlaying, pause, play, removeAnimationInfo, removeFrameEndCallFunc, removeFrameEndCallFuncs,
                    removeTimeline, resume, setAnimationEndCallFunc, setCurrentFrame, setDuration,
                    setFrameEventCallFunc, setLastFrameCallFunc, setTimeSpeed));
};

struct TimelineTable : jsb::CreateTable<Timeline, jsb::studio::prefix<"Timeline">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(addFrame, clone, getActionTag, getActionTimeline, getFrames, getNode, gotoFrame, insertFrame,
                    removeFrame, setActionTag, setActionTimeline, setNode, stepToFrame));
};

// The frame index is unsigned; the tween type travels as its number.
struct FrameTable : jsb::Table<Frame, jsb::studio::prefix<"Frame">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(apply, clone, getFrameIndex, getNode, getTimeline, getTweenType, isEnterWhenPassed, isTween,
                    setFrameIndex, setNode, setTimeline, setTween, setTweenType));
};

// --- the frame classes: a static create and the value's getters and setters ---

struct AlphaFrameTable : jsb::CreateTable<AlphaFrame, jsb::studio::prefix<"AlphaFrame">> {
    // The byte keeps the low 8 bits of the number: 300 gives 44, -1 gives 255.
    JSB_METHOD_ROWS(JSB_METHODS(getAlpha, setAlpha));
};

// Points keep NaN, as the point reader does.
struct AnchorPointFrameTable : jsb::CreateTable<AnchorPointFrame, jsb::studio::prefix<"AnchorPointFrame">> {
    JSB_METHOD_ROWS(JSB_METHOD(getAnchorPoint), JSB_METHOD_READING(setAnchorPoint, 0, jsval_to_Point));
};

struct BlendFuncFrameTable : jsb::CreateTable<BlendFuncFrame, jsb::studio::prefix<"BlendFuncFrame">> {
    JSB_METHOD_ROWS(JSB_METHODS(getBlendFunc, setBlendFunc));
};

struct ColorFrameTable : jsb::CreateTable<ColorFrame, jsb::studio::prefix<"ColorFrame">> {
    JSB_METHOD_ROWS(JSB_METHODS(getColor, setColor));
};

struct EventFrameTable : jsb::CreateTable<EventFrame, jsb::studio::prefix<"EventFrame">> {
    JSB_METHOD_ROWS(JSB_METHODS(getEvent, setEvent, init));
};

struct InnerActionFrameTable : jsb::CreateTable<InnerActionFrame, jsb::studio::prefix<"InnerActionFrame">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(getEndFrameIndex, getInnerActionType, getSingleFrameIndex, getStartFrameIndex, setAnimationName,
                    setEndFrameIndex, setEnterWithName, setInnerActionType, setSingleFrameIndex, setStartFrameIndex));
};

struct PositionFrameTable : jsb::CreateTable<PositionFrame, jsb::studio::prefix<"PositionFrame">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(getPosition, getX, getY),
        JSB_METHOD_READING(setPosition, 0, jsval_to_Point),
        JSB_METHODS(setX, setY));
};

struct RotationFrameTable : jsb::CreateTable<RotationFrame, jsb::studio::prefix<"RotationFrame">> {
    JSB_METHOD_ROWS(JSB_METHODS(getRotation, setRotation));
};

// Its methods are the skew frame's.
struct RotationSkewFrameTable : jsb::CreateTable<RotationSkewFrame, jsb::studio::prefix<"RotationSkewFrame">> {};

struct ScaleFrameTable : jsb::CreateTable<ScaleFrame, jsb::studio::prefix<"ScaleFrame">> {
    JSB_METHOD_ROWS(JSB_METHODS(getScaleX, getScaleY, setScale, setScaleX, setScaleY));
};

struct SkewFrameTable : jsb::CreateTable<SkewFrame, jsb::studio::prefix<"SkewFrame">> {
    JSB_METHOD_ROWS(JSB_METHODS(getSkewX, getSkewY, setSkewX, setSkewY));
};

struct TextureFrameTable : jsb::CreateTable<TextureFrame, jsb::studio::prefix<"TextureFrame">> {
    JSB_METHOD_ROWS(JSB_METHODS(getTextureName, setTextureName));
};

struct VisibleFrameTable : jsb::CreateTable<VisibleFrame, jsb::studio::prefix<"VisibleFrame">> {
    JSB_METHOD_ROWS(JSB_METHODS(isVisible, setVisible));
};

struct ZOrderFrameTable : jsb::CreateTable<ZOrderFrame, jsb::studio::prefix<"ZOrderFrame">> {
    JSB_METHOD_ROWS(JSB_METHODS(getZOrder, setZOrder));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_studio, ActionTimeline, ActionTimelineData, Timeline, Frame, PositionFrame, ScaleFrame,
                 SkewFrame, RotationSkewFrame, RotationFrame, AnchorPointFrame, ColorFrame, AlphaFrame, VisibleFrame,
                 ZOrderFrame, TextureFrame, BlendFuncFrame, EventFrame, InnerActionFrame)
