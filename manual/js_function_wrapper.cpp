/*
 * Roots a function and its `this` from construction until disarming, and runs each call through
 * one guarded path that both `invoke` forms share.
 */
#include "js_function_wrapper.h"

#include "ScriptingCore.h"

JSFunctionWrapper::JSFunctionWrapper(JSContext* cx, JS::HandleObject thisObj, JS::HandleValue function) {
    _this.emplace(cx, thisObj);
    _function.emplace(cx, function);
    ++s_liveCount;
}

JSFunctionWrapper::~JSFunctionWrapper() {
    disarm();
    --s_liveCount;
}

void JSFunctionWrapper::disarm() {
    _function.reset();
    _this.reset();
}

bool JSFunctionWrapper::invoke(const JS::HandleValueArray& args, JS::MutableHandleValue result) {
    ScriptingCore* host = ScriptingCore::getInstance();
    // `_this` is set and reset together with `_function`, so passing this check also makes
    // dereferencing `_this` below valid.
    if (!isArmed() || !host->hasRuntime()) return false;
    JSContext* cx = host->mainContext();
    JSAutoRealm realm(cx, host->mainGlobal());
    return JS_CallFunctionValue(cx, *_this, *_function, args, result);
}

bool JSFunctionWrapper::invoke(unsigned argc, JS::Value* argv, JS::MutableHandleValue result) {
    // Views `argv` in place without rooting it: the caller must keep all `argc` values rooted
    // throughout the call.
    return invoke(JS::HandleValueArray::fromMarkedLocation(argc, argv), result);
}
