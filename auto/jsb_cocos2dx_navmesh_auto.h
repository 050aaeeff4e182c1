#pragma once

#include <jsapi.h>

#include "binder/binder.h"
#include "module_registration.h"
#include "navmesh/NavMesh.h"
#include "navmesh/NavMeshAgent.h"
#include "navmesh/NavMeshObstacle.h"

// The navmesh module: its classes on `jsb`.
#define JSB_MODULE_ID js_cocos2dx_navmesh
#define JSB_MODULE_CLASSES "navmesh_classes.inc"
#define JSB_MODULE_NAMESPACE navmesh
#include "declare_module.inc"

// Agent parameters from a plain object: every key is read, none has a
// default (a missing one is NaN, or a 0 byte); a byte keeps the low 8 bits of
// the number truncated to a 32-bit integer (0 outside that range).
bool jsval_to_NavMeshAgentParam(JSContext* cx, JS::HandleValue v, cocos2d::NavMeshAgentParam* ret);
// {startPosition, endPosition}, each {x, y, z}; null when it cannot be made.
JS::Value OffMeshLinkData_to_jsval(JSContext* cx, const cocos2d::OffMeshLinkData& data);

namespace jsb {

JSB_ARG_CONVERSION(cocos2d::NavMeshAgentParam, jsval_to_NavMeshAgentParam)
JSB_RESULT_CONVERSION(cocos2d::OffMeshLinkData, OffMeshLinkData_to_jsval)

}  // namespace jsb
