#pragma once

#include <jsapi.h>

#include "actions/Action.h"
#include "jsb_binder.h"

// The generated native of Action's update, which script subclasses replace;
// the host's action events compare against it.
inline constexpr JSNative js_cocos2dx_Action_update =
    jsb::Table<cocos2d::Action, "js_cocos2dx_Action">::native<"update", &cocos2d::Action::update>;

// Publishes the generated core classes in `cc`, each after its parent.
void js_cocos2dx_registerAll(JSContext* cx, JS::HandleObject global);

// One registration function per core class, and the tables of its methods and
// static functions (defined with the class's bindings).
#define JSB_CORE_CLASS(order, jsName, Fragment, ...)                             \
    void js_cocos2dx_##Fragment##_register(JSContext* cx, JS::HandleObject ns); \
    extern const jsb::ClassTables js_cocos2dx_##Fragment##_tables;
#include "core_classes.inc"
#undef JSB_CORE_CLASS
