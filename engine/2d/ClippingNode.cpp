/*
 * Clips a node's children to what its stencil node draws, using the renderer's stencil layers. A
 * visit takes a layer, draws the stencil into it and goes on to the ordinary node visit for the
 * children; visitEnd closes the clip and gives the layer back. Both work through _layers, where
 * nested visits stack up, so pushes and pops must stay paired.
 */
#include "2d/ClippingNode.h"

#include "renderer/Renderer.h"

namespace cocos2d {

ClippingNode* ClippingNode::create() {
    return createAutoreleased<ClippingNode>([](ClippingNode* node) { return node->init(); });
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return createAutoreleased<ClippingNode>([stencil](ClippingNode* node) { return node->init(stencil); });
}

ClippingNode::~ClippingNode() {
    // Before the release, which may free the stencil that removeHolder works on.
    if (_stencil) removeHolder(_stencil, this);
    safeRelease(_stencil);
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    if (stencil && !mayHold(stencil)) return false;
    setStencil(stencil);
    _alphaThreshold = 1.0f;
    _inverted = false;
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil || (stencil && !mayHold(stencil))) return;
    if (_stencil) removeHolder(_stencil, this);
    if (stencil) addHolder(stencil, this);
    retainAssign(_stencil, stencil);
}

namespace {

// Whether `node` or its visible descendants draw over `point`, given in the
// space `node` stands in.
bool drawsAt(Node* node, const Vec2& point) {
    if (!node->isVisible()) return false;
    Vec3 local;
    // Each level takes the point from its parent's space into its own: with only positions set, a
    // stencil at x 100 with a child at x 10 turns 115 into 15, then 5.
    node->getParentToNodeTransform().transformPoint(Vec3(point.x, point.y, 0), &local);
    const Vec2 inNode(local.x, local.y);
    if (node->coversPoint(inNode)) return true;
    for (Node* child : node->getChildren())
        if (drawsAt(child, inNode)) return true;
    return false;
}

}  // namespace

bool ClippingNode::showsChildrenAt(const Vec2& worldPoint) const {
    // The stencil stands in this node's space.
    const bool drawn = _stencil && drawsAt(_stencil, convertToNodeSpace(worldPoint));
    // With no stencil nothing counts as drawn, so the children show only when inverted.
    return drawn != _inverted;
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible || !drawsInto(renderer)) return Node::visit(renderer, parentTransform, parentFlags);
    const int layer = renderer->pushStencilLayer();
    // Stored even when negative, so that visitEnd finds an entry for this visit and knows there is
    // no clip to end.
    _layers.push_back(layer);
    if (layer >= 0) {
        renderer->beginClip(_globalZOrder, layer, _inverted, _alphaThreshold);
        // The stencil stands in this node's space; a stencil of clipping
        // nodes takes further layers, so stencils within stencils end.
        if (_stencil) _stencil->visit(renderer, modelViewTransform(parentTransform), parentFlags);
        renderer->beginClipContent();
    }
    Node::visit(renderer, parentTransform, parentFlags);
}

void ClippingNode::visitEnd(Renderer* renderer) {
    if (_layers.empty()) return;
    const int layer = _layers.back();
    _layers.pop_back();
    if (layer < 0) return;
    renderer->endClip();
    renderer->popStencilLayer();
}

} // namespace cocos2d
