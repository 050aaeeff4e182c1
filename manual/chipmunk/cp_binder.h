#pragma once

// How the cp classes are bound: one pattern for their constructors and
// method wrappers, fed by rows. A row names a Chipmunk function of the 6.2
// layer (chipmunk62.h) or an adapter; the function's first parameter is the
// object the method is called on, and its other parameter types pick the
// conversions, so a row that disagrees with the function does not compile.
//
//   struct BodyTable : cpb::Table<jsb::Name{"JSB_cpBody", kSource}> {
//       static constexpr JSFunctionSpec methods[] = {
//           CP_METHOD(getPos, cpBodyGetPos),             // JSB_cpBody_getPos, 0 arguments
//           CP_METHOD(applyForce, cpBodyApplyForce),     // 2 arguments: two vectors
//           CP_ADAPTER(active, shapeActive),             // an adapter of this file's
//           CP_NATIVE("getUserData", JSB_cpBody_getUserData, 0),  // hand-written
//           JS_FS_END};
//   };
//
// A wrapper accepts exactly as many arguments as the function takes after
// the object, and declares that many. In this order it
//   1. refuses another count: "Invalid number of arguments";
//   2. takes `this` (the engine's computed `this` for a non-object): none,
//      "Invalid jsthis object"; no live Chipmunk object of the first
//      parameter's kinds (no wrapper, a freed object, another kind of object),
//      "Invalid private object";
//   3. converts every argument, in order, whatever the outcome of those
//      before (the first exception raised is the one left pending);
//   4. refuses, with "Error processing arguments", a failed conversion, an
//      object that a later conversion freed, and a destroyed object (`this`
//      or an argument);
//   5. calls the function through the 6.2 layer, refusing what the layer
//      refuses (a broken Chipmunk precondition) with "Error processing
//      arguments";
//   6. converts the result.
// Failures log their two lines with the native's name and the module's log
// source, and raise their message unless an exception is pending.
//
// Conversions by C type:
//   cpFloat                     ToNumber, NaN kept      | a number
//   int, cpBool                 jsval_to_int32          | an int32 (booleans 0 and 1)
//   bool (adapters only)        -                       | true or false
//   cpCollisionType, cpGroup    jsval_to_uint           | uint32_to_jsval
//   cpLayers, cpTimestamp       jsval_to_uint32         | uint32_to_jsval
//   cpVect, cpBB                jsval_to_cpVect/_cpBB   | a new {x, y} / {l, b, r, t}
//   cpBody*, cpShape*, cpSpace*,  a live wrapper of that  | the wrapper paired with the
//   cpConstraint*, cpArbiter*     kind (jsval_to_c_class) | object, else a new borrowed
//                                                         | one of the base class; null
//   void                        -                       | undefined

#include <jsapi.h>
#include <js/Exception.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "binder/binder.h"
#include "binder/conversions.h"
#include "binder/errors.h"
#include "binder/names.h"
#include "binder/numbers.h"
#include "bridge/c_pointer_table.h"
#include "chipmunk/chipmunk62.h"
#include "chipmunk/conversions.h"
#include "chipmunk/registration.h"
#include "chipmunk/space_natives.h"

namespace cpb {

// The log sources of the module's natives: the manual bindings' and the
// class tables'.
inline constexpr char kManualSource[] = "..\\manual\\chipmunk\\js_bindings_chipmunk_manual";
inline constexpr char kClassesSource[] = "..\\manual\\chipmunk\\js_bindings_chipmunk_auto_classes";

// A native's bare-text failures, logged from the manual bindings' source.
constexpr jsb::Site manualSite(const char* native) { return {native, "", kManualSource}; }

inline constexpr CPKinds kSpaceKind = cpKindBit(CPKind::Space);

// The messages of the cp natives besides "Error processing arguments".
inline constexpr char kWrongCount[] = "Invalid number of arguments";
inline constexpr char kNoThis[] = "Invalid jsthis object";
inline constexpr char kNoObject[] = "Invalid private object";

// The failures of native N: bare texts, N's file as the log source.
template <jsb::Name N>
inline constexpr jsb::Site siteOf{N.text, "", N.file};

// --- the objects -------------------------------------------------------------

// The class whose objects stand for a C object of type T when the library
// hands one back (never a subclass: a shape comes back as a cp.Shape).
template <class T>
struct ClassOf;
template <>
struct ClassOf<cpBody> {
    static constexpr CPClass value = CPClass::Body;
};
template <>
struct ClassOf<cpShape> {
    static constexpr CPClass value = CPClass::Shape;
};
template <>
struct ClassOf<cpSpace> {
    static constexpr CPClass value = CPClass::Space;
};
template <>
struct ClassOf<cpConstraint> {
    static constexpr CPClass value = CPClass::Constraint;
};
template <>
struct ClassOf<cpArbiter> {
    static constexpr CPClass value = CPClass::Arbiter;
};

template <class T>
constexpr CPKinds kindsOf = CPKindsOf<std::remove_const_t<T>>::value;

// The object `obj` stands for when it is a live, undestroyed object of
// `kinds`; else null.
inline void* usableObject(JSObject* obj, CPKinds kinds) {
    CPointerProxy* proxy = get_c_pointer_proxy(obj);
    void* object = proxy ? proxy->live(kinds) : nullptr;
    return object && !cpHandles::isDestroyed(proxy->id) ? object : nullptr;
}

// `this` as the engine computes it for a native; false (nothing pending)
// when it cannot.
inline bool thisObject(JSContext* cx, const JS::CallArgs& args, JS::MutableHandleObject obj) {
    if (args.thisv().isObject()) {
        obj.set(&args.thisv().toObject());
        return true;
    }
    if (args.computeThis(cx, obj) && obj) return true;
    JS_ClearPendingException(cx);
    return false;
}

// The live Chipmunk object of `kinds` behind `this`; on failure reports
// "Invalid jsthis object" or "Invalid private object" and gives null.
// Destroyed objects are found: callers refuse them as their rules say.
inline void* thisCObject(JSContext* cx, const JS::CallArgs& args, const jsb::Site& site, CPKinds kinds,
                         JS::MutableHandleObject obj, jsb::Where at = jsb::Where::current(),
                         CPointerProxy** proxyOut = nullptr) {
    if (!thisObject(cx, args, obj)) {
        (void)jsb::fail(cx, site, kNoThis, at);
        return nullptr;
    }
    CPointerProxy* proxy = get_c_pointer_proxy(obj);
    void* object = proxy ? proxy->live(kinds) : nullptr;
    if (!object) (void)jsb::fail(cx, site, kNoObject, at);
    if (proxyOut) *proxyOut = proxy;
    return object;
}

// The handle form's object: the first of `count` arguments, a handle. Null
// after a failure, which it reports: a wrong count; a handle that names no
// object, ending the script with `endText`, or without one failing with
// "Error parsing arguments"; a destroyed object when `refuseDestroyed`.
template <class T>
T* handleArgument(JSContext* cx, const JS::CallArgs& args, unsigned count, const jsb::Site& site,
                  const char* endText, bool refuseDestroyed) {
    if (args.length() != count) {
        (void)jsb::fail(cx, site, kWrongCount);
        return nullptr;
    }
    T* object = nullptr;
    if (!jsval_to_opaque(cx, args[0], &object) || !object) {
        (void)(endText ? jsb::endScript(cx, site, endText) : jsb::fail(cx, site, "Error parsing arguments"));
        return nullptr;
    }
    if (refuseDestroyed && cpHandles::isDestroyed(cpHandles::idOf(object))) {
        (void)jsb::argumentError(cx, site);
        return nullptr;
    }
    return object;
}

// The JS object for a C object handed back by the library: the one paired
// with it, else a new borrowed object of T's class; null for none.
template <class T>
JS::Value objectResult(JSContext* cx, T* object) {
    if (!object) return JS::NullValue();
    const JSTypeRecord* record = cpClassRecord(ClassOf<std::remove_const_t<T>>::value);
    if (!record) return JS::NullValue();
    JS::RootedObject proto(cx, record->prototype);
    return c_class_to_jsval(cx, const_cast<std::remove_const_t<T>*>(object), proto, record->jsClass, kindsOf<T>);
}

// --- conversions by C type ------------------------------------------------------
//
// Arg<T>: Storage, from(cx, value, storage) -> bool, pass(storage) -> T, and
// for objects unchanged(value, storage) -> bool. Result<T>: to(cx, value).

template <class T, class Enable = void>
struct Arg;
template <class T, class Enable = void>
struct Result;

template <>
struct Arg<cpFloat> {
    using Storage = cpFloat;
    static bool from(JSContext* cx, JS::HandleValue v, Storage& out) {
        return jsb::readNumber(cx, v, &out, jsb::NaNs::Kept);
    }
    static cpFloat pass(Storage& s) { return s; }
};

template <>
struct Arg<int> {
    using Storage = int32_t;
    static bool from(JSContext* cx, JS::HandleValue v, Storage& out) { return jsval_to_int32(cx, v, &out); }
    static int pass(Storage& s) { return s; }
};

// The collision type and the group: jsval_to_uint, the int32 reading's bits.
template <class T>
struct Arg<T, std::enable_if_t<std::is_same_v<T, cp62::cpCollisionType> || std::is_same_v<T, cp62::cpGroup>>> {
    using Storage = unsigned int;
    static bool from(JSContext* cx, JS::HandleValue v, Storage& out) { return jsval_to_uint(cx, v, &out); }
    static T pass(Storage& s) { return T(s); }
};

// The layers and timestamps: jsval_to_uint32.
template <>
struct Arg<uint32_t> {
    using Storage = uint32_t;
    static bool from(JSContext* cx, JS::HandleValue v, Storage& out) { return jsval_to_uint32(cx, v, &out); }
    static uint32_t pass(Storage& s) { return s; }
};

template <>
struct Arg<cpVect> {
    using Storage = cpVect;
    static bool from(JSContext* cx, JS::HandleValue v, Storage& out) { return jsval_to_cpVect(cx, v, &out); }
    static cpVect pass(Storage& s) { return s; }
};

template <>
struct Arg<cpBB> {
    using Storage = cpBB;
    static bool from(JSContext* cx, JS::HandleValue v, Storage& out) { return jsval_to_cpBB(cx, v, &out); }
    static cpBB pass(Storage& s) { return s; }
};

// A cp object: a live wrapper of the parameter's kinds (jsval_to_c_class
// raises "Error converting jsval to object" for anything else), refused
// while destroyed. A later argument's conversion may free it: it is looked
// at again once all are read.
template <class T>
struct Arg<T*, std::enable_if_t<requires { ClassOf<std::remove_const_t<T>>::value; }>> {
    using Storage = std::remove_const_t<T>*;
    static bool from(JSContext* cx, JS::HandleValue v, Storage& out) {
        CPointerProxy* proxy = nullptr;
        if (!jsval_to_c_class(cx, v, &out, &proxy)) return false;
        return !cpHandles::isDestroyed(proxy->id);
    }
    static bool unchanged(JS::HandleValue v, const Storage& s) {
        return v.isObject() && usableObject(&v.toObject(), kindsOf<T>) == s;
    }
    static T* pass(Storage& s) { return s; }
};

// A script function for Chipmunk to report to (queries and walks): the
// argument itself, in its rooted slot of the call, not converted; what is
// not callable fails when it is called.
struct ScriptFunction {
    const JS::Value* slot;
    JS::HandleValue value() const { return JS::HandleValue::fromMarkedLocation(slot); }
};
template <>
struct Arg<ScriptFunction> {
    using Storage = const JS::Value*;
    static bool from(JSContext*, JS::HandleValue v, Storage& out) {
        out = v.address();
        return true;
    }
    static ScriptFunction pass(Storage& s) { return {s}; }
};

template <class A>
bool argumentUnchanged(JS::HandleValue v, const typename Arg<A>::Storage& s) {
    if constexpr (requires { Arg<A>::unchanged(v, s); })
        return Arg<A>::unchanged(v, s);
    else
        return true;
}

template <>
struct Result<cpFloat> {
    static JS::Value to(JSContext*, cpFloat d) { return JS::NumberValue(JS::CanonicalizeNaN(d)); }
};
template <>
struct Result<float> {
    static JS::Value to(JSContext*, float f) { return JS::NumberValue(JS::CanonicalizeNaN(static_cast<double>(f))); }
};
template <>
struct Result<int> {
    static JS::Value to(JSContext*, int n) { return JS::Int32Value(n); }
};
template <>
struct Result<bool> {
    static JS::Value to(JSContext*, bool b) { return JS::BooleanValue(b); }
};
template <class T>
struct Result<T, std::enable_if_t<std::is_same_v<T, cp62::cpCollisionType> || std::is_same_v<T, cp62::cpGroup> ||
                                  std::is_same_v<T, uint32_t>>> {
    static JS::Value to(JSContext* cx, T n) { return uint32_to_jsval(cx, static_cast<uint32_t>(n)); }
};
template <>
struct Result<cpVect> {
    static JS::Value to(JSContext* cx, cpVect v) { return cpVect_to_jsval(cx, v); }
};
template <>
struct Result<cpBB> {
    static JS::Value to(JSContext* cx, cpBB bb) { return cpBB_to_jsval(cx, bb); }
};
template <class T>
struct Result<T*, std::enable_if_t<requires { ClassOf<std::remove_const_t<T>>::value; }>> {
    static JS::Value to(JSContext* cx, T* object) { return objectResult(cx, object); }
};

// --- signatures -----------------------------------------------------------------

template <class... A>
struct Params {
    using Storage = std::tuple<typename Arg<std::remove_cvref_t<A>>::Storage...>;
    static constexpr unsigned arity = sizeof...(A);
};

// A method: the object first, then the arguments.
template <class F>
struct MethodSignature;
template <class R, class S, class... A>
struct MethodSignature<R (*)(S*, A...)> {
    using Self = std::remove_const_t<S>;
    using Ret = R;
    using Args = Params<A...>;
    // A function that takes its object const only reads it: it neither
    // steps, locks nor frees anything, so it calls no script.
    static constexpr bool readsOnly = std::is_const_v<S>;
};

// A constructor: every parameter is an argument.
template <class F>
struct FunctionSignature;
template <class R, class... A>
struct FunctionSignature<R (*)(A...)> {
    using Ret = R;
    using Args = Params<A...>;
};

// Converts every argument in order, each whatever became of those before it;
// only the first exception raised stays pending. Then checks that no object
// argument was freed (or destroyed) by a later conversion.
template <class P, class Values, class... A, std::size_t... I>
bool convertAll(JSContext* cx, const Values& args, typename P::Storage& storage, Params<A...>*,
                std::index_sequence<I...>) {
    bool ok = true;
    std::optional<JS::AutoSaveExceptionState> first;
    auto one = [&](auto index) {
        constexpr std::size_t k = decltype(index)::value;
        using T = std::remove_cvref_t<std::tuple_element_t<k, std::tuple<A...>>>;
        // The engine runs no script while an exception is pending: the first
        // one waits aside while the later conversions run.
        if (JS_IsExceptionPending(cx)) {
            if (first)
                JS_ClearPendingException(cx);
            else
                first.emplace(cx);
        }
        if (!Arg<T>::from(cx, args[k], std::get<k>(storage))) ok = false;
    };
    (one(std::integral_constant<std::size_t, I>{}), ...);
    (void)one;  // unused for a function without arguments
    if (first) first->restore();
    return ok && (argumentUnchanged<std::remove_cvref_t<A>>(args[I], std::get<I>(storage)) && ...);
}

// `args`: the call's arguments, or any rooted values indexed the same way.
template <class P, class Values = JS::CallArgs>
bool convertAll(JSContext* cx, const Values& args, typename P::Storage& storage) {
    return convertAll<P>(cx, args, storage, static_cast<P*>(nullptr), std::make_index_sequence<P::arity>());
}

template <class A>
decltype(auto) passArgument(typename Arg<std::remove_cvref_t<A>>::Storage& s) {
    return Arg<std::remove_cvref_t<A>>::pass(s);
}

// Calls F with the converted arguments, after `self` when given.
template <auto F, class... A, std::size_t... I, class... Self>
decltype(auto) callWith(std::tuple<typename Arg<std::remove_cvref_t<A>>::Storage...>& storage, Params<A...>*,
                        std::index_sequence<I...>, Self*... self) {
    return F(self..., passArgument<A>(std::get<I>(storage))...);
}

template <auto F, class P, class... Self>
decltype(auto) call(typename P::Storage& storage, Self*... self) {
    return callWith<F>(storage, static_cast<P*>(nullptr), std::make_index_sequence<P::arity>(), self...);
}

// Calls F and converts its result.
template <auto F, class P, class... Self>
JS::Value invoke(JSContext* cx, typename P::Storage& storage, Self*... self) {
    using R = decltype(call<F, P>(storage, self...));
    if constexpr (std::is_void_v<R>) {
        call<F, P>(storage, self...);
        return JS::UndefinedValue();
    } else {
        return Result<std::remove_cvref_t<R>>::to(cx, call<F, P>(storage, self...));
    }
}

// --- the natives ------------------------------------------------------------------

// The method wrapper of row (N, F): see the top of this file.
template <jsb::Name N, auto F>
bool method(JSContext* cx, unsigned argc, JS::Value* vp) {
    using S = MethodSignature<decltype(F)>;
    using P = typename S::Args;
    constexpr CPKinds kinds = kindsOf<typename S::Self>;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != P::arity) return jsb::fail(cx, siteOf<N>, kWrongCount);
    JS::RootedObject thisObj(cx);
    CPointerProxy* proxy = nullptr;
    auto* self = static_cast<typename S::Self*>(
        thisCObject(cx, args, siteOf<N>, kinds, &thisObj, jsb::Where::current(), &proxy));
    if (!self) return false;
    typename P::Storage storage{};
    bool ok = convertAll<P>(cx, args, storage);
    if constexpr (P::arity > 0) {
        // Reading the arguments may have run a script that freed this object.
        proxy = get_c_pointer_proxy(thisObj);
        if (proxy == nullptr || proxy->live(kinds) != self) return jsb::fail(cx, siteOf<N>, kNoObject);
    }
    if (!ok || cpHandles::isDestroyed(proxy->id)) return jsb::argumentError(cx, siteOf<N>);
    cp62::clearRefusal();
    // Chipmunk may call scripts (a step's collision handlers and post-step
    // callbacks): the first exception they throw is this call's failure.
    std::optional<ScriptCalls> scriptCalls;
    if constexpr (!S::readsOnly) scriptCalls.emplace(cx);
    JS::RootedValue result(cx, invoke<F, P>(cx, storage, self));
    bool refused = cp62::takeRefusal() != nullptr;
    if (scriptCalls && !scriptCalls->finish()) return false;
    if (refused) return jsb::argumentError(cx, siteOf<N>);
    // Only a result that allocates can fail.
    using R = std::remove_cvref_t<typename S::Ret>;
    if constexpr (!std::is_arithmetic_v<R> && !std::is_enum_v<R> && !std::is_void_v<R>)
        if (result.isNull() && JS_IsExceptionPending(cx)) return false;
    args.rval().set(result);
    return true;
}

// The constructor of class C making its C object with the Fs whose argument
// count the call has (one per count: PivotJoint takes 3 or 4). The new
// object is made first and owns the C object; a failed conversion, or a call
// the 6.2 layer refuses, leaves it without one.
template <jsb::Name N, CPClass C, auto F, auto... Fs>
bool constructWith(JSContext* cx, const JS::CallArgs& args, JS::HandleObject obj) {
    using P = typename FunctionSignature<decltype(F)>::Args;
    if (args.length() != P::arity) {
        if constexpr (sizeof...(Fs) > 0)
            return constructWith<N, C, Fs...>(cx, args, obj);
        else
            return jsb::fail(cx, siteOf<N>, kWrongCount);
    }
    typename P::Storage storage{};
    if (!convertAll<P>(cx, args, storage)) return jsb::argumentError(cx, siteOf<N>);
    cp62::clearRefusal();
    void* object = call<F, P>(storage);
    if (cp62::takeRefusal() || !object) return jsb::argumentError(cx, siteOf<N>);
    set_c_pointer_proxy(obj, object, 0);
    c_pointer_table_add(obj, object);
    args.rval().setObject(*obj);
    return true;
}

// Counts the Fs accept, for a count check before the object is made.
template <auto... Fs>
bool acceptsCount(unsigned argc) {
    return ((argc == FunctionSignature<decltype(Fs)>::Args::arity) || ...);
}

// A new object of cp class C, with its prototype; null (with the engine's
// error pending) when it cannot be made.
JSObject* newObjectOf(JSContext* cx, CPClass c);

template <jsb::Name N, CPClass C, auto... Fs>
bool constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!acceptsCount<Fs...>(argc)) return jsb::fail(cx, siteOf<N>, kWrongCount);
    JS::RootedObject obj(cx, newObjectOf(cx, C));
    if (!obj) return false;
    return constructWith<N, C, Fs...>(cx, args, obj);
}

// The constructor of a class whose objects come only from the library.
template <jsb::Name N>
bool noConstructor(JSContext* cx, unsigned argc, JS::Value*) {
    return jsb::fail(cx, siteOf<N>, argc != 0 ? kWrongCount : "No constructor");
}

// The finalizer of a class whose owned objects `Free` frees (nullptr: the
// class frees nothing): the object's table entry and proxy go; an owned C
// object that still lives is freed (the 6.2 layer takes it out of its space
// first, after the step when the space is stepping, and keeps its memory
// while other Chipmunk objects hold it).
template <class F>
struct FreeOf;
template <class T>
struct FreeOf<void (*)(T*)> {
    using Type = T;
};

// A wrapper that borrowed its C object let go of it (after leaving the
// table): a body that goes once nothing uses it may go now.
inline void letGoOfBorrowed(const CPointerProxy* proxy) {
    if (proxy->flags == 0) return;
    if (auto* body = static_cast<cpBody*>(proxy->live(kindsOf<cpBody>))) {
        cp62::KeepRefusal kept;
        cp62::bodyLetGo(body);
    }
}

template <CPKinds Kinds, auto Free>
void finalize(JS::GCContext*, JSObject* obj) {
    CPointerProxy* proxy = get_c_pointer_proxy(obj);
    if (!proxy) return;
    c_pointer_table_remove(obj);
    letGoOfBorrowed(proxy);
    if constexpr (!std::is_same_v<decltype(Free), std::nullptr_t>) {
        if (proxy->flags == 0)
            if (void* object = proxy->live(Kinds)) {
                // A collection may come in the middle of another call.
                cp62::KeepRefusal kept;
                Free(static_cast<typename FreeOf<decltype(Free)>::Type*>(object));
            }
    }
    free_c_pointer_proxy(obj);
}

// --- tables ------------------------------------------------------------------------

inline constexpr unsigned kMethodFlags = JSPROP_ENUMERATE | JSPROP_PERMANENT;

// The rows of a cp class whose natives are named Prefix_<script name>.
template <jsb::Name Prefix>
struct Table {
    template <jsb::Name Member>
    static constexpr auto nameOf = jsb::joined(Prefix, Member);

    template <jsb::Name Member, auto F>
    static constexpr JSFunctionSpec method(const char* script) {
        return JS_FN(script, (cpb::method<nameOf<Member>, F>), MethodSignature<decltype(F)>::Args::arity,
                     kMethodFlags);
    }
};

inline constexpr JSPropertySpec kNoProperties[] = {JS_PS_END};
inline constexpr JSFunctionSpec kNoMethods[] = {JS_FS_END};

}  // namespace cpb

// A method calling cp62::function; its script name is `script`.
#define CP_METHOD(script, function) method<#script, &cp62::function>(#script)
// A method calling an adapter (a function of the object and the arguments).
#define CP_ADAPTER(script, adapter) method<#script, adapter>(#script)
// A hand-written method with its declared argument count.
#define CP_NATIVE(script, native, nargs) JS_FN(script, native, nargs, cpb::kMethodFlags)
