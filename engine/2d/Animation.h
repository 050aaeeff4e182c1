#pragma once

#include "base/Ref.h"

namespace cocos2d {

// Frame animations.

class AnimationFrame : public Ref {};
class Animation : public Ref {};

} // namespace cocos2d
