#pragma once

#include "2d/Node.h"

namespace cocos2d {

// Layers: plain, coloured, gradient, and a multiplexer showing one of several.

class Layer : public Node {};

// The old colour-and-opacity layer, kept for scripts that still use it.
class __LayerRGBA : public Layer {};

class LayerColor : public Layer {};
class LayerGradient : public LayerColor {};
class LayerMultiplex : public Layer {};

} // namespace cocos2d
