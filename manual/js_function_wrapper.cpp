#include "js_function_wrapper.h"

#include "ScriptingCore.h"

namespace {
JSFunctionWrapper* liveWrappers = nullptr;
std::size_t liveWrapperCount = 0;
}  // namespace

JSFunctionWrapper::JSFunctionWrapper(JSContext* cx, JS::HandleObject thisObj, JS::HandleValue function) {
    _this.emplace(cx, thisObj);
    _function.emplace(cx, function);
    _next = liveWrappers;
    if (_next) _next->_prev = this;
    liveWrappers = this;
    ++liveWrapperCount;
}

JSFunctionWrapper::~JSFunctionWrapper() {
    disarm();
    if (_prev) _prev->_next = _next;
    if (_next) _next->_prev = _prev;
    if (liveWrappers == this) liveWrappers = _next;
    --liveWrapperCount;
}

void JSFunctionWrapper::disarm() {
    _function.reset();
    _this.reset();
}

void JSFunctionWrapper::disarmAll() {
    for (JSFunctionWrapper* w = liveWrappers; w; w = w->_next) w->disarm();
}

std::size_t JSFunctionWrapper::liveCount() { return liveWrapperCount; }

bool JSFunctionWrapper::invoke(const JS::HandleValueArray& args, JS::MutableHandleValue result) {
    ScriptingCore* host = ScriptingCore::getInstance();
    if (!isArmed() || !host->hasRuntime()) return false;
    JSContext* cx = host->mainContext();
    JSAutoRealm realm(cx, host->mainGlobal());
    return JS_CallFunctionValue(cx, *_this, *_function, args, result);
}

bool JSFunctionWrapper::invoke(unsigned argc, JS::Value* argv, JS::MutableHandleValue result) {
    return invoke(JS::HandleValueArray::fromMarkedLocation(argc, argv), result);
}
