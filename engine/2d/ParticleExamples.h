#pragma once

#include "2d/ParticleSystemQuad.h"

namespace cocos2d {

// Ready-made particle effects.

class ParticleFire : public ParticleSystemQuad {};
class ParticleFireworks : public ParticleSystemQuad {};
class ParticleSun : public ParticleSystemQuad {};
class ParticleGalaxy : public ParticleSystemQuad {};
class ParticleFlower : public ParticleSystemQuad {};
class ParticleMeteor : public ParticleSystemQuad {};
class ParticleSpiral : public ParticleSystemQuad {};
class ParticleExplosion : public ParticleSystemQuad {};
class ParticleSmoke : public ParticleSystemQuad {};
class ParticleSnow : public ParticleSystemQuad {};
class ParticleRain : public ParticleSystemQuad {};

} // namespace cocos2d
