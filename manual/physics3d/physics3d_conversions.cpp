/*
 * Turns 3D physics records into script objects and back. Going out, each record becomes a new
 * plain object: vectors are defined through defineVec3, engine objects through objectValue, and a
 * collision's points are nested as an array. Coming in, properties are read one at a time, and
 * since a getter can run script, the order of reads and the check for a pending exception between
 * them matter. A description's shape is kept referenced by RigidBodyDescription while those later
 * reads run.
 */
#include "physics3d_conversions.h"

#include <js/Array.h>

#include <cstddef>

#include "binder/conversions.h"
#include "binder/errors.h"
#include "binder/numbers.h"
#include "binder/raw_numbers.h"
#include "bridge/object_bridge.h"

using cocos2d::Mat4;
using cocos2d::Physics3DCollisionInfo;
using cocos2d::Physics3DObject;
using cocos2d::Physics3DShape;
using cocos2d::Physics3DWorld;
using cocos2d::Vec3;

namespace {

// JSPROP_READONLY is absent, so a script can assign to these properties but not delete them.
constexpr unsigned kAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;

// The engine's object as a script value: null when it cannot be made.
JS::Value objectValue(JSContext* cx, Physics3DObject* obj) {
    return obj ? native_to_jsval(cx, obj) : JS::NullValue();
}

bool defineVec3(JSContext* cx, JS::HandleObject obj, const char* name, const Vec3& v) {
    // Rooted because defining the property can allocate, and a collection then may move or free
    // what the value points to.
    JS::RootedValue value(cx, Vec3_to_jsval(cx, v));
    return JS_DefineProperty(cx, obj, name, value, kAttrs);
}

}  // namespace

// Replaces the held reference and keeps des.shape equal to _held. The destructor calls this with
// null, which gives the last held reference back.
void jsb::physics3d::RigidBodyDescription::setShape(Physics3DShape* shape) {
    // A shape whose destructor runs (no reference left) is no shape.
    if (shape && shape->getReferenceCount() == 0) shape = nullptr;
    // Retain comes before release so that setting the shape already held is harmless: a count of 1
    // goes to 2 and back to 1, where the other order would reach 0 and destroy it.
    if (shape) shape->retain();
    if (_held) _held->release();
    _held = shape;
    des.shape = shape;
}

bool jsval_to_Physics3DRigidBodyDes(JSContext* cx, JS::HandleValue v, jsb::physics3d::RigidBodyDescription* ret) {
    if (!v.isObject()) return true;
    JS::RootedObject obj(cx, &v.toObject());
    JS::RootedValue value(cx);
    // Each read that succeeds sets its field; a getter that throws leaves the
    // rest unread, the script error pending.
    if (!JS_GetProperty(cx, obj, "mass", &value)) return false;
    ret->des.mass = static_cast<float>(jsb::rawNumber(value));
    if (!JS_GetProperty(cx, obj, "shape", &value)) return false;
    ret->setShape(value.isObject() ? jsb::pairedNative<Physics3DShape>(&value.toObject()) : nullptr);
    if (!JS_GetProperty(cx, obj, "localInertia", &value)) return false;
    Vec3 inertia;
    (void)jsval_to_Vec3(cx, value, &inertia);
    // Copied whether or not the conversion succeeded, so the field is overwritten in both cases.
    ret->des.localInertia = inertia;
    // The conversion's result was dropped, so a script error it raised is caught here. The next
    // JS_GetProperty must not run with an exception pending.
    if (JS_IsExceptionPending(cx)) return false;
    if (!JS_GetProperty(cx, obj, "originalTransform", &value)) return false;
    Mat4 transform;
    (void)jsval_to_Mat4(cx, value, &transform);
    ret->des.originalTransform = transform;
    if (JS_IsExceptionPending(cx)) return false;
    if (!JS_GetProperty(cx, obj, "disableSleep", &value)) return false;
    ret->des.disableSleep = jsb::isSet(value);
    return true;
}

JS::Value Physics3DWorld_HitResult_to_jsval(JSContext* cx, const Physics3DWorld::HitResult& result) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    JS::RootedValue hitObj(cx, result.hitObj ? objectValue(cx, result.hitObj) : JS::UndefinedValue());
    // One failed definition gives up the whole result, unlike the collision conversions below,
    // which carry on without the property.
    if (!defineVec3(cx, obj, "hitPosition", result.hitPosition) || !defineVec3(cx, obj, "hitNormal", result.hitNormal) ||
        !JS_DefineProperty(cx, obj, "hitObj", hitObj, kAttrs))
        return JS::NullValue();
    return JS::ObjectValue(*obj);
}

bool jsval_to_Physics3DWorld_HitResult(JSContext* cx, JS::HandleValue v, Physics3DWorld::HitResult* ret) {
    static constexpr jsb::Site kSite{"jsval_to_Physics3DWorld_HitResult", "jsval_to_Physics3DWorld_HitResult",
                                     kPhysics3dManualSource};
    if (!v.isObject()) return jsb::argumentError(cx, kSite);
    JS::RootedObject obj(cx, &v.toObject());
    JS::RootedValue position(cx), normal(cx), hitObj(cx);
    // All three properties are read before the record is touched, so a getter that throws leaves
    // it unchanged. Only a vector that fails to convert can leave it half written.
    if (!JS_GetProperty(cx, obj, "hitPosition", &position) || !JS_GetProperty(cx, obj, "hitNormal", &normal) ||
        !JS_GetProperty(cx, obj, "hitObj", &hitObj))
        return jsb::argumentError(cx, kSite);
    if (!jsval_to_Vec3(cx, position, &ret->hitPosition) || !jsval_to_Vec3(cx, normal, &ret->hitNormal))
        return jsb::argumentError(cx, kSite);
    // The pointer is stored without taking a reference, unlike the shape of a
    // RigidBodyDescription.
    ret->hitObj = hitObj.isObject() ? jsb::pairedNative<Physics3DObject>(&hitObj.toObject()) : nullptr;
    return true;
}

JS::Value collisionPoint_to_jsval(JSContext* cx, const Physics3DCollisionInfo::CollisionPoint& point) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    // Failed definitions leave their property out; the point still goes.
    (void)defineVec3(cx, obj, "localPositionOnA", point.localPositionOnA);
    (void)defineVec3(cx, obj, "localPositionOnB", point.localPositionOnB);
    (void)defineVec3(cx, obj, "worldPositionOnA", point.worldPositionOnA);
    (void)defineVec3(cx, obj, "worldPositionOnB", point.worldPositionOnB);
    (void)defineVec3(cx, obj, "worldNormalOnB", point.worldNormalOnB);
    return JS::ObjectValue(*obj);
}

JS::Value Physics3DCollisionInfo_to_jsval(JSContext* cx, const Physics3DCollisionInfo& info) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    JS::RootedValue value(cx, objectValue(cx, info.objA));
    (void)JS_DefineProperty(cx, obj, "objA", value, kAttrs);
    value = objectValue(cx, info.objB);
    (void)JS_DefineProperty(cx, obj, "objB", value, kAttrs);
    const std::size_t count = info.collisionPointList.size();
    // Created at its full length: with three points the length is 3 from the start, and an element
    // whose definition fails stays a hole without shifting the others.
    JS::RootedObject points(cx, JS::NewArrayObject(cx, count));
    if (points) {
        for (std::size_t i = 0; i < count; ++i) {
            // A point whose object cannot be made is stored as null, so indices still match the
            // engine's list.
            value = collisionPoint_to_jsval(cx, info.collisionPointList[i]);
            (void)JS_DefineElement(cx, points, static_cast<uint32_t>(i), value, JSPROP_ENUMERATE);
        }
    }
    // Without an array the list is null, and objA and objB still reach the script.
    value = points ? JS::ObjectValue(*points) : JS::NullValue();
    (void)JS_DefineProperty(cx, obj, "collisionPointList", value, kAttrs);
    return JS::ObjectValue(*obj);
}
