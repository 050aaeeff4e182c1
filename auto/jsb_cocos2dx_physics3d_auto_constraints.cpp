// The constraint classes of the physics3d module: the base class and its
// five joint kinds.
#include "jsb_cocos2dx_physics3d_auto.h"

using cocos2d::Physics3D6DofConstraint;
using cocos2d::Physics3DConeTwistConstraint;
using cocos2d::Physics3DConstraint;
using cocos2d::Physics3DHingeConstraint;
using cocos2d::Physics3DPointToPointConstraint;
using cocos2d::Physics3DSliderConstraint;

namespace {

struct Physics3DConstraintTable : jsb::Table<Physics3DConstraint, jsb::physics3d::prefix<"Physics3DConstraint">> {
    static constexpr JSFunctionSpec methods[] = {JS_FS_END};
};

struct Physics3D6DofConstraintTable
    : jsb::Table<Physics3D6DofConstraint, jsb::physics3d::prefix<"Physics3D6DofConstraint">> {
    static constexpr JSFunctionSpec methods[] = {JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JS_FS_END};
};

struct Physics3DSliderConstraintTable
    : jsb::Table<Physics3DSliderConstraint, jsb::physics3d::prefix<"Physics3DSliderConstraint">> {
    static constexpr JSFunctionSpec methods[] = {JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JS_FS_END};
};

struct Physics3DConeTwistConstraintTable
    : jsb::Table<Physics3DConeTwistConstraint, jsb::physics3d::prefix<"Physics3DConeTwistConstraint">> {
    static constexpr JSFunctionSpec methods[] = {JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JS_FS_END};
};

struct Physics3DPointToPointConstraintTable
    : jsb::Table<Physics3DPointToPointConstraint, jsb::physics3d::prefix<"Physics3DPointToPointConstraint">> {
    static constexpr JSFunctionSpec methods[] = {JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JS_FS_END};
};

struct Physics3DHingeConstraintTable
    : jsb::Table<Physics3DHingeConstraint, jsb::physics3d::prefix<"Physics3DHingeConstraint">> {
    static constexpr JSFunctionSpec methods[] = {JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JS_FS_END};
};

}  // namespace

const jsb::ClassTables js_cocos2dx_physics3d_Physics3DConstraint_tables = jsb::tablesOf<Physics3DConstraintTable>();
const jsb::ClassTables js_cocos2dx_physics3d_Physics3D6DofConstraint_tables =
    jsb::tablesOf<Physics3D6DofConstraintTable>();
const jsb::ClassTables js_cocos2dx_physics3d_Physics3DSliderConstraint_tables =
    jsb::tablesOf<Physics3DSliderConstraintTable>();
const jsb::ClassTables js_cocos2dx_physics3d_Physics3DConeTwistConstraint_tables =
    jsb::tablesOf<Physics3DConeTwistConstraintTable>();
const jsb::ClassTables js_cocos2dx_physics3d_Physics3DPointToPointConstraint_tables =
    jsb::tablesOf<Physics3DPointToPointConstraintTable>();
const jsb::ClassTables js_cocos2dx_physics3d_Physics3DHingeConstraint_tables =
    jsb::tablesOf<Physics3DHingeConstraintTable>();
