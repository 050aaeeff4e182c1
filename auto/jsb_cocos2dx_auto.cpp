#include "jsb_cocos2dx_auto.h"

#include "ComponentJS.h"
#include "cocos2d.h"
#include "cocos2d_specifics.h"

namespace {

#define JSB_UNPAREN(...) __VA_ARGS__

// The constructor `new` runs, by the class's kind; its log lines, as the
// class's other natives', name the core module's file.
template <jsb::Name N, class C, class Params>
constexpr JSNative constructorFor(std::integral_constant<int, 0>) {  // Generated
    return jsb::ConstructorOf<jsb::inCoreModule(N), C, Params>::native;
}
template <jsb::Name N, class C, class Params>
constexpr JSNative constructorFor(std::integral_constant<int, 1>) {  // Abstract
    return abstract_class_constructor_cocos2dx;
}
template <jsb::Name N, class C, class Params>
constexpr JSNative constructorFor(std::integral_constant<int, 2>) {  // InitializingOnly
    return initializing_only_constructor<C>;
}
constexpr int Generated = 0, Abstract = 1, InitializingOnly = 2;
constexpr int NoExtend = 0, Extend = 1, ExtendWithCtor = 2;
using enum jsb::Ownership;

// The "ctor" native of classes scripts extend with one; null for the others.
template <jsb::Name N, class C, class Params, int Extendable>
constexpr JSNative ctorFor() {
    if constexpr (Extendable == ExtendWithCtor)
        return jsb::CtorOf<jsb::inCoreModule(N), C, Params>::native;
    else
        return nullptr;
}

// Registers one class: its JS class, constructor and tables, its record, its
// `extend` snippet and its `ctor`.
template <class C, class Parent, jsb::Ownership Owner>
void registerCoreClass(JSContext* cx, JS::HandleObject ns, const JSClass* jsClass, JSNative constructor,
                       const jsb::ClassTables& tables, int extend, JSNative ctor) {
    JSTypeRecord* record = jsb::registerClass<C, Parent, Owner>(
        cx, ns, {jsClass, constructor, tables.methods, tables.statics, extend != NoExtend ? "cc" : nullptr});
    if (!record || extend != ExtendWithCtor) return;
    // The class's own prototype (a second registration of a type keeps the
    // first record, but its new prototype still gets its ctor).
    JS::RootedValue ctorHolder(cx);
    JS::RootedObject classObject(cx);
    if (!JS_GetProperty(cx, ns, jsClass->name, &ctorHolder) || !ctorHolder.isObject()) return;
    classObject = &ctorHolder.toObject();
    JS::RootedValue protoValue(cx);
    if (!JS_GetProperty(cx, classObject, "prototype", &protoValue) || !protoValue.isObject()) return;
    JS::RootedObject proto(cx, &protoValue.toObject());
    // A ctor row of the class's own table (a hand-written ctor) stands.
    bool ownCtor = false;
    if (!JS_HasOwnProperty(cx, proto, "ctor", &ownCtor) || ownCtor) return;
    JS_DefineFunction(cx, proto, "ctor", ctor, 0, jsb::kFunctionFlags);
}

}  // namespace

// The further bases the class list declares, for the classes' cast tables.
#define JSB_CORE_CLASS(...)
#define JSB_CORE_FURTHER_BASE(Class, Base)   \
    template <>                              \
    struct jsb::FurtherBases<Class> {        \
        using type = jsb::Bases<Base>;       \
    };
#include "core_classes.inc"
#undef JSB_CORE_FURTHER_BASE
#undef JSB_CORE_CLASS

#define JSB_CORE_CLASS(order, jsName, Fragment, Class, Parent, Construct, Extendable, Owner, Params)            \
    void js_cocos2dx_##Fragment##_register(JSContext* cx, JS::HandleObject ns) {                                  \
        static const JSClass jsClass = {jsName, kBoundClassFlags, &kBoundClassOps};                              \
        using ParamList = jsb::TypeList<JSB_UNPAREN Params>;                                                      \
        constexpr JSNative ctorNative = ctorFor<"js_cocos2dx_" #Fragment "_ctor", Class, ParamList, Extendable>(); \
        registerCoreClass<Class, Parent, Owner>(                                                                  \
            cx, ns, &jsClass,                                                                                     \
            constructorFor<"js_cocos2dx_" #Fragment "_constructor", Class, ParamList>(                           \
                std::integral_constant<int, Construct>()),                                                        \
            js_cocos2dx_##Fragment##_tables, Extendable, ctorNative);                                             \
    }
#include "core_classes.inc"
#undef JSB_CORE_CLASS

void js_cocos2dx_registerAll(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    getOrCreateNamespaceObject(cx, global, "cc", &ns);
    if (!ns) return;
#define JSB_CORE_CLASS(order, jsName, Fragment, ...) js_cocos2dx_##Fragment##_register(cx, ns);
#include "core_classes.inc"
#undef JSB_CORE_CLASS
}
