// Hand-written natives of the node classes.
#include <js/Conversions.h>

#include <cmath>

#include "ScriptingCore.h"
#include "cocos2d.h"
#include "jsb_binder.h"
#include "jsb_convert.h"
#include "jsb_errors.h"
#include "node_natives.h"
#include "object_vectors.h"

using namespace cocos2d;

namespace {

// Lets scripts drive scene nodes: set position, anchor, size, color and transform, convert points
// to world space, run init and the enter, exit and cleanup hooks, and change a reference count.
// The public natives are mostly thin wrappers that pass a name and a member pointer to a shared
// helper, which finds the native object behind `this`, converts the arguments, makes the engine
// call and sets the return value. A failed step returns through an error call before the engine
// call is made. The tables at the end pair script names with the setter, transform, init and
// create natives.
const char kSourceFile[] = "..\\manual\\cocos2d_specifics";

// The hook is a pointer to a virtual member, so calling it through the node runs the override of
// the node's real class, not Node's own version. Arguments from the script are ignored whatever
// their count. The null check comes before the flag is set, so a call without a native object
// leaves the flag as it was.
bool callLifeCycle(JSContext* cx, unsigned argc, JS::Value* vp, const char* native, void (Node::*hook)()) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Node* node = jsb::thisNative<Node>(args);
    if (!node) return JSB_ERROR(cx, kSourceFile, native, "%s : Invalid Native Object", native);
    // The engine reads the flag, and resets it, as it sends the event this
    // call causes.
    ScriptingCore::getInstance()->setInsideScriptCall(true);
    // Declared before the hook and destroyed at return, so its scope spans everything the hook
    // sets off.
    jsb::KeepAlive keep(node);
    (node->*hook)();
    args.rval().setUndefined();
    return true;
}

// Two numbers, both converted; NaN does not count as a number.
bool twoNumbers(JSContext* cx, const JS::CallArgs& args, float* a, float* b) {
    double d[2];
    bool ok = true;
    for (unsigned i = 0; i < 2; ++i) {
        // ToNumber can run a script's valueOf, which must not happen with an exception pending, so
        // that test comes first. A failure without an exception does not stop the loop: for (NaN,
        // 5) the first pass clears ok and 5 is still converted before the call fails. If the first
        // value throws, as a Symbol does, the second is never touched.
        if (JS_IsExceptionPending(cx) || !JS::ToNumber(cx, args[i], &d[i]) || std::isnan(d[i])) ok = false;
    }
    if (!ok) return false;
    *a = static_cast<float>(d[0]);
    *b = static_cast<float>(d[1]);
    return true;
}

// setPosition, setAnchorPoint and setContentSize: one value (a point or a
// size), or its two numbers.
template <class V>
bool setOneValueOrTwoNumbers(JSContext* cx, unsigned argc, JS::Value* vp, const char* native,
                             bool (*convert)(JSContext*, JS::HandleValue, V*), float V::*first, float V::*second,
                             void (Node::*setter)(const V&)) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Node* node = computedThisNative<Node>(cx, args);
    if (!node) return jsbRaise(cx, "Invalid Native Object");
    V value;
    // The form is chosen by count alone, so a single number goes to convert and is not taken as
    // the first of a pair.
    if (argc == 1) {
        if (!convert(cx, args[0], &value)) return JSB_ERROR(cx, kSourceFile, native, "Error processing arguments");
    } else if (argc == 2) {
        if (!twoNumbers(cx, args, &(value.*first), &(value.*second)))
            return JSB_ERROR(cx, kSourceFile, native, "Error processing arguments");
    } else {
        return jsbRaise(cx, "wrong number of arguments: %u, was expecting %u", argc, 1u);
    }
    (node->*setter)(value);
    args.rval().setUndefined();
    return true;
}

// convertToWorldSpace and its anchor-relative twin: the node's origin when no
// point is given.
bool convertToWorld(JSContext* cx, unsigned argc, JS::Value* vp, const char* native,
                    Vec2 (Node::*convert)(const Vec2&) const) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Node* node = jsb::thisNative<Node>(args);
    if (!node) return JSB_ERROR(cx, kSourceFile, native, "%s : Invalid Native Object", native);
    // A default Vec2 is (0, 0), which is what a call without arguments converts. For the
    // anchor-relative twin that stands for the anchor point itself, so the result is the anchor's
    // world position. An explicit undefined counts as one argument and goes through the
    // conversion.
    Vec2 point;
    if (argc == 1) {
        if (!jsval_to_Vec2(cx, args[0], &point))
            return JSB_ERROR(cx, kSourceFile, native, "%s : Error processing arguments", native);
    } else if (argc != 0) {
        return jsbRaise(cx, "%s : wrong number of arguments: %u, was expecting 0 or 1", native, argc);
    }
    args.rval().set(Vec2_to_jsval(cx, (node->*convert)(point)));
    return true;
}

// The init of cc.Layer and cc.Scene: the class's own (virtual) init.
template <class T>
bool initWithoutArguments(JSContext* cx, unsigned argc, JS::Value* vp, const char* native, const char* name) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    T* object = jsb::thisNative<T>(args);
    if (!object) return JSB_ERROR(cx, kSourceFile, native, "%s : Invalid Native Object", name);
    if (argc != 0) return jsbRaise(cx, "%s : wrong number of arguments: %u, was expecting %u", name, argc, 0u);
    // An init that fails is not a script error: the script receives false and has to test it.
    args.rval().setBoolean(object->init());
    return true;
}

// Works on Ref, the base that holds the reference count, so it is not limited to nodes. Arguments
// are ignored.
bool retainOrRelease(JSContext* cx, unsigned argc, JS::Value* vp, bool retain) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Ref* ref = jsb::thisNative<Ref>(args);
    const char* native = retain ? "js_cocos2dx_retain" : "js_cocos2dx_release";
    if (!ref) return JSB_ERROR(cx, kSourceFile, native, "%s : Invalid Native Object", native);
    // The release may drop the last reference and destroy the object, so ref must not be used
    // after this point.
    if (retain)
        ref->retain();
    else
        ref->release();
    args.rval().setUndefined();
    return true;
}

}  // namespace

bool js_cocos2dx_retain(JSContext* cx, unsigned argc, JS::Value* vp) { return retainOrRelease(cx, argc, vp, true); }
bool js_cocos2dx_release(JSContext* cx, unsigned argc, JS::Value* vp) { return retainOrRelease(cx, argc, vp, false); }

bool js_cocos2dx_Node_onEnter(JSContext* cx, unsigned argc, JS::Value* vp) {
    return callLifeCycle(cx, argc, vp, "js_cocos2dx_Node_onEnter", &Node::onEnter);
}
bool js_cocos2dx_Node_onExit(JSContext* cx, unsigned argc, JS::Value* vp) {
    return callLifeCycle(cx, argc, vp, "js_cocos2dx_Node_onExit", &Node::onExit);
}
bool js_cocos2dx_Node_onEnterTransitionDidFinish(JSContext* cx, unsigned argc, JS::Value* vp) {
    return callLifeCycle(cx, argc, vp, "js_cocos2dx_Node_onEnterTransitionDidFinish", &Node::onEnterTransitionDidFinish);
}
bool js_cocos2dx_Node_onExitTransitionDidStart(JSContext* cx, unsigned argc, JS::Value* vp) {
    return callLifeCycle(cx, argc, vp, "js_cocos2dx_Node_onExitTransitionDidStart", &Node::onExitTransitionDidStart);
}
bool js_cocos2dx_Node_cleanup(JSContext* cx, unsigned argc, JS::Value* vp) {
    return callLifeCycle(cx, argc, vp, "js_cocos2dx_Node_cleanup", &Node::cleanup);
}

bool js_cocos2dx_CCNode_setPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Node::setPosition is overloaded; the cast names the version that takes a Vec2.
    return setOneValueOrTwoNumbers<Vec2>(cx, argc, vp, "js_cocos2dx_CCNode_setPosition", jsval_to_Point, &Vec2::x,
                                         &Vec2::y, static_cast<void (Node::*)(const Vec2&)>(&Node::setPosition));
}

bool js_cocos2dx_CCNode_setAnchorPoint(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setOneValueOrTwoNumbers<Vec2>(cx, argc, vp, "js_cocos2dx_CCNode_setAnchorPoint", jsval_to_Point, &Vec2::x,
                                         &Vec2::y, &Node::setAnchorPoint);
}

bool js_cocos2dx_CCNode_setContentSize(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setOneValueOrTwoNumbers<Size>(cx, argc, vp, "js_cocos2dx_CCNode_setContentSize", jsval_to_Size,
                                         &Size::width, &Size::height, &Node::setContentSize);
}

// Takes exactly one color value and has no form with separate components, so it does not share the
// helper of the other setters.
bool js_cocos2dx_CCNode_setColor(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* native = "js_cocos2dx_CCNode_setColor";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Node* node = computedThisNative<Node>(cx, args);
    if (!node) return JSB_ERROR(cx, kSourceFile, native, "js_cocos2dx_Node_setColor : Invalid Native Object");
    if (argc != 1) return jsbRaise(cx, "js_cocos2dx_Node_setColor : wrong number of arguments: %u, was expecting %u", argc, 1u);
    Color3B color;
    if (!jsval_to_Color3B(cx, args[0], &color))
        return JSB_ERROR(cx, kSourceFile, native, "js_cocos2dx_Node_setColor : Error processing arguments");
    node->setColor(color);
    args.rval().setUndefined();
    return true;
}

bool js_cocos2dx_CCNode_convertToWorldSpace(JSContext* cx, unsigned argc, JS::Value* vp) {
    return convertToWorld(cx, argc, vp, "js_cocos2dx_CCNode_convertToWorldSpace", &Node::convertToWorldSpace);
}

bool js_cocos2dx_CCNode_convertToWorldSpaceAR(JSContext* cx, unsigned argc, JS::Value* vp) {
    return convertToWorld(cx, argc, vp, "js_cocos2dx_CCNode_convertToWorldSpaceAR", &Node::convertToWorldSpaceAR);
}

// A 4 x 4 matrix (an array of 16 numbers) or an affine transform object. A
// matrix conversion that raised an error ends the call with it.
bool js_cocos2dx_Node_setAdditionalTransform(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* native = "js_cocos2dx_Node_setAdditionalTransform";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Node* node = jsb::thisNative<Node>(args);
    if (!node) return JSB_ERROR(cx, kSourceFile, native, "%s : Invalid Native Object", native);
    if (argc == 1) {
        Mat4 matrix;
        // The matrix is tried first, and a refusal without an exception means only that the value
        // may be the other form. The two setAdditionalTransform overloads differ in how they take
        // it: a pointer to the matrix, a reference to the affine transform.
        if (jsval_to_Mat4(cx, args[0], &matrix)) {
            node->setAdditionalTransform(&matrix);
            args.rval().setUndefined();
            return true;
        }
        // Trying the affine form with an exception pending could run script code in that state, so
        // the matrix's error is passed on at once.
        if (JS_IsExceptionPending(cx)) return false;
        AffineTransform affine;
        if (jsval_to_AffineTransform(cx, args[0], &affine)) {
            node->setAdditionalTransform(affine);
            args.rval().setUndefined();
            return true;
        }
        if (JS_IsExceptionPending(cx)) return false;
    }
    // Reached by a count other than one, and also by a single value that neither conversion
    // accepted without raising an error of its own.
    return jsbRaise(cx, "%s : wrong number of arguments", native);
}

bool js_cocos2dx_CCLayer_init(JSContext* cx, unsigned argc, JS::Value* vp) {
    return initWithoutArguments<Layer>(cx, argc, vp, "js_cocos2dx_CCLayer_init", "js_cocos2dx_CCLayer_init");
}

bool js_cocos2dx_CCScene_init(JSContext* cx, unsigned argc, JS::Value* vp) {
    return initWithoutArguments<Scene>(cx, argc, vp, "js_cocos2dx_CCScene_init", "js_cocos2dx_Scene_init");
}

// Any number of layers; arguments that are not layers are left out.
bool js_cocos2dx_CCLayerMultiplex_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The Vector retains the layers it holds, so they stay alive until the function returns, after
    // the new object has been converted for the script.
    Vector<Layer*> layers;
    if (!jsvals_variadic_to_refvector(cx, args, &layers))
        return JSB_ERROR(cx, kSourceFile, "js_cocos2dx_CCLayerMultiplex_create", "Error processing arguments");
    args.rval().set(native_to_jsval(cx, LayerMultiplex::createWithArray(layers)));
    return true;
}

// A const at namespace scope is private to its source file by default; the extern declaration in
// the included header is what makes these tables visible elsewhere. The null row marks the end, so
// new rows go above it.
const ManualFunction kNodeSetterFunctions[] = {
    {"setPosition", js_cocos2dx_CCNode_setPosition, 1},
    {"setContentSize", js_cocos2dx_CCNode_setContentSize, 1},
    {"setAnchorPoint", js_cocos2dx_CCNode_setAnchorPoint, 1},
    {"setColor", js_cocos2dx_CCNode_setColor, 1},
    {nullptr, nullptr, 0},
};

// The number in a row is the fewest arguments its native accepts: 0 for the two conversions, whose
// point is optional, and 1 for setAdditionalTransform.
const ManualFunction kNodeTransformFunctions[] = {
    {"convertToWorldSpace", js_cocos2dx_CCNode_convertToWorldSpace, 0},
    {"convertToWorldSpaceAR", js_cocos2dx_CCNode_convertToWorldSpaceAR, 0},
    {"setAdditionalTransform", js_cocos2dx_Node_setAdditionalTransform, 1},
    {nullptr, nullptr, 0},
};

const ManualFunction kLayerInitFunctions[] = {
    {"init", js_cocos2dx_CCLayer_init, 0},
    {nullptr, nullptr, 0},
};

const ManualFunction kSceneInitFunctions[] = {
    {"init", js_cocos2dx_CCScene_init, 0},
    {nullptr, nullptr, 0},
};

// Each row puts a class name before a function entry, so the closing row is null in both parts.
const ManualStatic kLayerMultiplexStatics[] = {
    {"LayerMultiplex", {"create", js_cocos2dx_CCLayerMultiplex_create, 0}},
    {nullptr, {nullptr, nullptr, 0}},
};
