/*
 * Declares the physics3d module by handing declare_module.inc an id, a class list and a namespace,
 * and includes the engine headers for the classes being bound.
 */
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
// Names the same class list that the registering source file uses.
#define JSB_MODULE_CLASSES "physics3d_classes.inc"
#define JSB_MODULE_NAMESPACE physics3d
#include "declare_module.inc"
