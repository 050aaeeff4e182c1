// The world, physics objects, rigid bodies and shapes of the physics3d module.
#include "jsb_cocos2dx_physics3d_auto.h"

using cocos2d::Physics3DObject;
using cocos2d::Physics3DRigidBody;
using cocos2d::Physics3DShape;
using cocos2d::Physics3DWorld;

namespace {

struct Physics3DObjectTable : jsb::Table<Physics3DObject, jsb::physics3d::prefix<"Physics3DObject">> {
    static constexpr JSFunctionSpec methods[] = {JS_FS_END};
};

struct Physics3DRigidBodyTable : jsb::Table<Physics3DRigidBody, jsb::physics3d::prefix<"Physics3DRigidBody">> {
    static constexpr JSFunctionSpec methods[] = {JS_FS_END};
};

struct Physics3DWorldTable : jsb::Table<Physics3DWorld, jsb::physics3d::prefix<"Physics3DWorld">> {
    static constexpr JSFunctionSpec methods[] = {JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JS_FS_END};
};

struct Physics3DShapeTable : jsb::Table<Physics3DShape, jsb::physics3d::prefix<"Physics3DShape">> {
    static constexpr JSFunctionSpec methods[] = {JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JS_FS_END};
};

}  // namespace

const jsb::ClassTables js_cocos2dx_physics3d_Physics3DObject_tables = jsb::tablesOf<Physics3DObjectTable>();
const jsb::ClassTables js_cocos2dx_physics3d_Physics3DRigidBody_tables = jsb::tablesOf<Physics3DRigidBodyTable>();
const jsb::ClassTables js_cocos2dx_physics3d_Physics3DWorld_tables = jsb::tablesOf<Physics3DWorldTable>();
const jsb::ClassTables js_cocos2dx_physics3d_Physics3DShape_tables = jsb::tablesOf<Physics3DShapeTable>();
