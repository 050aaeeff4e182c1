#pragma once

// Hand-written natives of cc.Node, cc.Layer, cc.Scene and cc.LayerMultiplex,
// in the groups the manual registration defines them in; null-terminated.

#include "cocos2d_specifics.h"

// cc.Node.prototype: setPosition, setContentSize, setAnchorPoint, setColor.
extern const ManualFunction kNodeSetterFunctions[];
// cc.Node.prototype: convertToWorldSpace, convertToWorldSpaceAR,
// setAdditionalTransform.
extern const ManualFunction kNodeTransformFunctions[];
// cc.Layer.prototype.init and cc.Scene.prototype.init.
extern const ManualFunction kLayerInitFunctions[];
extern const ManualFunction kSceneInitFunctions[];
// cc.LayerMultiplex.create.
extern const ManualStatic kLayerMultiplexStatics[];
