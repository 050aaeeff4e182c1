#pragma once

#include "2d/Node.h"

namespace cocos2d {

// A node that draws primitives.
class DrawNode : public Node {};

} // namespace cocos2d
