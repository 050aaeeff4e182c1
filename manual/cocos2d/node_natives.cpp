// Hand-written natives of the node classes.
#include "cocos2d/node_natives.h"

#include <js/friend/StackLimits.h>

#include <cstdint>

#include "cocos2d/component_natives.h"
#include "host/scripting_core.h"
#include "cocos2d.h"
#include "binder/binder.h"
#include "binder/errors.h"
#include "binder/object_vectors.h"
#include "cocos2d/core_rows.h"

using namespace cocos2d;

void markInsideScriptCall() { ScriptingCore::getInstance()->setInsideScriptCall(true); }

bool roomForLifeCycleCall() {
    // Far more than the engine's frames between this call and the next
    // script override take, sanitized builds included.
    constexpr std::size_t kReserve = 64 * 1024;
    JSContext* cx = ScriptingCore::getInstance()->mainContext();
    char here;
    // The stack grows down.
    auto* past = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(&here) - kReserve);
    if (js::AutoCheckRecursionLimit(cx).checkWithStackPointerDontReport(cx, past)) return true;
    js::ReportOverRecursed(cx);
    return false;
}

void retainFromScript(Ref* object) {
    // The pairing is found by the native's address, as the engine unbinds it.
    JSProxyRecord* record = findProxyByNative(object);
    if (!record) return;
    object->retain();
    ++record->scriptReferences;
}

void releaseFromScript(Ref* object) {
    JSProxyRecord* record = findProxyByNative(object);
    if (!record || record->scriptReferences == 0) {
        log("js_cocos2dx_release: ignored, a release() beyond the retain() calls scripts made on this object");
        return;
    }
    --record->scriptReferences;
    object->release();
}

void handToScripts(Ref* object) {
    if (JSProxyRecord* record = findProxyByNative(object)) ++record->scriptReferences;
}

void cleanupFromScript(Node* node) {
    if (!roomForLifeCycleCall()) return;
    lifeCycleFromScript<&Node::cleanup>(node);
    // Called by a script, the engine's cleanup skips the event that cancels
    // the node's script schedules; they go here (a second time when this is
    // the super call of a script's own cleanup, which changes nothing).
    ScriptingCore::getInstance()->unscheduleScriptTargets(findProxyByNative(node));
}

namespace {

using core::kSourceFile;

// setPosition, setAnchorPoint and setContentSize: one value (a point or a
// size, read by its type's own reader), or its two numbers. NaN is refused in
// the two-number form.
template <jsb::Name N, class V, float V::*First, float V::*Second, void (Node::*Setter)(const V&)>
bool setOneValueOrTwoNumbers(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Node* node = jsb::thisNative<Node>(args);
    if (!node) return jsb::invalidNative(cx, jsb::quiet());
    V value;
    bool ok = true;
    if (argc == 1) {
        jsb::Call call{cx, args.thisv()};
        ok = jsb::Arg<V>::from(call, args[0], value) == jsb::Conv::Ok;
    } else if (argc == 2) {
        double d[2];
        // Both are read, unless the first one threw.
        for (unsigned i = 0; i < 2; ++i)
            if (JS_IsExceptionPending(cx) || !jsb::readNumber(cx, args[i], &d[i], jsb::NaNs::Refused)) ok = false;
        value.*First = static_cast<float>(d[0]);
        value.*Second = static_cast<float>(d[1]);
    } else {
        return jsb::wrongCount(cx, jsb::quiet(), argc, {1});
    }
    if (!ok) return jsb::argumentError(cx, {N.text, "", kSourceFile});
    if (!jsb::stillThis(args, node)) return jsb::invalidNative(cx, jsb::quiet());
    (node->*Setter)(value);
    args.rval().setUndefined();
    return true;
}

// convertToWorldSpace and its anchor-relative twin: the node's origin when no
// point is given.
template <Vec2 (Node::*Convert)(const Vec2&) const>
Vec2 toWorld(Node* node, std::optional<Vec2> point) {
    return (node->*Convert)(point.value_or(Vec2::ZERO));
}

// A 4 x 4 matrix (an array of 16 numbers) or an affine transform object. A
// matrix conversion that raised an error ends the call with it.
bool js_cocos2dx_Node_setAdditionalTransform(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* native = "js_cocos2dx_Node_setAdditionalTransform";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Node* node = jsb::thisNative<Node>(args);
    if (!node) return jsb::invalidNative(cx, {native, native, jsb::kBinderSource});
    args.rval().setUndefined();
    if (argc != 1) return jsb::wrongCount(cx, jsb::quiet(native));
    Mat4 matrix;
    AffineTransform affine;
    const bool isMatrix = jsval_to_Mat4(cx, args[0], &matrix);
    if (!isMatrix && JS_IsExceptionPending(cx)) return false;
    const bool isAffine = !isMatrix && jsval_to_AffineTransform(cx, args[0], &affine);
    if (!isMatrix && !isAffine) return JS_IsExceptionPending(cx) ? false : jsb::wrongCount(cx, jsb::quiet(native));
    // Reading either form runs the script's getters, which may free the node.
    if (!jsb::stillThis(args, node)) return jsb::invalidNative(cx, {native, native, jsb::kBinderSource});
    if (isMatrix)
        node->setAdditionalTransform(&matrix);
    else
        node->setAdditionalTransform(affine);
    return true;
}

// Any number of layers; arguments that are not layers are left out.
bool js_cocos2dx_CCLayerMultiplex_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Vector<Layer*> layers;
    if (!jsvals_variadic_to_refvector(cx, args, &layers))
        return jsb::argumentError(cx, {"js_cocos2dx_CCLayerMultiplex_create", "", kSourceFile});
    args.rval().set(native_to_jsval(cx, LayerMultiplex::createWithArray(layers)));
    return true;
}

// No argument: the plain init. One: a node to clip with, which must be an
// object (null is refused) paired with a node.
bool js_cocos2dx_ClippingNode_init(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* native = "js_cocos2dx_ClippingNode_init";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ClippingNode* node = jsb::thisNative<ClippingNode>(args);
    if (!node) return jsb::invalidNative(cx, {native, native, jsb::kBinderSource});
    if (argc > 1) return jsb::wrongCount(cx, jsb::quiet(native), argc, {1});
    Node* stencil = nullptr;
    if (argc == 1) {
        if (!args[0].isObject()) return jsb::argumentError(cx, {native, native, jsb::kBinderSource});
        JSProxyRecord* record = findProxyByJSObject(&args[0].toObject());
        if (!record || !record->native) return jsb::invalidNative(cx, {native, "", jsb::kBinderSource});
        stencil = jsb::nativeAs<Node>(record);
        if (!stencil) return jsb::argumentError(cx, {native, native, jsb::kBinderSource});
    }
    jsb::KeepAlive keep(node);
    args.rval().setBoolean(stencil ? node->init(stencil) : node->init());
    return true;
}

// cc.Sprite.create: no argument, a file name, or a file name and a
// rectangle; a file that cannot be loaded gives null.
constexpr JSNative js_cocos2dx_Sprite_create =
    jsb::overloaded<jsb::inCoreModule(jsb::Name{"js_cocos2dx_Sprite_create"}), void,
                    jsb::sig<Sprite*()>(&Sprite::create), jsb::sig<Sprite*(const std::string&)>(&Sprite::create),
                    jsb::sig<Sprite*(const std::string&, const Rect&)>(&Sprite::create)>;

// Arguments are ignored; a missing sprite is reported without log lines.
bool js_cocos2dx_Sprite_textureLoaded(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Sprite* sprite = jsb::thisNative<Sprite>(args);
    if (!sprite) return jsb::invalidNative(cx, jsb::quiet());
    args.rval().setBoolean(sprite->getTexture() != nullptr);
    return true;
}

// The natives named apart from the class-and-member pattern:
// the first name is the one in log lines, the last (where given) the one the
// messages start with.
constexpr JSNative js_cocos2dx_CCNode_setPosition =
    setOneValueOrTwoNumbers<"js_cocos2dx_CCNode_setPosition", Vec2, &Vec2::x, &Vec2::y,
                            static_cast<void (Node::*)(const Vec2&)>(&Node::setPosition)>;
constexpr JSNative js_cocos2dx_CCNode_setAnchorPoint =
    setOneValueOrTwoNumbers<"js_cocos2dx_CCNode_setAnchorPoint", Vec2, &Vec2::x, &Vec2::y, &Node::setAnchorPoint>;
constexpr JSNative js_cocos2dx_CCNode_setContentSize =
    setOneValueOrTwoNumbers<"js_cocos2dx_CCNode_setContentSize", Size, &Size::width, &Size::height,
                            &Node::setContentSize>;
constexpr JSNative js_cocos2dx_CCNode_setColor =
    jsb::method<"js_cocos2dx_CCNode_setColor", Node, &Node::setColor, jsb::Count::Signature, "js_cocos2dx_Node_setColor">;
constexpr JSNative js_cocos2dx_CCNode_convertToWorldSpace =
    jsb::method<"js_cocos2dx_CCNode_convertToWorldSpace", Node, &toWorld<&Node::convertToWorldSpace>,
                jsb::Count::RequiredOrAll>;
constexpr JSNative js_cocos2dx_CCNode_convertToWorldSpaceAR =
    jsb::method<"js_cocos2dx_CCNode_convertToWorldSpaceAR", Node, &toWorld<&Node::convertToWorldSpaceAR>,
                jsb::Count::RequiredOrAll>;
constexpr JSNative js_cocos2dx_SpriteBatchNode_getDescendants =
    jsb::method<"js_cocos2dx_SpriteBatchNode_getDescendants", SpriteBatchNode, &SpriteBatchNode::getDescendants>;
constexpr JSNative js_cocos2dx_CCLayer_init = jsb::method<"js_cocos2dx_CCLayer_init", Layer, &Layer::init>;
constexpr JSNative js_cocos2dx_NodeGrid_setGrid =
    jsb::method<"js_cocos2dx_NodeGrid_setGrid", NodeGrid, &NodeGrid::setGrid>;
constexpr JSNative js_cocos2dx_ComponentJS_getScriptObject =
    jsb::method<"js_cocos2dx_ComponentJS_getScriptObject", ComponentJS, &ComponentJS::getScriptObject>;
constexpr JSNative js_cocos2dx_CCScene_init =
    jsb::method<"js_cocos2dx_CCScene_init", Scene, &Scene::init, jsb::Count::Signature, "js_cocos2dx_Scene_init">;

// This file's rows of the core module, each naming its group (core_rows.h).
const jsb::GroupRow kNodeRowArray[] = {
    {core::RetainRelease, JSB_NATIVE("retain", js_cocos2dx_retain, 0)},
    {core::RetainRelease, JSB_NATIVE("release", js_cocos2dx_release, 0)},
    {core::NodeLifeCycle, JSB_NATIVE("retain", js_cocos2dx_retain, 0)},
    {core::NodeLifeCycle, JSB_NATIVE("release", js_cocos2dx_release, 0)},
    {core::NodeLifeCycle, JSB_NATIVE("onEnter", js_cocos2dx_Node_onEnter, 0)},
    {core::NodeLifeCycle, JSB_NATIVE("onExit", js_cocos2dx_Node_onExit, 0)},
    {core::NodeLifeCycle, JSB_NATIVE("onEnterTransitionDidFinish", js_cocos2dx_Node_onEnterTransitionDidFinish, 0)},
    {core::NodeLifeCycle, JSB_NATIVE("onExitTransitionDidStart", js_cocos2dx_Node_onExitTransitionDidStart, 0)},
    {core::NodeLifeCycle, JSB_NATIVE("cleanup", js_cocos2dx_Node_cleanup, 0)},
    {core::NodeSetterFunctions, JSB_NATIVE("setPosition", js_cocos2dx_CCNode_setPosition, 1)},
    {core::NodeSetterFunctions, JSB_NATIVE("setContentSize", js_cocos2dx_CCNode_setContentSize, 1)},
    {core::NodeSetterFunctions, JSB_NATIVE("setAnchorPoint", js_cocos2dx_CCNode_setAnchorPoint, 1)},
    {core::NodeSetterFunctions, JSB_NATIVE("setColor", js_cocos2dx_CCNode_setColor, 1)},
    {core::NodeTransformFunctions, JSB_NATIVE("convertToWorldSpace", js_cocos2dx_CCNode_convertToWorldSpace, 0)},
    {core::NodeTransformFunctions, JSB_NATIVE("convertToWorldSpaceAR", js_cocos2dx_CCNode_convertToWorldSpaceAR, 0)},
    {core::NodeTransformFunctions, JSB_NATIVE("setAdditionalTransform", js_cocos2dx_Node_setAdditionalTransform, 1)},
    {core::LayerInitFunctions, JSB_NATIVE("init", js_cocos2dx_CCLayer_init, 0)},
    {core::SceneInitFunctions, JSB_NATIVE("init", js_cocos2dx_CCScene_init, 0)},
    {core::LayerMultiplexStatics, JSB_NATIVE("create", js_cocos2dx_CCLayerMultiplex_create, 0), "LayerMultiplex"},
    {core::NodeGridFunctions, JSB_NATIVE("setGrid", js_cocos2dx_NodeGrid_setGrid, 1)},
    {core::ClippingNodeFunctions, JSB_NATIVE("init", js_cocos2dx_ClippingNode_init, 0)},
    {core::ComponentJSFunctions, JSB_NATIVE("getScriptObject", js_cocos2dx_ComponentJS_getScriptObject, 0)},
    {core::SpriteStatics, JSB_NATIVE("create", js_cocos2dx_Sprite_create, 0), "Sprite"},
    {core::SpriteFunctions, JSB_NATIVE("textureLoaded", js_cocos2dx_Sprite_textureLoaded, 0)},
    {core::SpriteBatchNodeFunctions, JSB_NATIVE("getDescendants", js_cocos2dx_SpriteBatchNode_getDescendants, 0)},
};

}  // namespace

const jsb::GroupTable kNodeRows = kNodeRowArray;
