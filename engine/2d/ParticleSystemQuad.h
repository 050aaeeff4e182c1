#pragma once

#include "2d/ParticleSystem.h"

namespace cocos2d {

// The particle system that draws each particle as a textured quad.
class ParticleSystemQuad : public ParticleSystem {};

} // namespace cocos2d
