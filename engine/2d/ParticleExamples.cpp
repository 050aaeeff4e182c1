/*
 * Builds ready-made particle emitters out of tables of values. Each effect's create function leads
 * to its initWithTotalParticles, which first lets the base class allocate the particles and reset
 * its state, then hands an Effect to configure. That function copies the values into the emitter
 * through its setters, works out an emission rate from the particle count, and gives it the dot
 * texture. The effects share that texture through the director's texture cache, while each emitter
 * keeps its own copy of the values.
 */
#include "2d/ParticleExamples.h"

#include <cmath>
#include <vector>

#include "2d/Director.h"
#include "platform/Image.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

// Looks the dot up in the cache first and makes it only on a miss, so later calls cost one lookup.
// Null comes back when there is no director, no cache, or the image or texture cannot be made;
// configure passes that null on to setTexture, which accepts it.
Texture2D* particleDotTexture() {
    // Asks only for a director that already exists, so drawing up an effect does not bring one to
    // life as a side effect.
    Director* director = Director::getInstanceIfAlive();
    TextureCache* cache = director ? director->getTextureCache() : nullptr;
    if (!cache) return nullptr;
    static const std::string kKey = "/quillomar/particle-dot";
    if (Texture2D* made = cache->getTextureForKey(kKey)) return made;
    // A white disc whose alpha falls off to the rim, premultiplied.
    constexpr int kSide = 32;
    // Built once, on the first call that misses the cache, and kept for the rest of the program.
    // If the cache later loses the texture, the next call makes it again from these same bytes.
    static const std::vector<unsigned char> pixels = [] {
        std::vector<unsigned char> p(kSide * kSide * 4);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // The half moves the sample to the pixel's centre, and the scaling maps the square
                // to -1..1. Column 0 gives 0.5 / 32 * 2 - 1 = -0.96875 and column 31 gives
                // +0.96875, so the disc is symmetrical.
                float dx = (x + 0.5f) / kSide * 2 - 1, dy = (y + 0.5f) / kSide * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                // Mixes a quadratic and a linear fall-off, giving a bright middle and a soft edge.
                // Halfway out, d = 0.5 gives 0.25 * 0.75 + 0.5 * 0.25 = 0.3125, stored as 80. From
                // d = 1 outwards, which includes the corners, the alpha is 0, so the square's
                // outline never shows.
                float a = d >= 1 ? 0.0f : (1 - d) * (1 - d) * 0.75f + (1 - d) * 0.25f;
                auto v = static_cast<unsigned char>(a * 255 + 0.5f);
                unsigned char* px = &p[(y * kSide + x) * 4];
                // White times alpha equals alpha, so one value serves all four channels. Changing
                // only the colour channels would have to keep them at or below the alpha for the
                // pixels to stay premultiplied.
                px[0] = px[1] = px[2] = px[3] = v;
            }
        return p;
    }();
    auto* image = new Image();
    Texture2D* texture = nullptr;
    if (image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), kSide, kSide, 8, true))
        texture = cache->addImage(image, kKey);
    // Gives up the reference that new created, whether or not a texture was made.
    image->release();
    return texture;
}

namespace {

// One effect's values; radius-mode effects set `radius`.
struct Effect {
    // Seconds of emission. The default keeps emitting until something stops the emitter; of the
    // effects below only ParticleExplosion sets its own.
    float duration = ParticleSystem::DURATION_INFINITY;
    // Seconds a particle lives, and the amount by which that varies. Fields without a default here
    // become zero when an effect's designated initializers leave them out, and those initializers
    // must follow the order of declaration.
    float life, lifeVar;
    // Degrees, turned into a direction by cosine and sine: 90 points up, -90 points down as for
    // snow and rain, and a variance of 360 covers every direction.
    float angle, angleVar;
    Vec2 gravity;
    float speed, speedVar;
    // Acceleration along the line from the emitter's centre to the particle. Positive values push
    // outwards and negative ones pull back in, as in ParticleGalaxy with -80.
    float radialAccel = 0, radialAccelVar = 0;
    // Acceleration at right angles to that line. Positive values turn particles anticlockwise when
    // y points up.
    float tangentialAccel = 0, tangentialAccelVar = 0;
    // Chooses which group of motion values takes effect. None of the effects below sets it, so
    // they all run in gravity mode.
    bool radius = false;
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, rotatePerSecond = 0, rotatePerSecondVar = 0;
    Vec2 sourcePosition;
    // Spread of the birth point on each axis about the source position. The 480 of ParticleSnow
    // and ParticleRain spreads births along x while y stays at one height.
    Vec2 posVar;
    // An endSize of START_SIZE_EQUAL_TO_END_SIZE keeps each particle at the size it was born with,
    // whatever its startSizeVar made of it.
    float startSize, startSizeVar, endSize;
    Color4F startColor, startColorVar, endColor, endColorVar;
    bool additive;
};

// Sets the values of both modes whichever one is chosen, so the emitter does not keep motion
// values from an earlier configuration. The particle count must already be set, because the
// emission rate is worked out from it.
void configure(ParticleSystemQuad* s, const Effect& e) {
    s->setDuration(e.duration);
    s->setLife(e.life);
    s->setLifeVar(e.lifeVar);
    s->setAngle(e.angle);
    s->setAngleVar(e.angleVar);
    s->setEmitterMode(e.radius ? ParticleSystem::Mode::RADIUS : ParticleSystem::Mode::GRAVITY);
    s->setGravity(e.gravity);
    s->setSpeed(e.speed);
    s->setSpeedVar(e.speedVar);
    s->setRadialAccel(e.radialAccel);
    s->setRadialAccelVar(e.radialAccelVar);
    s->setTangentialAccel(e.tangentialAccel);
    s->setTangentialAccelVar(e.tangentialAccelVar);
    s->setStartRadius(e.startRadius);
    s->setStartRadiusVar(e.startRadiusVar);
    s->setEndRadius(e.endRadius);
    s->setRotatePerSecond(e.rotatePerSecond);
    s->setRotatePerSecondVar(e.rotatePerSecondVar);
    s->setSourcePosition(e.sourcePosition);
    s->setPosVar(e.posVar);
    s->setStartSize(e.startSize);
    s->setStartSizeVar(e.startSizeVar);
    s->setEndSize(e.endSize);
    s->setStartColor(e.startColor);
    s->setStartColorVar(e.startColorVar);
    s->setEndColor(e.endColor);
    s->setEndColorVar(e.endColorVar);
    // An effect that lasts emits its whole count over one life; a burst
    // emits it in its duration.
    float span = e.duration > 0 ? e.duration : e.life;
    // ParticleFire has 250 particles with a life of 3, about 83 a second, so new ones roughly
    // replace those that die. ParticleExplosion has 700 in 0.1 seconds, or 7000 a second, which
    // releases them in a few frames. A span of zero gives a rate of 0, at which nothing is
    // emitted.
    s->setEmissionRate(span > 0 ? static_cast<float>(s->getTotalParticles()) / span : 0.0f);
    s->setTexture(particleDotTexture());
    // For a non-additive effect this picks the alpha blend that suits the texture just set, so it
    // belongs after setTexture.
    s->setBlendAdditive(e.additive);
}

// Zero variance: the colour is the same for every particle.
const Color4F kNone{0, 0, 0, 0};

} // namespace

// Defines the members that the header's class macro declares. The values are variadic because the
// commas inside braces such as {40, 20} split macro arguments; __VA_ARGS__ puts them back together
// as written. The base initialisation has to run before configure, since it sets the total that
// configure reads and resets the blend and the mode that configure then chooses. If it fails, no
// effect values are applied.
#define COCOS2D_PARTICLE_EXAMPLE_BODY(Name, ...)                                                  \
    Name* Name::create() {                                                                        \
        return createAutoreleased<Name>([](Name* s) { return s->init(); });                       \
    }                                                                                             \
    Name* Name::createWithTotalParticles(int n) {                                                 \
        return createAutoreleased<Name>([n](Name* s) { return s->initWithTotalParticles(n); });   \
    }                                                                                             \
    bool Name::initWithTotalParticles(int numberOfParticles) {                                    \
        if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;         \
        configure(this, Effect{__VA_ARGS__});                                                     \
        return true;                                                                              \
    }

// Flames licking upwards from a wide base.
COCOS2D_PARTICLE_EXAMPLE_BODY(ParticleFire, .life = 3, .lifeVar = 0.25f, .angle = 90, .angleVar = 10,
                              .speed = 60, .speedVar = 20, .posVar = {40, 20}, .startSize = 54,
                              .startSizeVar = 10, .endSize = ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE,
                              .startColor = {0.76f, 0.25f, 0.12f, 1}, .startColorVar = kNone,
                              .endColor = {0, 0, 0, 1}, .endColorVar = kNone, .additive = true)
// Sparks thrown up and falling back.
COCOS2D_PARTICLE_EXAMPLE_BODY(ParticleFireworks, .life = 3.5f, .lifeVar = 1, .angle = 90, .angleVar = 20,
                              .gravity = {0, -90}, .speed = 180, .speedVar = 50, .startSize = 8,
                              .startSizeVar = 2, .endSize = ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE,
                              .startColor = {0.5f, 0.5f, 0.5f, 1}, .startColorVar = {0.5f, 0.5f, 0.5f, 0.1f},
                              .endColor = {0.1f, 0.1f, 0.1f, 0.2f}, .endColorVar = {0.1f, 0.1f, 0.1f, 0.2f},
                              .additive = false)
// A glowing ball.
COCOS2D_PARTICLE_EXAMPLE_BODY(ParticleSun, .life = 1, .lifeVar = 0.5f, .angle = 90, .angleVar = 360,
                              .speed = 20, .speedVar = 5, .startSize = 30, .startSizeVar = 10,
                              .endSize = ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE,
                              .startColor = {0.76f, 0.25f, 0.12f, 1}, .startColorVar = kNone,
                              .endColor = {0, 0, 0, 1}, .endColorVar = kNone, .additive = true)
// Arms winding around the centre.
COCOS2D_PARTICLE_EXAMPLE_BODY(ParticleGalaxy, .life = 4, .lifeVar = 1, .angle = 90, .angleVar = 360,
                              .speed = 60, .speedVar = 10, .radialAccel = -80, .tangentialAccel = 80,
                              .startSize = 37, .startSizeVar = 10,
                              .endSize = ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE,
                              .startColor = {0.12f, 0.25f, 0.76f, 1}, .startColorVar = {0, 0, 0, 0},
                              .endColor = {0, 0, 0, 1}, .endColorVar = kNone, .additive = true)
// Petals opening outwards.
COCOS2D_PARTICLE_EXAMPLE_BODY(ParticleFlower, .life = 4, .lifeVar = 1, .angle = 90, .angleVar = 360,
                              .speed = 80, .speedVar = 10, .radialAccel = -60, .tangentialAccel = 15,
                              .startSize = 30, .startSizeVar = 10,
                              .endSize = ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE,
                              .startColor = {0.5f, 0.5f, 0.5f, 1}, .startColorVar = {0.5f, 0.5f, 0.5f, 0.5f},
                              .endColor = {0, 0, 0, 1}, .endColorVar = kNone, .additive = true)
// A blazing head with a tail.
COCOS2D_PARTICLE_EXAMPLE_BODY(ParticleMeteor, .life = 2, .lifeVar = 1, .angle = 90, .angleVar = 360,
                              .gravity = {-200, 200}, .speed = 15, .speedVar = 5, .tangentialAccel = 0,
                              .startSize = 60, .startSizeVar = 10,
                              .endSize = ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE,
                              .startColor = {0.2f, 0.4f, 0.7f, 1}, .startColorVar = {0, 0, 0.2f, 0.1f},
                              .endColor = {0, 0, 0, 1}, .endColorVar = kNone, .additive = true)
// A spiral of colours.
COCOS2D_PARTICLE_EXAMPLE_BODY(ParticleSpiral, .life = 12, .lifeVar = 0, .angle = 90, .angleVar = 0,
                              .speed = 150, .speedVar = 0, .radialAccel = -380, .tangentialAccel = 45,
                              .startSize = 20, .startSizeVar = 0,
                              .endSize = ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE,
                              .startColor = {0.5f, 0.5f, 0.5f, 1}, .startColorVar = {0.5f, 0.5f, 0.5f, 0},
                              .endColor = {0.5f, 0.5f, 0.5f, 1}, .endColorVar = {0.5f, 0.5f, 0.5f, 0},
                              .additive = false)
// One burst in every direction.
COCOS2D_PARTICLE_EXAMPLE_BODY(ParticleExplosion, .duration = 0.1f, .life = 5, .lifeVar = 2, .angle = 90,
                              .angleVar = 360, .speed = 70, .speedVar = 40, .startSize = 15, .startSizeVar = 10,
                              .endSize = ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE,
                              .startColor = {0.7f, 0.1f, 0.2f, 1}, .startColorVar = {0.5f, 0.5f, 0.5f, 0},
                              .endColor = {0.5f, 0.5f, 0.5f, 0}, .endColorVar = {0.5f, 0.5f, 0.5f, 0},
                              .additive = false)
// Grey puffs rising slowly.
COCOS2D_PARTICLE_EXAMPLE_BODY(ParticleSmoke, .life = 4, .lifeVar = 1, .angle = 90, .angleVar = 5, .speed = 25,
                              .speedVar = 10, .posVar = {20, 0}, .startSize = 60, .startSizeVar = 10,
                              .endSize = ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE,
                              .startColor = {0.8f, 0.8f, 0.8f, 1}, .startColorVar = {0.02f, 0.02f, 0.02f, 0},
                              .endColor = {0, 0, 0, 1}, .endColorVar = kNone, .additive = false)
// Flakes drifting down across a wide band.
COCOS2D_PARTICLE_EXAMPLE_BODY(ParticleSnow, .life = 45, .lifeVar = 15, .angle = -90, .angleVar = 5,
                              .gravity = {0, -1}, .speed = 5, .speedVar = 1, .radialAccel = 0,
                              .radialAccelVar = 1, .tangentialAccel = 0, .tangentialAccelVar = 1,
                              .posVar = {480, 0}, .startSize = 10, .startSizeVar = 5,
                              .endSize = ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE,
                              .startColor = {1, 1, 1, 1}, .startColorVar = {0, 0, 0, 0},
                              .endColor = {1, 1, 1, 0}, .endColorVar = kNone, .additive = false)
// Fast streaks falling slantwise.
COCOS2D_PARTICLE_EXAMPLE_BODY(ParticleRain, .life = 4.5f, .lifeVar = 0, .angle = -90, .angleVar = 5,
                              .gravity = {10, -10}, .speed = 130, .speedVar = 30, .radialAccel = 0,
                              .radialAccelVar = 1, .tangentialAccel = 0, .tangentialAccelVar = 1,
                              .posVar = {480, 0}, .startSize = 4, .startSizeVar = 2,
                              .endSize = ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE,
                              .startColor = {0.7f, 0.8f, 1, 1}, .startColorVar = kNone,
                              .endColor = {0.7f, 0.8f, 1, 0.5f}, .endColorVar = kNone, .additive = false)

#undef COCOS2D_PARTICLE_EXAMPLE_BODY

} // namespace cocos2d
