#pragma once

#include "2d/Node.h"

namespace cocos2d {

// A fading trail behind a moving node.
class MotionStreak : public Node {};

} // namespace cocos2d
