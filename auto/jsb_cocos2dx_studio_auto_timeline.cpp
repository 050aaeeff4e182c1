// The timeline classes of ccs: timeline actions, timelines and their frames.
#include "jsb_cocos2dx_studio_auto.h"

using namespace cocostudio::timeline;

namespace {

struct TimelineTable : jsb::Table<Timeline, jsb::studio::prefix<"Timeline">> {
    static constexpr JSFunctionSpec methods[] = {JSB_METHOD(addFrame), JSB_METHOD(getFrames), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

struct PositionFrameTable : jsb::Table<PositionFrame, jsb::studio::prefix<"PositionFrame">> {
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

}  // namespace

const jsb::ClassTables js_cocos2dx_studio_ActionTimeline_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_ActionTimelineData_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_Timeline_tables = jsb::tablesOf<TimelineTable>();
const jsb::ClassTables js_cocos2dx_studio_Frame_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_PositionFrame_tables = jsb::tablesOf<PositionFrameTable>();
const jsb::ClassTables js_cocos2dx_studio_ScaleFrame_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_SkewFrame_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_RotationSkewFrame_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_RotationFrame_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_AnchorPointFrame_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_ColorFrame_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_AlphaFrame_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_VisibleFrame_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_ZOrderFrame_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_TextureFrame_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_BlendFuncFrame_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_EventFrame_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_InnerActionFrame_tables = {jsb::kNoFunctions, nullptr};
