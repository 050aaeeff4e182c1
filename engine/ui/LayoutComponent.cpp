/*
 * Keeps a node placed and sized against its parent through stored margins and percentages. Control
 * runs two ways: the setters that move, resize or re-anchor the owner change it first and then
 * derive margins and percentages from the result, while refreshLayout reads those stored values
 * and writes size and position back to the owner. Without an owner the getters give zero values
 * and the setters do nothing; without a parent the owner still changes, but the stored values stay
 * as they were.
 */
#include "ui/LayoutComponent.h"

#include "2d/Node.h"
#include "ui/Widget.h"

namespace cocos2d {
namespace ui {

namespace {

// Where an owner without layout reads: nothing moves.
const Vec2 kNoPoint;
const Size kNoSize;

} // namespace

LayoutComponent* LayoutComponent::bindLayoutComponent(Node* node) {
    if (!node) return nullptr;
    // The cast also fails for a component of another class under this name; a new one is then
    // tried, and null comes back if the node refuses it.
    if (auto* layout = dynamic_cast<LayoutComponent*>(node->getComponent(kName))) return layout;
    LayoutComponent* layout = create();
    return node->addComponent(layout) ? layout : nullptr;
}

bool LayoutComponent::parentSize(Size* size) const {
    const Node* parent = _owner ? _owner->getParent() : nullptr;
    if (!parent) return false;
    *size = parent->getContentSize();
    return true;
}

// Fractions of the parent, 1 being its whole side. They wait for refreshLayout, and a setSize or
// setPosition before that overwrites them.
void LayoutComponent::setPercentContentSize(const Vec2& percent) {
    _percentWidth = percent.x;
    _percentHeight = percent.y;
}

const Vec2& LayoutComponent::getAnchorPosition() const { return _owner ? _owner->getAnchorPoint() : kNoPoint; }

void LayoutComponent::setAnchorPosition(const Vec2& point) {
    if (!_owner) return;
    _owner->setAnchorPoint(point);
    reckonFromOwner();
}

const Vec2& LayoutComponent::getPosition() const { return _owner ? _owner->getPosition() : kNoPoint; }

void LayoutComponent::setPosition(const Vec2& position) {
    if (!_owner) return;
    _owner->setPosition(position);
    reckonFromOwner();
}

const Size& LayoutComponent::getSize() const { return _owner ? _owner->getContentSize() : kNoSize; }

void LayoutComponent::setSize(const Size& size) {
    if (!_owner) return;
    _owner->setContentSize(size);
    reckonFromOwner();
}

// Leaves _usingPercentContentSize alone, so with that set the size stays a percentage even after a
// call with false.
void LayoutComponent::setPercentOnlyEnabled(bool enable) {
    _percentWidthEnabled = _percentHeightEnabled = enable;
    _positionPercentXEnabled = _positionPercentYEnabled = enable;
}

void LayoutComponent::reckonFromOwner() {
    Size parent;
    if (!parentSize(&parent)) return;
    const Size& size = _owner->getContentSize();
    const Vec2& anchor = _owner->getAnchorPoint();
    const Vec2& at = _owner->getPosition();
    // Position is the anchor's, so the box's corner is found first. Parent 200 wide, owner 50
    // wide, anchor 0.5 at x 100: left is 75, right margin 200 - 125 = 75, position 0.5, width
    // 0.25.
    float left = at.x - anchor.x * size.width, bottom = at.y - anchor.y * size.height;
    _leftMargin = left;
    _rightMargin = parent.width - (left + size.width);
    _bottomMargin = bottom;
    _topMargin = parent.height - (bottom + size.height);
    // An empty side gives no percentage.
    if (parent.width > 0) {
        _positionPercentX = at.x / parent.width;
        _percentWidth = size.width / parent.width;
    }
    if (parent.height > 0) {
        _positionPercentY = at.y / parent.height;
        _percentHeight = size.height / parent.height;
    }
}

void LayoutComponent::refreshLayout() {
    Size parent;
    if (!_active || !parentSize(&parent)) return;
    // A widget's own percentage size and position come first.
    if (auto* widget = dynamic_cast<Widget*>(_owner)) widget->updateSizeAndPosition(parent);

    // Read after the widget's update, so an axis without a rule below keeps the widget's result.
    Size size = _owner->getContentSize();
    if (_percentWidthEnabled || _usingPercentContentSize)
        size.width = parent.width * _percentWidth;
    else if (_stretchWidthEnabled)
        size.width = parent.width - _leftMargin - _rightMargin;
    if (_percentHeightEnabled || _usingPercentContentSize)
        size.height = parent.height * _percentHeight;
    else if (_stretchHeightEnabled)
        size.height = parent.height - _topMargin - _bottomMargin;
    // Margins wider than the parent would give a negative side: 100 - 60 - 60 = -20 becomes 0.
    if (size.width < 0) size.width = 0;
    if (size.height < 0) size.height = 0;
    _owner->setContentSize(size);

    const Vec2& anchor = _owner->getAnchorPoint();
    Vec2 at = _owner->getPosition();
    // The position needs the final size from above. A percentage puts the anchor point there, not
    // the box's edge, and overrides the edge.
    if (_positionPercentXEnabled) {
        at.x = parent.width * _positionPercentX;
    } else {
        switch (_horizontalEdge) {
        case HorizontalEdge::Left: at.x = _leftMargin + anchor.x * size.width; break;
        // Parent 200, right margin 20, width 50, anchor 0.5: 200 - 20 - 25 = 155.
        case HorizontalEdge::Right: at.x = parent.width - _rightMargin - (1 - anchor.x) * size.width; break;
        case HorizontalEdge::Center: at.x = parent.width / 2 + (anchor.x - 0.5f) * size.width; break;
        // Stretched, the box starts at the left margin.
        case HorizontalEdge::None:
            if (_stretchWidthEnabled) at.x = _leftMargin + anchor.x * size.width;
            break;
        }
    }
    if (_positionPercentYEnabled) {
        at.y = parent.height * _positionPercentY;
    } else {
        switch (_verticalEdge) {
        case VerticalEdge::Bottom: at.y = _bottomMargin + anchor.y * size.height; break;
        case VerticalEdge::Top: at.y = parent.height - _topMargin - (1 - anchor.y) * size.height; break;
        case VerticalEdge::Center: at.y = parent.height / 2 + (anchor.y - 0.5f) * size.height; break;
        case VerticalEdge::None:
            if (_stretchHeightEnabled) at.y = _bottomMargin + anchor.y * size.height;
            break;
        }
    }
    _owner->setPosition(at);
}

} // namespace ui
} // namespace cocos2d
