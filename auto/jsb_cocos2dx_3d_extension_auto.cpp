/*
 * Registers the 3d_extension module, with its classes taken from 3d_extension_classes.inc.
 */
#include "jsb_cocos2dx_3d_extension_auto.h"

#define JSB_MODULE_ID js_cocos2dx_3d_extension
#define JSB_MODULE_CLASSES "3d_extension_classes.inc"
#include "register_module.inc"
