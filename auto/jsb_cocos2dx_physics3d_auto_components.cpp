// The physics component and the physics-driven 3D sprite of the physics3d
// module.
#include "class_tables.h"
#include "jsb_cocos2dx_physics3d_auto.h"

#include <optional>

using cocos2d::Physics3DComponent;
using cocos2d::Physics3DObject;
using cocos2d::PhysicsSprite3D;
using cocos2d::Quaternion;
using cocos2d::Vec3;

namespace {

// With a physics object: the translation and rotation the script leaves out
// are none.
Physics3DComponent* createWithObject(Physics3DObject* physicsObj, std::optional<Vec3> translation,
                                     std::optional<Quaternion> rotation) {
    return Physics3DComponent::create(physicsObj, translation.value_or(Vec3::ZERO),
                                      rotation.value_or(Quaternion::ZERO));
}

struct Physics3DComponentTable : jsb::Table<Physics3DComponent, jsb::physics3d::prefix<"Physics3DComponent">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(syncNodeToPhysics, addToPhysicsWorld, syncPhysicsToNode, getPhysics3DObject, setPhysics3DObject,
                    setSyncFlag, setTransformInPhysics));
    JSB_STATIC_ROWS(
        // By count: none, or a physics object with up to a translation and a
        // rotation.
        JSB_STATIC_OVERLOADS_OF("create", create, jsb::sig<Physics3DComponent*()>(&Physics3DComponent::create),
                                &createWithObject),
        JSB_STATIC(getPhysics3DComponentName));
};

struct PhysicsSprite3DTable : jsb::Table<PhysicsSprite3D, jsb::physics3d::prefix<"PhysicsSprite3D">> {
    JSB_METHOD_ROWS(JSB_METHODS(syncNodeToPhysics, syncPhysicsToNode, getPhysicsObj, setSyncFlag));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_physics3d, Physics3DComponent, PhysicsSprite3D)
