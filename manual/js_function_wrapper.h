#pragma once

#include <jsapi.h>

#include <optional>

#include "script_holder.h"

// A script function and its `this`, kept alive while an engine callback holds
// them. Engine callbacks made from one script function share one wrapper
// through a std::shared_ptr; the last one to go frees it.
//
// Wrappers can outlive the runtime that made them (the engine keeps its
// callbacks across a restart): see ScriptHolder.
class JSFunctionWrapper : public ScriptHolder {
public:
    JSFunctionWrapper(JSContext* cx, JS::HandleObject thisObj, JS::HandleValue function);
    ~JSFunctionWrapper() override;
    JSFunctionWrapper(const JSFunctionWrapper&) = delete;
    JSFunctionWrapper& operator=(const JSFunctionWrapper&) = delete;

    // Calls the function in the main global's realm. False when the call
    // failed (its exception, if any, is left pending for the caller to report)
    // or when the wrapper is disarmed (nothing pending then).
    bool invoke(const JS::HandleValueArray& args, JS::MutableHandleValue result);
    bool invoke(unsigned argc, JS::Value* argv, JS::MutableHandleValue result);

    bool isArmed() const { return _function.has_value(); }
    static std::size_t liveCount() { return s_liveCount; }

private:
    void disarm() override;

    std::optional<JS::PersistentRootedObject> _this;
    std::optional<JS::PersistentRootedValue> _function;
    static inline std::size_t s_liveCount = 0;
};
