// The world, physics objects, rigid bodies and shapes of the physics3d module.
#include "class_tables.h"
#include "jsb_cocos2dx_physics3d_auto.h"

#include <optional>

#include "physics3d/physics3d_conversions.h"
#include "renderer/Renderer.h"

using cocos2d::Mat4;
using cocos2d::Physics3DConstraint;
using cocos2d::Physics3DObject;
using cocos2d::Physics3DRigidBody;
using cocos2d::Physics3DShape;
using cocos2d::Physics3DWorld;
using cocos2d::Vec3;

namespace jsb {

// What scripts have no form for: a world's description (so the world's
// `create` and `init` never reach the engine) and a sweep's hit record,
// which the engine would write to. (Untyped user data: binder/value_conversions.h.)
JSB_NO_CONVERSION(cocos2d::Physics3DWorldDes*)
JSB_NO_CONVERSION(cocos2d::Physics3DWorld::HitResult*)
// Bullet's own objects have no script class: the engine is asked, the script
// gets null.
JSB_NULL_RESULT(btRigidBody*)
JSB_NULL_RESULT(btCollisionShape*)

}  // namespace jsb

namespace {

// The convex-hull points: the engine reads `count` points through a bare
// pointer, which no script value stands for. Null passes no points, and then
// only a count of 0 (the count is that of a strict point array of none); an
// object without a native object ends the call; anything else, a paired
// engine object included, does not fit.
struct HullPoints {};

}  // namespace

namespace jsb {

template <>
struct Arg<HullPoints> {
    static constexpr bool pointArray = true;
    static constexpr bool strictCount = true;
    using Storage = std::vector<Vec3>;  // always empty
    static Conv from(Call&, JS::HandleValue v, Storage&) {
        if (v.isNull()) return Conv::Ok;
        if (!v.isObject()) return Conv::Failed;
        JSProxyRecord* record = findProxyByJSObject(&v.toObject());
        return record && record->native ? Conv::Failed : Conv::InvalidObject;
    }
    static HullPoints pass(Storage&) { return {}; }
};

}  // namespace jsb

namespace {

Physics3DShape* createConvexHull(HullPoints, int count) { return Physics3DShape::createConvexHull(nullptr, count); }
bool initConvexHull(Physics3DShape* shape, HullPoints, int count) { return shape->initConvexHull(nullptr, count); }

void addPhysics3DConstraint(Physics3DWorld* world, Physics3DConstraint* constraint, std::optional<bool> disableCollisions) {
    world->addPhysics3DConstraint(constraint, disableCollisions.value_or(true));
}

struct Physics3DObjectTable : jsb::Table<Physics3DObject, jsb::physics3d::prefix<"Physics3DObject">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(setUserData, getUserData, getObjType, setPhysicsWorld, getWorldTransform, getPhysicsWorld,
                    setMask, getCollisionCallback, getMask, needCollisionCallback));
};

struct Physics3DRigidBodyTable : jsb::Table<Physics3DRigidBody, jsb::physics3d::prefix<"Physics3DRigidBody">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(setGravity, getFriction),
        JSB_OVERLOADS(setAngularFactor, void(float), void(const Vec3&)),
        JSB_METHODS(addConstraint, getRigidBody, getTotalForce, getConstraintCount, applyCentralForce, setMassProps,
                    setFriction, setKinematic, setDamping, applyImpulse, isKinematic, applyTorque,
                    setCcdMotionThreshold, setRollingFriction, getCcdMotionThreshold, getLinearFactor, applyDamping,
                    getAngularVelocity, init, applyTorqueImpulse, setActive, setLinearFactor, setLinearVelocity,
                    getLinearVelocity, setCcdSweptSphereRadius, applyForce, setAngularVelocity, applyCentralImpulse,
                    getGravity, getRollingFriction, setCenterOfMassTransform, setInvInertiaDiagLocal),
        // A value that reads as a number (null as 0) names an index; a
        // constraint only otherwise.
        JSB_OVERLOADS(removeConstraint, void(unsigned int), void(Physics3DConstraint*)),
        JSB_METHODS(getTotalTorque, getInvMass, getConstraint, getRestitution, getCcdSweptSphereRadius,
                    getHitFraction, getAngularDamping, getInvInertiaDiagLocal, getCenterOfMassTransform,
                    getAngularFactor, setRestitution, setHitFraction, getLinearDamping));
};

struct Physics3DWorldTable : jsb::CreateTable<Physics3DWorld, jsb::physics3d::prefix<"Physics3DWorld">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(setGravity, stepSimulate, needCollisionChecking, collisionChecking, setGhostPairCallback, init,
                    removeAllPhysics3DObjects, isDebugDrawEnabled, removeAllPhysics3DConstraints, getGravity,
                    removePhysics3DConstraint, addPhysics3DObject, setDebugDrawEnable, removePhysics3DObject,
                    getPhysicsObject),
        JSB_METHOD(addPhysics3DConstraint, &addPhysics3DConstraint),
        JSB_METHODS(debugDraw, sweepShape));
};

struct Physics3DShapeTable : jsb::Table<Physics3DShape, jsb::physics3d::prefix<"Physics3DShape">> {
    JSB_METHOD_ROWS(
        JSB_METHOD(initConvexHull, &initConvexHull),
        JSB_METHODS(getbtShape, initSphere, initBox, initCapsule, initCylinder, getShapeType));
    JSB_STATIC_ROWS(
        JSB_STATICS(createBox, createCylinder),
        JSB_STATIC(createConvexHull, &createConvexHull),
        JSB_STATICS(createCapsule, createSphere));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_physics3d, Physics3DObject, Physics3DRigidBody, Physics3DWorld, Physics3DShape)
