#pragma once

#include "2d/AtlasNode.h"

namespace cocos2d {

// A label drawn from a character atlas.
class LabelAtlas : public AtlasNode {};

} // namespace cocos2d
