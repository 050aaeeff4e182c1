#pragma once

#include "2d/Node.h"

namespace cocos2d {

// A label drawn with a TrueType font.
class LabelTTF : public Node {};

} // namespace cocos2d
