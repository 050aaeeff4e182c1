#include "2d/ClippingNode.h"

namespace cocos2d {

ClippingNode* ClippingNode::create() {
    return createAutoreleased<ClippingNode>([](ClippingNode* node) { return node->init(); });
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return createAutoreleased<ClippingNode>([stencil](ClippingNode* node) { return node->init(stencil); });
}

ClippingNode::~ClippingNode() { safeRelease(_stencil); }

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    if (stencil && !mayHold(stencil)) return false;
    setStencil(stencil);
    _alphaThreshold = 1.0f;
    _inverted = false;
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil && !mayHold(stencil)) return;
    retainAssign(_stencil, stencil);
}

} // namespace cocos2d
