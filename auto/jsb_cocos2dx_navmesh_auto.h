#pragma once

#include <jsapi.h>

// The navmesh module: its classes on `jsb`.
#define JSB_MODULE_ID js_cocos2dx_navmesh
#define JSB_MODULE_CLASSES "navmesh_classes.inc"
#include "declare_module.inc"
