#pragma once

// The point helpers on cc (cc.pAdd ...) and the 3D math of cc.math: matrices,
// quaternions, oriented boxes and rays, computed by the engine's math.

#include "cocos2d/cocos2d_specifics.h"

// On cc.
extern const JSFunctionSpec kPointFunctions[];
// On cc.math.
extern const JSFunctionSpec kMathFunctions[];
