/*
 * Simulates an emitter's particles and turns the live ones into textured quads. Settings come from
 * setters or a plist dictionary; initParticle draws each new particle's own values from them, and
 * update then emits, ages and moves the particles. The live ones fill the front of a fixed store,
 * from 0 to _particleCount, which stays at or below _totalParticles. After each step the quads go
 * into the emitter's run of the atlas when a batch node draws it. An init call must succeed before
 * particles can be emitted, since it allocates the store.
 */
#include "2d/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "2d/Director.h"
#include "2d/ParticleBatchNode.h"
#include "base/ColorBytes.h"
#include "base/Console.h"
#include "math/MathBase.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

// --- ParticleData --------------------------------------------------------------

bool ParticleData::init(int count) {
    // The old records go first, so any failure leaves an empty store with a maximum of 0.
    release();
    if (count < 1 || count > kMaxCount) return false;
    // The nothrow form reports lack of memory as null, which becomes a false return, and the
    // trailing parentheses zero the records.
    _records.reset(new (std::nothrow) Particle[static_cast<std::size_t>(count)]());
    if (!_records) return false;
    _maxCount = static_cast<unsigned int>(count);
    return true;
}

void ParticleData::release() {
    _records.reset();
    _maxCount = 0;
}

// An index outside the store makes this do nothing. The bound is the capacity, not the number of
// live particles, which the store does not know.
void ParticleData::copyParticle(int to, int from) {
    auto inside = [this](int i) { return i >= 0 && static_cast<unsigned int>(i) < _maxCount; };
    if (!inside(to) || !inside(from)) return;
    _records[to] = _records[from];
}

// --- ParticleSystem ------------------------------------------------------------

namespace {

// A missing key reads as 0, so a sparse dictionary is accepted and its absent settings become
// zero.
float number(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? 0.0f : it->second.asFloat();
}

// Missing keys read as 0 here too, which is why a dictionary without maxParticles is refused by
// countTaken.
int integer(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second.asInt();
}

// Joins the prefix to each channel name: "startColor" reads startColorRed, startColorGreen,
// startColorBlue and startColorAlpha.
Color4F colour(const ValueMap& map, const std::string& prefix) {
    return Color4F(number(map, (prefix + "Red").c_str()), number(map, (prefix + "Green").c_str()),
                   number(map, (prefix + "Blue").c_str()), number(map, (prefix + "Alpha").c_str()));
}

// NaN reads as 0.
float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// Whether an emitter may hold `count` particles; logged when not.
bool countTaken(int count) {
    // The same bounds as in ParticleData::init, but tested before the store is touched, so a
    // refused count leaves the present particles alone.
    if (count >= 1 && count <= ParticleData::kMaxCount) return true;
    log("cocos2d: ParticleSystem: %d particles refused (1 to %d)", count, ParticleData::kMaxCount);
    return false;
}

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createAutoreleased<ParticleSystem>([&](ParticleSystem* s) { return s->initWithFile(plistFile); });
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles) {
    return createAutoreleased<ParticleSystem>(
        [&](ParticleSystem* s) { return s->initWithTotalParticles(numberOfParticles); });
}

ParticleSystem::ParticleSystem() { _anchorPoint = Vec2(0.5f, 0.5f); }

// Leaving the batch node first takes this emitter out of its lists, which hold plain pointers and
// would otherwise point at freed memory.
ParticleSystem::~ParticleSystem() {
    setBatchNode(nullptr);
    safeRelease(_texture);
}

// Goes through the overridable initWithTotalParticles, so a derived class that configures itself
// there is configured by this path as well.
bool ParticleSystem::init() { return initWithTotalParticles(150); }

// Starts the emitter afresh with no live particles and default blend, position type and mode.
// Callers that want other values must set them afterwards, as initWithDictionary does. The motion,
// size and colour settings are not touched.
bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    if (!countTaken(numberOfParticles) || !_particles.init(numberOfParticles)) return false;
    _totalParticles = numberOfParticles;
    _particleCount = 0;
    _isActive = true;
    _elapsed = 0;
    _emitCounter = 0;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    _positionType = PositionType::FREE;
    _emitterMode = Mode::GRAVITY;
    _isAutoRemoveOnFinish = false;
    // The run in the atlas has one quad per particle of the total, so a new total moves the runs
    // that follow it.
    if (drawnByBatch()) _batchNode->layOutAtlas();
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    ValueMap dictionary = files->getValueMapFromFile(files->fullPathForFilename(plistFile));
    // An empty dictionary stands for a file that is missing, unreadable or without entries; they
    // all fail alike.
    if (dictionary.empty()) {
        log("cocos2d: ParticleSystem: no particle dictionary in \"%s\"", plistFile.c_str());
        return false;
    }
    // The texture is found beside the plist, as the name was given.
    std::string::size_type slash = plistFile.rfind('/');
    // Keeps the slash: "effects/fire.plist" gives "effects/", and a bare "fire.plist" gives an
    // empty directory.
    return initWithDictionary(dictionary, slash == std::string::npos ? "" : plistFile.substr(0, slash + 1));
}

bool ParticleSystem::initWithDictionary(const ValueMap& dictionary) { return initWithDictionary(dictionary, ""); }

// The count is read first because initWithTotalParticles resets the blend, position type and mode,
// which would wipe out values read earlier. A refused count returns before any other setting
// changes.
bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& dirname) {
    if (!initWithTotalParticles(integer(d, "maxParticles"))) return false;
    _angle = number(d, "angle");
    _angleVar = number(d, "angleVariance");
    // A missing duration reads as 0, which ends emission after the first step of any length above
    // zero.
    _duration = number(d, "duration");
    // One of the two keys is enough to replace the default, and the other then reads as 0, which
    // is GL_ZERO.
    if (d.count("blendFuncSource") || d.count("blendFuncDestination"))
        _blendFunc = BlendFunc{static_cast<GLenum>(integer(d, "blendFuncSource")),
                               static_cast<GLenum>(integer(d, "blendFuncDestination"))};
    _startColor = colour(d, "startColor");
    _startColorVar = colour(d, "startColorVariance");
    _endColor = colour(d, "finishColor");
    _endColorVar = colour(d, "finishColorVariance");
    _startSize = number(d, "startParticleSize");
    _startSizeVar = number(d, "startParticleSizeVariance");
    _endSize = number(d, "finishParticleSize");
    _endSizeVar = number(d, "finishParticleSizeVariance");
    _sourcePosition = Vec2(number(d, "sourcePositionx"), number(d, "sourcePositiony"));
    _posVar = Vec2(number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey"));
    _startSpin = number(d, "rotationStart");
    _startSpinVar = number(d, "rotationStartVariance");
    _endSpin = number(d, "rotationEnd");
    _endSpinVar = number(d, "rotationEndVariance");
    // 1 and 2 choose RELATIVE and GROUPED; any other number, or no key at all, means FREE.
    int positionType = integer(d, "positionType");
    _positionType = positionType == 1 ? PositionType::RELATIVE
                                      : (positionType == 2 ? PositionType::GROUPED : PositionType::FREE);
    _emitterMode = integer(d, "emitterType") == 1 ? Mode::RADIUS : Mode::GRAVITY;

    // The values of both modes are read whichever is chosen, so the gravity group is filled even
    // for a radius emitter.
    _gravity.gravity = Vec2(number(d, "gravityx"), number(d, "gravityy"));
    _gravity.speed = number(d, "speed");
    _gravity.speedVar = number(d, "speedVariance");
    _gravity.radialAccel = number(d, "radialAcceleration");
    _gravity.radialAccelVar = number(d, "radialAccelVariance");
    _gravity.tangentialAccel = number(d, "tangentialAcceleration");
    _gravity.tangentialAccelVar = number(d, "tangentialAccelVariance");
    auto dir = d.find("rotationIsDir");
    _gravity.rotationIsDir = dir != d.end() && dir->second.asBool();

    // Particles start at maxRadius and travel to minRadius over their life. The code compares
    // neither with the other, so a smaller maxRadius simply makes them move outwards.
    _radius.startRadius = number(d, "maxRadius");
    _radius.startRadiusVar = number(d, "maxRadiusVariance");
    _radius.endRadius = number(d, "minRadius");
    _radius.endRadiusVar = number(d, "minRadiusVariance");
    _radius.rotatePerSecond = number(d, "rotatePerSecond");
    _radius.rotatePerSecondVar = number(d, "rotatePerSecondVariance");

    _life = number(d, "particleLifespan");
    _lifeVar = number(d, "particleLifespanVariance");
    // Without an explicit rate the total is spread over one life: 300 particles living 1.5 seconds
    // give 200 a second. A life of 0 gives a rate of 0, and update then emits nothing.
    if (d.count("emissionRate"))
        _emissionRate = number(d, "emissionRate");
    else
        _emissionRate = _life > 0 ? static_cast<float>(_totalParticles) / _life : 0.0f;

    // A name that starts with a slash, or any name when no directory is known, is used as it
    // stands; otherwise the directory goes in front with a single slash between. This comes after
    // the blend is read, because setTexture may adjust it.
    auto textureName = d.find("textureFileName");
    if (textureName != d.end() && !textureName->second.asString().empty()) {
        std::string name = textureName->second.asString();
        std::string path = name;
        if (!dirname.empty() && name.front() != '/')
            path = dirname.back() == '/' ? dirname + name : dirname + "/" + name;
        // The cache logs a file it cannot load.
        TextureCache* cache = Director::getInstance()->getTextureCache();
        // A texture that fails to load does not fail the initialisation; the emitter keeps
        // whatever texture it had.
        if (Texture2D* texture = cache ? cache->addImage(path) : nullptr) setTexture(texture);
    }
    return true;
}

// Changes the capacity while keeping live particles. The new store is allocated before anything is
// altered, so a failure leaves the emitter as it was. The emission rate is not recalculated.
void ParticleSystem::setTotalParticles(int totalParticles) {
    if (totalParticles == _totalParticles) return;
    if (!countTaken(totalParticles)) return;
    ParticleData grown;
    if (!grown.init(totalParticles)) return;
    // Shrinking drops the records past the new total: 200 live particles cut to 100 keep the first
    // 100. Lowering the count before the copy also keeps the copy inside the new store.
    _particleCount = std::min(_particleCount, static_cast<unsigned int>(totalParticles));
    std::copy_n(_particles.records(), _particleCount, grown.records());
    _particles = std::move(grown);
    _totalParticles = totalParticles;
    if (drawnByBatch()) _batchNode->layOutAtlas();
}

// Retains the new texture before releasing the old one. The texture rectangle goes back to the
// whole image, in pixels, even when the same texture is set again.
void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture != _texture) {
        if (texture) texture->retain();
        safeRelease(_texture);
        _texture = texture;
    }
    _textureRect = _texture ? Rect(0, 0, static_cast<float>(_texture->getPixelsWide()),
                                   static_cast<float>(_texture->getPixelsHigh()))
                            : Rect();
    // Only the two plain alpha blends follow the texture's kind of alpha. An additive or custom
    // blend stays as it was chosen.
    if (_blendFunc == BlendFunc::ALPHA_PREMULTIPLIED || _blendFunc == BlendFunc::ALPHA_NON_PREMULTIPLIED)
        setBlendAdditive(false);
}

// Without a texture the alpha is taken as premultiplied, which matches the colours makeQuads
// writes in that case.
void ParticleSystem::setBlendAdditive(bool additive) {
    if (additive)
        _blendFunc = BlendFunc::ADDITIVE;
    else
        _blendFunc = _texture && !_texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_NON_PREMULTIPLIED
                                                                    : BlendFunc::ALPHA_PREMULTIPLIED;
}

// Keeps this pointer and the batch node's _pointing set in step; neither side retains the other
// here. The pointer is cleared before the old batch node is told, so drawnByBatch is already false
// while that node rearranges its emitters.
void ParticleSystem::setBatchNode(ParticleBatchNode* batchNode) {
    if (batchNode == _batchNode) return;
    if (_batchNode) {
        ParticleBatchNode* old = _batchNode;
        _batchNode = nullptr;
        old->_pointing.erase(this);
        // Still among the old batch node's emitters (a script moved it): it
        // leaves them, and the old atlas runs close up.
        if (old->holdsEmitter(this)) old->forgetEmitter(this);
    }
    _batchNode = batchNode;
    if (_batchNode) _batchNode->_pointing.insert(this);
}

// Both conditions matter: an emitter can point at a batch node without being among its emitters,
// and then it has no run of quads to write.
bool ParticleSystem::drawnByBatch() const { return _batchNode && _batchNode->holdsEmitter(this); }

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Priority 1 runs after the default priority of 0, so the particles step after nodes updated
    // at the default have moved.
    scheduleUpdateWithPriority(1);
}

// Outside a running scene the emitter gets no steps, so its particles stay frozen until onEnter
// schedules it again.
void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Adds particles at once, whatever the emission rate and even when the emitter is stopped. With
// 240 of 250 alive, a request for 50 adds 10. The subtraction relies on the live count never
// passing the total, as both are unsigned there.
void ParticleSystem::addParticles(int count) {
    if (count <= 0) return;
    unsigned int room = static_cast<unsigned int>(_totalParticles) - _particleCount;
    unsigned int n = std::min(room, static_cast<unsigned int>(count));
    Particle* records = _particles.records();
    for (unsigned int i = 0; i < n; ++i) initParticle(records[_particleCount++]);
}

// Ends emission only. Particles already alive keep moving in update until their time runs out.
void ParticleSystem::stopSystem() {
    _isActive = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

// Drops the live particles by setting the count to zero; their records stay in the store and are
// overwritten as new ones are born.
void ParticleSystem::resetSystem() {
    _isActive = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particleCount = 0;
}

// The reference point stored at birth and compared again in makeQuads. FREE uses the world
// position, RELATIVE the position within the parent, and GROUPED zero, as its particles follow the
// emitter.
Vec2 ParticleSystem::emitterOrigin() const {
    switch (_positionType) {
        case PositionType::FREE: return convertToWorldSpace(Vec2::ZERO);
        case PositionType::RELATIVE: return _position;
        case PositionType::GROUPED: break;
    }
    return Vec2::ZERO;
}

// Fills every value that update reads in the current mode, so a slot left by a dead particle needs
// no clearing.
void ParticleSystem::initParticle(Particle& p) {
    p.timeToLive = std::max(0.0f, _life + _lifeVar * random());
    // A particle without life dies at the next step; its deltas stay finite.
    float life = std::max(p.timeToLive, 1e-6f);
    p.pos = Vec2(_sourcePosition.x + _posVar.x * random(), _sourcePosition.y + _posVar.y * random());

    auto varied = [this](const Color4F& c, const Color4F& v) {
        return Color4F(clamp01(c.r + v.r * random()), clamp01(c.g + v.g * random()), clamp01(c.b + v.b * random()),
                       clamp01(c.a + v.a * random()));
    };
    // Both ends are clamped before the difference is taken, so the change per second leads between
    // two valid colours. Going from 0.8 to 0.2 over 2 seconds gives -0.3 a second.
    Color4F start = varied(_startColor, _startColorVar);
    Color4F end = varied(_endColor, _endColorVar);
    p.color = start;
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                           (end.a - start.a) / life);

    float startSize = std::max(0.0f, _startSize + _startSizeVar * random());
    p.size = startSize;
    if (_endSize == START_SIZE_EQUAL_TO_END_SIZE)
        p.deltaSize = 0;
    else
        p.deltaSize = (std::max(0.0f, _endSize + _endSizeVar * random()) - startSize) / life;

    float startSpin = _startSpin + _startSpinVar * random();
    float endSpin = _endSpin + _endSpinVar * random();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    p.startPos = emitterOrigin();

    // One angle serves both modes: the direction of flight under gravity, or the starting place on
    // the circle in radius mode.
    float a = CC_DEGREES_TO_RADIANS(_angle + _angleVar * random());
    if (_emitterMode == Mode::GRAVITY) {
        float s = _gravity.speed + _gravity.speedVar * random();
        p.gravity.dirX = std::cos(a) * s;
        p.gravity.dirY = std::sin(a) * s;
        p.gravity.radialAccel = _gravity.radialAccel + _gravity.radialAccelVar * random();
        p.gravity.tangentialAccel = _gravity.tangentialAccel + _gravity.tangentialAccelVar * random();
        // Replaces the starting spin with the direction of flight at birth. The minus sign matches
        // makeQuads, which negates rotation: flight straight up gives -90 here and a quarter turn
        // anticlockwise there. Later changes of direction do not turn the particle; only
        // deltaRotation does.
        if (_gravity.rotationIsDir) p.rotation = -std::atan2(p.gravity.dirY, p.gravity.dirX) * 57.29577951f;
    } else {
        float startRadius = _radius.startRadius + _radius.startRadiusVar * random();
        p.radius.radius = startRadius;
        if (_radius.endRadius == START_RADIUS_EQUAL_TO_END_RADIUS)
            p.radius.deltaRadius = 0;
        else
            p.radius.deltaRadius = (_radius.endRadius + _radius.endRadiusVar * random() - startRadius) / life;
        p.radius.angle = a;
        // Holds radians per second, since update adds it directly to an angle that goes into
        // cosine and sine.
        p.radius.degreesPerSecond =
            CC_DEGREES_TO_RADIANS(_radius.rotatePerSecond + _radius.rotatePerSecondVar * random());
    }
}

// One step: emit, then age and move, then write the quads, then perhaps remove the emitter.
// Particles born in this step are also aged and moved by the whole dt.
void ParticleSystem::update(float dt) {
    Node::update(dt);
    // Written as a negated comparison so that NaN is turned away along with negative steps; the
    // second test rejects infinity. A step of zero goes through.
    if (!(dt >= 0.0f) || !std::isfinite(dt)) return;
    Particle* records = _particles.records();

    if (_isActive && _emissionRate > 0.0f) {
        // Seconds between two births. At 250 / 3 a second this is 0.012, so a step of 0.05 emits 4
        // particles and carries 0.002 over to the next step.
        float rate = 1.0f / _emissionRate;
        // Time is not saved up while the store is full; otherwise a long full spell would be
        // followed by a burst as soon as particles died.
        if (_particleCount < static_cast<unsigned int>(_totalParticles)) _emitCounter += dt;
        while (_particleCount < static_cast<unsigned int>(_totalParticles) && _emitCounter > rate) {
            initParticle(records[_particleCount++]);
            _emitCounter -= rate;
        }
        _elapsed += dt;
        if (_duration != DURATION_INFINITY && _duration < _elapsed) stopSystem();
    }

    const Vec2 gravity = _gravity.gravity;
    const bool gravityMode = _emitterMode == Mode::GRAVITY;
    unsigned int i = 0;
    // The index stays put after a removal because the record moved into the slot has not been
    // stepped yet. With 5 alive and number 1 dying, record 4 moves to slot 1, the count becomes 4,
    // and slot 1 is looked at again. The order of particles is therefore not kept.
    while (i < _particleCount) {
        Particle& p = records[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // The last record takes the dead one's place.
            if (i != _particleCount - 1) p = records[_particleCount - 1];
            --_particleCount;
            continue;
        }
        if (gravityMode) {
            float rx = 0, ry = 0;
            float lengthSq = p.pos.x * p.pos.x + p.pos.y * p.pos.y;
            // A particle exactly at the centre has no outward direction; it feels only gravity,
            // and the division by zero is avoided.
            if (lengthSq > 0.0f) {
                float inv = 1.0f / std::sqrt(lengthSq);
                rx = p.pos.x * inv;
                ry = p.pos.y * inv;
            }
            // The radial part acts along (rx, ry) and the tangential part along (-ry, rx). At (10,
            // 0), a radial -80 and a tangential 80 give (-80, 80): inwards and anticlockwise.
            float ax = rx * p.gravity.radialAccel - ry * p.gravity.tangentialAccel + gravity.x;
            float ay = ry * p.gravity.radialAccel + rx * p.gravity.tangentialAccel + gravity.y;
            // Velocity changes first, and the new velocity then moves the particle in the same
            // step.
            p.gravity.dirX += ax * dt;
            p.gravity.dirY += ay * dt;
            p.pos.x += p.gravity.dirX * dt;
            p.pos.y += p.gravity.dirY * dt;
        } else {
            p.radius.angle += p.radius.degreesPerSecond * dt;
            p.radius.radius += p.radius.deltaRadius * dt;
            // The position is recomputed from angle and radius, so the source position given at
            // birth plays no part after this. The signs put angle 0 on the left: a radius of 50
            // gives (-50, 0).
            p.pos.x = -std::cos(p.radius.angle) * p.radius.radius;
            p.pos.y = -std::sin(p.radius.angle) * p.radius.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Runs even with no particles left, so that a batched emitter's run is emptied once the last
    // one dies.
    updateParticleQuads();
    postStep();

    // Waits for the last particle after emission has stopped, so the effect fades out before the
    // node goes.
    if (!_isActive && _particleCount == 0 && _isAutoRemoveOnFinish) {
        unscheduleUpdate();
        // The parent may hold the last reference: nothing of this emitter
        // is touched after it lets go.
        if (_parent) _parent->removeChild(this, true);
    }
}

// Writes one quad per live particle from the start of quads, which must have room for
// _particleCount of them. A null transform leaves the corners in the emitter's own space.
void ParticleSystem::makeQuads(V3F_C4B_T2F_Quad* quads, const Mat4* transform) const {
    float left = 0, right = 1, bottom = 1, top = 0;
    if (_texture && _texture->getPixelsWide() > 0 && _texture->getPixelsHigh() > 0) {
        float w = static_cast<float>(_texture->getPixelsWide());
        float h = static_cast<float>(_texture->getPixelsHigh());
        // Turns the pixel rectangle into fractions of the texture: 64 pixels starting at 32 in a
        // width of 128 run from 0.25 to 0.75.
        left = _textureRect.origin.x / w;
        right = (_textureRect.origin.x + _textureRect.size.width) / w;
        top = _textureRect.origin.y / h;
        bottom = (_textureRect.origin.y + _textureRect.size.height) / h;
    }
    const bool premultiply = _texture ? _texture->hasPremultipliedAlpha() : true;
    const Vec2 origin = emitterOrigin();
    const bool moves = _positionType != PositionType::GROUPED;
    const Particle* records = _particles.records();
    for (unsigned int i = 0; i < _particleCount; ++i) {
        const Particle& p = records[i];
        float x = p.pos.x, y = p.pos.y;
        // Undoes the emitter's own movement since the birth. Born with the origin at x = 100 and
        // drawn with it at 130, a particle is shifted by -30 and so stays behind as the emitter
        // moves on.
        if (moves) {
            x += p.startPos.x - origin.x;
            y += p.startPos.y - origin.y;
        }
        float half = p.size * 0.5f;
        // Positive rotation is clockwise, while cosine and sine turn anticlockwise, hence the
        // minus sign.
        float rad = -CC_DEGREES_TO_RADIANS(p.rotation);
        float c = std::cos(rad), s = std::sin(rad);
        // Corners (-h, -h), (h, -h), (h, h), (-h, h) turned about the particle.
        float hc = half * c, hs = half * s;
        V3F_C4B_T2F_Quad& q = quads[i];
        q.bl.vertices = Vec3(x - hc + hs, y - hs - hc, 0);
        q.br.vertices = Vec3(x + hc + hs, y + hs - hc, 0);
        q.tr.vertices = Vec3(x + hc - hs, y + hs + hc, 0);
        q.tl.vertices = Vec3(x - hc - hs, y - hs + hc, 0);
        if (transform) {
            transform->transformPoint(&q.bl.vertices);
            transform->transformPoint(&q.br.vertices);
            transform->transformPoint(&q.tr.vertices);
            transform->transformPoint(&q.tl.vertices);
        }
        float a = clamp01(p.color.a);
        // Premultiplied textures need the colour scaled by alpha as well: red 0.8 at alpha 0.5
        // goes out as 0.4. The alpha channel itself is never scaled.
        float k = premultiply ? a : 1.0f;
        Color4B colour(colorByte(p.color.r * k), colorByte(p.color.g * k), colorByte(p.color.b * k), colorByte(a));
        q.bl.colors = q.br.colors = q.tr.colors = q.tl.colors = colour;
        q.bl.texCoords = Tex2F(left, bottom);
        q.br.texCoords = Tex2F(right, bottom);
        q.tr.texCoords = Tex2F(right, top);
        q.tl.texCoords = Tex2F(left, top);
    }
}

void ParticleSystem::updateParticleQuads() {
    if (!drawnByBatch()) return;
    TextureAtlas* atlas = _batchNode->getTextureAtlas();
    // A script may have set any index: the run must lie inside the quads.
    if (!atlas || _atlasIndex < 0 || static_cast<ssize_t>(_atlasIndex) + _totalParticles > atlas->getTotalQuads())
        return;
    V3F_C4B_T2F_Quad* run = atlas->getQuads() + _atlasIndex;
    // The emitter's parent space is the batch node's space, and the atlas is drawn with the batch
    // node's transform, so the corners must be carried into it here.
    const Mat4& toBatch = getNodeToParentTransform();
    makeQuads(run, &toBatch);
    // Zeroed quads have all corners at one point and cover no pixels. Without this, particles that
    // died since the last step would stay on screen.
    std::fill(run + _particleCount, run + _totalParticles, V3F_C4B_T2F_Quad{});
    atlas->setDirty(true);
}

} // namespace cocos2d
