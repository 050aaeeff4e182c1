#pragma once

#include "2d/Node.h"

namespace cocos2d {

// A node that moves its children at their own ratios.
class ParallaxNode : public Node {};

} // namespace cocos2d
