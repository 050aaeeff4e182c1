#pragma once

// The script shapes of 3D physics: the rigid-body description (script to
// engine), the ray-cast hit result and the collision information (engine to
// script, the hit result both ways).

#include <jsapi.h>

#include <vector>

#include "binder/converters.h"
#include "math/Vec3.h"
#include "physics3d/Physics3DObject.h"
#include "physics3d/Physics3DShape.h"
#include "physics3d/Physics3DWorld.h"

// The source file the hand-written 3D physics natives' log lines name; the
// conversions log as the natives they serve.
inline constexpr char kPhysics3dManualSource[] = "..\\manual\\physics3d\\jsb_cocos2dx_physics3d_manual";

namespace jsb::physics3d {

// A rigid-body description read from a script, holding its shape for as long
// as it lives: what is read after the shape (the description's later
// properties, a later argument) can run a script that drops the shape's last
// owner.
class RigidBodyDescription {
public:
    RigidBodyDescription() = default;
    RigidBodyDescription(const RigidBodyDescription&) = delete;
    RigidBodyDescription& operator=(const RigidBodyDescription&) = delete;
    ~RigidBodyDescription() { setShape(nullptr); }

    void setShape(cocos2d::Physics3DShape* shape);

    cocos2d::Physics3DRigidBodyDes des;

private:
    cocos2d::Physics3DShape* _held = nullptr;
};

}  // namespace jsb::physics3d

// Reads "mass", "shape", "localInertia", "originalTransform" and
// "disableSleep" in this order, each read overwriting its field (a missing
// one reads as undefined), raw: "mass" as jsb::rawNumber, "shape" as the
// paired shape (no shape for any other value), the vectors as far as they
// convert (a default value otherwise), "disableSleep" as jsb::isSet. A value
// that is no object is an empty description. False only when a script error
// is pending (a getter threw).
bool jsval_to_Physics3DRigidBodyDes(JSContext* cx, JS::HandleValue v, jsb::physics3d::RigidBodyDescription* ret);

// {hitPosition, hitNormal, hitObj}, "hitObj" undefined when the engine names
// no object; null when the object cannot be made.
JS::Value Physics3DWorld_HitResult_to_jsval(JSContext* cx, const cocos2d::Physics3DWorld::HitResult& result);
// The reverse; "hitObj" must be paired with a physics object, else none.
// Fails, with its logged argument error, for a value that is no object or a
// vector that does not convert, leaving the record partly written.
bool jsval_to_Physics3DWorld_HitResult(JSContext* cx, JS::HandleValue v, cocos2d::Physics3DWorld::HitResult* ret);
// {objA, objB, collisionPointList}: new objects at every call.
JS::Value Physics3DCollisionInfo_to_jsval(JSContext* cx, const cocos2d::Physics3DCollisionInfo& info);
// {localPositionOnA, localPositionOnB, worldPositionOnA, worldPositionOnB,
// worldNormalOnB}.
JS::Value collisionPoint_to_jsval(JSContext* cx, const cocos2d::Physics3DCollisionInfo::CollisionPoint& point);

namespace jsb {

// A description parameter is read from a plain object, and held for the call.
template <>
struct Arg<cocos2d::Physics3DRigidBodyDes*> {
    using Storage = physics3d::RigidBodyDescription;
    static Conv from(Call& call, JS::HandleValue v, Storage& out) {
        return jsval_to_Physics3DRigidBodyDes(call.cx, v, &out) ? Conv::Ok : Conv::Failed;
    }
    static cocos2d::Physics3DRigidBodyDes* pass(Storage& s) { return &s.des; }
};

}  // namespace jsb
