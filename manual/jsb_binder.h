#pragma once

// The one pattern every generated class binding follows. A class is a table
// of rows; each row instantiates one of the natives below with the engine
// member it calls and the name its messages carry, so every row is a JSNative
// of its own and its conversions follow from the member's signature.
//
//   static const JSFunctionSpec methods[] = {
//       JSB_METHOD("getDepth", js_cocos2dx_Camera_getDepth, &Camera::getDepth),
//       JSB_OVERLOADS("lookAt", js_cocos2dx_Camera_lookAt, lookAtUp, lookAt),
//       JS_FS_END};
//
// A member with default parameters is bound through a small adapter taking
// `Self*` first and std::optional for each defaulted parameter, which passes
// the engine's default for a missing argument.

#include <jsapi.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/Ref.h"
#include "jsb_convert.h"
#include "jsb_value_conversions.h"
#include "object_vectors.h"
#include "type_registry.h"

namespace jsb {

// A native's name as a template argument.
template <std::size_t N>
struct Name {
    char text[N];
    constexpr Name(const char (&s)[N]) { std::copy_n(s, N, text); }
};

// --- the messages --------------------------------------------------------------

bool invalidThis(JSContext* cx, const char* native);
bool invalidObjectArgument(JSContext* cx, const char* native);
bool argumentError(JSContext* cx, const char* native);
bool wrongCount(JSContext* cx, const char* native, unsigned received, unsigned expected);
bool wrongCount(JSContext* cx, const char* native);

// --- signatures --------------------------------------------------------------

template <class... A>
struct Params {
    using Types = std::tuple<std::remove_cvref_t<A>...>;
    using Storage = std::tuple<typename Arg<std::remove_cvref_t<A>>::Storage...>;
    static constexpr unsigned arity = sizeof...(A);
    // Parameters up to the first std::optional one are required.
    static constexpr unsigned required = [] {
        constexpr bool optional[] = {IsOptional<std::remove_cvref_t<A>>::value..., false};
        unsigned n = 0;
        while (n < arity && !optional[n]) ++n;
        return n;
    }();
    static_assert(
        [] {
            constexpr bool optional[] = {IsOptional<std::remove_cvref_t<A>>::value..., false};
            for (unsigned i = required; i < arity; ++i)
                if (!optional[i]) return false;
            return true;
        }(),
        "only trailing parameters may be optional");
};

// What a bound function is: an instance method (a member function, or a free
// adapter whose first parameter is the object) or a static function.
template <class F>
struct MemberSignature;
template <class R, class C, class... A>
struct MemberSignature<R (C::*)(A...)> {
    using Self = C;
    using Ret = R;
    using Args = Params<A...>;
};
template <class R, class C, class... A>
struct MemberSignature<R (C::*)(A...) const> : MemberSignature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MemberSignature<R (C::*)(A...) noexcept> : MemberSignature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MemberSignature<R (C::*)(A...) const noexcept> : MemberSignature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MemberSignature<R (*)(C*, A...)> {
    using Self = C;
    using Ret = R;
    using Args = Params<A...>;
};

template <class F>
struct StaticSignature;
template <class R, class... A>
struct StaticSignature<R (*)(A...)> {
    using Ret = R;
    using Args = Params<A...>;
};

// Picks one overload of a member: jsb::sig<void(Node*, int)>(&Node::addChild).
template <class Sig, class C>
constexpr auto sig(Sig C::*member) {
    return member;
}
template <class Sig>
constexpr auto sig(Sig* function) {
    return function;
}

// --- converting and calling ------------------------------------------------------

// Converts the arguments in order. An object without a native object ends the
// conversion at once; so does a pending exception (nothing may call into the
// script engine with one pending). Otherwise a failed argument stops the
// conversion only when `stopAtFailure` (the overloaded form).
template <class P, std::size_t... I>
Conv convertArguments(Call& call, const JS::CallArgs& args, typename P::Storage& storage, bool stopAtFailure,
                      std::index_sequence<I...>) {
    Conv status = Conv::Ok;
    auto one = [&](auto index) {
        constexpr std::size_t k = decltype(index)::value;
        using A = std::tuple_element_t<k, typename P::Types>;
        if (status == Conv::InvalidObject || (status == Conv::Failed && stopAtFailure)) return;
        if (JS_IsExceptionPending(call.cx)) {
            status = Conv::Failed;
            return;
        }
        if constexpr (IsOptional<A>::value) {
            if (k >= args.length()) return;  // left out: the adapter picks the default
        }
        Conv c = Arg<A>::from(call, args.get(k), std::get<k>(storage));
        if (c != Conv::Ok) status = c;
    };
    (one(std::integral_constant<std::size_t, I>{}), ...);
    (void)one;  // unused for a function without parameters
    if (status == Conv::Ok && JS_IsExceptionPending(call.cx)) status = Conv::Failed;
    return status;
}

template <class P>
Conv convertArguments(Call& call, const JS::CallArgs& args, typename P::Storage& storage, bool stopAtFailure) {
    return convertArguments<P>(call, args, storage, stopAtFailure, std::make_index_sequence<P::arity>());
}

// Converts the arguments of a one-signature native; on failure reports the
// native's argument error (or the bare invalid-object one) and returns false.
template <class P>
bool convertOrReport(JSContext* cx, const JS::CallArgs& args, typename P::Storage& storage, const char* native) {
    Call call{cx, args.thisv()};
    switch (convertArguments<P>(call, args, storage, false)) {
        case Conv::InvalidObject: return invalidObjectArgument(cx, native);
        case Conv::Failed: return argumentError(cx, native);
        case Conv::Ok: break;
    }
    return true;
}

// Calls the engine with the converted arguments and converts its result.
template <auto F, class P, class... Self, std::size_t... I>
JS::Value invoke(JSContext* cx, typename P::Storage& storage, std::index_sequence<I...>, Self*... self) {
    using R = decltype(std::invoke(F, self..., Arg<std::tuple_element_t<I, typename P::Types>>::pass(std::get<I>(storage))...));
    if constexpr (std::is_void_v<R>) {
        std::invoke(F, self..., Arg<std::tuple_element_t<I, typename P::Types>>::pass(std::get<I>(storage))...);
        return JS::UndefinedValue();
    } else {
        decltype(auto) result =
            std::invoke(F, self..., Arg<std::tuple_element_t<I, typename P::Types>>::pass(std::get<I>(storage))...);
        return Result<std::remove_cvref_t<R>>::to(cx, result);
    }
}

template <auto F, class P, class... Self>
JS::Value invoke(JSContext* cx, typename P::Storage& storage, Self*... self) {
    return invoke<F, P>(cx, storage, std::make_index_sequence<P::arity>(), self...);
}

// Keeps a reference-counted object alive for the length of a call on it: the
// engine may call back into a script that drops the last reference (a node
// whose enter callback removes it from its parent) while the call still uses
// the object. An object whose destructor is running (no reference left; a
// script can reach it from a hook its destructor calls) is left alone.
template <class C>
class KeepAlive {
public:
    explicit KeepAlive(C* object) {
        if constexpr (std::is_base_of_v<cocos2d::Ref, C>) {
            if (object && object->getReferenceCount() > 0) {
                _object = object;
                _object->retain();
            }
        }
    }
    ~KeepAlive() {
        if constexpr (std::is_base_of_v<cocos2d::Ref, C>) {
            if (_object) _object->release();
        }
    }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    C* _object = nullptr;
};

// --- the natives ------------------------------------------------------------------

// An instance method with one signature.
template <Name N, auto F>
bool method(JSContext* cx, unsigned argc, JS::Value* vp) {
    using S = MemberSignature<decltype(F)>;
    using P = typename S::Args;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* self = thisNative<std::remove_cv_t<typename S::Self>>(args);
    if (!self) return invalidThis(cx, N.text);
    if (argc < P::required || argc > P::arity) return wrongCount(cx, N.text, argc, P::required);
    typename P::Storage storage{};
    if (!convertOrReport<P>(cx, args, storage, N.text)) return false;
    KeepAlive keep(self);
    args.rval().set(invoke<F, P>(cx, storage, self));
    return true;
}

// A static function (on the constructor) with one signature.
template <Name N, auto F>
bool staticFunction(JSContext* cx, unsigned argc, JS::Value* vp) {
    using P = typename StaticSignature<decltype(F)>::Args;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc < P::required || argc > P::arity) return wrongCount(cx, N.text);
    typename P::Storage storage{};
    if (!convertOrReport<P>(cx, args, storage, N.text)) return false;
    args.rval().set(invoke<F, P>(cx, storage));
    return true;
}

// One signature of an overloaded native. Returns whether it was taken; sets
// `fatal` when the call must end (the error is reported).
template <auto F, bool IsStatic>
bool tryOverload(JSContext* cx, const JS::CallArgs& args, bool& fatal) {
    using S = std::conditional_t<IsStatic, StaticSignature<decltype(F)>, MemberSignature<decltype(F)>>;
    using P = typename S::Args;
    if (args.length() < P::required || args.length() > P::arity) return false;
    typename P::Storage storage{};
    Call call{cx, args.thisv()};
    Conv c = convertArguments<P>(call, args, storage, true);
    if (c == Conv::InvalidObject || JS_IsExceptionPending(cx)) {
        fatal = true;
        return false;
    }
    if (c == Conv::Failed) return false;
    if constexpr (IsStatic) {
        args.rval().set(invoke<F, P>(cx, storage));
    } else {
        auto* self = thisNative<std::remove_cv_t<typename S::Self>>(args);
        KeepAlive keep(self);
        args.rval().set(invoke<F, P>(cx, storage, self));
    }
    return true;
}

// An instance method with several signatures, tried in order.
template <Name N, auto F0, auto... Fs>
bool overloadedMethod(JSContext* cx, unsigned argc, JS::Value* vp) {
    using Self = std::remove_cv_t<typename MemberSignature<decltype(F0)>::Self>;
    static_assert((std::is_base_of_v<std::remove_cv_t<typename MemberSignature<decltype(Fs)>::Self>, Self> && ...),
                  "the signatures of one native share their `this` class");
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!thisNative<Self>(args)) return invalidThis(cx, N.text);
    bool fatal = false, taken = false;
    auto attempt = [&]<auto F>() {
        if (!taken && !fatal) taken = tryOverload<F, false>(cx, args, fatal);
    };
    attempt.template operator()<F0>();
    (attempt.template operator()<Fs>(), ...);
    if (taken) return true;
    if (fatal) return JS_IsExceptionPending(cx) ? false : invalidObjectArgument(cx, N.text);
    return wrongCount(cx, N.text);
}

// A static function with several signatures, tried in order.
template <Name N, auto... Fs>
bool overloadedStatic(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    bool fatal = false, taken = false;
    auto attempt = [&]<auto F>() {
        if (!taken && !fatal) taken = tryOverload<F, true>(cx, args, fatal);
    };
    (attempt.template operator()<Fs>(), ...);
    if (taken) return true;
    if (fatal) return JS_IsExceptionPending(cx) ? false : invalidObjectArgument(cx, N.text);
    return wrongCount(cx, N.text);
}

// Pairs a new native object with a new JS object of its class and calls the
// object's "_ctor" with the call's arguments. `discard` deletes a native that
// is not reference counted when no JS object could be paired with it (null
// for reference-counted ones, which the autorelease pool takes).
bool finishConstruction(JSContext* cx, const JS::CallArgs& args, void* native, const std::type_info& type,
                        void (*discard)(void*), const char* name);
// Pairs a new native object with the script object `this` (a script
// subclass's instance) and calls its "_ctor".
bool finishCtor(JSContext* cx, const JS::CallArgs& args, void* native, const std::type_info& type, const char* name);

// The constructor for `new`: the engine constructor's arguments are read from
// the call (undefined where missing; extra ones ignored).
template <Name N, class C, class... CtorArgs>
bool constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    using P = Params<CtorArgs...>;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    typename P::Storage storage{};
    if (!convertOrReport<P>(cx, args, storage, N.text)) return false;
    C* native = std::apply([](auto&... s) { return new (std::nothrow) C(Arg<std::remove_cvref_t<CtorArgs>>::pass(s)...); }, storage);
    if (!native) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    void (*discard)(void*) = nullptr;
    if constexpr (std::is_base_of_v<cocos2d::Ref, C>)
        native->autorelease();
    else
        discard = delete_native<C>;
    return finishConstruction(cx, args, native, typeid(C), discard, N.text);
}

// The script method "ctor": gives a script subclass's instance a new native
// object of the class, made by its default constructor (or by the one taking
// CtorArgs, read from the call, for the few classes without one).
template <Name N, class C, class... CtorArgs>
bool ctor(JSContext* cx, unsigned argc, JS::Value* vp) {
    static_assert(std::is_base_of_v<cocos2d::Ref, C>, "ctor makes reference-counted objects");
    using P = Params<CtorArgs...>;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!args.thisv().isObject()) return invalidThis(cx, N.text);
    typename P::Storage storage{};
    if (!convertOrReport<P>(cx, args, storage, N.text)) return false;
    C* native = std::apply([](auto&... s) { return new (std::nothrow) C(Arg<std::remove_cvref_t<CtorArgs>>::pass(s)...); }, storage);
    if (!native) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    native->autorelease();
    return finishCtor(cx, args, native, typeid(C), N.text);
}

// A parenthesised list of types as one template argument.
template <class... T>
struct TypeList {};

template <Name N, class C, class List>
struct ConstructorOf;
template <Name N, class C, class... A>
struct ConstructorOf<N, C, TypeList<A...>> {
    static constexpr JSNative native = jsb::constructor<N, C, A...>;
};
template <Name N, class C, class List>
struct CtorOf;
template <Name N, class C, class... A>
struct CtorOf<N, C, TypeList<A...>> {
    static constexpr JSNative native = jsb::ctor<N, C, A...>;
};

// The method and static-function tables of a bound class.
struct ClassTables {
    const JSFunctionSpec* methods;
    const JSFunctionSpec* statics;
};

// --- registration ------------------------------------------------------------------

// Who frees the native objects of a class.
enum class Ownership {
    // A cocos2d::Ref: its reference count decides; scripts never delete it.
    RefCounted,
    // Not reference counted, and owned by the JS object a script made it
    // with: collecting that object deletes it.
    Owned,
    // Not reference counted and never deleted by scripts: engine singletons,
    // engine-owned records, interfaces, static-only classes.
    Unowned,
};

// What a class is when its registration does not say: nothing that scripts
// would delete.
template <class C>
constexpr Ownership defaultOwnership =
    std::is_base_of_v<cocos2d::Ref, C> ? Ownership::RefCounted : Ownership::Unowned;

// The getter of `__nativeObj`, which every bound class carries: true.
bool js_cocos2dx_nativeObjGetter(JSContext* cx, unsigned argc, JS::Value* vp);
// The property table of a bound class: `__nativeObj` alone.
extern const JSPropertySpec kNativeObjProperties[];

struct ClassSpec {
    const JSClass* jsClass;
    JSNative constructor;
    const JSFunctionSpec* methods;  // may be null
    const JSFunctionSpec* statics;  // may be null
    // The namespace object's script name ("cc"), for classes scripts may
    // extend; null for the others.
    const char* extendNamespace = nullptr;
    const JSPropertySpec* properties = kNativeObjProperties;
};

// Publishes a class on `ns` after its parent and enters it in the type
// registry; returns its record (the first registration's, if it was already
// registered), or null when the class could not be made.
JSTypeRecord* initClass(JSContext* cx, JS::HandleObject ns, const ClassSpec& spec, const std::type_info& type,
                        const std::type_info* parent, JSTypeRecord* (*enter)(const JSClass*, JSObject*, const JSTypeRecord*));

template <class C, class Parent = void, Ownership O = defaultOwnership<C>>
JSTypeRecord* registerClass(JSContext* cx, JS::HandleObject ns, const ClassSpec& spec) {
    static_assert((O == Ownership::RefCounted) == std::is_base_of_v<cocos2d::Ref, C>,
                  "a class is reference counted exactly when it derives from cocos2d::Ref");
    static_assert(O != Ownership::Owned || std::is_destructible_v<C>, "an owned class must be deletable");
    auto enter = [](const JSClass* jsClass, JSObject* proto, const JSTypeRecord* parent) {
        // Only an owned class has a deleter: its record tells constructors to
        // pair weakly, and the sweep of a weak pairing deletes the native.
        void (*deleter)(void*) = nullptr;
        if constexpr (O == Ownership::Owned) deleter = delete_native<C>;
        return registerTypeRecord<C>(jsClass, proto, parent, deleter);
    };
    const std::type_info* parent = nullptr;
    if constexpr (!std::is_void_v<Parent>) parent = &typeid(Parent);
    return initClass(cx, ns, spec, typeid(C), parent, enter);
}

}  // namespace jsb

// Method flags of bound natives: enumerable and permanent.
#define JSB_FUNCTION_FLAGS (JSPROP_PERMANENT | JSPROP_ENUMERATE)

// Table rows. The native's name is written as the identifier the messages
// carry, e.g. js_cocos2dx_Camera_getDepth.
#define JSB_METHOD(scriptName, native, member)                                                                 \
    JS_FN(scriptName, (jsb::method<#native, member>), jsb::MemberSignature<decltype(member)>::Args::required, \
          JSB_FUNCTION_FLAGS)
#define JSB_STATIC(scriptName, native, function)                                                                 \
    JS_FN(scriptName, (jsb::staticFunction<#native, function>),                                                  \
          jsb::StaticSignature<decltype(function)>::Args::required, JSB_FUNCTION_FLAGS)
#define JSB_OVERLOADS(scriptName, native, length, ...) \
    JS_FN(scriptName, (jsb::overloadedMethod<#native, __VA_ARGS__>), length, JSB_FUNCTION_FLAGS)
#define JSB_STATIC_OVERLOADS(scriptName, native, length, ...) \
    JS_FN(scriptName, (jsb::overloadedStatic<#native, __VA_ARGS__>), length, JSB_FUNCTION_FLAGS)
#define JSB_CTOR(native, Class) JS_FN("ctor", (jsb::ctor<#native, Class>), 0, JSB_FUNCTION_FLAGS)
