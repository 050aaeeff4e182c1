#pragma once

#include <jsapi.h>

// The spine module: its classes on `sp`.
#define JSB_MODULE_ID js_cocos2dx_spine
#define JSB_MODULE_CLASSES "spine_classes.inc"
#include "declare_module.inc"
