#pragma once

#include <jsapi.h>

#include "actions/Action.h"
#include "binder/binder.h"

// The generated native of Action's update, which script subclasses replace;
// the host's action events compare against it.
inline constexpr JSNative js_cocos2dx_Action_update =
    jsb::Table<cocos2d::Action, "js_cocos2dx_Action">::native<"update", &cocos2d::Action::update>;

// The core module: its classes on `cc`, each after its parent.
#define JSB_MODULE_ID js_cocos2dx
#define JSB_MODULE_CLASSES "core_classes.inc"
#define JSB_CORE_CLASS JSB_CLASS
#include "declare_module.inc"
#undef JSB_CORE_CLASS
