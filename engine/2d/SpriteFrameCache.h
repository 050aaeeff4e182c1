#pragma once

#include "base/Ref.h"

namespace cocos2d {

// Sprite frames by name.
class SpriteFrameCache : public Ref {};

} // namespace cocos2d
