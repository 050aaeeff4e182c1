#pragma once

#include "2d/Node.h"

namespace cocos2d {

// A node whose children are drawn through a grid.
class NodeGrid : public Node {};

} // namespace cocos2d
