#include "2d/ProtectedNode.h"

#include <algorithm>
#include <vector>

#include "base/Director.h"

namespace cocos2d {

namespace {

// The drawing order: local z-order, then arrival.
bool drawsBefore(const Node* a, const Node* b) {
    return a->getLocalZOrder() < b->getLocalZOrder() ||
           (a->getLocalZOrder() == b->getLocalZOrder() && a->getOrderOfArrival() < b->getOrderOfArrival());
}

} // namespace

ProtectedNode* ProtectedNode::create() {
    return createAutoreleased<ProtectedNode>([](ProtectedNode* node) { return node->init(); });
}

ProtectedNode::~ProtectedNode() {
    // Out of the list before they go: their destructors' hooks may reach
    // this node.
    Vector<Node*> children(std::move(_protectedChildren));
    for (Node* child : children)
        if (child->_parent == this) child->_parent = nullptr;
}

// The protected list.

void ProtectedNode::addProtectedChild(Node* child) {
    if (child) addProtectedChild(child, child->getLocalZOrder(), child->getTag());
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder) {
    if (child) addProtectedChild(child, localZOrder, child->getTag());
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder, int tag) {
    adoptChild(child, localZOrder, tag, "", true, _protectedChildren, _reorderProtectedChildDirty);
}

Node* ProtectedNode::getProtectedChildByTag(int tag) const {
    if (dying() || tag == INVALID_TAG) return nullptr;
    for (Node* child : _protectedChildren)
        if (child->getTag() == tag) return child;
    return nullptr;
}

void ProtectedNode::removeProtectedChild(Node* child, bool cleanup) {
    if (!child || dying() || !_protectedChildren.contains(child)) return;
    child->retain();
    // Exits, cleans up and lets go of the child as for an ordinary one;
    // then out of this list, unless a hook gave it back.
    detachChild(child, cleanup);
    if (child->_parent != this) _protectedChildren.eraseObject(child);
    child->release();
}

void ProtectedNode::removeProtectedChildByTag(int tag, bool cleanup) {
    if (Node* child = getProtectedChildByTag(tag)) removeProtectedChild(child, cleanup);
}

void ProtectedNode::removeAllProtectedChildren() { removeAllProtectedChildrenWithCleanup(true); }

void ProtectedNode::removeAllProtectedChildrenWithCleanup(bool cleanup) {
    if (dying()) return;
    // Those added meanwhile stay.
    Vector<Node*> children(_protectedChildren);
    for (Node* child : children) removeProtectedChild(child, cleanup);
}

void ProtectedNode::reorderProtectedChild(Node* child, int localZOrder) {
    if (!child || dying() || !_protectedChildren.contains(child)) return;
    _reorderProtectedChildDirty = true;
    child->_orderOfArrival = nextOrderOfArrival();
    child->_setLocalZOrder(localZOrder);
}

void ProtectedNode::sortAllProtectedChildren() {
    if (dying() || !_reorderProtectedChildDirty) return;
    std::stable_sort(_protectedChildren.begin(), _protectedChildren.end(), drawsBefore);
    _reorderProtectedChildDirty = false;
}

bool ProtectedNode::listsChild(Node* child) const {
    return Node::listsChild(child) || _protectedChildren.contains(child);
}

void ProtectedNode::removeChild(Node* child, bool cleanup) {
    if (child && _protectedChildren.contains(child))
        removeProtectedChild(child, cleanup);
    else
        Node::removeChild(child, cleanup);
}

void ProtectedNode::reorderChild(Node* child, int localZOrder) {
    if (child && _protectedChildren.contains(child))
        reorderProtectedChild(child, localZOrder);
    else
        Node::reorderChild(child, localZOrder);
}

// Cascades.

template <class Each>
void ProtectedNode::eachProtectedChild(Each each) {
    // Indexed and bounds-checked each step: the call may change the list.
    for (std::ptrdiff_t i = 0; i < _protectedChildren.size(); ++i) each(_protectedChildren.at(i));
}

void ProtectedNode::updateDisplayedOpacity(GLubyte parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    if (!_cascadeOpacityEnabled) return;
    eachProtectedChild([this](Node* child) { child->updateDisplayedOpacity(_displayedOpacity); });
}

void ProtectedNode::disableCascadeOpacity() {
    Node::disableCascadeOpacity();
    eachProtectedChild([](Node* child) { child->updateDisplayedOpacity(255); });
}

void ProtectedNode::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    if (!_cascadeColorEnabled) return;
    eachProtectedChild([this](Node* child) { child->updateDisplayedColor(_displayedColor); });
}

void ProtectedNode::disableCascadeColor() {
    Node::disableCascadeColor();
    eachProtectedChild([](Node* child) { child->updateDisplayedColor(Color3B::WHITE); });
}

void ProtectedNode::setCameraMask(unsigned short mask, bool applyChildren) {
    Node::setCameraMask(mask, applyChildren);
    if (applyChildren) eachProtectedChild([mask](Node* child) { child->setCameraMask(mask, true); });
}

// Life cycle.

template <class Base, class Each>
void ProtectedNode::extendHook(Base base, Each each) {
    unsigned int runs = _lifeCycleRuns, walks = _protectedWalks;
    base();
    if (_lifeCycleRuns == runs || _protectedWalks != walks) return;
    ++_protectedWalks;
    // The children at the start; only those still its own get the call.
    Vector<Node*> children(_protectedChildren);
    for (Node* child : children)
        if (child->_parent == this) each(child);
}

void ProtectedNode::onEnter() {
    extendHook([this] { Node::onEnter(); },
               [](Node* child) {
                   if (!child->_running) child->onEnter();
               });
}

void ProtectedNode::onEnterTransitionDidFinish() {
    extendHook([this] { Node::onEnterTransitionDidFinish(); },
               [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void ProtectedNode::onExitTransitionDidStart() {
    extendHook([this] { Node::onExitTransitionDidStart(); }, [](Node* child) { child->onExitTransitionDidStart(); });
}

void ProtectedNode::onExit() {
    extendHook([this] { Node::onExit(); }, [](Node* child) { child->onExit(); });
}

void ProtectedNode::cleanup() {
    extendHook([this] { Node::cleanup(); }, [](Node* child) { child->cleanup(); });
}

// Drawing.

void ProtectedNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    Mat4 modelView = parentTransform * getNodeToParentTransform();
    Director* director = Director::getInstanceIfAlive();
    if (director) {
        director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, modelView);
    }
    sortAllChildren();
    sortAllProtectedChildren();
    // Both lists in one order, held: a drawing hook may change them.
    Vector<Node*> children(_children), protectedChildren(_protectedChildren);
    std::vector<Node*> order(static_cast<std::size_t>(children.size() + protectedChildren.size()));
    std::merge(children.begin(), children.end(), protectedChildren.begin(), protectedChildren.end(), order.begin(),
               drawsBefore);
    auto front = std::find_if(order.begin(), order.end(), [](const Node* child) { return child->_localZOrder >= 0; });
    auto visitChild = [&](Node* child) {
        if (child->_parent == this) child->visit(renderer, modelView, parentFlags);
    };
    std::for_each(order.begin(), front, visitChild);
    draw(renderer, modelView, parentFlags);
    std::for_each(front, order.end(), visitChild);
    if (director) director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

} // namespace cocos2d
