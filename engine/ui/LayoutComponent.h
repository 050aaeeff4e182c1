#pragma once

#include <string>

#include "2d/Component.h"
#include "math/Vec2.h"
#include "math/Rect.h"

namespace cocos2d {
namespace ui {

// Places and sizes its owner against the owner's parent. refreshLayout
// works from the parent's content size, after a widget owner's own size and
// position percentages:
// - size: a percentage of the parent's (percent width or height enabled, or
//   the percent content size in use), else stretched between the margins
//   (stretch enabled), else the owner's own;
// - position: a percentage of the parent's size (position percent enabled),
//   else by the edge: the left or bottom margin from that side, the right or
//   top margin from the other, or centred; with no edge the owner stays.
// Margins are those of the owner's box, whatever its anchor. Setting the
// position or size through the component moves the owner at once and
// reckons the margins and percentages anew.
class LayoutComponent : public Component {
public:
    enum class HorizontalEdge { None, Left, Right, Center };
    enum class VerticalEdge { None, Bottom, Top, Center };

    // The name the component takes on its owner.
    static inline const std::string kName = "__ui_layout";

    static LayoutComponent* create() {
        auto* component = new LayoutComponent();
        component->autorelease();
        return component;
    }
    // The node's layout component, added when it has none; null for no node.
    static LayoutComponent* bindLayoutComponent(Node* node);

    LayoutComponent() { setName(kName); }

    void setUsingPercentContentSize(bool enable) { _usingPercentContentSize = enable; }
    bool getUsingPercentContentSize() const { return _usingPercentContentSize; }
    void setPercentContentSize(const Vec2& percent);
    Vec2 getPercentContentSize() const { return Vec2(_percentWidth, _percentHeight); }

    const Vec2& getAnchorPosition() const;
    void setAnchorPosition(const Vec2& point);
    const Vec2& getPosition() const;
    void setPosition(const Vec2& position);

    bool isPositionPercentXEnabled() const { return _positionPercentXEnabled; }
    void setPositionPercentXEnabled(bool enable) { _positionPercentXEnabled = enable; }
    float getPositionPercentX() const { return _positionPercentX; }
    void setPositionPercentX(float percent) { _positionPercentX = percent; }
    bool isPositionPercentYEnabled() const { return _positionPercentYEnabled; }
    void setPositionPercentYEnabled(bool enable) { _positionPercentYEnabled = enable; }
    float getPositionPercentY() const { return _positionPercentY; }
    void setPositionPercentY(float percent) { _positionPercentY = percent; }

    HorizontalEdge getHorizontalEdge() const { return _horizontalEdge; }
    void setHorizontalEdge(HorizontalEdge edge) { _horizontalEdge = edge; }
    VerticalEdge getVerticalEdge() const { return _verticalEdge; }
    void setVerticalEdge(VerticalEdge edge) { _verticalEdge = edge; }

    float getLeftMargin() const { return _leftMargin; }
    void setLeftMargin(float margin) { _leftMargin = margin; }
    float getRightMargin() const { return _rightMargin; }
    void setRightMargin(float margin) { _rightMargin = margin; }
    float getTopMargin() const { return _topMargin; }
    void setTopMargin(float margin) { _topMargin = margin; }
    float getBottomMargin() const { return _bottomMargin; }
    void setBottomMargin(float margin) { _bottomMargin = margin; }

    const Size& getSize() const;
    void setSize(const Size& size);
    float getSizeWidth() const { return getSize().width; }
    void setSizeWidth(float width) { setSize(Size(width, getSize().height)); }
    float getSizeHeight() const { return getSize().height; }
    void setSizeHeight(float height) { setSize(Size(getSize().width, height)); }

    bool isPercentWidthEnabled() const { return _percentWidthEnabled; }
    void setPercentWidthEnabled(bool enable) { _percentWidthEnabled = enable; }
    float getPercentWidth() const { return _percentWidth; }
    void setPercentWidth(float percent) { _percentWidth = percent; }
    bool isPercentHeightEnabled() const { return _percentHeightEnabled; }
    void setPercentHeightEnabled(bool enable) { _percentHeightEnabled = enable; }
    float getPercentHeight() const { return _percentHeight; }
    void setPercentHeight(float percent) { _percentHeight = percent; }

    bool isStretchWidthEnabled() const { return _stretchWidthEnabled; }
    void setStretchWidthEnabled(bool enable) { _stretchWidthEnabled = enable; }
    bool isStretchHeightEnabled() const { return _stretchHeightEnabled; }
    void setStretchHeightEnabled(bool enable) { _stretchHeightEnabled = enable; }

    // Switches all four percentages at once.
    void setPercentOnlyEnabled(bool enable);
    // An inactive component leaves its owner where it is.
    void setActiveEnabled(bool enable) { _active = enable; }
    bool isActiveEnabled() const { return _active; }

    void refreshLayout();

private:
    // The owner's parent's size; false without owner or parent.
    bool parentSize(Size* size) const;
    // Margins and percentages from where the owner is now.
    void reckonFromOwner();

    HorizontalEdge _horizontalEdge = HorizontalEdge::None;
    VerticalEdge _verticalEdge = VerticalEdge::None;
    float _leftMargin = 0, _rightMargin = 0, _topMargin = 0, _bottomMargin = 0;
    bool _positionPercentXEnabled = false, _positionPercentYEnabled = false;
    float _positionPercentX = 0, _positionPercentY = 0;
    bool _percentWidthEnabled = false, _percentHeightEnabled = false;
    float _percentWidth = 0, _percentHeight = 0;
    bool _usingPercentContentSize = false;
    bool _stretchWidthEnabled = false, _stretchHeightEnabled = false;
    bool _active = true;
};

} // namespace ui
} // namespace cocos2d
