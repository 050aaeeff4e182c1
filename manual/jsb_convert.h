#pragma once

// How bound natives convert each C++ parameter and result type: one trait per
// type, picked from the engine member's signature, so a class table that
// disagrees with the engine does not compile.
//
//   Arg<T>:    Storage, from(call, value, storage) -> Conv, pass(storage) -> T
//   Result<T>: to(cx, value) -> JS::Value

#include <jsapi.h>
#include <js/Conversions.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "ScriptingCore.h"
#include "js_function_wrapper.h"
#include "js_manual_conversions.h"
#include "object_bridge.h"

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

// The native object of a pairing as a `T`, or null when the pairing's class is
// not `T` or derived from it. The upcast is found once per (class, T) by the
// language's own rules (a thrown `C*` caught as a `T*`), then cached.
template <class T>
T* nativeAs(const JSProxyRecord* record) {
    const JSTypeRecord* type = record->type();
    if (!type || !type->throwNative) return nullptr;
    struct Entry {
        const JSTypeRecord* type;
        unsigned version;
        std::ptrdiff_t offset;
        bool isA;
    };
    static Entry cache[8];
    Entry& e = cache[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 7];
    if (e.type != type || e.version != JSTypeRegistry::version()) {
        e = {type, JSTypeRegistry::version(), 0, false};
        try {
            type->throwNative(record->native);
        } catch (T* asT) {
            e.isA = true;
            e.offset = reinterpret_cast<char*>(asT) - static_cast<char*>(record->native);
        } catch (...) {
        }
    }
    return e.isA ? reinterpret_cast<T*>(static_cast<char*>(record->native) + e.offset) : nullptr;
}

// The native object behind `this`, if it is a `T`.
template <class T>
T* thisNative(const JS::CallArgs& args) {
    if (!args.thisv().isObject()) return nullptr;
    JSProxyRecord* record = findProxyByJSObject(&args.thisv().toObject());
    if (!record || !record->native) return nullptr;
    return nativeAs<T>(record);
}

// Engine object parameters: null passes a null pointer; an object must be
// paired with a native of the parameter's class; anything else does not fit.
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
    static T* pass(Storage& s) { return s; }
};

template <class T>
struct Result<T*, std::enable_if_t<std::is_class_v<T>>> {
    static JS::Value to(JSContext* cx, T* native) {
        return native ? native_to_jsval(cx, const_cast<std::remove_cv_t<T>*>(native)) : JS::NullValue();
    }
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

template <class T>
struct Arg<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    using Storage = T;
    static Conv from(Call& call, JS::HandleValue v, Storage& out) {
        double d;
        if (v.isNumber())
            d = v.toNumber();
        else if (!JS::ToNumber(call.cx, v, &d))
            return Conv::Failed;
        if (std::isnan(d)) return Conv::Failed;
        out = static_cast<T>(d);
        return Conv::Ok;
    }
    static T pass(Storage& s) { return s; }
};

// Signed integers narrower than 64 bits and enumerations: int32 rules.
template <class T>
struct Arg<T, std::enable_if_t<(std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) <= 4) || std::is_enum_v<T>>> {
    using Storage = int32_t;
    static Conv from(Call& call, JS::HandleValue v, Storage& out) {
        return jsval_to_int32(call.cx, v, &out) ? Conv::Ok : Conv::Failed;
    }
    static T pass(Storage& s) { return static_cast<T>(s); }
};

// Signed sizes.
template <class T>
struct Arg<T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 8>> {
    using Storage = ssize_t;
    static Conv from(Call& call, JS::HandleValue v, Storage& out) {
        return jsval_to_ssize(call.cx, v, &out) ? Conv::Ok : Conv::Failed;
    }
    static T pass(Storage& s) { return static_cast<T>(s); }
};

// Unsigned 32-bit and wider (GL integers, counts).
template <class T>
struct Arg<T, std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T> && sizeof(T) >= 4 &&
                               !std::is_same_v<T, bool>>> {
    using Storage = uint32_t;
    static Conv from(Call& call, JS::HandleValue v, Storage& out) {
        return jsval_to_uint32(call.cx, v, &out) ? Conv::Ok : Conv::Failed;
    }
    static T pass(Storage& s) { return static_cast<T>(s); }
};

// Unsigned 16- and 8-bit integers (8-bit ones take the low byte).
template <class T>
struct Arg<T, std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T> && sizeof(T) <= 2 &&
                               !std::is_same_v<T, bool>>> {
    using Storage = uint16_t;
    static Conv from(Call& call, JS::HandleValue v, Storage& out) {
        return jsval_to_uint16(call.cx, v, &out) ? Conv::Ok : Conv::Failed;
    }
    static T pass(Storage& s) { return static_cast<T>(s); }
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
    static Conv from(Call& call, JS::HandleValue v, Storage& out) {
        return jsval_to_std_string(call.cx, v, &out) ? Conv::Ok : Conv::Failed;
    }
    static const char* pass(Storage& s) { return s.c_str(); }
};

template <>
struct Result<bool> {
    static JS::Value to(JSContext*, bool b) { return JS::BooleanValue(b); }
};

template <class T>
struct Result<T, std::enable_if_t<(std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) <= 4) || std::is_enum_v<T>>> {
    static JS::Value to(JSContext* cx, T n) { return int32_to_jsval(cx, static_cast<int32_t>(n)); }
};

template <class T>
struct Result<T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 8>> {
    static JS::Value to(JSContext* cx, T n) { return long_to_jsval(cx, static_cast<long>(n)); }
};

template <class T>
struct Result<T, std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>>> {
    static JS::Value to(JSContext*, T n) { return JS::NumberValue(n); }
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
    ScriptingCore* host = ScriptingCore::getInstance();
    if (!wrapper.isArmed() || !host->hasRuntime()) return R();
    AutoEngineEntry entry(host);
    JSContext* cx = host->mainContext();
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
    if constexpr (std::is_void_v<R>) {
        (void)ok;
    } else if constexpr (std::is_same_v<R, bool>) {
        return ok && JS::ToBoolean(result);
    } else {
        typename Arg<R>::Storage storage{};
        Call call{cx, JS::UndefinedHandleValue};
        if (!ok || Arg<R>::from(call, result, storage) != Conv::Ok) return R();
        return Arg<R>::pass(storage);
    }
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

// --- value types with named conversions ----------------------------------------

// Binds a value type to its named conversions.
#define JSB_ARG_CONVERSION(Type, fromJS)                                \
    template <>                                                        \
    struct Arg<Type> {                                                 \
        using Storage = Type;                                          \
        static Conv from(Call& call, JS::HandleValue v, Storage& out) { \
            return fromJS(call.cx, v, &out) ? Conv::Ok : Conv::Failed; \
        }                                                              \
        static const Type& pass(Storage& s) { return s; }              \
    };
#define JSB_RESULT_CONVERSION(Type, toJS)                                                 \
    template <>                                                                          \
    struct Result<Type> {                                                                \
        static JS::Value to(JSContext* cx, const Type& value) { return toJS(cx, value); } \
    };
#define JSB_VALUE_CONVERSION(Type, fromJS, toJS) \
    JSB_ARG_CONVERSION(Type, fromJS)             \
    JSB_RESULT_CONVERSION(Type, toJS)

}  // namespace jsb
