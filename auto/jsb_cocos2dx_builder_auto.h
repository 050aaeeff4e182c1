#pragma once

#include <jsapi.h>

#include "binder/binder.h"
#include "cocosbuilder/CocosBuilder.h"
#include "module_registration.h"

// The builder module: its classes on `cc`.
#define JSB_MODULE_ID js_cocos2dx_builder
#define JSB_MODULE_CLASSES "builder_classes.inc"
#define JSB_MODULE_NAMESPACE builder
#include "declare_module.inc"
