#pragma once

#include "2d/Node.h"

namespace cocos2d {

// A label drawn with a bitmap font.
class LabelBMFont : public Node {};

} // namespace cocos2d
