#pragma once

#include "2d/Node.h"

namespace cocos2d {

// A node that draws a texture or a part of one.
class Sprite : public Node {};

} // namespace cocos2d
