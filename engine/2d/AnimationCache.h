#pragma once

#include "base/Ref.h"

namespace cocos2d {

// Animations by name.
class AnimationCache : public Ref {};

} // namespace cocos2d
