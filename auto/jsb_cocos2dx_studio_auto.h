#pragma once

#include <jsapi.h>

#include "binder/binder.h"
#include "cocostudio/CocoStudio.h"
#include "module_registration.h"

// The studio module: its classes on `ccs`.
#define JSB_MODULE_ID js_cocos2dx_studio
#define JSB_MODULE_CLASSES "studio_classes.inc"
#define JSB_MODULE_NAMESPACE studio
#include "declare_module.inc"

namespace jsb {

// A node of a binary studio export: nothing makes one here, so no script
// value converts to one (the binary readers' rows always fail).
JSB_NO_CONVERSION(cocostudio::stExpCocoNode*)

}  // namespace jsb
