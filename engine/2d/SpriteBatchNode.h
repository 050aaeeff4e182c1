#pragma once

#include "2d/Node.h"

namespace cocos2d {

// Draws the sprites among its children, which share one texture, in one batch.
class SpriteBatchNode : public Node {};

} // namespace cocos2d
