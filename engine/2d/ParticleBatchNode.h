#pragma once

#include <sys/types.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "2d/Node.h"
#include "base/Types.h"

namespace cocos2d {

class ParticleSystem;
class Texture2D;
class TextureAtlas;

// Draws the emitters among its children in one batch, from one texture
// atlas: each emitter holds a run of the atlas's quads, one per particle of
// its total, in the batch node's emitter order, and writes its live
// particles there after each step (the rest of its run empty). The emitters
// are drawn with the batch node, never on their own.
//
// Only emitters are taken as children. Indexes from callers are checked:
// outside the emitters or quads, nothing happens. A null atlas is "none":
// emitters are still taken, but no quads are kept.
class ParticleBatchNode : public Node {
public:
    static constexpr int kDefaultCapacity = 500;

    // Null when the image cannot be loaded or the capacity is refused (below
    // 0 or above TextureAtlas::kMaxCapacity).
    static ParticleBatchNode* create(const std::string& fileImage, int capacity = kDefaultCapacity);
    // The texture may be null.
    static ParticleBatchNode* createWithTexture(Texture2D* texture, int capacity = kDefaultCapacity);

    ParticleBatchNode();
    ~ParticleBatchNode() override;

    bool init() override;
    // A fresh atlas of the texture and capacity (quads; it grows as emitters
    // come).
    bool initWithTexture(Texture2D* texture, int capacity);
    bool initWithFile(const std::string& fileImage, int capacity);

    Texture2D* getTexture() const;
    void setTexture(Texture2D* texture);
    // Retained; null drops the quads.
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setTextureAtlas(TextureAtlas* atlas);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }

    // Adds the emitter as a child whose run of quads is the `index`-th
    // (0 to the emitters held); another index, or an emitter that may not be
    // a child, changes nothing.
    void insertChild(ParticleSystem* system, int index);
    // Removes the child at `index` of the children; outside them nothing.
    void removeChildAtIndex(int index, bool doCleanup);
    // Empties quad `particleIndex` of the atlas until its emitter's next
    // step writes it again; outside the quads nothing happens.
    void disableParticle(int particleIndex);

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;
    // All the quads of the atlas in one command.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

    // The emitters in the order of their runs of quads.
    const std::vector<ParticleSystem*>& getEmitters() const { return _emitters; }
    bool holdsEmitter(const ParticleSystem* system) const;
    // Gives every emitter its run again, after emitters or their totals
    // changed.
    void layOutAtlas();

private:
    friend class ParticleSystem;

    // The emitter, when `child` may be a child (logged when not).
    ParticleSystem* acceptedEmitter(Node* child) const;
    void forgetEmitter(ParticleSystem* system);

    TextureAtlas* _textureAtlas = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    std::vector<ParticleSystem*> _emitters;
    // Every emitter whose batch node this is, so that none outlives it
    // pointing here.
    std::unordered_set<ParticleSystem*> _pointing;
};

} // namespace cocos2d
