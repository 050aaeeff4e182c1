/*
 * Simulates particles on the CPU and queues the living ones as a single mesh of camera-facing
 * quads. Each scheduled update runs a step that ages, moves and compacts the particle list, then
 * emits into the room left under the quota. Drawing reads that list, sorts it by distance along
 * the view and rebuilds the vertex data, while the index data is kept between draws. The
 * keep-local flag decides the space of positions and velocities, so emission, stepping and drawing
 * must agree on it. GL buffers belong to one context and are made on the first draw that needs
 * them.
 */
#include "3d/ParticleSystem3D.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "3d/Camera.h"
#include "base/Console.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLStateCache.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

namespace cocos2d {

namespace {

// A vertex: position, colour, texture coordinates, all floats.
constexpr int kVertexFloats = 3 + 4 + 2;

// Gives `v` at length 1, or `fallback` when its squared length is at most 1e-12 or not finite. The
// negated comparison also catches NaN, so no division by zero or NaN gets into directions.
Vec3 unitOr(Vec3 v, const Vec3& fallback) {
    if (!(v.lengthSquared() > 1e-12f) || !std::isfinite(v.lengthSquared())) return fallback;
    v.normalize();
    return v;
}

}  // namespace

ParticleSystem3D* ParticleSystem3D::create() {
    return createAutoreleased<ParticleSystem3D>([](ParticleSystem3D* s) { return s->init(); });
}

ParticleSystem3D::ParticleSystem3D() = default;

ParticleSystem3D::~ParticleSystem3D() {
    deleteBuffers();
    safeRelease(_texture);
}

void ParticleSystem3D::startParticleSystem() {
    if (_state != State::RUNNING) _state = State::RUNNING;
}

void ParticleSystem3D::stopParticleSystem() {
    _state = State::STOP;
    // Drops the fraction of a particle still owed, so a later start begins from nothing; pausing
    // keeps it.
    _emitCounter = 0;
}

void ParticleSystem3D::pauseParticleSystem() {
    if (_state == State::RUNNING) _state = State::PAUSE;
}

void ParticleSystem3D::resumeParticleSystem() {
    if (_state == State::PAUSE) _state = State::RUNNING;
}

int ParticleSystem3D::getAliveParticleCount() const { return static_cast<int>(_particles.size()); }

void ParticleSystem3D::setParticleQuota(unsigned int quota) {
    if (quota > kMaxQuota) {
        log("ParticleSystem3D: a quota of %u particles is refused (at most %u)", quota, kMaxQuota);
        return;
    }
    _particleQuota = quota;
    // New particles are appended and a step keeps their order, so cutting the tail removes the
    // youngest.
    if (_particles.size() > quota) _particles.resize(quota);
}

void ParticleSystem3D::setKeepLocal(bool keepLocal) {
    if (keepLocal == _keepLocal) return;
    // The living particles stay where they are, in the other space.
    const Mat4 toSpace = keepLocal ? getWorldToNodeTransform() : getNodeToWorldTransform();
    for (Particle3D& p : _particles) {
        toSpace.transformPoint(&p.position);
        // Transformed as a vector, so the node's translation doesn't add to the velocity.
        toSpace.transformVector(&p.velocity);
    }
    _keepLocal = keepLocal;
}

void ParticleSystem3D::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem3D::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

Color4F ParticleSystem3D::colourAt(const Particle3D& p) const {
    // A lifetime of 0 or less counts as fully aged, which avoids the division. For example, age
    // 0.5 of lifetime 2 gives t = 0.25, and a channel going from 1 to 0 is then 0.75.
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    const Color4F& a = _emitter.birth;
    const Color4F& b = _emitter.death;
    return Color4F(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

void ParticleSystem3D::emit(unsigned int count, const Mat4& world) {
    // A direction of no length falls back to zero: such particles start at rest and only gravity
    // moves them.
    const Vec3 direction = unitOr(_emitter.direction, Vec3::ZERO);
    Vec3 worldDirection;
    world.transformVector(direction, &worldDirection);
    // Made unit length again after the transform, so the node's scale doesn't change the emission
    // speed of world-space particles.
    worldDirection = unitOr(worldDirection, Vec3::ZERO);
    const Vec3 origin = world.getTranslation();
    for (unsigned int i = 0; i < count; ++i) {
        Particle3D p;
        p.lifetime = _emitter.lifetime;
        const float speed = _emitter.minSpeed + (_emitter.maxSpeed - _emitter.minSpeed) * random01();
        if (_keepLocal) {
            p.velocity = direction * speed;
        } else {
            p.position = origin;
            p.velocity = worldDirection * speed;
        }
        _particles.push_back(p);
    }
}

void ParticleSystem3D::update(float dt) {
    Node::update(dt);
    step(dt);
}

void ParticleSystem3D::step(float dt) {
    // The negated test refuses NaN as well as negative steps. A stopped system passes, since its
    // living particles still have to finish their lives.
    if (!(dt >= 0.0f) || !std::isfinite(dt) || _state == State::PAUSE || !_enabled) return;

    // Age and move the living ones; those at the end of their life go, the
    // rest keep their order.
    const Vec3 pull = _emitter.gravity * dt;
    const float maxSpeed = std::max(0.0f, _maxVelocity);
    const float maxSpeedSq = maxSpeed * maxSpeed;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _particles.size(); ++i) {
        // Survivors are copied down over the ended ones in one pass; `kept` never exceeds `i`, so
        // no unread particle is overwritten.
        Particle3D p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += pull;
        // Scale and limit act on this step's move only, and the stored velocity stays uncut. With
        // velocity 10, scale 2 and maximum 5, the move of 20 is multiplied by 0.25 to give 5.
        Vec3 move = p.velocity * _scaleVelocity;
        const float speedSq = move.lengthSquared();
        // The default maximum squares to infinity, so this is never true for it and nothing is
        // cut.
        if (speedSq > maxSpeedSq) move *= maxSpeed / std::sqrt(speedSq);
        p.position += move * dt;
        _particles[kept++] = p;
    }
    _particles.resize(kept);

    if (_state != State::RUNNING || !(_emitter.rate > 0.0f)) return;
    // Carries fractions between steps: at rate 10 and dt 0.25 the counter reaches 2.5, emits 2 and
    // keeps 0.5, so the next step reaches 3 and emits 3.
    _emitCounter += dt * _emitter.rate;
    // What a step owes is emitted whole; a backlog beyond the quota's room
    // is dropped rather than saved up.
    const float owed = std::floor(_emitCounter);
    _emitCounter -= owed;
    // An overflowing product makes the counter infinite, and infinity less infinity is NaN, which
    // would otherwise stay in every later step.
    if (!std::isfinite(_emitCounter)) _emitCounter = 0;
    // Compared before subtracting because the sizes are unsigned and would wrap around.
    const std::size_t room = _particleQuota > _particles.size() ? _particleQuota - _particles.size() : 0;
    // Limited to the room while still a double, so a huge or infinite amount is never converted to
    // an integer.
    const auto count = static_cast<unsigned int>(std::min<double>(owed, static_cast<double>(room)));
    // Emission comes after the move, so new particles are first drawn at the origin with age 0.
    if (count > 0) emit(count, getNodeToWorldTransform());
}

bool ParticleSystem3D::prepareBuffers(std::size_t quads) {
    const unsigned int context = GL::contextId();
    if (!context) return false;
    if (context != _bufferContext) {
        // Buffers of a context that is gone went with it.
        _vertexBuffer = _indexBuffer = 0;
        _indexQuads = 0;
        _bufferContext = context;
    }
    if (!_vertexBuffer) glGenBuffers(1, &_vertexBuffer);
    if (!_indexBuffer) glGenBuffers(1, &_indexBuffer);
    if (!_vertexBuffer || !_indexBuffer) return false;
    // Indices depend only on the quad count, so they are uploaded just when more quads are needed
    // than before. Going from 64 to 65 quads makes room for 128.
    if (_indexQuads < quads) {
        // Two triangles a quad, over its four vertices; grown in steps.
        const std::size_t n = std::max({quads, _indexQuads * 2, std::size_t{64}});
        std::vector<uint32_t> indices(n * 6);
        for (std::size_t q = 0; q < n; ++q) {
            // Quad 1 starts at vertex 4 and gets the indices 4, 5, 6 and 4, 6, 7.
            const auto v = static_cast<uint32_t>(q * 4);
            uint32_t* i = &indices[q * 6];
            i[0] = v;
            i[1] = v + 1;
            i[2] = v + 2;
            i[3] = v;
            i[4] = v + 2;
            i[5] = v + 3;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        _indexQuads = n;
    }
    return true;
}

void ParticleSystem3D::deleteBuffers() {
    // Buffer names mean something only in the context that made them; with another one current
    // they are forgotten, not deleted, as the same numbers could belong to other buffers there.
    if (_bufferContext && _bufferContext == GL::contextId()) {
        if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
        if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
    }
    _vertexBuffer = _indexBuffer = 0;
    _indexQuads = 0;
}

void ParticleSystem3D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    (void)flags;
    if (_particles.empty() || !drawsInto(renderer)) return;
    const std::size_t count = _particles.size();
    if (!prepareBuffers(count)) return;

    // The quads face the camera drawing them and are sorted along its view;
    // without one, as the default view looks: down -z.
    Vec3 eye, right(1, 0, 0), up(0, 1, 0), forward(0, 0, -1);
    const Camera* camera = Camera::getVisitingCamera();
    if (camera) {
        const Mat4 view = camera->getNodeToWorldTransform();
        eye = view.getTranslation();
        right = unitOr(view.getRightVector(), right);
        up = unitOr(view.getUpVector(), up);
        forward = unitOr(view.getForwardVector(), forward);
    }
    const Vec3 scale = transform.getScale();
    // Half extents, as the corners run from -1 to 1: width 2 under a scale of 3 gives 3 to each
    // side.
    const Vec3 halfWidth = right * (_defaultWidth * scale.x * 0.5f);
    const Vec3 halfHeight = up * (_defaultHeight * scale.y * 0.5f);

    // Back to front: the farthest along the view first.
    _order.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        Vec3 at = _particles[i].position;
        if (_keepLocal) transform.transformPoint(&at);
        // Distance along the view, not straight to the eye. Looking down -z from the origin, a
        // particle at z = -10 gets 10 and is drawn before one at z = -2.
        _order[i] = {(at - eye).dot(forward), static_cast<uint32_t>(i)};
    }
    std::sort(_order.begin(), _order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    const float red = _displayedColor.r / 255.0f, green = _displayedColor.g / 255.0f,
                blue = _displayedColor.b / 255.0f, alpha = _displayedOpacity / 255.0f;
    _vertices.resize(count * 4 * kVertexFloats);
    float* out = _vertices.data();
    static constexpr float kCorners[4][4] = {
        // across, up, u, v: bottom left, bottom right, top right, top left.
        {-1, -1, 0, 1},
        {1, -1, 1, 1},
        {1, 1, 1, 0},
        {-1, 1, 0, 0},
    };
    for (const auto& [distance, index] : _order) {
        const Particle3D& p = _particles[index];
        Vec3 at = p.position;
        if (_keepLocal) transform.transformPoint(&at);
        const Color4F c = colourAt(p);
        for (const auto& corner : kCorners) {
            const Vec3 v = at + halfWidth * corner[0] + halfHeight * corner[1];
            *out++ = v.x;
            *out++ = v.y;
            *out++ = v.z;
            *out++ = c.r * red;
            *out++ = c.g * green;
            *out++ = c.b * blue;
            *out++ = c.a * alpha;
            *out++ = corner[2];
            *out++ = corner[3];
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(float)), _vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    MeshDraw mesh;
    mesh.owner = this;
    mesh.vertexBuffer = _vertexBuffer;
    mesh.indexBuffer = _indexBuffer;
    mesh.indexCount = static_cast<uint32_t>(count * 6);
    // Nine floats, 36 bytes, which the attribute sizes below must add up to (12 + 16 + 8) in the
    // order the vertices are written.
    mesh.vertexSizeInBytes = kVertexFloats * static_cast<int>(sizeof(float));
    mesh.attribs[0] = {3, GL_FLOAT, GLProgram::VERTEX_ATTRIB_POSITION, 12};
    mesh.attribs[1] = {4, GL_FLOAT, GLProgram::VERTEX_ATTRIB_COLOR, 16};
    mesh.attribs[2] = {2, GL_FLOAT, GLProgram::VERTEX_ATTRIB_TEX_COORD, 8};
    mesh.attribCount = 3;
    // Without a drawable texture the colour-only program is chosen; the vertex layout stays the
    // same.
    const bool textured = _texture && _texture->isDrawable();
    mesh.material.program = GLProgramCache::getInstance()->programFor(
        textured ? GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR : GLProgram::SHADER_NAME_POSITION_COLOR);
    mesh.material.texture = textured ? _texture : nullptr;
    mesh.material.blend = getBlendFunc();
    // The vertices are in world space already.
    mesh.model = Mat4::IDENTITY;
    mesh.depthTest = true;
    mesh.depthWrite = false;
    mesh.cullFace = false;
    mesh.transparent = true;
    // One depth for the whole mesh, taken from the node's transform rather than from its
    // particles.
    if (camera) mesh.depth = camera->getDepthInView(transform);
    renderer->addMesh(_globalZOrder, mesh);
}

} // namespace cocos2d
