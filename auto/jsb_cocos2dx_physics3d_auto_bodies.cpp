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
// `create` and `init` never reach the engine), an object's untyped user
// data, and a sweep's hit record, which the engine would write to.
JSB_NO_CONVERSION(cocos2d::Physics3DWorldDes*)
JSB_NO_CONVERSION(void*)
JSB_NULL_RESULT(void*)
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
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setUserData),
        JSB_METHOD(getUserData),
        JSB_METHOD(getObjType),
        JSB_METHOD(setPhysicsWorld),
        JSB_METHOD(getWorldTransform),
        JSB_METHOD(getPhysicsWorld),
        JSB_METHOD(setMask),
        JSB_METHOD(getCollisionCallback),
        JSB_METHOD(getMask),
        JSB_METHOD(needCollisionCallback),
        JS_FS_END};
};

struct Physics3DRigidBodyTable : jsb::Table<Physics3DRigidBody, jsb::physics3d::prefix<"Physics3DRigidBody">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setGravity),
        JSB_METHOD(getFriction),
        JSB_OVERLOADS(setAngularFactor, void(float), void(const Vec3&)),
        JSB_METHOD(addConstraint),
        JSB_METHOD(getRigidBody),
        JSB_METHOD(getTotalForce),
        JSB_METHOD(getConstraintCount),
        JSB_METHOD(applyCentralForce),
        JSB_METHOD(setMassProps),
        JSB_METHOD(setFriction),
        JSB_METHOD(setKinematic),
        JSB_METHOD(setDamping),
        JSB_METHOD(applyImpulse),
        JSB_METHOD(isKinematic),
        JSB_METHOD(applyTorque),
        JSB_METHOD(setCcdMotionThreshold),
        JSB_METHOD(setRollingFriction),
        JSB_METHOD(getCcdMotionThreshold),
        JSB_METHOD(getLinearFactor),
        JSB_METHOD(applyDamping),
        JSB_METHOD(getAngularVelocity),
        JSB_METHOD(init),
        JSB_METHOD(applyTorqueImpulse),
        JSB_METHOD(setActive),
        JSB_METHOD(setLinearFactor),
        JSB_METHOD(setLinearVelocity),
        JSB_METHOD(getLinearVelocity),
        JSB_METHOD(setCcdSweptSphereRadius),
        JSB_METHOD(applyForce),
        JSB_METHOD(setAngularVelocity),
        JSB_METHOD(applyCentralImpulse),
        JSB_METHOD(getGravity),
        JSB_METHOD(getRollingFriction),
        JSB_METHOD(setCenterOfMassTransform),
        JSB_METHOD(setInvInertiaDiagLocal),
        // A value that reads as a number (null as 0) names an index; a
        // constraint only otherwise.
        JSB_OVERLOADS(removeConstraint, void(unsigned int), void(Physics3DConstraint*)),
        JSB_METHOD(getTotalTorque),
        JSB_METHOD(getInvMass),
        JSB_METHOD(getConstraint),
        JSB_METHOD(getRestitution),
        JSB_METHOD(getCcdSweptSphereRadius),
        JSB_METHOD(getHitFraction),
        JSB_METHOD(getAngularDamping),
        JSB_METHOD(getInvInertiaDiagLocal),
        JSB_METHOD(getCenterOfMassTransform),
        JSB_METHOD(getAngularFactor),
        JSB_METHOD(setRestitution),
        JSB_METHOD(setHitFraction),
        JSB_METHOD(getLinearDamping),
        JS_FS_END};
};

struct Physics3DWorldTable : jsb::CreateTable<Physics3DWorld, jsb::physics3d::prefix<"Physics3DWorld">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setGravity),
        JSB_METHOD(stepSimulate),
        JSB_METHOD(needCollisionChecking),
        JSB_METHOD(collisionChecking),
        JSB_METHOD(setGhostPairCallback),
        JSB_METHOD(init),
        JSB_METHOD(removeAllPhysics3DObjects),
        JSB_METHOD(isDebugDrawEnabled),
        JSB_METHOD(removeAllPhysics3DConstraints),
        JSB_METHOD(getGravity),
        JSB_METHOD(removePhysics3DConstraint),
        JSB_METHOD(addPhysics3DObject),
        JSB_METHOD(setDebugDrawEnable),
        JSB_METHOD(removePhysics3DObject),
        JSB_METHOD(getPhysicsObject),
        JSB_METHOD(addPhysics3DConstraint, &addPhysics3DConstraint),
        JSB_METHOD(debugDraw),
        JSB_METHOD(sweepShape),
        JS_FS_END};
};

struct Physics3DShapeTable : jsb::Table<Physics3DShape, jsb::physics3d::prefix<"Physics3DShape">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initConvexHull, &initConvexHull),
        JSB_METHOD(getbtShape),
        JSB_METHOD(initSphere),
        JSB_METHOD(initBox),
        JSB_METHOD(initCapsule),
        JSB_METHOD(initCylinder),
        JSB_METHOD(getShapeType),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(createBox),
        JSB_STATIC(createCylinder),
        JSB_STATIC(createConvexHull, &createConvexHull),
        JSB_STATIC(createCapsule),
        JSB_STATIC(createSphere),
        JS_FS_END};
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_physics3d, Physics3DObject, Physics3DRigidBody, Physics3DWorld, Physics3DShape)
