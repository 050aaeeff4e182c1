#pragma once

#include "base/Ref.h"

namespace cocos2d {

// The GL state that a material, technique or pass sets before drawing.
class RenderState : public Ref {};

} // namespace cocos2d
