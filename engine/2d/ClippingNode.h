#pragma once

#include "2d/Node.h"

namespace cocos2d {

// A node that clips its children to a stencil.
class ClippingNode : public Node {};

} // namespace cocos2d
