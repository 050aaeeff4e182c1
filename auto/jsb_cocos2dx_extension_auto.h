#pragma once

#include <jsapi.h>

// The extension module: its classes on `cc`.
#define JSB_MODULE_ID js_cocos2dx_extension
#define JSB_MODULE_CLASSES "extension_classes.inc"
#include "declare_module.inc"
