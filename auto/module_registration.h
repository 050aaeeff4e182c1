#pragma once

// How a module is published. A module is declared once, by its line of
// modules.inc (its namespace object, the prefix of its natives' names, the
// source file their log lines name and its abstract classes' constructor),
// and registers its class list (<module>_classes.inc) in list order through
// register_module.inc. Each line of a class list gives the class's JS class,
// constructor and tables, its record, its `extend` snippet and its `ctor`.
//
// How to add a module (its line in modules.inc, its files in auto/ and
// AppDelegate's callback are there for every module the host knows):
//   - modules.inc: JSB_MODULE(js_cocos2dx_foo, "cc", "..\\auto\\jsb_cocos2dx_foo_auto",
//                             "abstract_class_constructor_cocos2dx_foo")
//   - jsb_cocos2dx_foo_auto.h:   #define JSB_MODULE_ID js_cocos2dx_foo
//                                #define JSB_MODULE_CLASSES "foo_classes.inc"
//                                #define JSB_MODULE_NAMESPACE foo  // jsb::foo::prefix<"Class">
//                                #include "declare_module.inc"
//   - jsb_cocos2dx_foo_auto.cpp: the first two defines, then
//                                #include "register_module.inc"
//   - its hand-written natives: manual/<module>/, published by the module's
//     manual registration (manual/binder/hand_rows.h).
// How to add a class to a module:
//   - its line in <module>_classes.inc, after its bound parent:
//       JSB_CLASS(3, "ScrollView", ScrollView, cocos2d::extension::ScrollView, cocos2d::Layer,
//                 Generated, ExtendWithCtor, RefCounted, ())
//   - its tables, in a file of the module's classes (jsb_cocos2dx_foo_auto_<group>.cpp,
//     including the module's header and class_tables.h), rows as class_tables.h shows:
//       struct ScrollViewTable : jsb::Table<cocos2d::extension::ScrollView, jsb::foo::prefix<"ScrollView">> {
//           JSB_METHOD_ROWS(JSB_METHODS(setContentOffset, getContentOffset), JSB_CTOR());
//       };
//       JSB_CLASS_TABLES(js_cocos2dx_foo, ScrollView)  // with the file's other classes
//     Its natives are then js_cocos2dx_foo_ScrollView_<member>, logging
//     "..\\auto\\jsb_cocos2dx_foo_auto"; a table with `properties` gives the
//     class those in place of `__nativeObj` alone.

#include "binder/binder.h"
#include "bridge/object_bridge.h"

#include <initializer_list>

namespace jsb::registration {

// How `new` makes an object of the class.
enum Construct {
    Generated,         // with the engine constructor taking the line's parameters
    Abstract,          // ends the script: the module's abstract constructor
    InitializingOnly,  // a bare object, only while the global "initializing" is true
    Overloaded,        // with several engine constructors: the table's constructorNative
};
// Whether scripts may subclass the class.
enum Extendable {
    NoExtend,
    Extend,          // the `extend` snippet runs, but the class has no `ctor`
    ExtendWithCtor,  // the snippet runs and the prototype has a `ctor` native
};

// The constructor of a module's abstract classes: ends the calling script,
// naming itself N.
template <Name N>
bool abstractConstructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return refuseConstruction(cx, argc, vp, N.text);
}

template <class Module, Name Prefix, class C, int How, class Params>
constexpr JSNative constructorFor() {
    if constexpr (How == Generated)
        return ConstructorOf<joined(Prefix, Name{"constructor"}), C, Params>::native;
    else if constexpr (How == Abstract)
        return Module::abstractConstructor;
    else if constexpr (How == InitializingOnly)
        return initializing_only_constructor<C>;
    else
        return nullptr;  // the table's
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

// Registers class C of `Module` on the module's namespace object `ns`: its
// natives are named <module prefix>_<Fragment>_<member>.
template <class Module, Name JsName, Name Fragment, class C, class Parent, int How, int Ext, Ownership Owner,
          class Params, const ClassTables& Tables>
void registerClassOf(JSContext* cx, JS::HandleObject ns) {
    static constexpr auto prefix = joined(Module::prefix, Fragment);
    static const JSClass jsClass = {JsName.text, kBoundClassFlags, &kBoundClassOps};
    JSNative construct = How == Overloaded ? Tables.constructor : constructorFor<Module, prefix, C, How, Params>();
    JSTypeRecord* record = registerClass<C, Parent, Owner>(
        cx, ns,
        {&jsClass, construct, Tables.methods, Tables.statics, Ext != NoExtend ? Module::nsName : nullptr,
         Tables.properties});
    registerModuleClass(cx, ns, &jsClass, record, ctorFor<prefix, C, Ext, Params>());
}

using ClassRegistration = void (*)(JSContext* cx, JS::HandleObject ns);

// Publishes the module's classes on its namespace object (made when the
// global has none), in list order.
void registerModule(JSContext* cx, JS::HandleObject global, const char* nsName,
                    std::initializer_list<ClassRegistration> classes);

}  // namespace jsb::registration

// The modules the host knows (modules.inc), each a type of jsb::modules.
namespace jsb::modules {
#define JSB_MODULE(Id, nsScriptName, sourceFile, abstractName)                                          \
    struct Id {                                                                                          \
        static constexpr char nsName[] = nsScriptName;                                                   \
        static constexpr char source[] = sourceFile;                                                     \
        static constexpr Name prefix{#Id, source};                                                       \
        /* The prefix of class C's natives: <module>_<C>. */                                             \
        template <Name C>                                                                                \
        static constexpr auto classPrefix = joined(prefix, C);                                           \
        static constexpr JSNative abstractConstructor = registration::abstractConstructor<abstractName>; \
    };
#include "modules.inc"
#undef JSB_MODULE
}  // namespace jsb::modules

// The pieces of register_module.inc.
#define JSB_CAT_(a, b) JSB_CAT_I_(a, b)
#define JSB_CAT_I_(a, b) a##b
#define JSB_CLASS_REGISTRATION_(Module, tablesPrefix, ...) JSB_CLASS_REGISTRATION_I_(Module, tablesPrefix, __VA_ARGS__)
#define JSB_CLASS_REGISTRATION_I_(Module, tablesPrefix, order, jsName, Fragment, Class, Parent, Construct,          \
                                  Extendable, Owner, Params)                                                       \
    &jsb::registration::registerClassOf<jsb::modules::Module, jsb::Name{jsName}, jsb::Name{#Fragment}, Class, Parent, \
                                        jsb::registration::Construct, jsb::registration::Extendable,               \
                                        jsb::Ownership::Owner, jsb::TypeList<JSB_UNPAREN Params>,                  \
                                        tablesPrefix##_##Fragment##_tables>,
#define JSB_CLASS_TABLES_(tablesPrefix, ...) JSB_CLASS_TABLES_I_(tablesPrefix, __VA_ARGS__)
#define JSB_CLASS_TABLES_I_(tablesPrefix, order, jsName, Fragment, ...) \
    extern const jsb::ClassTables tablesPrefix##_##Fragment##_tables;

// The further bases a class list declares, for the classes' cast tables.
#define JSB_DECLARE_FURTHER_BASE(Class, Base) \
    template <>                               \
    struct jsb::FurtherBases<Class> {         \
        using type = jsb::Bases<Base>;        \
    };

#define JSB_UNPAREN(...) __VA_ARGS__
