/*
 * Draws many sprites that share a texture with a single call, by keeping one quad per sprite in a
 * texture atlas. Adding a sprite appends quads for its whole subtree and asks for a sort; removing
 * it closes the gaps. At each visit the quads are first put in drawing order, then dirty sprites
 * rewrite theirs, then the atlas is drawn. Two lists support this: _batchedSprites has the sprites
 * pointing at this node, and _descendants those placed as part of the tree, kept by atlas index.
 * Each quad in or out must shift the indexes of the sprites behind it.
 */
#include "2d/SpriteBatchNode.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "2d/Director.h"
#include "2d/Sprite.h"
#include "base/Console.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

namespace {

// Drawing order among siblings: z-order, then arrival.
bool drawnBefore(const Node* a, const Node* b) {
    return a->getLocalZOrder() < b->getLocalZOrder() ||
           (a->getLocalZOrder() == b->getLocalZOrder() && a->getOrderOfArrival() < b->getOrderOfArrival());
}

// Sorts a copy, so it gives the right order even while the node's own children are still unsorted.
std::vector<Sprite*> spriteChildrenInOrder(const Node* node) {
    std::vector<Sprite*> sprites;
    for (Node* child : node->getChildren())
        if (auto* sprite = dynamic_cast<Sprite*>(child)) sprites.push_back(sprite);
    std::stable_sort(sprites.begin(), sprites.end(), drawnBefore);
    return sprites;
}

// The first or last sprite child in drawing order, or null.
Sprite* extremeSpriteChild(const Node* node, bool last) {
    Sprite* found = nullptr;
    for (Node* child : node->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        // Keeps the candidate that beats the one found so far, which takes one pass and no
        // sorting.
        if (sprite && (!found || (last ? drawnBefore(found, sprite) : drawnBefore(sprite, found)))) found = sprite;
    }
    return found;
}

// The sprites of `root`'s subtree in drawing order (`root` too when it is a
// sprite). Iterative: a deep chain of sprites must not exhaust the stack.
std::vector<Sprite*> spritesInDrawingOrder(Node* root) {
    // Children with a negative z-order come before their parent, the others after it. The stack
    // gives back the last entry first, so everything is pushed in reverse: for a sprite P with
    // children A (-1), B (0) and C (2), the pushes are C, B, P, A and the result is A, P, B, C.
    std::vector<Sprite*> order;
    // A node to expand, or a sprite to emit.
    std::vector<std::pair<Node*, bool>> pending{{root, false}};
    while (!pending.empty()) {
        auto [node, emit] = pending.back();
        pending.pop_back();
        if (emit) {
            order.push_back(static_cast<Sprite*>(node));
            continue;
        }
        std::vector<Sprite*> children = spriteChildrenInOrder(node);
        auto firstAbove =
            std::find_if(children.begin(), children.end(), [](const Sprite* s) { return s->getLocalZOrder() >= 0; });
        for (auto it = children.rbegin(); it.base() != firstAbove; ++it) pending.emplace_back(*it, false);
        // The sprite goes back on the stack marked for output, between its two groups of children;
        // expanding it again would never end. A batch node as root is no sprite and adds nothing
        // itself.
        if (auto* sprite = dynamic_cast<Sprite*>(node)) pending.emplace_back(sprite, true);
        for (auto it = std::make_reverse_iterator(firstAbove); it != children.rend(); ++it)
            pending.emplace_back(*it, false);
    }
    return order;
}

// The sprite and the sprites below it, parents first.
std::vector<Sprite*> spriteSubtree(Sprite* root) {
    // The vector is both result and queue. It is walked by index because push_back may move its
    // storage.
    std::vector<Sprite*> sprites{root};
    for (std::size_t i = 0; i < sprites.size(); ++i)
        for (Node* child : sprites[i]->getChildren())
            if (auto* sprite = dynamic_cast<Sprite*>(child)) sprites.push_back(sprite);
    return sprites;
}

} // namespace

SpriteBatchNode* SpriteBatchNode::create(const std::string& fileImage, ssize_t capacity) {
    return createAutoreleased<SpriteBatchNode>(
        [&](SpriteBatchNode* b) { return b->initWithFile(fileImage, capacity); });
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, ssize_t capacity) {
    return createAutoreleased<SpriteBatchNode>(
        [&](SpriteBatchNode* b) { return b->initWithTexture(texture, capacity); });
}

SpriteBatchNode::SpriteBatchNode() = default;

SpriteBatchNode::~SpriteBatchNode() {
    // The sprites may outlive this node: none may point here after it.
    std::vector<Sprite*> sprites(_batchedSprites.begin(), _batchedSprites.end());
    // The loop runs over the copy, since setBatchNode would erase from the set being walked.
    // _descendants is cleared only afterwards, so the sprites it holds are alive until they have
    // let go of this node.
    _batchedSprites.clear();
    for (Sprite* sprite : sprites) sprite->setBatchNode(nullptr);
    _descendants.clear();
    safeRelease(_textureAtlas);
}

bool SpriteBatchNode::init() { return initWithTexture(nullptr, DEFAULT_CAPACITY); }

bool SpriteBatchNode::initWithTexture(Texture2D* texture, ssize_t capacity) {
    // A new atlas would have none of the quads that the present sprites' indexes refer to.
    if (!_batchedSprites.empty() || !_descendants.empty() || !_children.empty()) {
        log("cocos2d: SpriteBatchNode: a batch node holding sprites is not initialised again");
        return false;
    }
    if (!Node::init()) return false;
    auto* atlas = new TextureAtlas();
    bool made = atlas->initWithTexture(texture, capacity);
    if (made) setTextureAtlas(atlas);
    // Gives up the reference from new. setTextureAtlas has retained the atlas if it was made;
    // otherwise it goes here and the previous one stays.
    atlas->release();
    updateBlendFunc();
    return made;
}

bool SpriteBatchNode::initWithFile(const std::string& fileImage, ssize_t capacity) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(fileImage);
    return texture && initWithTexture(texture, capacity);
}

std::string SpriteBatchNode::getDescription() const { return "<SpriteBatchNode | tag = " + std::to_string(_tag) + ">"; }

void SpriteBatchNode::setTextureAtlas(TextureAtlas* textureAtlas) {
    if (textureAtlas == _textureAtlas) return;
    retainAssign(_textureAtlas, textureAtlas);
    // Each batched sprite writes its quad through its own atlas pointer, so all of them have to be
    // switched along.
    for (Sprite* sprite : _batchedSprites) sprite->setTextureAtlas(_textureAtlas);
}

Texture2D* SpriteBatchNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (!_textureAtlas) return;
    _textureAtlas->setTexture(texture);
    updateBlendFunc();
}

void SpriteBatchNode::updateBlendFunc() { _blendFunc = blendFuncFor(getTexture()); }

// The atlas.

void SpriteBatchNode::increaseAtlasCapacity() {
    if (!_textureAtlas) return;
    ssize_t capacity = _textureAtlas->getCapacity();
    // Grows by about a third: 29 quads become 30 * 4 / 3 = 40. The + 1 lets small atlases grow at
    // all, 0 to 1 and 1 to 2. At the maximum the result is no larger than the capacity, which is
    // logged as a failure.
    ssize_t grown = std::min((capacity + 1) * 4 / 3, TextureAtlas::kMaxCapacity);
    if (grown <= capacity || !_textureAtlas->resizeCapacity(grown))
        log("cocos2d: SpriteBatchNode: the atlas cannot grow past %zd quads", capacity);
}

// Makes room for one more quad and tells whether there is any. Growing can fail, so the count is
// compared again. The atlas must not be null; callers test that.
bool SpriteBatchNode::reserveQuad() {
    if (_textureAtlas->getTotalQuads() == _textureAtlas->getCapacity()) increaseAtlasCapacity();
    return _textureAtlas->getTotalQuads() < _textureAtlas->getCapacity();
}

// Whether a quad exists at the index or, with orEnd, whether one may be inserted there. Without an
// atlas the number of descendants stands in for the number of quads.
bool SpriteBatchNode::inAtlas(ssize_t index, bool orEnd) const {
    ssize_t size = _textureAtlas ? _textureAtlas->getTotalQuads() : _descendants.size();
    return index >= 0 && (orEnd ? index <= size : index < size);
}

// Gives the sprite and those below it quads after the last descendant's. The place need not be
// right for drawing, because the sort asked for here corrects it before the next draw.
void SpriteBatchNode::appendChild(Sprite* sprite) {
    if (!sprite) return;
    if (sprite->_batchNode && sprite->_batchNode != this) {
        log("cocos2d: SpriteBatchNode: the sprite is in another batch node");
        return;
    }
    _reorderChildDirty = true;
    for (Sprite* next : spriteSubtree(sprite)) {
        bool elsewhere = next->_batchNode && next->_batchNode != this;
        // A sprite already pointing here but not among the descendants still gets its place.
        if (elsewhere || (next->_batchNode == this && _descendants.contains(next))) continue;
        // With no room left, the sprites handled so far keep their quads and the rest of the
        // subtree gets none.
        if (_textureAtlas && !reserveQuad()) return;
        // After the last descendant.
        ssize_t index = _descendants.empty() ? 0 : _descendants.back()->_atlasIndex + 1;
        if (!inAtlas(index, true)) index = _textureAtlas ? _textureAtlas->getTotalQuads() : _descendants.size();
        // Quads added by insertQuadFromSprite belong to no descendant and may lie behind the last
        // one. With five quads and the last descendant at 2, the new quad goes to 3, and the
        // sprites at 3 and 4 move to 4 and 5.
        if (inAtlas(index, false))
            for (Sprite* other : _batchedSprites)
                if (other != next && other->_atlasIndex >= index) ++other->_atlasIndex;
        next->setBatchNode(this);
        // Set after setBatchNode, which clears the index of a sprite that is new to this batch
        // node.
        next->_atlasIndex = index;
        // The quad inserted below may still be in node space; being dirty makes updateTransform
        // replace it with one in this node's space.
        next->setDirty(true);
        if (_textureAtlas) _textureAtlas->insertQuad(next->_quad, index);
        _descendants.pushBack(next);
    }
}

void SpriteBatchNode::removeSpriteFromAtlas(Sprite* sprite) {
    if (sprite) removeSpritesFromAtlas({sprite});
}

void SpriteBatchNode::removeSpritesFromAtlas(const std::vector<Sprite*>& sprites) {
    // Held here: the descendants may hold the last references.
    Vector<Sprite*> leaving;
    // A list that names both a sprite and one below it would otherwise handle the lower one twice.
    std::unordered_set<Sprite*> seen;
    for (Sprite* sprite : sprites)
        for (Sprite* next : spriteSubtree(sprite))
            if (seen.insert(next).second) leaving.pushBack(next);

    // Each place given up once: later places move down by the places given
    // up before them.
    std::vector<ssize_t> places;
    // Collected before setBatchNode(nullptr) below, which wipes the indexes.
    for (Sprite* next : leaving)
        if (next->_batchNode == this && inAtlas(next->_atlasIndex, false)) places.push_back(next->_atlasIndex);
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    if (_textureAtlas) _textureAtlas->removeQuadsAtIndexes(places);

    auto stays = std::stable_partition(_descendants.begin(), _descendants.end(),
                                       [&](Sprite* s) { return !seen.count(s); });
    _descendants.erase(stays, _descendants.end());
    for (Sprite* next : leaving)
        if (next->_batchNode == this) next->setBatchNode(nullptr);
    if (places.empty()) return;
    // The leaving sprites are out of the set by now, so only those that stay are moved.
    // lower_bound counts the places below an index: with 1 and 3 given up, index 2 becomes 1 and
    // index 5 becomes 3, while an uninitialised -1 stays as it is.
    for (Sprite* other : _batchedSprites)
        other->_atlasIndex -= std::lower_bound(places.begin(), places.end(), other->_atlasIndex) - places.begin();
}

// Puts a sprite's quad into the atlas without making it a child or a descendant. Nothing here
// retains the sprite.
void SpriteBatchNode::insertQuadFromSprite(Sprite* sprite, ssize_t index) {
    if (!sprite || !_textureAtlas || !inAtlas(index, true)) return;
    if (sprite->_batchNode && sprite->_batchNode != this) {
        log("cocos2d: SpriteBatchNode: the sprite is in another batch node");
        return;
    }
    if (!reserveQuad()) return;
    // Done before the sprite takes the index, so that no two sprites share a place.
    for (Sprite* other : _batchedSprites)
        if (other != sprite && other->_atlasIndex >= index) ++other->_atlasIndex;
    sprite->setBatchNode(this);
    sprite->_atlasIndex = index;
    _textureAtlas->insertQuad(sprite->_quad, index);
    sprite->setDirty(true);
    // Run at once, so that the atlas gets the corners in this node's space without waiting for a
    // visit.
    sprite->updateTransform();
}

// Here z is both the z-order and the atlas index, and therefore has to lie within the atlas or at
// its end. No quad is inserted or shifted.
SpriteBatchNode* SpriteBatchNode::addSpriteWithoutQuad(Sprite* child, int z, int tag) {
    if (!child || !inAtlas(z, true) || (child->_batchNode && child->_batchNode != this)) return this;
    // Node's version on purpose: this class's addChild would append a quad.
    Node::addChild(child, z, tag);
    if (child->getParent() != this) return this;
    child->setBatchNode(this);
    child->_atlasIndex = z;
    if (!_descendants.contains(child)) {
        // Inserting before the first descendant with an index of z or more keeps the list in atlas
        // order.
        auto at = std::find_if(_descendants.begin(), _descendants.end(),
                               [z](const Sprite* s) { return s->_atlasIndex >= z; });
        _descendants.insert(at - _descendants.begin(), child);
    }
    // The caller places the quad; the children's order is not the atlas's.
    reorderBatch(false);
    return this;
}

// Atlas indexes.

ssize_t SpriteBatchNode::rebuildIndexInOrder(Sprite* parent, ssize_t index) {
    // Hands out consecutive indexes in drawing order and returns the next free one, or the given
    // index if nothing was done. Only the numbers change; the quads stay where they are.
    if (!parent || parent->_batchNode != this || !inAtlas(index, true)) return index;
    for (Sprite* sprite : spritesInDrawingOrder(parent))
        if (sprite->_batchNode == this) sprite->_atlasIndex = index++;
    return index;
}

ssize_t SpriteBatchNode::lowestAtlasIndexInChild(Sprite* sprite) {
    if (!sprite) return Sprite::INDEX_NOT_INITIALIZED;
    // Its first child while that is drawn before its parent.
    for (Sprite* first; (first = extremeSpriteChild(sprite, false)) && first->getLocalZOrder() < 0;) sprite = first;
    return sprite->_atlasIndex;
}

ssize_t SpriteBatchNode::highestAtlasIndexInChild(Sprite* sprite) {
    if (!sprite) return Sprite::INDEX_NOT_INITIALIZED;
    // Its last child while that is drawn after its parent.
    for (Sprite* last; (last = extremeSpriteChild(sprite, true)) && last->getLocalZOrder() >= 0;) sprite = last;
    return sprite->_atlasIndex;
}

// Works out where a sprite's quad would belong if the sprite had z-order z under its present
// parent. It only reads the tree and the indexes; it does not insert or shift anything.
ssize_t SpriteBatchNode::atlasIndexForChild(Sprite* sprite, int z) {
    if (!sprite) return Sprite::INDEX_NOT_INITIALIZED;
    Node* parent = sprite->getParent();
    auto* parentSprite = dynamic_cast<Sprite*>(parent);
    if (!parent || (parent != this && !parentSprite)) return Sprite::INDEX_NOT_INITIALIZED;

    // Where the sprite goes among its siblings: after those of lower z, and
    // after those of its z unless it is already there and came first.
    std::vector<Sprite*> siblings = spriteChildrenInOrder(parent);
    // The sprite must not be found as its own neighbour.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), sprite), siblings.end());
    bool placed = z == sprite->getLocalZOrder() && parent->getChildren().contains(sprite);
    auto spot = std::find_if(siblings.begin(), siblings.end(), [&](const Sprite* s) {
        return s->getLocalZOrder() > z || (s->getLocalZOrder() == z && placed && drawnBefore(sprite, s));
    });
    // Take a parent sprite at index 4 with leaf children at z -1 (index 3) and z 1 (index 5). For
    // z 2 the previous sibling is the one at 5, giving 6. For z 0 it is the one at 3, but the
    // parent lies between, giving 4 + 1 = 5. For z -2 there is none, and the next sibling's lowest
    // index gives 3.
    Sprite* previous = spot == siblings.begin() ? nullptr : *(spot - 1);
    Sprite* next = spot == siblings.end() ? nullptr : *spot;

    // Right after the previous sibling's sprites, unless the parent sprite
    // itself is drawn between them.
    if (previous && (!parentSprite || (previous->getLocalZOrder() < 0) == (z < 0)))
        return highestAtlasIndexInChild(previous) + 1;
    if (!parentSprite) return 0;
    if (z >= 0) return parentSprite->_atlasIndex + 1;
    // First of the parent's sprites: before the next sibling drawn before the
    // parent, or before the parent.
    if (next && next->getLocalZOrder() < 0) return lowestAtlasIndexInChild(next);
    // Nothing is drawn before the parent yet, so the sprite takes the parent's place and the
    // parent would move up by one.
    return parentSprite->_atlasIndex;
}

// Children.

bool SpriteBatchNode::acceptsChild(Node* child) const {
    // Null gives no sprite either and is refused without a message, so callers may use an accepted
    // child without testing it.
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        if (child) log("cocos2d: SpriteBatchNode: only sprites can be children");
        return false;
    }
    // All quads are drawn with the atlas's one texture, so a sprite with another would show the
    // wrong picture.
    if (sprite->getTexture() != getTexture()) {
        log("cocos2d: SpriteBatchNode: a child sprite must use the batch node's texture");
        return false;
    }
    if (sprite->_batchNode && sprite->_batchNode != this) {
        log("cocos2d: SpriteBatchNode: the sprite is in another batch node");
        return false;
    }
    return true;
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    if (!acceptsChild(child)) return;
    Node::addChild(child, localZOrder, tag);
    // Only if Node::addChild really attached the child does it get quads.
    if (child->getParent() == this) appendChild(static_cast<Sprite*>(child));
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!acceptsChild(child)) return;
    Node::addChild(child, localZOrder, name);
    if (child->getParent() == this) appendChild(static_cast<Sprite*>(child));
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    if (!child || !_children.contains(child)) return;
    // Before the child leaves the tree, because its subtree is walked to find the quads to give
    // up.
    if (auto* sprite = dynamic_cast<Sprite*>(child)) removeSpriteFromAtlas(sprite);
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeChildAtIndex(ssize_t index, bool doCleanup) {
    if (Node* child = _children.at(index)) removeChild(child, doCleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    // A copy again, as setBatchNode erases from the set. Sprites that have a quad here without
    // being children are let go as well.
    std::vector<Sprite*> sprites(_batchedSprites.begin(), _batchedSprites.end());
    for (Sprite* sprite : sprites) sprite->setBatchNode(nullptr);
    Node::removeAllChildrenWithCleanup(cleanup);
    _descendants.clear();
    // Everything goes, so the atlas is emptied in one step and no index needs renumbering.
    if (_textureAtlas) _textureAtlas->removeAllQuads();
}

void SpriteBatchNode::sortAllChildren() {
    if (!_reorderChildDirty) return;
    Node::sortAllChildren();
    // Sorts the children at every level below with an explicit stack, so depth does not use up the
    // call stack.
    std::vector<Node*> pending(_children.begin(), _children.end());
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        node->sortAllChildren();
        pending.insert(pending.end(), node->getChildren().begin(), node->getChildren().end());
    }

    // The places the sprites hold, given out again in drawing order.
    std::vector<Sprite*> order;
    std::vector<ssize_t> places;
    for (Sprite* sprite : spritesInDrawingOrder(this)) {
        // Sprites in the tree without a quad here take no part in the exchange.
        if (sprite->_batchNode != this || !inAtlas(sprite->_atlasIndex, false)) continue;
        order.push_back(sprite);
        places.push_back(sprite->_atlasIndex);
    }
    // The set of places stays the same and only their owners change, so quads of sprites outside
    // the tree are not touched. If the drawing order A, B, C holds places 4, 0 and 2, they become
    // 0, 2 and 4.
    std::sort(places.begin(), places.end());
    if (_textureAtlas) {
        std::vector<V3F_C4B_T2F_Quad> quads;
        quads.reserve(order.size());
        const V3F_C4B_T2F_Quad* atlasQuads = _textureAtlas->getQuads();
        // All quads are copied out first, since writing them straight into place could overwrite
        // one still to be read.
        for (Sprite* sprite : order) quads.push_back(atlasQuads[sprite->_atlasIndex]);
        for (std::size_t i = 0; i < order.size(); ++i) _textureAtlas->updateQuad(quads[i], places[i]);
    }
    for (std::size_t i = 0; i < order.size(); ++i) order[i]->_atlasIndex = places[i];
    // appendChild takes the last descendant's index as the end of the tree's quads, so the list
    // has to follow the new order.
    std::stable_sort(_descendants.begin(), _descendants.end(),
                     [](const Sprite* a, const Sprite* b) { return a->_atlasIndex < b->_atlasIndex; });
}

void SpriteBatchNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    // Comes before updateTransform, so that dirty sprites write their quads at their final
    // indexes.
    sortAllChildren();
    Node::updateTransform();
    // The quads are in this node's space, so its own transform is applied to the whole atlas here,
    // and moving the batch node needs no quad rewritten.
    draw(renderer, modelViewTransform(parentTransform), parentFlags);
}

void SpriteBatchNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // An atlas without quads is not sent to the renderer at all.
    if (!drawsInto(renderer) || !_textureAtlas || _textureAtlas->getTotalQuads() == 0) return;
    renderer->addQuads(_globalZOrder,
                       drawMaterial(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, _textureAtlas->getTexture(), _blendFunc),
                       _textureAtlas->getQuads(), static_cast<std::size_t>(_textureAtlas->getTotalQuads()), transform);
}

} // namespace cocos2d
