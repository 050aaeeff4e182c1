// The armature classes of ccs: armatures, bones, batch nodes and what plays
// them (the animation, the tween and their base).
#include "jsb_cocos2dx_studio_auto.h"

using namespace cocostudio;

namespace {

struct BatchNodeTable : jsb::Table<BatchNode, jsb::studio::prefix<"BatchNode">> {
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

}  // namespace

const jsb::ClassTables js_cocos2dx_studio_ProcessBase_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_Tween_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_ArmatureAnimation_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_Armature_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_Bone_tables = {jsb::kNoFunctions, nullptr};
const jsb::ClassTables js_cocos2dx_studio_BatchNode_tables = jsb::tablesOf<BatchNodeTable>();
