#pragma once

#include "renderer/RenderState.h"

namespace cocos2d {

// One way of drawing a material, made of passes.
class Technique : public RenderState {};

} // namespace cocos2d
