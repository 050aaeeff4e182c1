#include "jsb_cocos2dx_auto.h"

#include "cocos2d/component_natives.h"
#include "cocos2d.h"

// The core module: its classes on `cc`.
#define JSB_MODULE_ID js_cocos2dx
#define JSB_MODULE_CLASSES "core_classes.inc"
#define JSB_CORE_CLASS JSB_CLASS
#define JSB_CORE_FURTHER_BASE JSB_FURTHER_BASE
#include "register_module.inc"
#undef JSB_CORE_CLASS
#undef JSB_CORE_FURTHER_BASE
