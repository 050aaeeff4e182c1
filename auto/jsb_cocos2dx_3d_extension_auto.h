#pragma once

#include <jsapi.h>

#include "3d/ParticleSystem3D.h"
#include "3d/PUParticleSystem3D.h"
#include "binder/binder.h"
#include "module_registration.h"

// The 3d_extension module: its classes on `jsb`.
#define JSB_MODULE_ID js_cocos2dx_3d_extension
#define JSB_MODULE_CLASSES "3d_extension_classes.inc"
#define JSB_MODULE_NAMESPACE module3dExtension
#include "declare_module.inc"
