#pragma once

#include <cstdint>
#include <vector>

#include "2d/Node.h"
#include "base/Types.h"
#include "math/Vec3.h"

namespace cocos2d {

class Renderer;
class Texture2D;

// One particle of a 3D system: where it is (in world space, or in the
// system's own space when the system keeps its particles local), how fast it
// goes and how long it has lived.
struct Particle3D {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 0;
};

// What a 3D system emits: `rate` particles a second, each living `lifetime`
// seconds, leaving the system's origin along `direction` (its own space) at
// a speed from `minSpeed` to `maxSpeed`, pulled by `gravity` (world space, or
// the system's space with keep-local) and coloured from `birth` to `death`
// over its life. A rate of 0 emits nothing.
struct ParticleEmitter3D {
    float rate = 0;
    float lifetime = 1;
    float minSpeed = 0, maxSpeed = 0;
    Vec3 direction{0, 1, 0};
    Vec3 gravity;
    Color4F birth = Color4F::WHITE;
    Color4F death = Color4F::WHITE;
};

// A node running a 3D particle system: while it runs and is enabled it
// emits its emitter's particles up to the quota, and every living particle
// moves and ages until its life ends. Paused, nothing moves; stopped, no
// particle is emitted and the living ones finish their lives. A plain
// ParticleSystem3D has an emitter that emits nothing: the particle systems
// read from files (PUParticleSystem3D) set theirs.
//
// Drawing: each living particle is a quad of the default width and height
// facing the camera that draws it, coloured as it is now and textured with
// the system's texture (white without one), queued as one mesh through the
// renderer's 3D command kind: depth-tested, without depth writes, with the
// system's blend function, the particles sorted back to front.
class ParticleSystem3D : public Node {
public:
    enum class State { STOP, RUNNING, PAUSE };
    // The most particles a quota allows.
    static constexpr unsigned int kMaxQuota = 100000;

    static ParticleSystem3D* create();

    ParticleSystem3D();
    ~ParticleSystem3D() override;

    // Stopped or paused: running. Running: nothing.
    virtual void startParticleSystem();
    // No more emission; the living particles finish their lives.
    virtual void stopParticleSystem();
    // Running: paused, every particle frozen.
    virtual void pauseParticleSystem();
    // Paused: running again.
    virtual void resumeParticleSystem();
    virtual int getAliveParticleCount() const;
    virtual const BlendFunc& getBlendFunc() const { return _blend; }
    virtual void setBlendFunc(const BlendFunc& blendFunc) { _blend = blendFunc; }

    State getState() const { return _state; }
    // Above kMaxQuota refused, logged; the particles past a lowered quota go.
    void setParticleQuota(unsigned int quota);
    unsigned int getParticleQuota() const { return _particleQuota; }
    // Whether the particles live in the system's space, following it as it
    // moves, rather than in the world. Changing it drops the living ones.
    void setKeepLocal(bool keepLocal);
    bool isKeepLocal() const { return _keepLocal; }
    // Disabled, the system neither emits nor moves its particles.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // The living particles, oldest first.
    const std::vector<Particle3D>& getParticles() const { return _particles; }
    const ParticleEmitter3D& getEmitter() const { return _emitter; }
    void setEmitter(const ParticleEmitter3D& emitter) { _emitter = emitter; }
    // What the particles are drawn with; null: white.
    Texture2D* getTexture() const { return _texture; }

    // Steps the particles while the system runs in a scene.
    void onEnter() override;
    void onExit() override;
    // The scheduler's step: the node's components, then step(dt).
    void update(float dt) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

protected:
    // One step of the simulation, `dt` seconds (not finite or negative:
    // none): ages, moves and ends the living particles, then emits.
    virtual void step(float dt);
    // The particles' colour at `age` of `lifetime`.
    Color4F colourAt(const Particle3D& particle) const;
    void emit(unsigned int count, const Mat4& world);
    float random01() {
        // xorshift32, mapped to 0 .. 1.
        _seed ^= _seed << 13;
        _seed ^= _seed >> 17;
        _seed ^= _seed << 5;
        return static_cast<float>(_seed) * (1.0f / 4294967295.0f);
    }
    // The GL buffers, made or grown for `quads` quads in the current
    // context; false without one.
    bool prepareBuffers(std::size_t quads);
    void deleteBuffers();

    State _state = State::STOP;
    unsigned int _particleQuota = 500;
    bool _keepLocal = false;
    bool _enabled = true;
    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    ParticleEmitter3D _emitter;
    // Speeds are scaled by this and then cut to the maximum.
    float _scaleVelocity = 1.0f;
    float _maxVelocity = 3.402823466e+38f;
    float _defaultWidth = 1.0f, _defaultHeight = 1.0f, _defaultDepth = 1.0f;
    // Retained; null draws white.
    Texture2D* _texture = nullptr;
    std::vector<Particle3D> _particles;
    // Fractions of a particle owed to the next step.
    float _emitCounter = 0;
    uint32_t _seed = 0x2545f491u;

private:
    // Per draw: the particles' distances and order, and their vertices.
    std::vector<std::pair<float, uint32_t>> _order;
    std::vector<float> _vertices;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    std::size_t _indexQuads = 0;
    unsigned int _bufferContext = 0;
};

} // namespace cocos2d
