#pragma once

#include "2d/Node.h"
#include "base/Protocols.h"

namespace cocos2d {
namespace ui {

// A sprite drawn in nine slices (its slicing comes with its own bindings).
class Scale9Sprite : public Node, public BlendProtocol {};

} // namespace ui
} // namespace cocos2d
