// The physics component and the physics-driven 3D sprite of the physics3d
// module.
#include "jsb_cocos2dx_physics3d_auto.h"

using cocos2d::Physics3DComponent;
using cocos2d::PhysicsSprite3D;

namespace {

struct Physics3DComponentTable : jsb::Table<Physics3DComponent, jsb::physics3d::prefix<"Physics3DComponent">> {
    static constexpr JSFunctionSpec methods[] = {JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JS_FS_END};
};

struct PhysicsSprite3DTable : jsb::Table<PhysicsSprite3D, jsb::physics3d::prefix<"PhysicsSprite3D">> {
    static constexpr JSFunctionSpec methods[] = {JS_FS_END};
};

}  // namespace

const jsb::ClassTables js_cocos2dx_physics3d_Physics3DComponent_tables = jsb::tablesOf<Physics3DComponentTable>();
const jsb::ClassTables js_cocos2dx_physics3d_PhysicsSprite3D_tables = jsb::tablesOf<PhysicsSprite3DTable>();
