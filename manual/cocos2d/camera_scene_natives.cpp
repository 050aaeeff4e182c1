// Hand-written natives of cc.Camera (unproject, isVisibleInFrustum) and the
// 3D-physics and navigation-mesh accessors of cc.Scene.
#include "cocos2d/core_rows.h"
#include "cocos2d/cocos2d_specifics.h"

#include "cocos2d.h"
#include "binder/binder.h"
#include "binder/errors.h"

using namespace cocos2d;

namespace {

using core::kSourceFile;

// (point), or (viewport size, point) with any further arguments ignored.
bool js_cocos2dx_Camera_unproject(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The one name serves every error report of this native, so a script author sees which call
    // failed.
    static constexpr char kNative[] = "js_cocos2dx_Camera_unproject";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Camera* camera = jsb::thisNative<Camera>(args);
    if (!camera) return jsb::invalidNative(cx, {kNative, kNative, kSourceFile});
    // One argument is enough because the viewport may be left out; only a call with no arguments
    // has a wrong count.
    if (argc == 0) return jsb::wrongCount(cx, jsb::quiet(kNative), argc, {1});
    Size viewport;
    Vec3 point;
    // With three arguments, args[0] is read as the size, args[1] as the point, and args[2] is
    // never looked at.
    const bool inViewport = argc >= 2;
    // The && stops at the first failed conversion, so after a bad size the point is not read at
    // all.
    bool ok = inViewport ? jsval_to_Size(cx, args[0], &viewport) && jsval_to_Vec3(cx, args[1], &point)
                         : jsval_to_Vec3(cx, args[0], &point);
    if (!ok) return jsb::argumentError(cx, {kNative, kNative, kSourceFile});
    // Reading the points runs the script's getters, which may free the camera.
    if (!jsb::stillThis(args, camera)) return jsb::invalidNative(cx, {kNative, kNative, kSourceFile});
    Vec3 result;
    // The overload with a viewport writes through a pointer and the other returns by value; both
    // leave the answer in result.
    if (inViewport)
        camera->unproject(viewport, &point, &result);
    else
        result = camera->unproject(point);
    args.rval().set(Vec3_to_jsval(cx, result));
    return true;
}

// A box {min, max} of two {x, y, z} points.
bool js_cocos2dx_Camera_isVisibleInFrustum(JSContext* cx, unsigned argc, JS::Value* vp) {
    static constexpr char kNative[] = "js_cocos2dx_Camera_isVisibleInFrustum";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Camera* camera = jsb::thisNative<Camera>(args);
    if (!camera) return jsb::invalidNative(cx, {kNative, kNative, kSourceFile});
    if (argc != 1) return jsb::wrongCount(cx, jsb::quiet(kNative), argc, {1});
    // toObject below requires an object. isObject is false for null as well as for primitives, so
    // both end here.
    if (!args[0].isObject()) return jsb::argumentError(cx, {kNative, kNative, kSourceFile});
    // Rooted because the property reads below can run script and collect garbage, which may move
    // or free an unrooted object.
    JS::RootedObject box(cx, &args[0].toObject());
    JS::RootedValue min(cx), max(cx);
    Vec3 low, high;
    // Both corners are fetched before either is converted. A missing min or max does not fail
    // JS_GetProperty; it reads as undefined, and jsval_to_Vec3 decides about it.
    if (!JS_GetProperty(cx, box, "min", &min) || !JS_GetProperty(cx, box, "max", &max) ||
        !jsval_to_Vec3(cx, min, &low) || !jsval_to_Vec3(cx, max, &high))
        return jsb::argumentError(cx, {kNative, kNative, kSourceFile});
    // Getters of the box and of its two points may have run by now, so the camera pointer taken at
    // the start is checked again before use.
    if (!jsb::stillThis(args, camera)) return jsb::invalidNative(cx, {kNative, kNative, kSourceFile});
    AABB aabb(low, high);
    args.rval().setBoolean(camera->isVisibleInFrustum(&aabb));
    return true;
}

// Turns a Scene member function F into a native through jsb::method, adding this module's source
// name to the native's name N so that each accessor below needs only those two.
template <jsb::Name N, auto F>
constexpr JSNative sceneMethod = jsb::method<jsb::Name{N.text, kSourceFile}, Scene, F>;

constexpr JSNative js_cocos2dx_Scene_initWithPhysics =
    sceneMethod<"js_cocos2dx_Scene_initWithPhysics", &Scene::initWithPhysics>;
constexpr JSNative js_cocos2dx_Scene_getPhysics3DWorld =
    sceneMethod<"js_cocos2dx_Scene_getPhysics3DWorld", &Scene::getPhysics3DWorld>;
constexpr JSNative js_cocos2dx_Scene_getNavMesh = sceneMethod<"js_cocos2dx_Scene_getNavMesh", &Scene::getNavMesh>;
// Null clears the mesh or the camera.
constexpr JSNative js_cocos2dx_Scene_setNavMesh = sceneMethod<"js_cocos2dx_Scene_setNavMesh", &Scene::setNavMesh>;
constexpr JSNative js_cocos2dx_Scene_setNavMeshDebugCamera =
    sceneMethod<"js_cocos2dx_Scene_setNavMeshDebugCamera", &Scene::setNavMeshDebugCamera>;
// Kept out of the row table: scripts reach it through the function below, which first turns null
// away.
constexpr JSNative physics3DDebugCamera =
    sceneMethod<"js_cocos2dx_Scene_setPhysics3DDebugCamera", &Scene::setPhysics3DDebugCamera>;

// Unlike the navigation setters, this one takes no null: null is not a camera.
bool js_cocos2dx_Scene_setPhysics3DDebugCamera(JSContext* cx, unsigned argc, JS::Value* vp) {
    static constexpr char kNative[] = "js_cocos2dx_Scene_setPhysics3DDebugCamera";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Catches only a lone null on a valid scene. A call such as (null, 1), or one on something
    // else, goes on to the generic native, which does its own checks.
    if (argc == 1 && args[0].isNull() && jsb::thisNative<Scene>(args))
        return jsb::argumentError(cx, {kNative, kNative, kSourceFile});
    return physics3DDebugCamera(cx, argc, vp);
}

// This file's rows of the core module, each naming its group (core_rows.h).
const jsb::GroupRow kCameraSceneRowArray[] = {
    {core::CameraFunctions, JSB_NATIVE("unproject", js_cocos2dx_Camera_unproject, 1)},
    {core::CameraFunctions, JSB_NATIVE("isVisibleInFrustum", js_cocos2dx_Camera_isVisibleInFrustum, 1)},
    {core::Scene3DFunctions, JSB_NATIVE("setPhysics3DDebugCamera", js_cocos2dx_Scene_setPhysics3DDebugCamera, 1)},
    {core::Scene3DFunctions, JSB_NATIVE("initWithPhysics", js_cocos2dx_Scene_initWithPhysics, 0)},
    {core::Scene3DFunctions, JSB_NATIVE("getPhysics3DWorld", js_cocos2dx_Scene_getPhysics3DWorld, 0)},
    {core::Scene3DFunctions, JSB_NATIVE("getNavMesh", js_cocos2dx_Scene_getNavMesh, 0)},
    {core::Scene3DFunctions, JSB_NATIVE("setNavMeshDebugCamera", js_cocos2dx_Scene_setNavMeshDebugCamera, 1)},
    {core::Scene3DFunctions, JSB_NATIVE("setNavMesh", js_cocos2dx_Scene_setNavMesh, 1)},
};

}  // namespace

// Gives the array above a name that js_cocos2dx_manual_registerAll can list; the array itself is
// local to this source.
const jsb::GroupTable kCameraSceneRows = kCameraSceneRowArray;
