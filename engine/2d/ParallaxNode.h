#pragma once

#include <vector>

#include "2d/Node.h"

namespace cocos2d {

// A node whose children move at their own ratios of its position: a child
// added with a parallax ratio and a position offset is kept at the node's
// position times the ratio, plus the offset (in the node's parent's space,
// before any rotation or scale of the node), so a ratio of 1 moves it with
// the node and a ratio of 0 keeps it still. Children follow when the
// position is set and when the node is visited.
class ParallaxNode : public Node {
public:
    // A child's ratio and offset; the child is not retained, the node's
    // children list holds it.
    struct PointObject {
        Vec2 ratio;
        Vec2 offset;
        Node* child = nullptr;
    };

    static ParallaxNode* create();

    ParallaxNode() = default;

    void addChild(Node* child, int localZOrder, const Vec2& parallaxRatio, const Vec2& positionOffset);
    // The other forms are refused, with a log line: a child needs a ratio
    // and an offset.
    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // One entry per child, in the order they were added.
    const std::vector<PointObject>& getParallaxArray() const { return _parallaxArray; }
    // Takes the entries of its own children only, the last one of each.
    void setParallaxArray(const std::vector<PointObject>& parallaxArray);

    using Node::setPosition;
    void setPosition(float x, float y) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;

private:
    static void refuseChild();
    // Places the children anew when the position has moved since.
    void followPosition();
    void place(const PointObject& point) const;
    // Drops the entries of children that are no longer its own; each of
    // them must still be alive.
    void forgetLeftChildren();

    std::vector<PointObject> _parallaxArray;
    Vec2 _lastPosition;
};

} // namespace cocos2d
