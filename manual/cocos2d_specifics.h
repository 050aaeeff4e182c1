#pragma once

#include <jsapi.h>

#include "jsb_binder.h"
#include "jsb_cocos2dx_auto.h"
#include "proxy_tables.h"

// Evaluates `source` with `object` as its scope; undefined when it fails (the
// error is reported).
JS::Value evaluateScriptSnippet(JSContext* cx, JS::HandleObject object, const char* source);

// The namespace object `name` of `parent`, created as a plain object when the
// property is missing or holds no object.
void getOrCreateNamespaceObject(JSContext* cx, JS::HandleObject parent, const char* name,
                                JS::MutableHandleObject result);

// A fresh namespace object `name` on `parent`, replacing any earlier value.
void createNamespaceObject(JSContext* cx, JS::HandleObject parent, const char* name, JS::MutableHandleObject result);

// The value of `name` on `ns` as an object; null (with the argument error
// raised) when it is not one.
JSObject* getObjectFromNamespace(JSContext* cx, JS::HandleObject ns, const char* name);

// Keeps a script callback and its `this` in reserved slots 0 and 1 of `obj`;
// an undefined value leaves its slot as it was.
void setCallbackReservedSlots(JSObject* obj, JS::HandleValue callback, JS::HandleValue thisValue);

// Reserved-slot access checked against the object's class, limited to the
// slots scripts may use: a bound class's callback slots 0 and 1 (never its
// pairing slot), no slot of a C-pointer class; false past them.
bool getReservedSlotChecked(JSObject* obj, uint32_t index, JS::MutableHandleValue value);
bool setReservedSlotChecked(JSObject* obj, uint32_t index, JS::HandleValue value);

// The native object of `this` as a T, for hand-written natives: a primitive
// `this` is boxed first, as the script engine computes it, and so finds none.
// `thisObj` receives the boxed `this`.
template <class T>
T* computedThisNative(JSContext* cx, const JS::CallArgs& args, JS::MutableHandleObject thisObj) {
    if (!args.computeThis(cx, thisObj)) {
        JS_ClearPendingException(cx);
        return nullptr;
    }
    JSProxyRecord* record = findProxyByJSObject(thisObj);
    return record && record->native ? jsb::nativeAs<T>(record) : nullptr;
}

template <class T>
T* computedThisNative(JSContext* cx, const JS::CallArgs& args) {
    JS::RootedObject thisObj(cx);
    return computedThisNative<T>(cx, args, &thisObj);
}

// One hand-written function as the manual registration defines it.
struct ManualFunction {
    const char* name;
    JSNative native;
    unsigned nargs;
};

// A static function of the class that `className` names on cc.
struct ManualStatic {
    const char* className;
    ManualFunction function;
};

// Scheduling natives of cc.Node (in two groups, as they are defined) and of
// cc.Scheduler; null-terminated.
extern const ManualFunction kSchedulingNodeFunctions[];
extern const ManualFunction kSchedulingNodePauseFunctions[];
extern const ManualFunction kSchedulerFunctions[];

// Touch delegates on cc, and the script-wired listener `create` functions;
// null-terminated.
extern const ManualFunction kTouchDelegateFunctions[];
extern const ManualStatic kListenerCreateFunctions[];

bool js_cocos2dx_retain(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_release(JSContext* cx, unsigned argc, JS::Value* vp);

// The node life-cycle methods scripts call (usually through _super): they tell
// the engine, through the inside-script-call flag, that the event it is about
// to send was caused by this call. The host's event dispatch compares against
// them to see whether a script class overrides a hook.
bool js_cocos2dx_Node_onEnter(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_Node_onExit(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_Node_onEnterTransitionDidFinish(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_Node_onExitTransitionDidStart(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_Node_cleanup(JSContext* cx, unsigned argc, JS::Value* vp);

void js_cocos2dx_manual_registerAll(JSContext* cx, JS::HandleObject global);
