#pragma once

#include "2d/Node.h"

namespace cocos2d {

// A node that renders into a texture.
class RenderTexture : public Node {};

} // namespace cocos2d
