#include "jsb_cocos2dx_spine_auto.h"

#define JSB_MODULE_ID js_cocos2dx_spine
#define JSB_MODULE_CLASSES "spine_classes.inc"
#include "register_module.inc"
