#pragma once

#include <jsapi.h>

#include "binder/binder.h"
#include "cocostudio/CocoStudio.h"
#include "module_registration.h"

// The studio module: its classes on `ccs`.
#define JSB_MODULE_ID js_cocos2dx_studio
#define JSB_MODULE_CLASSES "studio_classes.inc"
#include "declare_module.inc"

namespace jsb {

// A node of a binary studio export: nothing makes one here, so no script
// value converts to one (the binary readers' rows always fail).
JSB_NO_CONVERSION(cocostudio::stExpCocoNode*)

namespace studio {

// The native-name prefix of a studio class: js_cocos2dx_studio_<Class>, in
// the module's source file.
template <Name ClassName>
inline constexpr auto prefix = modules::js_cocos2dx_studio::classPrefix<ClassName>;

}  // namespace studio
}  // namespace jsb
