#include "physics3d_natives.h"

#include <js/Array.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "binder/conversions.h"
#include "binder/errors.h"
#include "binder/hand_rows.h"
#include "binder/numbers.h"
#include "bridge/function_wrapper.h"
#include "bridge/object_bridge.h"
#include "cocos2d/cocos2d_specifics.h"
#include "jsb_cocos2dx_physics3d_auto.h"
#include "physics3d_conversions.h"

using cocos2d::Physics3DCollisionInfo;
using cocos2d::Physics3DObject;
using cocos2d::Physics3DRigidBody;
using cocos2d::Physics3DShape;
using cocos2d::Physics3DWorld;
using cocos2d::PhysicsSprite3D;
using cocos2d::Quaternion;
using cocos2d::Vec3;
using jsb::physics3d::RigidBodyDescription;

namespace {

// Each native's site: its log name, which its messages start with too, but
// for three that say "Physics3DShape" where their own name says
// "Physics3dShape", and the sprite's `create`, which logs a name without the
// module.
constexpr jsb::Site site(const char* native, const char* named = nullptr) {
    return {native, named ? named : native, kPhysics3dManualSource};
}
constexpr jsb::Site kSpriteCreate =
    site("js_cocos2dx_PhysicsSprite3D_create", "js_cocos2dx_physics3d_PhysicsSprite3D_create");
constexpr jsb::Site kBodyCreate = site("js_cocos2dx_physics3d_Physics3DRigidBody_create");
constexpr jsb::Site kCreateMesh = site("js_cocos2dx_physics3d_Physics3dShape_createMesh");
constexpr jsb::Site kCreateHeightfield = site("js_cocos2dx_physics3d_Physics3dShape_createHeightfield",
                                              "js_cocos2dx_physics3d_Physics3DShape_createHeightfield");
constexpr jsb::Site kInitMesh =
    site("js_cocos2dx_physics3d_Physics3dShape_initMesh", "js_cocos2dx_physics3d_Physics3DShape_initMesh");
constexpr jsb::Site kInitHeightfield = site("js_cocos2dx_physics3d_Physics3dShape_initHeightfield",
                                            "js_cocos2dx_physics3d_Physics3DShape_initHeightfield");
constexpr jsb::Site kSetCollisionCallback = site("jsb_cocos2d_Physics3DObject_setCollisionCallback");
constexpr jsb::Site kRayCast = site("js_cocos2dx_physics3d_Physics3DWorld_rayCast");

// Runs every conversion in order, as long as no script error is pending
// (nothing may call into the script engine then); whether all succeeded.
template <class... Steps>
bool convertAll(JSContext* cx, Steps&&... steps) {
    bool ok = true;
    ((ok = (!JS_IsExceptionPending(cx) && steps()) && ok), ...);
    return ok && !JS_IsExceptionPending(cx);
}

// The array `v` stands for, or null (with true) when it is no array; false
// for an array too long to convert or a failed read.
bool arrayOf(JSContext* cx, JS::HandleValue v, JS::MutableHandleObject array) {
    array.set(nullptr);
    if (!v.isObject()) return true;
    bool isArray = false;
    if (!JS::IsArrayObject(cx, v, &isArray)) return false;
    if (!isArray) return true;
    array.set(&v.toObject());
    uint32_t length = 0;
    return JS::GetArrayLength(cx, array, &length) && length <= kMaxConvertedArrayLength;
}

// Mesh points: an array of {x, y, z}, a point that does not convert taken as
// (0, 0, 0); any other value is no points.
bool readPoints(JSContext* cx, JS::HandleValue v, std::vector<Vec3>* points) {
    JS::RootedObject array(cx);
    if (!arrayOf(cx, v, &array)) return false;
    if (array) (void)jsval_to_std_vector_Vec3(cx, v, points);
    return !JS_IsExceptionPending(cx);
}

// Heights: an array of numbers (anything else in it fails); any other value
// is no heights.
bool readHeights(JSContext* cx, JS::HandleValue v, std::vector<float>* heights) {
    JS::RootedObject array(cx);
    if (!arrayOf(cx, v, &array)) return false;
    return !array || jsval_to_std_vector_float(cx, v, heights);
}

// The engine's data of a mesh: the first point, null for none.
const Vec3* firstPoint(const std::vector<Vec3>& points) { return points.empty() ? nullptr : points.data(); }

// The eight or nine arguments of a height field, as the engine takes them.
struct Heightfield {
    int32_t width = 0;
    int32_t length = 0;
    std::vector<float> heights;
    double scale = 0, minHeight = 0, maxHeight = 0;
    bool useFloatData = false, flipQuadEdges = false, useDiamondSubdivision = false;

    const void* data() const { return heights.empty() ? nullptr : heights.data(); }
};

// False when one of the first six arguments does not convert, or when the
// heights are fewer than the engine reads (width times length).
bool readHeightfield(JSContext* cx, const JS::CallArgs& args, Heightfield* h) {
    using jsb::NaNs;
    bool ok = convertAll(
        cx, [&] { return jsval_to_int32(cx, args[0], &h->width); },
        [&] { return jsval_to_int32(cx, args[1], &h->length); },
        [&] { return readHeights(cx, args[2], &h->heights); },
        [&] { return jsb::readNumber(cx, args[3], &h->scale, NaNs::Refused); },
        [&] { return jsb::readNumber(cx, args[4], &h->minHeight, NaNs::Refused); },
        [&] { return jsb::readNumber(cx, args[5], &h->maxHeight, NaNs::Refused); });
    h->useFloatData = JS::ToBoolean(args[6]);
    h->flipQuadEdges = JS::ToBoolean(args[7]);
    h->useDiamondSubdivision = args.length() == 9 && JS::ToBoolean(args[8]);
    return ok && static_cast<int64_t>(h->width) * h->length <= static_cast<int64_t>(h->heights.size());
}

// --- statics --------------------------------------------------------------------

bool js_cocos2dx_PhysicsSprite3D_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc < 2 || argc > 4) return jsb::wrongCount(cx, kSpriteCreate);
    std::string path;
    RigidBodyDescription description;
    Vec3 translation = Vec3::ZERO;
    Quaternion rotation = Quaternion::ZERO;
    bool ok = convertAll(
        cx, [&] { return jsval_to_std_string(cx, args[0], &path); },
        [&] { return jsval_to_Physics3DRigidBodyDes(cx, args[1], &description); },
        [&] { return argc < 3 || jsval_to_Vec3(cx, args[2], &translation); },
        [&] { return argc < 4 || jsval_to_Quaternion(cx, args[3], &rotation); });
    if (!ok) return jsb::argumentError(cx, kSpriteCreate);
    PhysicsSprite3D* sprite = PhysicsSprite3D::create(path, &description.des, translation, rotation);
    // Undefined when there is no sprite, or no pairing for it.
    JSProxyRecord* record = sprite ? native_to_proxy(cx, sprite) : nullptr;
    if (record)
        args.rval().set(record->obj ? JS::ObjectValue(*record->obj) : JS::NullValue());
    else
        args.rval().setUndefined();
    return true;
}

bool js_cocos2dx_physics3d_Physics3DRigidBody_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return jsb::wrongCount(cx, kBodyCreate);
    RigidBodyDescription description;
    if (!jsval_to_Physics3DRigidBodyDes(cx, args[0], &description)) return jsb::argumentError(cx, kBodyCreate);
    args.rval().set(native_to_jsval(cx, Physics3DRigidBody::create(&description.des)));
    return true;
}

bool js_cocos2dx_physics3d_Physics3dShape_createMesh(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return jsb::wrongCount(cx, kCreateMesh);
    std::vector<Vec3> points;
    int count = 0;
    bool ok = convertAll(
        cx, [&] { return readPoints(cx, args[0], &points); }, [&] { return jsval_to_int(cx, args[1], &count); });
    // The engine reads `count` points: no more than the script gave.
    if (!ok || !jsb::countFits(count, points.size())) return jsb::argumentError(cx, kCreateMesh);
    args.rval().set(native_to_jsval(cx, Physics3DShape::createMesh(firstPoint(points), count)));
    return true;
}

bool js_cocos2dx_physics3d_Physics3dShape_createHeightfield(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 8 && argc != 9) return jsb::wrongCount(cx, kCreateHeightfield);
    Heightfield h;
    if (!readHeightfield(cx, args, &h)) return jsb::argumentError(cx, kCreateHeightfield);
    Physics3DShape* shape = Physics3DShape::createHeightfield(
        h.width, h.length, h.data(), static_cast<float>(h.scale), static_cast<float>(h.minHeight),
        static_cast<float>(h.maxHeight), h.useFloatData, h.flipQuadEdges, h.useDiamondSubdivision);
    args.rval().set(native_to_jsval(cx, shape));
    return true;
}

// --- methods ----------------------------------------------------------------------

// A method of the T behind `this` (computed) with `Count` arguments, failing
// as `Site`: the count is checked first, then the native; `Use` does the rest.
template <class T, const jsb::Site& Site, unsigned Count,
          bool (*Use)(JSContext* cx, const JS::CallArgs& args, JS::HandleObject thisObj, T* self)>
bool thisMethod(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != Count) return jsb::wrongCount(cx, Site);
    JS::RootedObject thisObj(cx);
    T* self = computedThisNative<T>(cx, args, &thisObj);
    if (!self) return jsb::invalidNative(cx, Site);
    return Use(cx, args, thisObj, self);
}

bool initMesh(JSContext* cx, const JS::CallArgs& args, JS::HandleObject thisObj, Physics3DShape* shape) {
    std::vector<Vec3> points;
    int count = 0;
    bool ok = convertAll(
        cx, [&] { return readPoints(cx, args[0], &points); }, [&] { return jsval_to_int(cx, args[1], &count); });
    if (!ok || !jsb::countFits(count, points.size())) return jsb::argumentError(cx, kInitMesh);
    // Reading the points can run a script that frees the shape.
    if (!jsb::stillPaired(thisObj.get(), shape)) return jsb::invalidNative(cx, kInitMesh);
    args.rval().setBoolean(shape->initMesh(firstPoint(points), count));
    return true;
}

constexpr JSNative js_cocos2dx_physics3d_Physics3dShape_initMesh = thisMethod<Physics3DShape, kInitMesh, 2, initMesh>;

bool js_cocos2dx_physics3d_Physics3dShape_initHeightfield(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 8 && argc != 9) return jsb::wrongCount(cx, kInitHeightfield);
    JS::RootedObject thisObj(cx);
    Physics3DShape* shape = computedThisNative<Physics3DShape>(cx, args, &thisObj);
    if (!shape) return jsb::invalidNative(cx, kInitHeightfield);
    Heightfield h;
    if (!readHeightfield(cx, args, &h)) return jsb::argumentError(cx, kInitHeightfield);
    if (!jsb::stillPaired(thisObj.get(), shape)) return jsb::invalidNative(cx, kInitHeightfield);
    args.rval().setBoolean(shape->initHeightfield(h.width, h.length, h.data(), static_cast<float>(h.scale),
                                                  static_cast<float>(h.minHeight), static_cast<float>(h.maxHeight),
                                                  h.useFloatData, h.flipQuadEdges, h.useDiamondSubdivision));
    return true;
}

// The engine's collision callback: calls the script function with a new info
// object at each collision. What the function throws is reported as the entry
// ends, and the simulation goes on. The wrapper, and with it the roots of
// the function and its `this`, goes with the engine's last copy.
Physics3DObject::CollisionCallbackFunc collisionCallback(std::shared_ptr<JSFunctionWrapper> wrapper) {
    return [wrapper = std::move(wrapper)](const Physics3DCollisionInfo& info) {
        if (!wrapper->isArmed()) return;
        runAsEngineEntry([&](JSContext* cx) {
            JS::RootedValue infoValue(cx, Physics3DCollisionInfo_to_jsval(cx, info));
            JS::RootedValue ignored(cx);
            (void)wrapper->invoke(JS::HandleValueArray(infoValue), &ignored);
        });
    };
}

bool setCollisionCallback(JSContext* cx, const JS::CallArgs& args, JS::HandleObject, Physics3DObject* object) {
    // The function is kept whatever it is (a value that is no function fails
    // at each call); a this-object that is no object is none.
    JS::RootedObject target(cx, args[1].isObject() ? &args[1].toObject() : nullptr);
    object->setCollisionCallback(collisionCallback(std::make_shared<JSFunctionWrapper>(cx, target, args[0])));
    args.rval().setUndefined();
    return true;
}

constexpr JSNative jsb_cocos2d_Physics3DObject_setCollisionCallback =
    thisMethod<Physics3DObject, kSetCollisionCallback, 2, setCollisionCallback>;

bool js_cocos2dx_physics3d_Physics3DWorld_rayCast(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject thisObj(cx);
    Physics3DWorld* world = computedThisNative<Physics3DWorld>(cx, args, &thisObj);
    if (!world) return jsb::invalidNative(cx, kRayCast);
    if (argc < 2) return jsb::wrongCount(cx, kRayCast, argc, {2});
    Vec3 from, to;
    bool ok = convertAll(
        cx, [&] { return jsval_to_Vec3(cx, args[0], &from); }, [&] { return jsval_to_Vec3(cx, args[1], &to); });
    if (!ok) return jsb::argumentError(cx, kRayCast);
    // Reading the points can run a script that frees the world.
    if (!jsb::stillPaired(thisObj.get(), world)) return jsb::invalidNative(cx, kRayCast);
    Physics3DWorld::HitResult hit;
    if (world->rayCast(from, to, &hit))
        args.rval().set(Physics3DWorld_HitResult_to_jsval(cx, hit));
    else
        args.rval().setBoolean(false);
    return true;
}

// --- registration ---------------------------------------------------------------------

// The module's hand-written rows, each naming its group (statics with their
// class); kPhysics3DRows places the groups.
enum Physics3DGroup { kStatics, kShapeRows, kObjectRows, kWorldRows };

const jsb::GroupRow kRows[] = {
    {kStatics, JS_FN("create", js_cocos2dx_PhysicsSprite3D_create, 2, 0), "PhysicsSprite3D"},
    {kStatics, JS_FN("create", js_cocos2dx_physics3d_Physics3DRigidBody_create, 1, 0), "Physics3DRigidBody"},
    {kStatics, JS_FN("createMesh", js_cocos2dx_physics3d_Physics3dShape_createMesh, 2, 0), "Physics3DShape"},
    {kStatics, JS_FN("createHeightfield", js_cocos2dx_physics3d_Physics3dShape_createHeightfield, 8, 0),
     "Physics3DShape"},
    {kShapeRows, JS_FN("initMesh", js_cocos2dx_physics3d_Physics3dShape_initMesh, 2, 0)},
    {kShapeRows, JS_FN("initHeightfield", js_cocos2dx_physics3d_Physics3dShape_initHeightfield, 8, 0)},
    {kObjectRows, JS_FN("setCollisionCallback", jsb_cocos2d_Physics3DObject_setCollisionCallback, 2, 0)},
    {kWorldRows, JS_FN("rayCast", js_cocos2dx_physics3d_Physics3DWorld_rayCast, 2, 0)},
};

// All read-only and permanent, also the methods on the prototypes.
const jsb::HandRows kPhysics3DRows[] = {
    jsb::onConstructors(kStatics, jsb::kStaticAttrs, "jsb"),
    jsb::onPrototype(typeid(Physics3DShape), kShapeRows, jsb::kStaticAttrs),
    jsb::onPrototype(typeid(Physics3DObject), kObjectRows, jsb::kStaticAttrs),
    jsb::onPrototype(typeid(Physics3DWorld), kWorldRows, jsb::kStaticAttrs),
};

}  // namespace

void js_cocos2dx_physics3d_manual_registerAll(JSContext* cx, JS::HandleObject global) {
    static const jsb::GroupTable kTables[] = {kRows};
    jsb::defineHandRows(cx, global, kPhysics3DRows, kTables);
}
