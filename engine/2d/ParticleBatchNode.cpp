/*
 * Draws the particles of many emitters with one call, from one shared texture atlas. Each emitter
 * in _emitters owns a contiguous range of quads, handed out by layOutAtlas in list order; a change
 * to the list or the atlas lays the ranges out anew and has the emitters rewrite their quads.
 * Children are therefore limited to particle systems with the batch node's texture, and visit
 * draws the atlas without visiting them.
 */
#include "2d/ParticleBatchNode.h"

#include <algorithm>

#include "2d/Director.h"
#include "2d/ParticleSystem.h"
#include "base/Console.h"
#include "renderer/GLProgram.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

ParticleBatchNode* ParticleBatchNode::create(const std::string& fileImage, int capacity) {
    return createAutoreleased<ParticleBatchNode>(
        [&](ParticleBatchNode* b) { return b->initWithFile(fileImage, capacity); });
}

ParticleBatchNode* ParticleBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    return createAutoreleased<ParticleBatchNode>(
        [&](ParticleBatchNode* b) { return b->initWithTexture(texture, capacity); });
}

ParticleBatchNode::ParticleBatchNode() = default;

ParticleBatchNode::~ParticleBatchNode() {
    // The emitters may outlive this node: none may point here after it.
    _emitters.clear();
    // The loop runs over a copy, so it stays valid even if setBatchNode changes _pointing. With
    // _emitters already empty, a call to forgetEmitter finds nothing and lays out nothing.
    std::vector<ParticleSystem*> pointing(_pointing.begin(), _pointing.end());
    _pointing.clear();
    for (ParticleSystem* system : pointing) system->setBatchNode(nullptr);
    safeRelease(_textureAtlas);
}

bool ParticleBatchNode::init() { return initWithTexture(nullptr, kDefaultCapacity); }

bool ParticleBatchNode::initWithTexture(Texture2D* texture, int capacity) {
    if (!_emitters.empty() || !_children.empty()) {
        log("cocos2d: ParticleBatchNode: a batch node holding emitters is not initialised again");
        return false;
    }
    if (!Node::init()) return false;
    auto* atlas = new TextureAtlas();
    bool made = atlas->initWithTexture(texture, capacity);
    // The node takes its own reference here, so the local one is released either way. A failed
    // atlas is freed by that release and the current one stays in place.
    if (made) setTextureAtlas(atlas);
    atlas->release();
    _blendFunc = blendFuncFor(texture);
    return made;
}

bool ParticleBatchNode::initWithFile(const std::string& fileImage, int capacity) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(fileImage);
    // An image that fails to load ends here, before any state is changed.
    return texture && initWithTexture(texture, capacity);
}

Texture2D* ParticleBatchNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

void ParticleBatchNode::setTexture(Texture2D* texture) {
    if (!_textureAtlas) return;
    _textureAtlas->setTexture(texture);
    _blendFunc = blendFuncFor(texture);
}

void ParticleBatchNode::setTextureAtlas(TextureAtlas* atlas) {
    if (atlas == _textureAtlas) return;
    retainAssign(_textureAtlas, atlas);
    // The emitters' ranges and quads have to be set up again in the new atlas.
    layOutAtlas();
}

bool ParticleBatchNode::holdsEmitter(const ParticleSystem* system) const {
    return std::find(_emitters.begin(), _emitters.end(), system) != _emitters.end();
}

// Gives each emitter as many quads as its total particles, packed from 0. Totals of 100 and 50 get
// indices 0 and 100; if a third of 200 cannot fit it gets -1, and a fourth of 30 still starts at
// 150.
void ParticleBatchNode::layOutAtlas() {
    int next = 0;
    if (_textureAtlas) _textureAtlas->removeAllQuads();
    for (ParticleSystem* system : _emitters) {
        int total = system->getTotalParticles();
        if (_textureAtlas && next + total > _textureAtlas->getCapacity() &&
            !_textureAtlas->resizeCapacity(next + total)) {
            // Past the largest atlas: the emitter keeps no quads.
            log("cocos2d: ParticleBatchNode: the atlas cannot hold %d more quads", total);
            system->setAtlasIndex(-1);
            continue;
        }
        system->setAtlasIndex(next);
        next += total;
    }
    if (!_textureAtlas) return;
    // Zeroed quads have no area and show nothing. They bring the quad count up to the end of the
    // last range, so that each emitter has existing quads to overwrite.
    const V3F_C4B_T2F_Quad empty{};
    while (_textureAtlas->getTotalQuads() < next) _textureAtlas->insertQuad(empty, _textureAtlas->getTotalQuads());
    // Indices may have shifted and the old quads are gone, so each emitter writes its own again.
    for (ParticleSystem* system : _emitters) system->updateParticleQuads();
}

// Returns the child as an emitter, or null if it is refused; a null child is refused without a log
// line.
ParticleSystem* ParticleBatchNode::acceptedEmitter(Node* child) const {
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (!system) {
        if (child) log("cocos2d: ParticleBatchNode: only particle systems can be children");
        return nullptr;
    }
    // The whole atlas is drawn with a single texture, so an emitter with another one would show
    // the wrong image.
    if (system->getTexture() != getTexture()) {
        log("cocos2d: ParticleBatchNode: a child emitter must use the batch node's texture");
        return nullptr;
    }
    if (system->getParent()) return nullptr;
    return system;
}

// Closes the gap the emitter leaves: with totals 100, 50 and 30, dropping the first moves the
// others from 100 and 150 to 0 and 50. An emitter not in the list changes nothing.
void ParticleBatchNode::forgetEmitter(ParticleSystem* system) {
    auto it = std::find(_emitters.begin(), _emitters.end(), system);
    if (it == _emitters.end()) return;
    _emitters.erase(it);
    layOutAtlas();
}

void ParticleBatchNode::insertChild(ParticleSystem* system, int index) {
    // The index is a place in _emitters, and one equal to the size appends.
    if (index < 0 || static_cast<std::size_t>(index) > _emitters.size()) return;
    if (!acceptedEmitter(system)) return;
    Node::addChild(system, system->getLocalZOrder(), system->getTag());
    // Only an emitter the base class really took may get a range.
    if (system->getParent() != this) return;
    _emitters.insert(_emitters.begin() + index, system);
    system->setBatchNode(this);
    layOutAtlas();
}

void ParticleBatchNode::addChild(Node* child, int localZOrder, int tag) {
    ParticleSystem* system = acceptedEmitter(child);
    if (!system) return;
    Node::addChild(child, localZOrder, tag);
    if (child->getParent() != this) return;
    // After the emitters of lower or equal z-order.
    auto place = std::find_if(_emitters.begin(), _emitters.end(),
                              [&](ParticleSystem* s) { return s->getLocalZOrder() > localZOrder; });
    // With z-orders 0, 1, 1, 3, a new emitter of 1 goes just before the 3, so equal ones keep the
    // order they were added in.
    _emitters.insert(place, system);
    system->setBatchNode(this);
    layOutAtlas();
}

void ParticleBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    // Also keeps a null child from reaching getTag below.
    if (!acceptedEmitter(child)) return;
    addChild(child, localZOrder, child->getTag());
    if (child->getParent() == this) child->setName(name);
}

void ParticleBatchNode::removeChild(Node* child, bool cleanup) {
    if (!child || !_children.contains(child)) return;
    // The emitter is detached from the batch while _children still holds it, since the base
    // removal may drop its last reference.
    if (auto* system = dynamic_cast<ParticleSystem*>(child); system && system->getBatchNode() == this)
        system->setBatchNode(nullptr);
    Node::removeChild(child, cleanup);
}

void ParticleBatchNode::removeChildAtIndex(int index, bool doCleanup) {
    // This index counts _children, whereas insertChild's counts _emitters.
    if (Node* child = _children.at(index)) removeChild(child, doCleanup);
}

void ParticleBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<ParticleSystem*> emitters;
    // Emptied up front, so that a forgetEmitter call during the loop finds nothing and the atlas
    // is not laid out once per emitter.
    emitters.swap(_emitters);
    for (ParticleSystem* system : emitters)
        if (system->getBatchNode() == this) system->setBatchNode(nullptr);
    Node::removeAllChildrenWithCleanup(cleanup);
    if (_textureAtlas) _textureAtlas->removeAllQuads();
}

void ParticleBatchNode::disableParticle(int particleIndex) {
    if (!_textureAtlas || particleIndex < 0 || particleIndex >= _textureAtlas->getTotalQuads()) return;
    // The index counts quads in the whole atlas, not within one emitter. The quad is blanked
    // rather than removed, which would shift the ranges after it.
    _textureAtlas->updateQuad(V3F_C4B_T2F_Quad{}, particleIndex);
}

void ParticleBatchNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    sortAllChildren();
    draw(renderer, modelViewTransform(parentTransform), parentFlags);
}

void ParticleBatchNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!drawsInto(renderer) || !_textureAtlas || _textureAtlas->getTotalQuads() == 0) return;
    const char* program =
        getTexture() ? GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR : GLProgram::SHADER_NAME_POSITION_COLOR;
    // Blanked quads are sent too, as the count covers all ranges.
    renderer->addQuads(_globalZOrder, drawMaterial(program, getTexture(), _blendFunc), _textureAtlas->getQuads(),
                       static_cast<std::size_t>(_textureAtlas->getTotalQuads()), transform);
}

} // namespace cocos2d
