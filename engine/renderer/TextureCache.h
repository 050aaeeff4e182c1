#pragma once

#include "base/Ref.h"

namespace cocos2d {

// Textures by file name.
class TextureCache : public Ref {};

} // namespace cocos2d
