#pragma once

#include "2d/Node.h"

namespace cocos2d {

// A node whose protected children are kept apart from the ordinary ones.
class ProtectedNode : public Node {};

} // namespace cocos2d
