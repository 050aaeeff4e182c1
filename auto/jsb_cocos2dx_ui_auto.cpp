#include "jsb_cocos2dx_ui_auto.h"

#include "class_registration.h"
#include "cocos2d.h"
#include "ui/CocosGUI.h"
#include "cocos2d_specifics.h"

using namespace jsb::registration;
using enum jsb::Ownership;

#define JSB_UI_CLASS(...)
#define JSB_UI_FURTHER_BASE(Class, Base) JSB_DECLARE_FURTHER_BASE(Class, Base)
#include "ui_classes.inc"
#undef JSB_UI_FURTHER_BASE
#undef JSB_UI_CLASS

#define JSB_UI_CLASS(order, jsName, Fragment, Class, Parent, Construct, Extendable, Owner, Params)             \
    void js_cocos2dx_ui_##Fragment##_register(JSContext* cx, JS::HandleObject ns) {                              \
        static const JSClass jsClass = {jsName, kBoundClassFlags, &kBoundClassOps};                             \
        registerClassOf<Class, Parent, Owner, Construct, Extendable, jsb::ui::prefix<#Fragment>,                \
                        jsb::TypeList<JSB_UNPAREN Params>>(cx, ns, "ccui", &jsClass,                            \
                                                           js_cocos2dx_ui_##Fragment##_tables);                 \
    }
#include "ui_classes.inc"
#undef JSB_UI_CLASS

void js_cocos2dx_ui_registerAll(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    getOrCreateNamespaceObject(cx, global, "ccui", &ns);
    if (!ns) return;
#define JSB_UI_CLASS(order, jsName, Fragment, ...) js_cocos2dx_ui_##Fragment##_register(cx, ns);
#include "ui_classes.inc"
#undef JSB_UI_CLASS
}
