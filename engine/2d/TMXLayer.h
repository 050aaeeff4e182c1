#pragma once

#include "2d/SpriteBatchNode.h"

namespace cocos2d {

// One tile layer of a TMX map.
class TMXLayer : public SpriteBatchNode {};

} // namespace cocos2d
