#pragma once

#include "2d/Node.h"

namespace cocos2d {

// A TMX tile map node.
class TMXTiledMap : public Node {};

} // namespace cocos2d
