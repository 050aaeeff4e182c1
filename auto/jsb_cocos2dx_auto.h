#pragma once

#include <jsapi.h>

#include "jsb_binder.h"

// Publishes the generated core classes in `cc`, each after its parent.
void js_cocos2dx_registerAll(JSContext* cx, JS::HandleObject global);

// One registration function per core class, and the tables of its methods and
// static functions (defined with the class's bindings).
#define JSB_CORE_CLASS(order, jsName, Fragment, ...)                             \
    void js_cocos2dx_##Fragment##_register(JSContext* cx, JS::HandleObject ns); \
    extern const jsb::ClassTables js_cocos2dx_##Fragment##_tables;
#include "core_classes.inc"
#undef JSB_CORE_CLASS
