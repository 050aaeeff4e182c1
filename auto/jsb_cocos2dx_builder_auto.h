#pragma once

#include <jsapi.h>

#include "binder/binder.h"
#include "cocosbuilder/CocosBuilder.h"
#include "module_registration.h"

// The builder module: its classes on `cc`.
#define JSB_MODULE_ID js_cocos2dx_builder
#define JSB_MODULE_CLASSES "builder_classes.inc"
#include "declare_module.inc"

namespace jsb::builder {

// The native-name prefix of a builder class: js_cocos2dx_builder_<Class>,
// in the module's source file.
template <Name ClassName>
inline constexpr auto prefix = modules::js_cocos2dx_builder::classPrefix<ClassName>;

}  // namespace jsb::builder
