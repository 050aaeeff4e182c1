#pragma once

#include <jsapi.h>

// The physics3d module: its classes on `jsb`.
#define JSB_MODULE_ID js_cocos2dx_physics3d
#define JSB_MODULE_CLASSES "physics3d_classes.inc"
#include "declare_module.inc"
