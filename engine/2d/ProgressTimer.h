#pragma once

#include "2d/Node.h"

namespace cocos2d {

// A node that shows part of a sprite, radially or as a bar.
class ProgressTimer : public Node {};

} // namespace cocos2d
