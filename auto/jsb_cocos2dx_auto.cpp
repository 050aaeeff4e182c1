#include "jsb_cocos2dx_auto.h"

#include "ComponentJS.h"
#include "cocos2d.h"
#include "class_registration.h"
#include "cocos2d_specifics.h"

using namespace jsb::registration;
using enum jsb::Ownership;

// The further bases the class list declares, for the classes' cast tables.
#define JSB_CORE_CLASS(...)
#define JSB_CORE_FURTHER_BASE(Class, Base) JSB_DECLARE_FURTHER_BASE(Class, Base)
#include "core_classes.inc"
#undef JSB_CORE_FURTHER_BASE
#undef JSB_CORE_CLASS

#define JSB_CORE_CLASS(order, jsName, Fragment, Class, Parent, Construct, Extendable, Owner, Params)           \
    void js_cocos2dx_##Fragment##_register(JSContext* cx, JS::HandleObject ns) {                                 \
        static const JSClass jsClass = {jsName, kBoundClassFlags, &kBoundClassOps};                             \
        registerClassOf<Class, Parent, Owner, Construct, Extendable,                                            \
                        jsb::inCoreModule(jsb::Name{"js_cocos2dx_" #Fragment}),                                \
                        jsb::TypeList<JSB_UNPAREN Params>>(cx, ns, "cc", &jsClass, js_cocos2dx_##Fragment##_tables); \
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
