#pragma once

#include "renderer/RenderState.h"

namespace cocos2d {

// A material: named techniques for drawing a mesh.
class Material : public RenderState {};

} // namespace cocos2d
