#pragma once

#include "2d/Node.h"

namespace cocos2d {

// A node drawn from the tiles of a texture atlas.
class AtlasNode : public Node {};

} // namespace cocos2d
