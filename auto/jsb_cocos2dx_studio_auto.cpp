/*
 * Expands the shared registration template over the studio class list.
 */
#include "jsb_cocos2dx_studio_auto.h"

#include "cocos2d.h"

#define JSB_MODULE_ID js_cocos2dx_studio
#define JSB_MODULE_CLASSES "studio_classes.inc"
#include "register_module.inc"
