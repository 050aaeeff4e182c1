/*
 * Registers the builder module through two macros that register_module.inc reads.
 */
#include "jsb_cocos2dx_builder_auto.h"

#define JSB_MODULE_ID js_cocos2dx_builder
#define JSB_MODULE_CLASSES "builder_classes.inc"
#include "register_module.inc"
