#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "2d/Node.h"
#include "base/Types.h"
#include "base/Value.h"
#include "math/Rect.h"
#include "math/Vec2.h"

namespace cocos2d {

class ParticleBatchNode;
class Texture2D;

// One particle: a flat record, stepped in place. The fields of the two
// emitter modes share their storage.
struct Particle {
    Vec2 pos;       // in the emitter's space, from the emitter's origin
    Vec2 startPos;  // where the emitter stood when the particle left it
    Color4F color;
    Color4F deltaColor;  // per second
    float size;
    float deltaSize;
    float rotation;
    float deltaRotation;
    float timeToLive;
    struct Gravity {
        float dirX, dirY;
        float radialAccel;
        float tangentialAccel;
    };
    struct Radius {
        float angle;             // radians
        float degreesPerSecond;  // radians per second, despite the name
        float radius;
        float deltaRadius;
    };
    union {
        Gravity gravity;
        Radius radius;
    };
};

// The particle records of an emitter: a plain value, not reference counted;
// whoever makes one deletes it.
class ParticleData {
public:
    // The most particles one record array (and so one emitter) holds.
    static constexpr int kMaxCount = 100000;

    ParticleData() = default;
    ~ParticleData() = default;
    ParticleData(const ParticleData&) = delete;
    ParticleData& operator=(const ParticleData&) = delete;
    ParticleData(ParticleData&&) = default;
    ParticleData& operator=(ParticleData&&) = default;

    // Frees what it held and allocates `count` zeroed records; false (holding
    // nothing) for a count below 1 or above kMaxCount, or without memory.
    bool init(int count);
    // Frees the records; the count goes to 0.
    void release();
    unsigned int getMaxCount() const { return _maxCount; }
    // Copies particle `from` onto particle `to`; an index outside the records
    // (any index after release) changes nothing.
    void copyParticle(int to, int from);

    Particle* records() { return _records.get(); }
    const Particle* records() const { return _records.get(); }

private:
    std::unique_ptr<Particle[]> _records;
    unsigned int _maxCount = 0;
};

// An emitter: emits particles at its emission rate, up to its total, each
// living its life (plus or minus the variance, as every `...Var` is a
// variance) and moving by the emitter's mode, and blends each particle's
// colour, size and spin from their start to their end values over its life.
//
// Gravity mode: a particle leaves at `speed` in the direction `angle`
// (degrees), accelerated by `gravity`, by `radialAccel` away from the
// emitter's source and by `tangentialAccel` around it. Radius mode: a
// particle circles the source at `rotatePerSecond` degrees a second, its
// radius going from `startRadius` to `endRadius` (START_RADIUS_EQUAL_TO_END_RADIUS
// keeps it). Each mode stores its values whichever mode is set.
//
// Position types: FREE particles stay where they were emitted in the world
// as the emitter moves, RELATIVE ones in the parent's space, GROUPED ones
// move with the emitter.
//
// The emitter runs while it is running in a scene: its update steps the
// particles every frame. A duration of DURATION_INFINITY emits for ever;
// otherwise the emitter stops emitting once the duration has passed, and an
// emitter set to remove itself leaves its parent when its last particle dies.
//
// Drawing comes with ParticleSystemQuad; a plain emitter only simulates.
class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY, RADIUS };
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static constexpr int DURATION_INFINITY = -1;
    static constexpr int START_SIZE_EQUAL_TO_END_SIZE = -1;
    static constexpr int START_RADIUS_EQUAL_TO_END_RADIUS = -1;

    // An emitter read from a particle plist (see initWithFile); null when the
    // file does not make one.
    static ParticleSystem* create(const std::string& plistFile);
    // An emitter of `numberOfParticles` particles; null for a refused count.
    static ParticleSystem* createWithTotalParticles(int numberOfParticles);

    ParticleSystem();
    ~ParticleSystem() override;

    // 150 particles.
    bool init() override;
    virtual bool initWithTotalParticles(int numberOfParticles);
    // The dictionary of the particle plist at `plistFile`, read through
    // FileUtils, with the texture file relative to the plist's folder.
    bool initWithFile(const std::string& plistFile);
    // Configures the emitter from a particle dictionary, whose keys are:
    //   maxParticles (the total; required, 1 to ParticleData::kMaxCount),
    //   duration, emissionRate (else maxParticles / particleLifespan),
    //   particleLifespan, particleLifespanVariance, angle, angleVariance,
    //   startColorRed/Green/Blue/Alpha, startColorVarianceRed/...,
    //   finishColorRed/..., finishColorVarianceRed/... (0 to 1),
    //   startParticleSize, startParticleSizeVariance, finishParticleSize,
    //   finishParticleSizeVariance, rotationStart, rotationStartVariance,
    //   rotationEnd, rotationEndVariance, sourcePositionx, sourcePositiony,
    //   sourcePositionVariancex, sourcePositionVariancey,
    //   blendFuncSource, blendFuncDestination (GL factors), positionType
    //   (0 free, 1 relative, 2 grouped), emitterType (0 gravity, 1 radius);
    //   gravity mode: gravityx, gravityy, speed, speedVariance,
    //   radialAcceleration, radialAccelVariance, tangentialAcceleration,
    //   tangentialAccelVariance, rotationIsDir;
    //   radius mode: maxRadius, maxRadiusVariance (the start radius),
    //   minRadius, minRadiusVariance (the end radius), rotatePerSecond,
    //   rotatePerSecondVariance;
    //   textureFileName: the texture, relative to `dirname` when given.
    // A missing key reads as 0. Embedded texture data is not read.
    bool initWithDictionary(const ValueMap& dictionary);
    bool initWithDictionary(const ValueMap& dictionary, const std::string& dirname);

    // Emits up to `count` particles at once, as the room below the total
    // allows.
    void addParticles(int count);
    void stopSystem();
    // Starts emitting again from the start of the duration, without particles.
    void resetSystem();
    bool isActive() const { return _isActive; }
    bool isFull() const { return _particleCount == static_cast<unsigned int>(_totalParticles); }
    unsigned int getParticleCount() const { return _particleCount; }
    // One step of `dt` seconds: emits, moves and ends particles.
    void update(float dt) override;
    void updateWithNoTime() { update(0.0f); }
    // Run after each step. An emitter that its batch node has taken writes
    // its live particles' quads into the batch node's atlas (the rest of its
    // places empty); one drawing on its own makes its quads as it is drawn.
    virtual void updateParticleQuads();
    // After the quads: nothing more for these emitters.
    virtual void postStep() {}

    void onEnter() override;
    void onExit() override;

    int getTotalParticles() const { return _totalParticles; }
    // Keeps the particles that fit; refused (logged) outside 1 to
    // ParticleData::kMaxCount.
    virtual void setTotalParticles(int totalParticles);
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float rate) { _emissionRate = rate; }
    float getLife() const { return _life; }
    void setLife(float life) { _life = life; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float lifeVar) { _lifeVar = lifeVar; }
    float getAngle() const { return _angle; }
    void setAngle(float angle) { _angle = angle; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float angleVar) { _angleVar = angleVar; }
    float getStartSize() const { return _startSize; }
    void setStartSize(float size) { _startSize = size; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float size) { _startSizeVar = size; }
    float getEndSize() const { return _endSize; }
    void setEndSize(float size) { _endSize = size; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float size) { _endSizeVar = size; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float spin) { _startSpin = spin; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float spin) { _startSpinVar = spin; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float spin) { _endSpin = spin; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float spin) { _endSpinVar = spin; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& color) { _startColorVar = color; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& color) { _endColorVar = color; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Vec2& position) { _sourcePosition = position; }
    const Vec2& getPosVar() const { return _posVar; }
    void setPosVar(const Vec2& posVar) { _posVar = posVar; }
    Mode getEmitterMode() const { return _emitterMode; }
    void setEmitterMode(Mode mode) { _emitterMode = mode; }
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }
    bool isAutoRemoveOnFinish() const { return _isAutoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool value) { _isAutoRemoveOnFinish = value; }

    // Gravity mode.
    const Vec2& getGravity() const { return _gravity.gravity; }
    void setGravity(const Vec2& gravity) { _gravity.gravity = gravity; }
    float getSpeed() const { return _gravity.speed; }
    void setSpeed(float speed) { _gravity.speed = speed; }
    float getSpeedVar() const { return _gravity.speedVar; }
    void setSpeedVar(float speed) { _gravity.speedVar = speed; }
    float getTangentialAccel() const { return _gravity.tangentialAccel; }
    void setTangentialAccel(float t) { _gravity.tangentialAccel = t; }
    float getTangentialAccelVar() const { return _gravity.tangentialAccelVar; }
    void setTangentialAccelVar(float t) { _gravity.tangentialAccelVar = t; }
    float getRadialAccel() const { return _gravity.radialAccel; }
    void setRadialAccel(float t) { _gravity.radialAccel = t; }
    float getRadialAccelVar() const { return _gravity.radialAccelVar; }
    void setRadialAccelVar(float t) { _gravity.radialAccelVar = t; }
    bool getRotationIsDir() const { return _gravity.rotationIsDir; }
    void setRotationIsDir(bool t) { _gravity.rotationIsDir = t; }

    // Radius mode.
    float getStartRadius() const { return _radius.startRadius; }
    void setStartRadius(float r) { _radius.startRadius = r; }
    float getStartRadiusVar() const { return _radius.startRadiusVar; }
    void setStartRadiusVar(float r) { _radius.startRadiusVar = r; }
    float getEndRadius() const { return _radius.endRadius; }
    void setEndRadius(float r) { _radius.endRadius = r; }
    float getEndRadiusVar() const { return _radius.endRadiusVar; }
    void setEndRadiusVar(float r) { _radius.endRadiusVar = r; }
    float getRotatePerSecond() const { return _radius.rotatePerSecond; }
    void setRotatePerSecond(float degrees) { _radius.rotatePerSecond = degrees; }
    float getRotatePerSecondVar() const { return _radius.rotatePerSecondVar; }
    void setRotatePerSecondVar(float degrees) { _radius.rotatePerSecondVar = degrees; }

    // Retained. Setting one also sets the blend function to the texture's
    // alpha kind while the blend function is one of the two alpha kinds.
    Texture2D* getTexture() const { return _texture; }
    virtual void setTexture(Texture2D* texture);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    bool isBlendAdditive() const { return _blendFunc == BlendFunc::ADDITIVE; }
    // Additive blending, or back to the texture's alpha kind.
    void setBlendAdditive(bool additive);
    // The part of the texture each particle shows, in pixels (the whole
    // texture until set).
    const Rect& getTextureRect() const { return _textureRect; }

    // The batch node that draws the emitter, held weakly: a batch node sets
    // itself on the emitters it takes and clears itself from those it loses
    // and when it goes. An emitter set to a batch node that has not taken it
    // draws on its own.
    ParticleBatchNode* getBatchNode() const { return _batchNode; }
    virtual void setBatchNode(ParticleBatchNode* batchNode);
    // The first of the emitter's quads in its batch node's atlas.
    int getAtlasIndex() const { return _atlasIndex; }
    void setAtlasIndex(int index) { _atlasIndex = index; }

    // The live particles, first getParticleCount() of them.
    const Particle* getParticles() const { return _particles.records(); }

protected:
    void initParticle(Particle& particle);
    // Where the particles' start positions are measured for the position type.
    Vec2 emitterOrigin() const;
    // Fills `quads`, one per live particle, in the emitter's space moved by
    // `transform` when given, coloured and cut from the texture rectangle.
    void makeQuads(V3F_C4B_T2F_Quad* quads, const Mat4* transform) const;
    // Whether the batch node set has taken the emitter.
    bool drawnByBatch() const;
    float random() {
        // xorshift32, mapped to -1 .. 1.
        _seed ^= _seed << 13;
        _seed ^= _seed >> 17;
        _seed ^= _seed << 5;
        return static_cast<float>(_seed) * (2.0f / 4294967295.0f) - 1.0f;
    }

    ParticleData _particles;
    unsigned int _particleCount = 0;
    int _totalParticles = 0;
    float _elapsed = 0;
    float _emitCounter = 0;
    bool _isActive = true;
    bool _isAutoRemoveOnFinish = false;

    float _duration = DURATION_INFINITY;
    float _emissionRate = 0;
    float _life = 0, _lifeVar = 0;
    float _angle = 0, _angleVar = 0;
    float _startSize = 0, _startSizeVar = 0;
    float _endSize = 0, _endSizeVar = 0;
    float _startSpin = 0, _startSpinVar = 0;
    float _endSpin = 0, _endSpinVar = 0;
    Color4F _startColor, _startColorVar, _endColor, _endColorVar;
    Vec2 _sourcePosition;
    Vec2 _posVar;
    Mode _emitterMode = Mode::GRAVITY;
    PositionType _positionType = PositionType::FREE;

    struct {
        Vec2 gravity;
        float speed = 0, speedVar = 0;
        float tangentialAccel = 0, tangentialAccelVar = 0;
        float radialAccel = 0, radialAccelVar = 0;
        bool rotationIsDir = false;
    } _gravity;
    struct {
        float startRadius = 0, startRadiusVar = 0;
        float endRadius = 0, endRadiusVar = 0;
        float rotatePerSecond = 0, rotatePerSecondVar = 0;
    } _radius;

    Texture2D* _texture = nullptr;
    Rect _textureRect;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    ParticleBatchNode* _batchNode = nullptr;
    int _atlasIndex = 0;
    uint32_t _seed = 0x9e3779b9u;
};

} // namespace cocos2d
