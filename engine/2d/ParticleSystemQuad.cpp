/*
 * Gives the simulated particles their picture: the setters choose the texture and a pixel
 * rectangle of it, and draw turns the live particles into quads and queues them. Quads are rebuilt
 * from the particle records at each draw, so nothing made here has to be kept in step with the
 * simulation.
 */
#include "2d/ParticleSystemQuad.h"

#include <vector>

#include "2d/SpriteFrame.h"
#include "base/ContentScale.h"
#include "renderer/GLProgram.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

namespace cocos2d {

ParticleSystemQuad* ParticleSystemQuad::create() {
    return createAutoreleased<ParticleSystemQuad>([](ParticleSystemQuad*) { return true; });
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& filename) {
    return createAutoreleased<ParticleSystemQuad>([&](ParticleSystemQuad* s) { return s->initWithFile(filename); });
}

ParticleSystemQuad* ParticleSystemQuad::create(const ValueMap& dictionary) {
    return createAutoreleased<ParticleSystemQuad>(
        [&](ParticleSystemQuad* s) { return s->initWithDictionary(dictionary); });
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    return createAutoreleased<ParticleSystemQuad>(
        [&](ParticleSystemQuad* s) { return s->initWithTotalParticles(numberOfParticles); });
}

void ParticleSystemQuad::setDisplayFrame(SpriteFrame* spriteFrame) {
    if (!spriteFrame) return;
    setTexture(spriteFrame->getTexture());
    // Already in pixels, so unlike setTextureWithRect no content scale is applied.
    _textureRect = spriteFrame->getRectInPixels();
}

void ParticleSystemQuad::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    setTexture(texture);
    float scale = contentScaleFactor();
    // Points to pixels: at a scale of 2, a rectangle at (10, 5) sized 20 by 20 becomes (20, 10)
    // sized 40 by 40.
    _textureRect = Rect(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale, rect.size.height * scale);
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // An emitter taken by its batch node has its quads in that node's atlas; queueing them here
    // too would show them twice.
    if (_particleCount == 0 || drawnByBatch() || !drawsInto(renderer)) return;
    // One buffer for every emitter: the renderer copies the quads as they
    // are queued.
    static std::vector<V3F_C4B_T2F_Quad> quads;
    // Only ever grows: after an emitter of 150, one of 40 fills the first 40 and leaves stale
    // quads behind them, so the count queued must be _particleCount, not the buffer's size.
    if (quads.size() < _particleCount) quads.resize(_particleCount);
    // No transform here, since addQuads is given it; passing it in both places would apply it
    // twice.
    makeQuads(quads.data(), nullptr);
    const char* program =
        _texture ? GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR : GLProgram::SHADER_NAME_POSITION_COLOR;
    renderer->addQuads(_globalZOrder, drawMaterial(program, _texture, _blendFunc), quads.data(), _particleCount,
                       transform);
}

} // namespace cocos2d
