#pragma once

#include "base/Ref.h"

namespace cocos2d {

// A GL texture.
class Texture2D : public Ref {};

} // namespace cocos2d
