#pragma once

#include "actions/Action.h"
#include "math/Rect.h"

namespace cocos2d {

// Moves its target (a layer, say) so that the followed node stays at the
// centre of the visible size; with a boundary, the target moves only as far
// as keeps that rectangle of the world on screen. Done once the followed
// node no longer runs.
class Follow : public Action {
public:
    static Follow* create(Node* followedNode, const Rect& rect = Rect::ZERO);
    ~Follow() override;
    // Refuses a null node. The node is retained; a zero rectangle sets no
    // boundary.
    bool initWithTarget(Node* followedNode, const Rect& rect = Rect::ZERO);

    bool isBoundarySet() const { return _boundarySet; }
    void setBoundarySet(bool value) { _boundarySet = value; }

    Follow* clone() const override;
    Follow* reverse() const override { return clone(); }
    bool isDone() const override;
    void step(float dt) override;

private:
    Node* _followedNode = nullptr;
    Rect _worldRect;
    bool _boundarySet = false;
};

} // namespace cocos2d
