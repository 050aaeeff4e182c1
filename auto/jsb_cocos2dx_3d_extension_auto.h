#pragma once

#include <jsapi.h>

#include "3d/ParticleSystem3D.h"
#include "3d/PUParticleSystem3D.h"
#include "binder/binder.h"
#include "module_registration.h"

// The 3d_extension module: its classes on `jsb`.
#define JSB_MODULE_ID js_cocos2dx_3d_extension
#define JSB_MODULE_CLASSES "3d_extension_classes.inc"
#include "declare_module.inc"

namespace jsb::module3dExtension {

// The native-name prefix of a 3d_extension class: js_cocos2dx_3d_extension_<Class>,
// in the module's source file.
template <Name ClassName>
inline constexpr auto prefix = modules::js_cocos2dx_3d_extension::classPrefix<ClassName>;

}  // namespace jsb::module3dExtension
