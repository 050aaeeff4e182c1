#pragma once

// How bound natives convert each C++ parameter and result type: one trait per
// type, picked from the engine member's signature, so a class table that
// disagrees with the engine does not compile.
//
//   Arg<T>:    Storage, from(call, value, storage) -> Conv, pass(storage) -> T
//   Result<T>: to(cx, value) -> JS::Value
//
// Each trait goes through the one reader (jsval_to_<Type>) or writer
// (<Type>_to_jsval) of its type; nothing here reads a value another way.

#include <jsapi.h>
#include <js/Conversions.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "bridge/function_wrapper.h"
#include "binder/conversions.h"
#include "binder/numbers.h"
#include "bridge/object_bridge.h"

namespace jsb {

// The call being converted; callbacks made from it keep its `this`.
struct Call {
    JSContext* cx;
    JS::HandleValue thisv;
};

enum class Conv {
    Ok,
    Failed,         // the value does not fit the parameter
    InvalidObject,  // an object with no native object: ends the call at once
};

template <class T, class Enable = void>
struct Arg;
template <class T, class Enable = void>
struct Result;

// --- engine objects --------------------------------------------------------

// The native object of a pairing as a `T`, or null when the class it was
// paired as is no `T`. The cast is one the class's type record keeps from its
// registration: nothing is searched for or thrown.
template <class T>
T* nativeAs(const JSProxyRecord* record) {
    const JSTypeRecord* type = record->type();
    return type && record->native ? type->cast<T>(record->native) : nullptr;
}

// The native object paired with `obj`, if it is a `T`.
template <class T>
T* pairedNative(JSObject* obj) {
    JSProxyRecord* record = obj ? findProxyByJSObject(obj) : nullptr;
    return record ? nativeAs<std::remove_cv_t<T>>(record) : nullptr;
}

// The native object behind `this`, if it is a `T`.
template <class T>
T* thisNative(const JS::CallArgs& args) {
    return args.thisv().isObject() ? pairedNative<T>(&args.thisv().toObject()) : nullptr;
}

// Whether `obj` still stands for `native`. Reading a call's arguments can run
// script (a getter, `valueOf`) that frees a native taken earlier in the call,
// or pairs its object anew; the call must then not reach the native.
template <class T>
bool stillPaired(JSObject* obj, const T* native) {
    return pairedNative<T>(obj) == native;
}

// Engine object parameters: null passes a null pointer; an object must be
// paired with a native of the parameter's class; anything else does not fit.
// Once every argument is read, the object must still stand for the native
// (`unchanged`): a later argument's conversion may have freed it.
template <class T>
struct Arg<T*, std::enable_if_t<std::is_class_v<T>>> {
    using Storage = T*;
    static Conv from(Call&, JS::HandleValue v, Storage& out) {
        if (v.isNull()) {
            out = nullptr;
            return Conv::Ok;
        }
        if (!v.isObject()) return Conv::Failed;
        JSProxyRecord* record = findProxyByJSObject(&v.toObject());
        if (!record || !record->native) return Conv::InvalidObject;
        out = nativeAs<std::remove_cv_t<T>>(record);
        return out ? Conv::Ok : Conv::Failed;
    }
    static bool unchanged(JS::HandleValue v, const Storage& s) { return !s || stillPaired(&v.toObject(), s); }
    static T* pass(Storage& s) { return s; }
};

// Whether a converted argument still holds what it held when it was read:
// true for every type that holds no native object by a bare pointer.
template <class A>
bool argumentUnchanged(JS::HandleValue v, const typename Arg<A>::Storage& s) {
    if constexpr (requires { Arg<A>::unchanged(v, s); })
        return Arg<A>::unchanged(v, s);
    else
        return true;
}

template <class T>
struct Result<T*, std::enable_if_t<std::is_class_v<T>>> {
    static JS::Value to(JSContext* cx, T* native) {
        return native ? native_to_jsval(cx, const_cast<std::remove_cv_t<T>*>(native)) : JS::NullValue();
    }
};

// A script object the engine keeps (a script component's) goes back as
// itself; null for none.
template <>
struct Result<JSObject*> {
    static JS::Value to(JSContext*, JSObject* obj) { return obj ? JS::ObjectValue(*obj) : JS::NullValue(); }
};

// --- scalars -----------------------------------------------------------------

template <>
struct Arg<bool> {
    using Storage = bool;
    static Conv from(Call&, JS::HandleValue v, Storage& out) {
        out = JS::ToBoolean(v);
        return Conv::Ok;
    }
    static bool pass(Storage& s) { return s; }
};

// Floating-point parameters: the number rule, NaN refused.
template <class T>
struct Arg<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    using Storage = T;
    static Conv from(Call& call, JS::HandleValue v, Storage& out) {
        double d;
        if (!readNumber(call.cx, v, &d, NaNs::Refused)) return Conv::Failed;
        out = static_cast<T>(d);
        return Conv::Ok;
    }
    static T pass(Storage& s) { return s; }
};

// Integer parameters and enumerations: the integer reading of their type
// (integerRuleOf), cut to their width.
template <class T>
struct Arg<T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
    using Storage = T;
    static Conv from(Call& call, JS::HandleValue v, Storage& out) {
        using Read = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>;
        return readInteger<integerRuleOf<typename Read::type>>(call.cx, v, &out) ? Conv::Ok : Conv::Failed;
    }
    static T pass(Storage& s) { return s; }
};

template <>
struct Arg<std::string> {
    using Storage = std::string;
    static Conv from(Call& call, JS::HandleValue v, Storage& out) {
        return jsval_to_std_string(call.cx, v, &out) ? Conv::Ok : Conv::Failed;
    }
    static const std::string& pass(Storage& s) { return s; }
};

// A C string lives as long as the call.
template <>
struct Arg<const char*> {
    using Storage = std::string;
    static Conv from(Call& call, JS::HandleValue v, Storage& out) { return Arg<std::string>::from(call, v, out); }
    static const char* pass(Storage& s) { return s.c_str(); }
};

template <>
struct Result<bool> {
    static JS::Value to(JSContext*, bool b) { return JS::BooleanValue(b); }
};

// Signed integers and enumerations up to 32 bits as int32 values; wider and
// unsigned ones as numbers (an int32 value where they fit).
template <class T>
struct Result<T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
    static JS::Value to(JSContext*, T n) {
        if constexpr (std::is_enum_v<T> || (std::is_signed_v<T> && sizeof(T) <= 4))
            return JS::Int32Value(static_cast<int32_t>(n));
        else
            return JS::NumberValue(n);
    }
};

template <class T>
struct Result<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static JS::Value to(JSContext*, T d) { return JS::NumberValue(JS::CanonicalizeNaN(static_cast<double>(d))); }
};

template <>
struct Result<std::string> {
    static JS::Value to(JSContext* cx, const std::string& s) { return std_string_to_jsval(cx, s); }
};

template <>
struct Result<const char*> {
    static JS::Value to(JSContext* cx, const char* s) { return c_string_to_jsval(cx, s); }
};

// --- optional trailing parameters -------------------------------------------

// A trailing std::optional parameter may be left out by the script; the
// engine's default is then chosen by the adapter that takes it.
template <class T>
struct Arg<std::optional<T>> {
    using Storage = std::optional<typename Arg<T>::Storage>;
    static Conv from(Call& call, JS::HandleValue v, Storage& out) {
        out.emplace();
        return Arg<T>::from(call, v, *out);
    }
    static bool unchanged(JS::HandleValue v, const Storage& s) { return !s || argumentUnchanged<T>(v, *s); }
    static std::optional<T> pass(Storage& s) {
        if (!s) return std::nullopt;
        return std::optional<T>(Arg<T>::pass(*s));
    }
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// --- engine callbacks ----------------------------------------------------------

// Calls a script function for the engine: arguments converted as results are,
// the script's answer converted back as an argument would be; what the script
// throws is reported here and never reaches the engine.
template <class R, class... A>
R callScriptFunction(JSFunctionWrapper& wrapper, A... nativeArgs) {
    std::conditional_t<std::is_void_v<R>, bool, R> answer{};
    if (!wrapper.isArmed()) return R(answer);
    runAsEngineEntry([&](JSContext* cx) {
        JS::RootedValue result(cx);
        bool ok;
        if constexpr (sizeof...(A) == 0) {
            ok = wrapper.invoke(JS::HandleValueArray::empty(), &result);
        } else {
            JS::RootedValueArray<sizeof...(A)> argv(cx);
            std::size_t i = 0;
            ((argv[i++].set(Result<std::decay_t<A>>::to(cx, nativeArgs))), ...);
            ok = wrapper.invoke(argv, &result);
        }
        if constexpr (std::is_same_v<R, bool>) {
            answer = ok && JS::ToBoolean(result);
        } else if constexpr (!std::is_void_v<R>) {
            typename Arg<R>::Storage storage{};
            Call call{cx, JS::UndefinedHandleValue};
            if (ok && Arg<R>::from(call, result, storage) == Conv::Ok) answer = Arg<R>::pass(storage);
        }
    });
    return R(answer);
}

// A function gives the engine a callback that calls it with the call's
// `this`; any other value gives an empty callback, which is no failure.
template <class R, class... A>
struct Arg<std::function<R(A...)>> {
    using Storage = std::function<R(A...)>;
    static Conv from(Call& call, JS::HandleValue v, Storage& out) {
        if (JS_TypeOfValue(call.cx, v) != JSTYPE_FUNCTION) {
            out = nullptr;
            return Conv::Ok;
        }
        JS::RootedObject thisObj(call.cx, call.thisv.isObject() ? &call.thisv.toObject() : nullptr);
        auto wrapper = std::make_shared<JSFunctionWrapper>(call.cx, thisObj, v);
        out = [wrapper](A... nativeArgs) -> R { return callScriptFunction<R, A...>(*wrapper, nativeArgs...); };
        return Conv::Ok;
    }
    static const Storage& pass(Storage& s) { return s; }
};

// A callback cannot be read back: a member returning one gives null.
template <class R, class... A>
struct Result<std::function<R(A...)>> {
    static JS::Value to(JSContext*, const std::function<R(A...)>&) { return JS::NullValue(); }
};

// --- types without a conversion ------------------------------------------------

// A parameter type no script value converts to (an engine record scripts have
// no form for): its argument always fails. A one-signature row converts its
// other arguments and then ends with the argument error; an overloaded row's
// signature never matches. Either way the engine is never called.
template <class T>
struct NoConversion {
    struct Storage {};
    static Conv from(Call&, JS::HandleValue, Storage&) { return Conv::Failed; }
    // Never called: the argument never converts.
    [[noreturn]] static T& pass(Storage&) { std::abort(); }
};

// A result type scripts cannot receive: the engine is called and the script
// gets null.
template <class T>
struct NullResult {
    static JS::Value to(JSContext*, const T&) { return JS::NullValue(); }
};

// --- output places ---------------------------------------------------------------

// Where an engine member would write a parsed value, given by the script by
// the object rule: null, or an object paired with a native of any class; an
// unpaired object ends the call, any other value does not fit. The native is
// never written: the adapter taking this parses into a value of its own, so a
// script's engine object is never overwritten as a vector or matrix.
struct ObjectRuleOutput {};
template <>
struct Arg<ObjectRuleOutput> {
    using Storage = ObjectRuleOutput;
    static Conv from(Call&, JS::HandleValue v, Storage&) {
        if (v.isNull()) return Conv::Ok;
        if (!v.isObject()) return Conv::Failed;
        JSProxyRecord* record = findProxyByJSObject(&v.toObject());
        return record && record->native ? Conv::Ok : Conv::InvalidObject;
    }
    static ObjectRuleOutput pass(Storage& s) { return s; }
};

// --- points the engine reads through a pointer ----------------------------------

// A pointer to points: the script gives an array, read by the points' one
// list reader into storage that lives for the engine call; the engine gets the
// first point (null for an empty array). Where the engine takes a count with
// the pointer (the integer parameter after it, else the one before it), the
// binder bounds that count to the points read (see Params::countedArray).
template <class T, bool (*Read)(JSContext*, JS::HandleValue, std::vector<T>*)>
struct PointArray {
    static constexpr bool pointArray = true;
    using Storage = std::vector<T>;
    static Conv from(Call& call, JS::HandleValue v, Storage& out) {
        out.clear();
        return Read(call.cx, v, &out) ? Conv::Ok : Conv::Failed;
    }
    static const T* pass(Storage& s) { return s.empty() ? nullptr : s.data(); }
};

template <class A>
concept PointArrayArg = requires { Arg<A>::pointArray; };

// The strict policy of a point array, for an adapter to take in place of
// `const T*`: the count next to it must lie between 0 and the points read,
// else that count's argument fails (the row's argument error, or the
// signature of an overloaded row), instead of being bounded.
template <class T>
struct StrictPoints {
    const T* points;
    operator const T*() const { return points; }
};
template <class T>
struct Arg<StrictPoints<T>> : Arg<const T*> {
    static constexpr bool strictCount = true;
    static StrictPoints<T> pass(typename Arg<const T*>::Storage& s) { return {Arg<const T*>::pass(s)}; }
};

template <class A>
concept StrictPointArrayArg = requires { Arg<A>::strictCount; };

// Whether a count fits the points of a strict point array.
template <class N>
bool countFits(N count, std::size_t points) {
    if constexpr (std::is_signed_v<N>) {
        if (count < 0) return false;
    }
    return static_cast<std::size_t>(count) <= points;
}

// A count passed with a point array: the script's count, but never below 0
// nor above the points read.
template <class N>
N boundedCount(N count, std::size_t points) {
    if constexpr (std::is_signed_v<N>) {
        if (count < 0) return 0;
    }
    return static_cast<std::size_t>(count) > points ? static_cast<N>(points) : count;
}

// --- value classes scripts hold as objects ------------------------------------
//
// A plain value class whose script objects own their natives (registered
// Ownership::Owned): a parameter taken by reference is the native of an
// object paired with the class, and null, like any value that is no object,
// does not fit; a result by value becomes a new object owning a copy.
template <class T>
struct PairedReference {
    using Storage = T*;
    static Conv from(Call&, JS::HandleValue v, Storage& out) {
        if (!v.isObject()) return Conv::Failed;
        JSProxyRecord* record = findProxyByJSObject(&v.toObject());
        if (!record || !record->native) return Conv::InvalidObject;
        out = nativeAs<T>(record);
        return out ? Conv::Ok : Conv::Failed;
    }
    static bool unchanged(JS::HandleValue v, const Storage& s) { return stillPaired(&v.toObject(), s); }
    static const T& pass(Storage& s) { return *s; }
};
template <class T>
struct OwnedCopy {
    static JS::Value to(JSContext* cx, const T& value) {
        auto* copy = new (std::nothrow) T(value);
        JSProxyRecord* record = copy ? native_to_proxy(cx, copy) : nullptr;
        if (!record || !record->obj) {
            delete copy;
            return JS::NullValue();
        }
        return JS::ObjectValue(*record->obj);
    }
};

// --- value types with named conversions ----------------------------------------

// Binds a value type to its one reader and its one writer.
template <class T, bool (*Read)(JSContext*, JS::HandleValue, T*)>
struct ReadBy {
    using Storage = T;
    static Conv from(Call& call, JS::HandleValue v, Storage& out) { return Read(call.cx, v, &out) ? Conv::Ok : Conv::Failed; }
    static const T& pass(Storage& s) { return s; }
};
template <class T, JS::Value (*Write)(JSContext*, const T&)>
struct WrittenBy {
    static JS::Value to(JSContext* cx, const T& value) { return Write(cx, value); }
};

// A parameter read by a named policy of its type's reader rather than the
// reader itself (a lenient list where the strict one is the type's own); the
// adapter taking it uses `value`.
template <class T, bool (*Read)(JSContext*, JS::HandleValue, T*)>
struct ReadWith {
    T value{};
};
template <class T, bool (*Read)(JSContext*, JS::HandleValue, T*)>
struct Arg<ReadWith<T, Read>> {
    using Storage = ReadWith<T, Read>;
    static Conv from(Call& call, JS::HandleValue v, Storage& out) {
        return Read(call.cx, v, &out.value) ? Conv::Ok : Conv::Failed;
    }
    static const Storage& pass(Storage& s) { return s; }
};

#define JSB_ARG_CONVERSION(Type, fromJS) \
    template <>                          \
    struct Arg<Type> : ReadBy<Type, fromJS> {};
#define JSB_RESULT_CONVERSION(Type, toJS) \
    template <>                           \
    struct Result<Type> : WrittenBy<Type, toJS> {};
#define JSB_VALUE_CONVERSION(Type, fromJS, toJS) \
    JSB_ARG_CONVERSION(Type, fromJS)             \
    JSB_RESULT_CONVERSION(Type, toJS)
// The types without a conversion, and pointers to points (inside namespace jsb).
#define JSB_NO_CONVERSION(Type) \
    template <>                 \
    struct Arg<Type> : NoConversion<Type> {};
#define JSB_NULL_RESULT(Type) \
    template <>               \
    struct Result<Type> : NullResult<Type> {};
#define JSB_SCRIPT_OWNED_VALUE(Type)                 \
    template <>                                      \
    struct Arg<Type> : PairedReference<Type> {};     \
    template <>                                      \
    struct Result<Type> : OwnedCopy<Type> {};
#define JSB_POINT_ARRAY(Type, listFromJS) \
    template <>                           \
    struct Arg<const Type*> : PointArray<Type, listFromJS> {};

}  // namespace jsb
