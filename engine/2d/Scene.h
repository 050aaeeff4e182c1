#pragma once

#include "2d/Node.h"

namespace cocos2d {

// The root node of what the director shows.
class Scene : public Node {};

} // namespace cocos2d
