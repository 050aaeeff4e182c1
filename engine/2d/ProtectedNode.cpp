#include "2d/ProtectedNode.h"

#include <algorithm>

namespace cocos2d {

ProtectedNode* ProtectedNode::create() {
    return createAutoreleased<ProtectedNode>([](ProtectedNode* node) { return node->init(); });
}

ProtectedNode::~ProtectedNode() {
    // Let go of by the base destructor with the ordinary children, which
    // frees a chain of any depth in a bounded stack.
    for (Node* child : _protectedChildren) _children.pushBack(child);
    _protectedChildren.clear();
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
    std::stable_sort(_protectedChildren.begin(), _protectedChildren.end(), &Node::drawsBefore);
    _reorderProtectedChildDirty = false;
}

bool ProtectedNode::isSomeNodesParent() const { return Node::isSomeNodesParent() || !_protectedChildren.empty(); }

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

// Walks.

void ProtectedNode::sortAllChildren() {
    Node::sortAllChildren();
    sortAllProtectedChildren();
}

Vector<Node*> ProtectedNode::walkedChildren() const {
    // A plain merge: once both lists are sorted (drawing sorts them first)
    // it is the drawing order, and in any case it gives every child once.
    Vector<Node*> walked(_children.size() + _protectedChildren.size());
    auto a = _children.begin(), b = _protectedChildren.begin();
    while (a != _children.end() || b != _protectedChildren.end()) {
        bool takeProtected = a == _children.end() || (b != _protectedChildren.end() && drawsBefore(*b, *a));
        walked.pushBack(takeProtected ? *b++ : *a++);
    }
    return walked;
}

} // namespace cocos2d
