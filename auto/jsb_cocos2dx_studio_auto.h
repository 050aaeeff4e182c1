#pragma once

#include <jsapi.h>

// The studio module: its classes on `ccs`.
#define JSB_MODULE_ID js_cocos2dx_studio
#define JSB_MODULE_CLASSES "studio_classes.inc"
#include "declare_module.inc"
