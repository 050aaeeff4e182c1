#pragma once

// The registration of a generated class from one line of a module's class
// list (core_classes.inc, ui_classes.inc): its JS class, constructor and
// tables, its record, its `extend` snippet and its `ctor`. A module gives its
// namespace's script name; its native names and their source file come with
// the prefix of the class's natives.

#include "jsb_binder.h"
#include "object_bridge.h"

namespace jsb::registration {

// How `new` makes an object of the class.
enum Construct {
    Generated,         // with the engine constructor taking the line's parameters
    Abstract,          // fails without an error
    InitializingOnly,  // a bare object, only while the global "initializing" is true
};
// Whether scripts may subclass the class.
enum Extendable {
    NoExtend,
    Extend,          // the `extend` snippet runs, but the class has no `ctor`
    ExtendWithCtor,  // the snippet runs and the prototype has a `ctor` native
};

template <Name Prefix, class C, int How, class Params>
constexpr JSNative constructorFor() {
    if constexpr (How == Generated)
        return ConstructorOf<joined(Prefix, Name{"constructor"}), C, Params>::native;
    else if constexpr (How == Abstract)
        return abstract_class_constructor_cocos2dx;
    else
        return initializing_only_constructor<C>;
}

// The "ctor" native of classes scripts extend with one; null for the others.
template <Name Prefix, class C, int Ext, class Params>
constexpr JSNative ctorFor() {
    if constexpr (Ext == ExtendWithCtor)
        return CtorOf<joined(Prefix, Name{"ctor"}), C, Params>::native;
    else
        return nullptr;
}

// Gives the class's prototype its `ctor`, when it has one.
void registerModuleClass(JSContext* cx, JS::HandleObject ns, const JSClass* jsClass, JSTypeRecord* record,
                         JSNative ctor);

// Registers class C of the namespace object `ns`, whose script name is `nsName`.
template <class C, class Parent, Ownership Owner, int How, int Ext, Name Prefix, class Params>
void registerClassOf(JSContext* cx, JS::HandleObject ns, const char* nsName, const JSClass* jsClass,
                     const ClassTables& tables) {
    JSTypeRecord* record = registerClass<C, Parent, Owner>(
        cx, ns,
        {jsClass, constructorFor<Prefix, C, How, Params>(), tables.methods, tables.statics,
         Ext != NoExtend ? nsName : nullptr});
    registerModuleClass(cx, ns, jsClass, record, ctorFor<Prefix, C, Ext, Params>());
}

}  // namespace jsb::registration

// The further bases a class list declares, for the classes' cast tables:
//   #define JSB_MODULE_CLASS(...)
//   #define JSB_MODULE_FURTHER_BASE(Class, Base) JSB_DECLARE_FURTHER_BASE(Class, Base)
#define JSB_DECLARE_FURTHER_BASE(Class, Base) \
    template <>                               \
    struct jsb::FurtherBases<Class> {         \
        using type = jsb::Bases<Base>;        \
    };

#define JSB_UNPAREN(...) __VA_ARGS__
