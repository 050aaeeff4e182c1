#pragma once

#include <jsapi.h>

// The 3d module: its classes on `jsb`.
#define JSB_MODULE_ID js_cocos2dx_3d
#define JSB_MODULE_CLASSES "3d_classes.inc"
#include "declare_module.inc"
