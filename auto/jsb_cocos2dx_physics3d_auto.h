#pragma once

#include <jsapi.h>

#include "2d/Component.h"
#include "3d/Sprite3D.h"
#include "binder/binder.h"
#include "module_registration.h"
#include "physics3d/Physics3DComponent.h"
#include "physics3d/Physics3DConstraint.h"
#include "physics3d/Physics3DObject.h"
#include "physics3d/Physics3DShape.h"
#include "physics3d/Physics3DWorld.h"

// The physics3d module: its classes on `jsb`.
#define JSB_MODULE_ID js_cocos2dx_physics3d
#define JSB_MODULE_CLASSES "physics3d_classes.inc"
#include "declare_module.inc"

namespace jsb::physics3d {

// The native-name prefix of a physics3d class: js_cocos2dx_physics3d_<Class>,
// in the module's source file.
template <Name ClassName>
inline constexpr auto prefix = modules::js_cocos2dx_physics3d::classPrefix<ClassName>;

}  // namespace jsb::physics3d
