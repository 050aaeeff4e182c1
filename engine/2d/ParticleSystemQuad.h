#pragma once

#include <string>

#include "2d/ParticleSystem.h"

namespace cocos2d {

class EventCustom;
class SpriteFrame;

// The emitter that draws each live particle as a textured, coloured, turned
// quad. Its quads are made as it is drawn, into one buffer that every
// emitter shares, so an emitter's memory is its particle records.
class ParticleSystemQuad : public ParticleSystem {
public:
    // Not initialised: no particles until a total is set.
    static ParticleSystemQuad* create();
    // From a particle plist; null when the file does not make one.
    static ParticleSystemQuad* create(const std::string& filename);
    // From a particle dictionary (see ParticleSystem::initWithDictionary).
    static ParticleSystemQuad* create(const ValueMap& dictionary);
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    // The frame's texture and rectangle; null changes nothing.
    void setDisplayFrame(SpriteFrame* spriteFrame);
    // The texture, and the part of it (in points) each particle shows.
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    // The emitter keeps no GL objects of its own, so a new GL context asks
    // nothing of it.
    void listenRendererRecreated(EventCustom* event) {}

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;
};

} // namespace cocos2d
