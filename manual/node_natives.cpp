// Hand-written natives of the node classes.
#include "ScriptingCore.h"
#include "cocos2d_specifics.h"
#include "jsb_convert.h"
#include "jsb_errors.h"

using namespace cocos2d;

namespace {

const char kSourceFile[] = "..\\manual\\cocos2d_specifics";

bool callLifeCycle(JSContext* cx, unsigned argc, JS::Value* vp, const char* native, void (Node::*hook)()) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Node* node = jsb::thisNative<Node>(args);
    if (!node) return JSB_ERROR(cx, kSourceFile, native, "%s : Invalid Native Object", native);
    // The engine reads the flag, and resets it, as it sends the event this
    // call causes.
    ScriptingCore::getInstance()->setInsideScriptCall(true);
    (node->*hook)();
    args.rval().setUndefined();
    return true;
}

bool retainOrRelease(JSContext* cx, unsigned argc, JS::Value* vp, bool retain) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Ref* ref = jsb::thisNative<Ref>(args);
    const char* native = retain ? "js_cocos2dx_retain" : "js_cocos2dx_release";
    if (!ref) return JSB_ERROR(cx, kSourceFile, native, "%s : Invalid Native Object", native);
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
