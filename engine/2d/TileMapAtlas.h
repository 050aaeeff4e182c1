#pragma once

#include "2d/AtlasNode.h"

namespace cocos2d {

// A tile map drawn from an atlas and a tile-index image.
class TileMapAtlas : public AtlasNode {};

} // namespace cocos2d
