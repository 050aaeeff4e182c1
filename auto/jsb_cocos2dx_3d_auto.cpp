/*
 * Builds the 3d module's registration from its class list and the tables its sibling sources
 * define.
 */
#include "jsb_cocos2dx_3d_auto.h"

#define JSB_MODULE_ID js_cocos2dx_3d
#define JSB_MODULE_CLASSES "3d_classes.inc"
#include "register_module.inc"
