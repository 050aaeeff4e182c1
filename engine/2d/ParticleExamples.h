#pragma once

#include "2d/ParticleSystemQuad.h"

namespace cocos2d {

// Ready-made effects: each configures itself in initWithTotalParticles (init
// uses the effect's own count), emits from the node's position and draws
// with a shared soft round dot texture made on first use.
#define COCOS2D_PARTICLE_EXAMPLE(Name, defaultCount)                                   \
    class Name : public ParticleSystemQuad {                                          \
    public:                                                                           \
        static constexpr int kDefaultParticles = defaultCount;                       \
        static Name* create();                                                        \
        static Name* createWithTotalParticles(int numberOfParticles);                \
        bool init() override { return initWithTotalParticles(kDefaultParticles); }    \
        bool initWithTotalParticles(int numberOfParticles) override;                  \
    };

COCOS2D_PARTICLE_EXAMPLE(ParticleFire, 250)
COCOS2D_PARTICLE_EXAMPLE(ParticleFireworks, 1500)
COCOS2D_PARTICLE_EXAMPLE(ParticleSun, 350)
COCOS2D_PARTICLE_EXAMPLE(ParticleGalaxy, 200)
COCOS2D_PARTICLE_EXAMPLE(ParticleFlower, 250)
COCOS2D_PARTICLE_EXAMPLE(ParticleMeteor, 150)
COCOS2D_PARTICLE_EXAMPLE(ParticleSpiral, 500)
COCOS2D_PARTICLE_EXAMPLE(ParticleExplosion, 700)
COCOS2D_PARTICLE_EXAMPLE(ParticleSmoke, 200)
COCOS2D_PARTICLE_EXAMPLE(ParticleSnow, 700)
COCOS2D_PARTICLE_EXAMPLE(ParticleRain, 1000)

#undef COCOS2D_PARTICLE_EXAMPLE

// The dot the effects draw with, from the director's texture cache; null
// without a director.
Texture2D* particleDotTexture();

} // namespace cocos2d
