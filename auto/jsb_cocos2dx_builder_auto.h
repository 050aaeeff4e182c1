#pragma once

#include <jsapi.h>

// The builder module: its classes on `cc`.
#define JSB_MODULE_ID js_cocos2dx_builder
#define JSB_MODULE_CLASSES "builder_classes.inc"
#include "declare_module.inc"
