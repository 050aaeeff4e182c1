#pragma once

#include <jsapi.h>

// The 3d_extension module: its classes on `jsb`.
#define JSB_MODULE_ID js_cocos2dx_3d_extension
#define JSB_MODULE_CLASSES "3d_extension_classes.inc"
#include "declare_module.inc"
