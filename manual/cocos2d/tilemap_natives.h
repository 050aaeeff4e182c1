#pragma once

// Hand-written natives of cc.TMXLayer: a tile's flags and the layer's GIDs
// as a Uint32Array, in the two places the manual registration defines them.

#include "cocos2d/cocos2d_specifics.h"

// getTileFlagsAt.
extern const JSFunctionSpec kTMXLayerFlagsFunctions[];
// getTiles.
extern const JSFunctionSpec kTMXLayerTilesFunctions[];
