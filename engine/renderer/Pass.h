#pragma once

#include "renderer/RenderState.h"

namespace cocos2d {

// One draw of a technique.
class Pass : public RenderState {};

} // namespace cocos2d
