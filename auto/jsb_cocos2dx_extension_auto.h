#pragma once

#include <jsapi.h>

#include "binder/binder.h"
#include "extension/Extension.h"
#include "module_registration.h"

// The extension module: its classes on `cc`.
#define JSB_MODULE_ID js_cocos2dx_extension
#define JSB_MODULE_CLASSES "extension_classes.inc"
#define JSB_MODULE_NAMESPACE extension
#include "declare_module.inc"
