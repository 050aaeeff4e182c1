#pragma once

#include <jsapi.h>

#include <optional>

// A script function and its `this`, kept alive while an engine callback holds
// them. Engine callbacks made from one script function share one wrapper
// through a std::shared_ptr; the last one to go frees it.
//
// Wrappers can outlive the runtime that made them (the engine keeps its
// callbacks across a restart): at runtime shutdown every live wrapper is
// disarmed, its roots released, and calling it does nothing from then on.
class JSFunctionWrapper {
public:
    JSFunctionWrapper(JSContext* cx, JS::HandleObject thisObj, JS::HandleValue function);
    ~JSFunctionWrapper();
    JSFunctionWrapper(const JSFunctionWrapper&) = delete;
    JSFunctionWrapper& operator=(const JSFunctionWrapper&) = delete;

    // Calls the function in the main global's realm. False when the call
    // failed (its exception, if any, is left pending for the caller to report)
    // or when the wrapper is disarmed (nothing pending then).
    bool invoke(const JS::HandleValueArray& args, JS::MutableHandleValue result);
    bool invoke(unsigned argc, JS::Value* argv, JS::MutableHandleValue result);

    bool isArmed() const { return _function.has_value(); }
    // Releases the roots of every live wrapper; used when the runtime shuts down.
    static void disarmAll();
    static std::size_t liveCount();

private:
    void disarm();

    std::optional<JS::PersistentRootedObject> _this;
    std::optional<JS::PersistentRootedValue> _function;
    JSFunctionWrapper* _prev = nullptr;
    JSFunctionWrapper* _next = nullptr;
};
