/*
 * Registers the extension module by expanding register_module.inc over its class list.
 */
#include "jsb_cocos2dx_extension_auto.h"

#include "cocos2d.h"

#define JSB_MODULE_ID js_cocos2dx_extension
#define JSB_MODULE_CLASSES "extension_classes.inc"
#include "register_module.inc"
