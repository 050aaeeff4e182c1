#pragma once

#include <jsapi.h>

#include <typeinfo>

#include "binder/hand_rows.h"
#include "binder/binder.h"
#include "bridge/proxy_tables.h"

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
// an undefined value leaves its slot as it was. An object without the slots
// (a script subclass's instance) keeps them in a table of the host's, as
// long as it lives.
void setCallbackReservedSlots(JSObject* obj, JS::HandleValue callback, JS::HandleValue thisValue);
// What setCallbackReservedSlots kept for `obj` (undefined where nothing);
// false when it has nothing.
bool getCallbackReservedSlots(JSObject* obj, JS::MutableHandleValue callback, JS::MutableHandleValue thisValue);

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

// Publishes the core module's hand-written rows (core_rows.h), in the order
// of its list.
void js_cocos2dx_manual_registerAll(JSContext* cx, JS::HandleObject global);
