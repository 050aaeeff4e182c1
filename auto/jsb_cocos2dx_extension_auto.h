#pragma once

#include <jsapi.h>

#include "binder/binder.h"
#include "extension/Extension.h"
#include "module_registration.h"

// The extension module: its classes on `cc`.
#define JSB_MODULE_ID js_cocos2dx_extension
#define JSB_MODULE_CLASSES "extension_classes.inc"
#include "declare_module.inc"

namespace jsb::extension {

// The native-name prefix of an extension class: js_cocos2dx_extension_<Class>,
// in the module's source file.
template <Name ClassName>
inline constexpr auto prefix = modules::js_cocos2dx_extension::classPrefix<ClassName>;

}  // namespace jsb::extension
