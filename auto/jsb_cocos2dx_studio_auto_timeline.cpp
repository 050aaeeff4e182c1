// The timeline classes of ccs: timeline actions, timelines and their frames.
#include "jsb_cocos2dx_studio_auto.h"

using namespace cocostudio::timeline;

namespace jsb {
// A named frame range travels as a plain object {name, startIndex, endIndex}.
JSB_VALUE_CONVERSION(cocostudio::timeline::AnimationInfo, jsval_to_AnimationInfo, AnimationInfo_to_jsval)
}  // namespace jsb

namespace {

struct ActionTimelineDataTable : jsb::Table<ActionTimelineData, jsb::studio::prefix<"ActionTimelineData">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getActionTag),
        JSB_METHOD(init),
        JSB_METHOD(setActionTag),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

// The four callback setters take a function as the binder's callback
// parameter: one wrapper, shared by every copy of the engine's callback,
// holds the function and this timeline's object; anything else gives an
// empty callback.
struct ActionTimelineTable : jsb::Table<ActionTimeline, jsb::studio::prefix<"ActionTimeline">> {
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
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct TimelineTable : jsb::Table<Timeline, jsb::studio::prefix<"Timeline">> {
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
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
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

template <class F, jsb::Name Prefix>
struct FrameClassTable : jsb::Table<F, Prefix> {
    static constexpr JSFunctionSpec statics[] = {jsb::Table<F, Prefix>::template staticFunction<"create", &F::create>("create"),
                                                 JS_FS_END};
};

struct AlphaFrameTable : FrameClassTable<AlphaFrame, jsb::studio::prefix<"AlphaFrame">> {
    // The byte keeps the low 8 bits of the number: 300 gives 44, -1 gives 255.
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(getAlpha), JSB_METHOD(setAlpha), JS_FS_END};
};

// Points keep NaN, as the point reader does.
struct AnchorPointFrameTable : FrameClassTable<AnchorPointFrame, jsb::studio::prefix<"AnchorPointFrame">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getAnchorPoint), JSB_METHOD_READING(setAnchorPoint, 0, jsval_to_Point), JS_FS_END};
};

struct BlendFuncFrameTable : FrameClassTable<BlendFuncFrame, jsb::studio::prefix<"BlendFuncFrame">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(getBlendFunc), JSB_METHOD(setBlendFunc), JS_FS_END};
};

struct ColorFrameTable : FrameClassTable<ColorFrame, jsb::studio::prefix<"ColorFrame">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(getColor), JSB_METHOD(setColor), JS_FS_END};
};

struct EventFrameTable : FrameClassTable<EventFrame, jsb::studio::prefix<"EventFrame">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(getEvent), JSB_METHOD(setEvent), JSB_METHOD(init), JS_FS_END};
};

struct InnerActionFrameTable : FrameClassTable<InnerActionFrame, jsb::studio::prefix<"InnerActionFrame">> {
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

struct PositionFrameTable : FrameClassTable<PositionFrame, jsb::studio::prefix<"PositionFrame">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getPosition), JSB_METHOD(getX), JSB_METHOD(getY),
        JSB_METHOD_READING(setPosition, 0, jsval_to_Point), JSB_METHOD(setX), JSB_METHOD(setY),
        JS_FS_END};
};

struct RotationFrameTable : FrameClassTable<RotationFrame, jsb::studio::prefix<"RotationFrame">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(getRotation), JSB_METHOD(setRotation), JS_FS_END};
};

// Its methods are the skew frame's.
struct RotationSkewFrameTable : FrameClassTable<RotationSkewFrame, jsb::studio::prefix<"RotationSkewFrame">> {};

struct ScaleFrameTable : FrameClassTable<ScaleFrame, jsb::studio::prefix<"ScaleFrame">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getScaleX), JSB_METHOD(getScaleY), JSB_METHOD(setScale), JSB_METHOD(setScaleX), JSB_METHOD(setScaleY),
        JS_FS_END};
};

struct SkewFrameTable : FrameClassTable<SkewFrame, jsb::studio::prefix<"SkewFrame">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getSkewX), JSB_METHOD(getSkewY), JSB_METHOD(setSkewX), JSB_METHOD(setSkewY), JS_FS_END};
};

struct TextureFrameTable : FrameClassTable<TextureFrame, jsb::studio::prefix<"TextureFrame">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(getTextureName), JSB_METHOD(setTextureName), JS_FS_END};
};

struct VisibleFrameTable : FrameClassTable<VisibleFrame, jsb::studio::prefix<"VisibleFrame">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(isVisible), JSB_METHOD(setVisible), JS_FS_END};
};

struct ZOrderFrameTable : FrameClassTable<ZOrderFrame, jsb::studio::prefix<"ZOrderFrame">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(getZOrder), JSB_METHOD(setZOrder), JS_FS_END};
};

}  // namespace

const jsb::ClassTables js_cocos2dx_studio_ActionTimeline_tables = jsb::tablesOf<ActionTimelineTable>();
const jsb::ClassTables js_cocos2dx_studio_ActionTimelineData_tables = jsb::tablesOf<ActionTimelineDataTable>();
const jsb::ClassTables js_cocos2dx_studio_Timeline_tables = jsb::tablesOf<TimelineTable>();
const jsb::ClassTables js_cocos2dx_studio_Frame_tables = jsb::tablesOf<FrameTable>();
const jsb::ClassTables js_cocos2dx_studio_PositionFrame_tables = jsb::tablesOf<PositionFrameTable>();
const jsb::ClassTables js_cocos2dx_studio_ScaleFrame_tables = jsb::tablesOf<ScaleFrameTable>();
const jsb::ClassTables js_cocos2dx_studio_SkewFrame_tables = jsb::tablesOf<SkewFrameTable>();
const jsb::ClassTables js_cocos2dx_studio_RotationSkewFrame_tables = jsb::tablesOf<RotationSkewFrameTable>();
const jsb::ClassTables js_cocos2dx_studio_RotationFrame_tables = jsb::tablesOf<RotationFrameTable>();
const jsb::ClassTables js_cocos2dx_studio_AnchorPointFrame_tables = jsb::tablesOf<AnchorPointFrameTable>();
const jsb::ClassTables js_cocos2dx_studio_ColorFrame_tables = jsb::tablesOf<ColorFrameTable>();
const jsb::ClassTables js_cocos2dx_studio_AlphaFrame_tables = jsb::tablesOf<AlphaFrameTable>();
const jsb::ClassTables js_cocos2dx_studio_VisibleFrame_tables = jsb::tablesOf<VisibleFrameTable>();
const jsb::ClassTables js_cocos2dx_studio_ZOrderFrame_tables = jsb::tablesOf<ZOrderFrameTable>();
const jsb::ClassTables js_cocos2dx_studio_TextureFrame_tables = jsb::tablesOf<TextureFrameTable>();
const jsb::ClassTables js_cocos2dx_studio_BlendFuncFrame_tables = jsb::tablesOf<BlendFuncFrameTable>();
const jsb::ClassTables js_cocos2dx_studio_EventFrame_tables = jsb::tablesOf<EventFrameTable>();
const jsb::ClassTables js_cocos2dx_studio_InnerActionFrame_tables = jsb::tablesOf<InnerActionFrameTable>();
