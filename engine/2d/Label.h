#pragma once

#include "2d/Node.h"
#include "base/Protocols.h"

namespace cocos2d {

// A text node rendered from a TTF font, a bitmap font or a character map.
class Label : public Node, public LabelProtocol, public BlendProtocol {};

} // namespace cocos2d
