/*
 * Keeps one entry of ratio and offset per child and moves the children as the node's own position
 * changes. Adding a child places it at once; later setPosition and visit both go through
 * followPosition, which replaces the children only if the position differs from the last one
 * handled. Entries do not retain their children, so each removal drops them while the children are
 * still alive.
 */
#include "2d/ParallaxNode.h"

#include <algorithm>

#include "base/Console.h"

namespace cocos2d {

ParallaxNode* ParallaxNode::create() {
    return createAutoreleased<ParallaxNode>([](ParallaxNode* node) { return node->init(); });
}

void ParallaxNode::addChild(Node* child, int localZOrder, const Vec2& parallaxRatio, const Vec2& positionOffset) {
    // A node being destroyed has no entries to add to.
    if (!child || getReferenceCount() == 0) return;
    Node::addChild(child, localZOrder, child->getTag());
    // The base class may not have taken the child; an entry without a parent link must not be
    // kept.
    if (child->getParent() != this) return;
    // A child re-added from a hook of its removal keeps one entry.
    std::erase_if(_parallaxArray, [child](const PointObject& point) { return point.child == child; });
    _parallaxArray.push_back(PointObject{parallaxRatio, positionOffset, child});
    place(_parallaxArray.back());
}

void ParallaxNode::addChild(Node*, int, int) { refuseChild(); }

void ParallaxNode::addChild(Node*, int, const std::string&) { refuseChild(); }

void ParallaxNode::refuseChild() {
    log("ParallaxNode: a child needs a parallax ratio and an offset: addChild(child, z, ratio, offset)");
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    if (!child || child->getParent() != this) return;
    // forgetLeftChildren reads the parent of each entry's child, so this one has to outlive the
    // base removal.
    child->retain();
    Node::removeChild(child, cleanup);
    forgetLeftChildren();
    child->release();
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    // Held until their entries are gone.
    Vector<Node*> children(_children);
    Node::removeAllChildrenWithCleanup(cleanup);
    forgetLeftChildren();
}

void ParallaxNode::forgetLeftChildren() {
    std::erase_if(_parallaxArray, [this](const PointObject& point) { return point.child->getParent() != this; });
}

void ParallaxNode::setParallaxArray(const std::vector<PointObject>& parallaxArray) {
    if (getReferenceCount() == 0) return;
    std::vector<PointObject> taken;
    for (const PointObject& point : parallaxArray) {
        if (!point.child || !_children.contains(point.child)) continue;
        // A later entry replaces an earlier one and takes its own place in the order: A, B, A
        // becomes B, A.
        std::erase_if(taken, [&point](const PointObject& other) { return other.child == point.child; });
        taken.push_back(point);
    }
    _parallaxArray = std::move(taken);
    for (const PointObject& point : _parallaxArray) place(point);
}

void ParallaxNode::setPosition(float x, float y) {
    Node::setPosition(x, y);
    followPosition();
}

void ParallaxNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // The transform applies a normalized position.
    getNodeToParentTransform();
    followPosition();
    Node::visit(renderer, parentTransform, parentFlags);
}

void ParallaxNode::followPosition() {
    if (getPosition() == _lastPosition) return;
    _lastPosition = getPosition();
    for (const PointObject& point : _parallaxArray) place(point);
}

// The child's position is relative to this node, whose own position is added by its transform,
// hence ratio - 1. With position 100, ratio 0.5 and offset 10 the child is set to 100 * -0.5 + 10
// = -40, which lands at 60, the same as 100 * 0.5 + 10.
void ParallaxNode::place(const PointObject& point) const {
    const Vec2& position = getPosition();
    point.child->setPosition(position.x * (point.ratio.x - 1.0f) + point.offset.x,
                             position.y * (point.ratio.y - 1.0f) + point.offset.y);
}

} // namespace cocos2d
