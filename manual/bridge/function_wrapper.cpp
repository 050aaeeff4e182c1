/*
 * Keeps a script function and its `this` rooted for later calls from native code, and runs native
 * callbacks that enter scripts only while a runtime is up.
 */
#include "bridge/function_wrapper.h"

#include "host/scripting_core.h"
#include "host/script_context.h"

JSFunctionWrapper::JSFunctionWrapper(JSContext* cx, JS::HandleObject thisObj, JS::HandleValue function) {
    _this.emplace(cx, thisObj);
    _function.emplace(cx, function);
    ++s_liveCount;
}

JSFunctionWrapper::~JSFunctionWrapper() {
    // Harmless after an earlier disarm: resetting an empty optional does nothing.
    disarm();
    --s_liveCount;
}

void JSFunctionWrapper::disarm() {
    _function.reset();
    _this.reset();
}

bool JSFunctionWrapper::invoke(const JS::HandleValueArray& args, JS::MutableHandleValue result) {
    JSContext* cx = jsb::hostContext();
    JSObject* global = jsb::hostGlobal();
    // Comes before the realm is entered, which needs a non-null global.
    if (!isArmed() || !cx || !global) return false;
    JSAutoRealm realm(cx, global);
    return JS_CallFunctionValue(cx, *_this, *_function, args, result);
}

bool JSFunctionWrapper::invoke(unsigned argc, JS::Value* argv, JS::MutableHandleValue result) {
    // This roots nothing: the caller must keep `argv` traced throughout the call.
    return invoke(JS::HandleValueArray::fromMarkedLocation(argc, argv), result);
}

bool runAsEngineEntry(FunctionRef<void(JSContext*)> body) {
    ScriptingCore* host = ScriptingCore::getInstance();
    if (!host->hasRuntime()) return false;
    // Lives until the return, so the entry closes after `body`.
    AutoEngineEntry entry(host);
    body(host->mainContext());
    return true;
}
