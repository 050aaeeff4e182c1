/*
 * Registers the navmesh module by expanding register_module.inc over its class list.
 */
#include "jsb_cocos2dx_navmesh_auto.h"

#define JSB_MODULE_ID js_cocos2dx_navmesh
#define JSB_MODULE_CLASSES "navmesh_classes.inc"
#include "register_module.inc"
