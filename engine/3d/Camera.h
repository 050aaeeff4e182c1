#pragma once

#include "2d/Node.h"

namespace cocos2d {

// A camera node: what part of the scene is drawn, and how.
class Camera : public Node {};

} // namespace cocos2d
