/*
 * Each step places the target so that the followed node lands mid-screen, limited by the world
 * rectangle if a boundary is set. The position is computed afresh from the node, with no regard to
 * elapsed time.
 */
#include "actions/ActionFollow.h"

#include <algorithm>

#include "2d/Director.h"
#include "2d/Node.h"

namespace cocos2d {

Follow* Follow::create(Node* followedNode, const Rect& rect) {
    return createAutoreleased<Follow>([&](Follow* made) { return made->initWithTarget(followedNode, rect); });
}

Follow::~Follow() {
    if (_followedNode) _followedNode->release();
}

bool Follow::initWithTarget(Node* followedNode, const Rect& rect) {
    if (!followedNode) return false;
    // Retained before the old node is released, so that passing the same node again cannot free
    // it.
    followedNode->retain();
    if (_followedNode) _followedNode->release();
    _followedNode = followedNode;
    _worldRect = rect;
    _boundarySet = !(rect == Rect::ZERO);
    return true;
}

Follow* Follow::clone() const {
    if (!_followedNode) return nullptr;
    Follow* copy = create(_followedNode, _worldRect);
    // create derives the flag from the rectangle, which would lose a change made through
    // setBoundarySet.
    if (copy) copy->setBoundarySet(_boundarySet);
    return copy;
}

bool Follow::isDone() const { return !_followedNode || !_followedNode->isRunning(); }

void Follow::step(float) {
    if (!_target || !_followedNode) return;
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 centred = Vec2(visible.width / 2, visible.height / 2) - _followedNode->getPosition();
    if (!_boundarySet) {
        _target->setPosition(centred);
        return;
    }
    // The target's positions that keep the world rectangle on screen; where
    // the rectangle is smaller than the screen, the one that centres it.
    auto range = [](float origin, float extent, float screen) {
        float low = screen - (origin + extent);
        float high = -origin;
        // A world 300 wide at origin 0 on a 480 screen gives low 180 and high 0, so both become
        // 90. This also keeps low <= high, which std::clamp requires.
        if (high < low) low = high = (low + high) / 2;
        return std::pair{low, high};
    };
    const auto [left, right] = range(_worldRect.origin.x, _worldRect.size.width, visible.width);
    const auto [bottom, top] = range(_worldRect.origin.y, _worldRect.size.height, visible.height);
    _target->setPosition(Vec2(std::clamp(centred.x, left, right), std::clamp(centred.y, bottom, top)));
}

} // namespace cocos2d
