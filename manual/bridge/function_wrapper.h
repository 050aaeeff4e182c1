#pragma once

#include <jsapi.h>

#include <optional>
#include <type_traits>
#include <utility>

#include "host/script_holder.h"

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

// A callable passed down without being copied or allocated.
template <class Signature>
class FunctionRef;
template <class R, class... A>
class FunctionRef<R(A...)> {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef>>>
    FunctionRef(F&& f)
        : _callable(const_cast<void*>(static_cast<const void*>(&f))),
          _call([](void* c, A... a) -> R { return (*static_cast<std::remove_reference_t<F>*>(c))(std::forward<A>(a)...); }) {}
    R operator()(A... a) const { return _call(_callable, std::forward<A>(a)...); }

private:
    void* _callable;
    R (*_call)(void*, A...);
};

// Runs `body` as an entry from the engine into scripts: counted by the script
// host, inside the main global's realm, and with what the scripts threw
// reported on the way out. False, and `body` not run, while no runtime is up.
bool runAsEngineEntry(FunctionRef<void(JSContext*)> body);
