#pragma once

#include "base/Ref.h"

namespace cocos2d {

// A rectangle of a texture that a sprite can show.
class SpriteFrame : public Ref {};

} // namespace cocos2d
