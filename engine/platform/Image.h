#pragma once

#include "base/Ref.h"

namespace cocos2d {

// Decoded image data.
class Image : public Ref {};

} // namespace cocos2d
