/*
 * Registers the physics3d module by expanding register_module.inc over its class list.
 */
#include "jsb_cocos2dx_physics3d_auto.h"

#define JSB_MODULE_ID js_cocos2dx_physics3d
#define JSB_MODULE_CLASSES "physics3d_classes.inc"
#include "register_module.inc"
