#pragma once

// Hand-written natives of cc.Camera (unproject, isVisibleInFrustum) and the
// 3D-physics and navigation-mesh accessors of cc.Scene.

#include "cocos2d/cocos2d_specifics.h"

extern const JSFunctionSpec kCameraFunctions[];
extern const JSFunctionSpec kScene3DFunctions[];
