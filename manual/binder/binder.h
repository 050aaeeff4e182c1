#pragma once

// How a class is bound: a table of rows, one per script function. A table is
// a struct deriving from jsb::Table<Class, "native name prefix">; each row
// names the engine member once, and the native's name (what its messages and
// log lines carry) is the prefix, "_" and the member, unless a row spells it
// out. Every row is a JSNative of its own, and its conversions follow from
// the member's signature, so a row that disagrees with the engine does not
// compile.
//
//   struct NodeTable : jsb::Table<Node, "js_cocos2dx_Node"> {
//       static constexpr JSFunctionSpec methods[] = {
//           JSB_METHOD(getTag),                          // js_cocos2dx_Node_getTag
//           JSB_METHOD_AS("getVertexZ", getPositionZ),   // another script name
//           JSB_METHOD(removeChild, &removeChild),       // an adapter for defaults
//           JSB_METHOD_READING(setPosition, 0, jsval_to_Point),  // a named reader
//           JSB_OVERLOADS(setScale, void(float), void(float, float)),
//           JSB_OVERLOADS_OF("removeFromParent", removeFromParentAndCleanup,
//                            &Class::removeFromParent, &Class::removeFromParentAndCleanup),
//           JSB_CTOR(),                                  // "ctor": js_cocos2dx_Node_ctor
//           JSB_CTOR_OVERLOADS(This, jsb::TypeList<>, jsb::TypeList<int>),  // by count, then conversions
//           JSB_NATIVE("setColor", js_cocos2dx_CCNode_setColor, 1),  // hand-written
//           JS_FS_END};
//       static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
//   };
//   const jsb::ClassTables js_cocos2dx_Node_tables = jsb::tablesOf<NodeTable>();
//
// A member with default parameters is bound through an adapter taking the
// object first and std::optional for each defaulted parameter; it passes the
// engine's default for an argument the script left out. Overloads are tried
// in row order: first by count, then by whether every argument converts.
// Hand-written natives are rows too (JSB_NATIVE); the ones that are a member
// call with other names or another count rule are instances of jsb::method
// with the names their messages give (see cocos2d/node_natives.cpp).
//
// Types decide four more forms, each declared once per type in
// value_conversions.h (converters.h has the macros):
//   JSB_NO_CONVERSION(T)     no script value converts to a T parameter: the
//                            row fails its argument (one signature) or never
//                            matches (overloads), and never calls the engine;
//   JSB_NULL_RESULT(T)       the engine is called, the script gets null;
//   JSB_POINT_ARRAY(T, read) a const T* parameter takes an array of points,
//                            kept for the call, and the integer parameter
//                            next to it (after, else before) is bounded to
//                            the points read; an adapter taking
//                            jsb::StrictPoints<T> instead refuses a count
//                            outside them.
//   JSB_SCRIPT_OWNED_VALUE(T) a value class whose script objects own their
//                            natives: a T parameter (by reference) is the
//                            native of a paired object, null refused; a T
//                            result is a new object owning a copy.
// A member returning a callback gives null as well.

#include <jsapi.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/KeepAlive.h"
#include "base/Ref.h"
#include "binder/converters.h"
#include "binder/errors.h"
#include "binder/names.h"
#include "binder/value_conversions.h"
#include "binder/object_vectors.h"
#include "bridge/type_registry.h"

namespace jsb {

// A native's name is a jsb::Name (names.h), whose `file` is the source file
// its first log line names (null: the binder's own).
//
// The source file the log lines of the core module's natives name.
inline constexpr char kCoreModuleSource[] = "..\\auto\\jsb_cocos2dx_auto";

// A name in the core module's file, unless it names a file of its own.
template <std::size_t N>
constexpr Name<N> inCoreModule(Name<N> name) {
    if (!name.hasFile) {
        name.file = kCoreModuleSource;
        name.hasFile = true;
    }
    return name;
}

// The message name of a native that raises the bare texts.
inline constexpr Name<1> kBareMessages{""};

// "prefix_member", in the prefix's source file.
template <std::size_t A, std::size_t B>
constexpr Name<A + B> joined(const Name<A>& prefix, const Name<B>& member) {
    Name<A + B> out;
    std::copy_n(prefix.text, A - 1, out.text);
    out.text[A - 1] = '_';
    std::copy_n(member.text, B, out.text + A);
    out.file = prefix.file;
    out.hasFile = prefix.hasFile;
    return out;
}

// --- the messages --------------------------------------------------------------
//
// A native N fails as the jsb::Site of its name (errors.h): N names it in
// the log header, M starts its messages (they differ only for a few
// hand-written natives; an empty M gives the bare texts others raise), and
// N's file is the log source (the binder's own when N names none).

inline constexpr char kBinderSource[] = "manual/jsb_binder";

template <Name N, Name M = N>
inline constexpr Site siteOf{N.text, M.text, N.hasFile ? N.file : kBinderSource};
// The bare "Invalid Native Object" of an object argument without a native.
template <Name N>
inline constexpr Site bareSiteOf{N.text, "", N.hasFile ? N.file : kBinderSource};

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
    // For each parameter, the point array whose count it is, or -1: the
    // integer parameter right after a point array, else the one right before.
    static constexpr std::array<int, arity> countedArray = [] {
        constexpr bool array[] = {PointArrayArg<std::remove_cvref_t<A>>..., false};
        constexpr bool integer[] = {(std::is_integral_v<std::remove_cvref_t<A>> &&
                                     !std::is_same_v<std::remove_cvref_t<A>, bool>)...,
                                    false};
        std::array<int, arity> counted{};
        counted.fill(-1);
        for (unsigned i = 0; i < arity; ++i) {
            if (!array[i]) continue;
            if (i + 1 < arity && integer[i + 1])
                counted[i + 1] = static_cast<int>(i);
            else if (i > 0 && integer[i - 1])
                counted[i - 1] = static_cast<int>(i);
        }
        return counted;
    }();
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

// Whether argument I, when it is the count of a strict point array, lies
// within that array's points.
template <class P, std::size_t I>
bool countWithinPoints(typename P::Storage& storage) {
    constexpr int array = P::countedArray[I];
    if constexpr (array >= 0) {
        using A = std::tuple_element_t<static_cast<std::size_t>(array), typename P::Types>;
        if constexpr (StrictPointArrayArg<A>) return countFits(std::get<I>(storage), std::get<array>(storage).size());
    }
    return true;
}

// Converts the arguments in order. An object without a native object ends the
// conversion at once; so does a pending exception (nothing may call into the
// script engine with one pending). Otherwise a failed argument stops the
// conversion only when `stopAtFailure` (the overloaded form). An object
// argument whose native a later conversion freed, or whose object it paired
// anew, is then one without a native object.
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
    if (status == Conv::Ok && !(countWithinPoints<P, I>(storage) && ...)) status = Conv::Failed;
    if (status == Conv::Ok &&
        !(argumentUnchanged<std::tuple_element_t<I, typename P::Types>>(args.get(I), std::get<I>(storage)) && ...))
        status = Conv::InvalidObject;
    return status;
}

template <class P>
Conv convertArguments(Call& call, const JS::CallArgs& args, typename P::Storage& storage, bool stopAtFailure) {
    return convertArguments<P>(call, args, storage, stopAtFailure, std::make_index_sequence<P::arity>());
}

// Converts the arguments of a one-signature native; on failure reports the
// native's argument error (or the bare invalid-object one) and returns false.
template <class P, Name N, Name M = N>
[[nodiscard]] bool convertOrReport(JSContext* cx, const JS::CallArgs& args, typename P::Storage& storage) {
    Call call{cx, args.thisv()};
    switch (convertArguments<P>(call, args, storage, false)) {
        case Conv::InvalidObject: return invalidNative(cx, bareSiteOf<N>);
        case Conv::Failed: return argumentError(cx, siteOf<N, M>);
        case Conv::Ok: break;
    }
    return true;
}

// One converted argument as the engine takes it; the count of a point array
// bounded to its points.
template <class P, std::size_t I>
decltype(auto) passArgument(typename P::Storage& storage) {
    using A = std::tuple_element_t<I, typename P::Types>;
    constexpr int array = P::countedArray[I];
    if constexpr (array >= 0)
        return boundedCount(Arg<A>::pass(std::get<I>(storage)), std::get<array>(storage).size());
    else
        return Arg<A>::pass(std::get<I>(storage));
}

// Calls the engine with the converted arguments and converts its result.
template <auto F, class P, class... Self, std::size_t... I>
JS::Value invoke(JSContext* cx, typename P::Storage& storage, std::index_sequence<I...>, Self*... self) {
    using R = decltype(std::invoke(F, self..., passArgument<P, I>(storage)...));
    if constexpr (std::is_void_v<R>) {
        std::invoke(F, self..., passArgument<P, I>(storage)...);
        return JS::UndefinedValue();
    } else {
        decltype(auto) result = std::invoke(F, self..., passArgument<P, I>(storage)...);
        return Result<std::remove_cvref_t<R>>::to(cx, result);
    }
}

template <auto F, class P, class... Self>
JS::Value invoke(JSContext* cx, typename P::Storage& storage, Self*... self) {
    return invoke<F, P>(cx, storage, std::make_index_sequence<P::arity>(), self...);
}

// Keeps the object alive for the length of a call on it (base/KeepAlive.h).
using cocos2d::KeepAlive;

// --- the natives ------------------------------------------------------------------

// Whether `this` still stands for `self` once the arguments are read: reading
// them can run script (a getter, `valueOf`) that frees the native or pairs the
// object anew, and the call must not reach a native that is gone.
template <class C>
bool stillThis(const JS::CallArgs& args, C* self) {
    return thisNative<C>(args) == self;
}

// Which argument counts a method takes, and what it says about another.
enum class Count {
    // From its required parameters to all of them; another count fails with
    // "was expecting <required>".
    Signature,
    // The same, failing with "was expecting <required> or <all>".
    RequiredOrAll,
    // Any: arguments are not read (a member without parameters).
    Ignored,
};

// An instance method with one signature, on objects of class C (or of a class
// derived from it). N names the native in log lines, M starts its messages.
template <Name N, class C, auto F, Count K = Count::Signature, Name M = N>
bool method(JSContext* cx, unsigned argc, JS::Value* vp) {
    using S = MemberSignature<decltype(F)>;
    using P = typename S::Args;
    static_assert(std::is_base_of_v<std::remove_cv_t<typename S::Self>, C>, "the member is one of the class's own");
    static_assert(K != Count::Ignored || P::arity == 0, "only a method without parameters ignores its arguments");
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    C* self = thisNative<C>(args);
    if (!self) return invalidNative(cx, siteOf<N, M>);
    if constexpr (K != Count::Ignored) {
        if (argc < P::required || argc > P::arity) {
            if constexpr (K == Count::RequiredOrAll)
                return wrongCount(cx, siteOf<N, M>, argc, {P::required, P::arity});
            else
                return wrongCount(cx, siteOf<N, M>, argc, {P::required});
        }
    }
    typename P::Storage storage{};
    if (!convertOrReport<P, N, M>(cx, args, storage)) return false;
    // Only converting an argument can run a script that unpairs `this`.
    if constexpr (P::arity > 0) {
        if (!stillThis(args, self)) return invalidNative(cx, siteOf<N, M>);
    }
    KeepAlive keep(self);
    args.rval().set(invoke<F, P>(cx, storage, self));
    // A member that raised a script error (too deep a call) fails with it.
    return !JS_IsExceptionPending(cx);
}

// A static function (on the constructor) with one signature.
template <Name N, auto F>
bool staticFunction(JSContext* cx, unsigned argc, JS::Value* vp) {
    using P = typename StaticSignature<decltype(F)>::Args;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc < P::required || argc > P::arity) return wrongCount(cx, siteOf<N>);
    typename P::Storage storage{};
    if (!convertOrReport<P, N>(cx, args, storage)) return false;
    args.rval().set(invoke<F, P>(cx, storage));
    // As a method: an engine call that raised a script error fails with it.
    return !JS_IsExceptionPending(cx);
}

// Why an overloaded native stops trying its signatures.
enum class Stop {
    No,
    // An argument was refused for good, or a conversion threw.
    Fatal,
    // `this` lost its native while the arguments were read.
    ThisGone,
};

// One signature of an overloaded native. Returns whether it was taken; sets
// `stop` when the call must end.
template <auto F, class C>
bool tryOverload(JSContext* cx, const JS::CallArgs& args, C* self, Stop& stop) {
    constexpr bool isStatic = std::is_void_v<C>;
    using S = std::conditional_t<isStatic, StaticSignature<decltype(F)>, MemberSignature<decltype(F)>>;
    using P = typename S::Args;
    if (args.length() < P::required || args.length() > P::arity) return false;
    typename P::Storage storage{};
    Call call{cx, args.thisv()};
    Conv c = convertArguments<P>(call, args, storage, true);
    if (c == Conv::InvalidObject || JS_IsExceptionPending(cx)) {
        stop = Stop::Fatal;
        return false;
    }
    if (c == Conv::Failed) return false;
    if constexpr (isStatic) {
        args.rval().set(invoke<F, P>(cx, storage));
    } else {
        static_assert(std::is_base_of_v<std::remove_cv_t<typename S::Self>, C>, "the member is one of the class's own");
        if constexpr (P::arity > 0) {
            if (!stillThis(args, self)) {
                stop = Stop::ThisGone;
                return false;
            }
        }
        KeepAlive keep(self);
        args.rval().set(invoke<F, P>(cx, storage, self));
    }
    return true;
}

// A function with several signatures, tried in order: an instance method on
// objects of class C, or a static function for C = void. When none is taken
// the call fails with the short count message, or, given `Expected`, with the
// long one expecting that many arguments.
template <Name N, class C, int Expected, auto... Fs>
bool overloadedExpecting(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    C* self = nullptr;
    if constexpr (!std::is_void_v<C>) {
        self = thisNative<C>(args);
        if (!self) return invalidNative(cx, siteOf<N>);
    }
    Stop stop = Stop::No;
    bool taken = ((stop == Stop::No && tryOverload<Fs>(cx, args, self, stop)) || ...);
    if (taken) return !JS_IsExceptionPending(cx);
    if (stop == Stop::ThisGone) return invalidNative(cx, siteOf<N>);
    if (stop == Stop::Fatal) return JS_IsExceptionPending(cx) ? false : invalidNative(cx, bareSiteOf<N>);
    if constexpr (Expected >= 0)
        return wrongCount(cx, siteOf<N>, argc, {static_cast<unsigned>(Expected)});
    else
        return wrongCount(cx, siteOf<N>);
}

template <Name N, class C, auto... Fs>
constexpr JSNative overloaded = overloadedExpecting<N, C, -1, Fs...>;

// Pairs a new native object with a new JS object of its class and calls the
// object's "_ctor" with the call's arguments. `discard` deletes a native that
// is not reference counted when no JS object could be paired with it (null
// for reference-counted ones, which the autorelease pool takes).
bool finishConstruction(JSContext* cx, const JS::CallArgs& args, void* native, const std::type_info& type,
                        void (*discard)(void*), const char* name);
// Pairs a new native object with the script object `this` (a script
// subclass's instance) and calls its "_ctor".
bool finishCtor(JSContext* cx, const JS::CallArgs& args, void* native, const std::type_info& type, const char* name);

// A new native object, made by the engine constructor taking CtorArgs with
// the arguments read from the call (undefined where missing; extra ones
// ignored). Null, with the failure reported, when an argument does not
// convert or no memory is left. N names the native in log lines, M starts
// its messages.
template <Name N, Name M, class C, class... CtorArgs>
C* makeNative(JSContext* cx, const JS::CallArgs& args) {
    using P = Params<CtorArgs...>;
    typename P::Storage storage{};
    if (!convertOrReport<P, N, M>(cx, args, storage)) return nullptr;
    C* native = std::apply([](auto&... s) { return new (std::nothrow) C(Arg<std::remove_cvref_t<CtorArgs>>::pass(s)...); }, storage);
    if (!native) JS_ReportOutOfMemory(cx);
    return native;
}

// The constructor for `new`.
template <Name N, class C, class... CtorArgs>
bool constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    C* native = makeNative<N, N, C, CtorArgs...>(cx, args);
    if (!native) return false;
    void (*discard)(void*) = nullptr;
    if constexpr (std::is_base_of_v<cocos2d::Ref, C>)
        native->autorelease();
    else
        discard = delete_native<C>;
    return finishConstruction(cx, args, native, typeid(C), discard, N.text);
}

// The script method "ctor": gives a script subclass's instance a new native
// object of the class, made by its default constructor (or by the one taking
// CtorArgs, read from the call, for the few classes without one). N names the
// native in log lines, M starts its messages.
template <Name N, Name M, class C, class... CtorArgs>
bool ctorNamed(JSContext* cx, unsigned argc, JS::Value* vp) {
    static_assert(std::is_base_of_v<cocos2d::Ref, C>, "ctor makes reference-counted objects");
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!args.thisv().isObject()) return invalidNative(cx, siteOf<N, M>);
    C* native = makeNative<N, M, C, CtorArgs...>(cx, args);
    if (!native) return false;
    native->autorelease();
    return finishCtor(cx, args, native, typeid(C), N.text);
}

template <Name N, class C, class... CtorArgs>
constexpr JSNative ctor = ctorNamed<N, N, C, CtorArgs...>;

// A parenthesised list of types as one template argument.
template <class... T>
struct TypeList {};

// One engine constructor of a class with several, by its parameters.
template <class C, class List>
struct ConstructorSignature;
template <class C, class... A>
struct ConstructorSignature<C, TypeList<A...>> {
    // A new native when the call fits this constructor; null otherwise, with
    // `stop` set when the call must end (an argument refused for good, a
    // conversion that threw, no memory left).
    static C* tryMake(JSContext* cx, const JS::CallArgs& args, Stop& stop) {
        using P = Params<A...>;
        if (args.length() < P::required || args.length() > P::arity) return nullptr;
        typename P::Storage storage{};
        Call call{cx, args.thisv()};
        Conv c = convertArguments<P>(call, args, storage, true);
        if (c == Conv::InvalidObject || JS_IsExceptionPending(cx)) {
            stop = Stop::Fatal;
            return nullptr;
        }
        if (c == Conv::Failed) return nullptr;
        C* native = std::apply(
            [](auto&... s) { return new (std::nothrow) C(Arg<std::remove_cvref_t<A>>::pass(s)...); }, storage);
        if (!native) {
            JS_ReportOutOfMemory(cx);
            stop = Stop::Fatal;
        }
        return native;
    }
};

// The constructor for `new` of a class with several engine constructors,
// each a TypeList of its parameters, tried in order as overloads are: the
// first whose arguments all convert makes the native. None taken: the short
// count message.
template <Name N, class C, class... Signatures>
bool overloadedConstructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    static_assert(std::is_base_of_v<cocos2d::Ref, C>, "overloaded constructors make reference-counted objects");
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Stop stop = Stop::No;
    C* native = nullptr;
    ((stop == Stop::No && !native && (native = ConstructorSignature<C, Signatures>::tryMake(cx, args, stop))), ...);
    if (!native) {
        if (stop == Stop::Fatal) return JS_IsExceptionPending(cx) ? false : invalidNative(cx, bareSiteOf<N>);
        return wrongCount(cx, siteOf<N>);
    }
    native->autorelease();
    return finishConstruction(cx, args, native, typeid(C), nullptr, N.text);
}

// What a "ctor" native gives back: undefined, or `this` (for scripts that
// chain on it).
enum class CtorResult { Undefined, This };

// The script method "ctor" of a class with several engine constructors,
// each a TypeList of its parameters, tried as overloadedConstructor tries
// them: the first whose arguments all convert makes the native paired with
// `this`. None taken: the short count message.
template <Name N, class C, CtorResult R, class... Signatures>
bool overloadedCtor(JSContext* cx, unsigned argc, JS::Value* vp) {
    static_assert(std::is_base_of_v<cocos2d::Ref, C>, "ctor makes reference-counted objects");
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!args.thisv().isObject()) return invalidNative(cx, siteOf<N>);
    Stop stop = Stop::No;
    C* native = nullptr;
    ((stop == Stop::No && !native && (native = ConstructorSignature<C, Signatures>::tryMake(cx, args, stop))), ...);
    if (!native) {
        if (stop == Stop::Fatal) return JS_IsExceptionPending(cx) ? false : invalidNative(cx, bareSiteOf<N>);
        return wrongCount(cx, siteOf<N>);
    }
    native->autorelease();
    // `this` stays alive: it is the call's own value.
    if (!finishCtor(cx, args, native, typeid(C), N.text)) return false;
    if constexpr (R == CtorResult::This) args.rval().set(args.thisv());
    return true;
}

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

// --- one parameter read by a named reader ------------------------------------------
//
// A member whose parameter I is read by `Read` rather than its type's own
// reader: Point and Vec2 are one type with two readers (jsval_to_Point keeps
// NaN, jsval_to_Vec2 refuses it), so the row names the one it wants.

template <bool Named, class T>
decltype(auto) readArgument(T&& arg) {
    if constexpr (Named)
        return (arg.value);
    else
        return std::forward<T>(arg);
}

// Const and non-const members alike: MemberSignature gives their parts.
template <auto F, std::size_t I, auto Read, class Sig = MemberSignature<decltype(F)>,
          class Args = typename Sig::Args, class Seq = std::make_index_sequence<Sig::Args::arity>>
struct ReadingAdapter;
template <auto F, std::size_t I, auto Read, class Sig, class... A, std::size_t... K>
struct ReadingAdapter<F, I, Read, Sig, Params<A...>, std::index_sequence<K...>> {
    template <std::size_t J, class T>
    using Param = std::conditional_t<J == I, const ReadWith<std::remove_cvref_t<T>, Read>&, T>;
    static typename Sig::Ret call(typename Sig::Self* self, Param<K, A>... args) {
        return (self->*F)(readArgument<K == I>(args)...);
    }
};

// The adapter binding member F with parameter I read by `Read`.
template <auto F, std::size_t I, auto Read>
    requires(I < MemberSignature<decltype(F)>::Args::arity)
constexpr auto reading = &ReadingAdapter<F, I, Read>::call;

// --- class tables ------------------------------------------------------------------

// Method flags of bound natives: enumerable and permanent.
inline constexpr unsigned kFunctionFlags = JSPROP_PERMANENT | JSPROP_ENUMERATE;

// Static rows take every parameter from the arguments; an instance row's
// free function may be an adapter whose first parameter is `this`.
template <bool Static, auto... Fs>
constexpr unsigned fewestArguments() {
    auto required = []<auto F>() {
        if constexpr (!Static && requires { typename MemberSignature<decltype(F)>::Self; })
            return MemberSignature<decltype(F)>::Args::required;
        else
            return StaticSignature<decltype(F)>::Args::required;
    };
    return std::min({required.template operator()<Fs>()...});
}

// The rows of class C, whose natives are named Prefix_member and log the
// prefix's source file, the core module's by default. A class's table derives
// from it (see the top of this file).
template <class C, Name Prefix>
struct Table {
    using Class = C;

    template <Name Member>
    static constexpr auto nameOf = joined(inCoreModule(Prefix), Member);

    // The native of one instance method, for its identity elsewhere.
    template <Name Member, auto F, Count K = Count::Signature>
    static constexpr JSNative native = jsb::method<nameOf<Member>, C, F, K>;

    template <Name Member, auto F>
    static constexpr JSFunctionSpec method(const char* script) {
        return JS_FN(script, (native<Member, F>), MemberSignature<decltype(F)>::Args::required, kFunctionFlags);
    }
    template <Name Member, auto F>
    static constexpr JSFunctionSpec staticFunction(const char* script) {
        return JS_FN(script, (jsb::staticFunction<nameOf<Member>, F>), StaticSignature<decltype(F)>::Args::required,
                     kFunctionFlags);
    }
    template <Name Member, auto... Fs>
    static constexpr JSFunctionSpec overloads(const char* script) {
        return JS_FN(script, (jsb::overloaded<nameOf<Member>, C, Fs...>), (fewestArguments<false, Fs...>()), kFunctionFlags);
    }
    template <Name Member, auto... Fs>
    static constexpr JSFunctionSpec staticOverloads(const char* script) {
        return JS_FN(script, (jsb::overloaded<nameOf<Member>, void, Fs...>), (fewestArguments<true, Fs...>()), kFunctionFlags);
    }
    // Overloads of one member by their signatures: JSB_OVERLOADS(setScale, void(float), void(float, float)).
    template <Name Member, class Pick, class... Sigs>
    static constexpr JSFunctionSpec overloadsBySignature(const char* script) {
        return overloads<Member, Pick{}(std::type_identity<Sigs>{})...>(script);
    }
    template <Name Member, class Pick, class... Sigs>
    static constexpr JSFunctionSpec staticOverloadsBySignature(const char* script) {
        return staticOverloads<Member, Pick{}(std::type_identity<Sigs>{})...>(script);
    }
    template <class... CtorArgs>
    static constexpr JSFunctionSpec ctor() {
        return JS_FN("ctor", (jsb::ctor<nameOf<"ctor">, C, CtorArgs...>), 0, kFunctionFlags);
    }
    // The native of `new`, made with the engine constructor taking CtorArgs.
    template <class... CtorArgs>
    static constexpr JSNative constructor = jsb::constructor<nameOf<"constructor">, C, CtorArgs...>;
    // The native of `new` for a class with several engine constructors,
    // each a TypeList of its parameters, tried in this order. A table gives
    // it as its `constructorNative` (the class's line says Overloaded):
    //   static constexpr JSNative constructorNative =
    //       overloadedConstructor<jsb::TypeList<Node*, const char*>, jsb::TypeList<>>;
    template <class... Signatures>
    static constexpr JSNative overloadedConstructor =
        jsb::overloadedConstructor<nameOf<"constructor">, C, Signatures...>;
    // The script method "ctor" of such a class, giving back undefined or
    // `this`: JSB_CTOR_OVERLOADS(This, jsb::TypeList<>, jsb::TypeList<int>).
    template <CtorResult R, class... Signatures>
    static constexpr JSFunctionSpec overloadedCtor() {
        return JS_FN("ctor", (jsb::overloadedCtor<nameOf<"ctor">, C, R, Signatures...>), 0, kFunctionFlags);
    }
};

// A row that the manual registration replaces with a hand-written native of
// other attributes: defined configurable, so that it can be replaced (a
// permanent property keeps its attributes).
constexpr JSFunctionSpec replacedLater(JSFunctionSpec row) {
    row.flags = JSPROP_ENUMERATE;
    return row;
}

// The getter of `__nativeObj`, which every bound class carries: true.
bool js_cocos2dx_nativeObjGetter(JSContext* cx, unsigned argc, JS::Value* vp);
// The property table of a bound class: `__nativeObj` alone.
extern const JSPropertySpec kNativeObjProperties[];

// The method, static-function and property tables of a bound class.
struct ClassTables {
    const JSFunctionSpec* methods;
    const JSFunctionSpec* statics;
    const JSPropertySpec* properties = kNativeObjProperties;
    // The table's own native of `new` (overloadedConstructor), if any.
    JSNative constructor = nullptr;
};

inline constexpr JSFunctionSpec kNoFunctions[] = {JS_FS_END};

// A table's rows for registration: an empty method table, no static one and
// `__nativeObj` alone where the table has none.
template <class T>
constexpr ClassTables tablesOf() {
    ClassTables tables{kNoFunctions, nullptr};
    if constexpr (requires { T::methods; }) tables.methods = T::methods;
    if constexpr (requires { T::statics; }) tables.statics = T::statics;
    if constexpr (requires { T::properties; }) tables.properties = T::properties;
    if constexpr (requires { T::constructorNative; }) tables.constructor = T::constructorNative;
    return tables;
}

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
        return registerTypeRecord<C, Parent>(jsClass, proto, parent, deleter);
    };
    const std::type_info* parent = nullptr;
    if constexpr (!std::is_void_v<Parent>) parent = &typeid(Parent);
    return initClass(cx, ns, spec, typeid(C), parent, enter);
}

}  // namespace jsb

// --- the row vocabulary -------------------------------------------------------------
//
// Used inside a struct deriving from jsb::Table<Class, Prefix>. `member` is
// the engine member's name; the optional last argument of JSB_METHOD and
// JSB_STATIC is the callable to bind instead of &Class::member (an adapter).

#define JSB_PICK_FIRST_(first, ...) first
#define JSB_CALLABLE_(member, ...) JSB_PICK_FIRST_(__VA_ARGS__ __VA_OPT__(, ) & Class::member)
// Picks the overload of `member` with a given signature.
#define JSB_PICK_MEMBER_(member) \
    decltype([]<class Sig>(std::type_identity<Sig>) { return static_cast<Sig Class::*>(&Class::member); })
#define JSB_PICK_STATIC_(member) \
    decltype([]<class Sig>(std::type_identity<Sig>) { return static_cast<Sig*>(&Class::member); })

// An instance method; the script name is the member's, or `script`.
#define JSB_METHOD(member, ...) method<#member, JSB_CALLABLE_(member, __VA_ARGS__)>(#member)
#define JSB_METHOD_AS(script, member, ...) method<#member, JSB_CALLABLE_(member, __VA_ARGS__)>(script)
// An instance method whose parameter `index` is read by `reader` (a
// jsval_to_<Type> function) rather than by its type's own reader.
#define JSB_METHOD_READING(member, index, reader) method<#member, jsb::reading<&Class::member, index, reader>>(#member)
// Overloads of one member, by signature, tried in this order.
#define JSB_OVERLOADS(member, ...) overloadsBySignature<#member, JSB_PICK_MEMBER_(member), __VA_ARGS__>(#member)
#define JSB_OVERLOADS_AS(script, member, ...) \
    overloadsBySignature<#member, JSB_PICK_MEMBER_(member), __VA_ARGS__>(script)
// One script name for several callables (members or adapters), tried in this
// order; the native is named after `member`.
#define JSB_OVERLOADS_OF(script, member, ...) overloads<#member, __VA_ARGS__>(script)
// Static functions, in the same forms.
#define JSB_STATIC(member, ...) staticFunction<#member, JSB_CALLABLE_(member, __VA_ARGS__)>(#member)
#define JSB_STATIC_AS(script, member, ...) staticFunction<#member, JSB_CALLABLE_(member, __VA_ARGS__)>(script)
#define JSB_STATIC_OVERLOADS(member, ...) \
    staticOverloadsBySignature<#member, JSB_PICK_STATIC_(member), __VA_ARGS__>(#member)
#define JSB_STATIC_OVERLOADS_OF(script, member, ...) staticOverloads<#member, __VA_ARGS__>(script)
// The script method "ctor", made with the engine constructor taking the given
// parameter types (none: the default constructor).
#define JSB_CTOR(...) ctor<__VA_ARGS__>()
// The script method "ctor" with several engine constructors, each a
// jsb::TypeList of its parameters, tried in this order; `result` is
// Undefined or This.
#define JSB_CTOR_OVERLOADS(result, ...) overloadedCtor<jsb::CtorResult::result, __VA_ARGS__>()
// A hand-written native under its own name, with its declared argument count.
#define JSB_NATIVE(script, native, nargs) JS_FN(script, native, nargs, jsb::kFunctionFlags)
