#pragma once

#include <functional>

#include "2d/ProtectedNode.h"
#include "ui/ContainerHelpers.h"
#include "ui/Layout.h"

namespace cocos2d {
namespace ui {

class ScrollViewBar;

enum ScrollviewEventType {
    SCROLLVIEW_EVENT_SCROLL_TO_TOP,
    SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM,
    SCROLLVIEW_EVENT_SCROLL_TO_LEFT,
    SCROLLVIEW_EVENT_SCROLL_TO_RIGHT,
    SCROLLVIEW_EVENT_SCROLLING,
    SCROLLVIEW_EVENT_BOUNCE_TOP,
    SCROLLVIEW_EVENT_BOUNCE_BOTTOM,
    SCROLLVIEW_EVENT_BOUNCE_LEFT,
    SCROLLVIEW_EVENT_BOUNCE_RIGHT
};
using SEL_ScrollViewEvent = void (Ref::*)(Ref*, ScrollviewEventType);

// A layout whose children live in one inner container that moves inside the
// view. The container is at least as large as the view, anchored at its
// bottom-left corner, and its position runs from (view - container) (right
// or top edge shown) to 0 (left or bottom edge shown).
//
// Jumps move it at once, scrolls over a time (frame by frame; attenuated, they
// slow down towards the end), and a touch drag, the view's own or one that
// begins on a child, moves it along the view's direction; all stay within
// those bounds. Every move sends SCROLLING and CONTAINER_MOVED to the
// listener, and reaching an edge its SCROLL_TO_ event. Bounce and inertia
// are kept as settings.
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        CONTAINER_MOVED,
        AUTOSCROLL_ENDED
    };
    using ccScrollViewCallback = std::function<void(Ref*, EventType)>;

    static ScrollView* create() { return makeWidget<ScrollView>(); }
    static Ref* createInstance() { return create(); }

    ScrollView();
    ~ScrollView() override;

    bool init() override;
    std::string getDescription() const override;

    virtual void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }

    // The same container for the view's life.
    Layout* getInnerContainer() const { return _innerContainer; }
    // Never smaller than the view; the top edge stays where it was.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // As given: the script's position is not clamped.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void jumpToBottom();
    void jumpToTop();
    void jumpToLeft();
    void jumpToRight();
    void jumpToTopLeft();
    void jumpToTopRight();
    void jumpToBottomLeft();
    void jumpToBottomRight();
    // 0 shows the top (the left), 100 the bottom (the right).
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);

    void scrollToBottom(float timeInSec, bool attenuated);
    void scrollToTop(float timeInSec, bool attenuated);
    void scrollToLeft(float timeInSec, bool attenuated);
    void scrollToRight(float timeInSec, bool attenuated);
    void scrollToTopLeft(float timeInSec, bool attenuated);
    void scrollToTopRight(float timeInSec, bool attenuated);
    void scrollToBottomLeft(float timeInSec, bool attenuated);
    void scrollToBottomRight(float timeInSec, bool attenuated);
    void scrollToPercentVertical(float percent, float timeInSec, bool attenuated);
    void scrollToPercentHorizontal(float percent, float timeInSec, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float timeInSec, bool attenuated);
    bool isAutoScrolling() const { return _autoScrolling; }

    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaScrollEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaScrollEnabled; }

    // --- scroll bars, one per direction the view scrolls ---
    void setScrollBarEnabled(bool enabled);
    bool isScrollBarEnabled() const { return _scrollBarEnabled; }
    void setScrollBarPositionFromCorner(const Vec2& position);
    void setScrollBarPositionFromCornerForVertical(const Vec2& position);
    const Vec2& getScrollBarPositionFromCornerForVertical() const { return _verticalBarCorner; }
    void setScrollBarPositionFromCornerForHorizontal(const Vec2& position);
    const Vec2& getScrollBarPositionFromCornerForHorizontal() const { return _horizontalBarCorner; }
    void setScrollBarWidth(float width);
    float getScrollBarWidth() const { return _barWidth; }
    void setScrollBarColor(const Color3B& color);
    const Color3B& getScrollBarColor() const { return _barColor; }
    void setScrollBarOpacity(GLubyte opacity);
    GLubyte getScrollBarOpacity() const { return _barOpacity; }
    void setScrollBarAutoHideEnabled(bool enabled);
    bool isScrollBarAutoHideEnabled() const { return _barAutoHide; }
    void setScrollBarAutoHideTime(float time);
    float getScrollBarAutoHideTime() const { return _barAutoHideTime; }
    ScrollViewBar* getVerticalScrollBar() const { return _verticalBar; }
    ScrollViewBar* getHorizontalScrollBar() const { return _horizontalBar; }

    // A new listener replaces the previous one.
    void addEventListener(const ccScrollViewCallback& callback) { _eventCallback = callback; }
    // Beside the callback, told of the events up to the bounces; null clears it.
    void addEventListenerScrollView(Ref* target, SEL_ScrollViewEvent selector) {
        _scrollViewSelector.set(target, selector);
    }

    // --- children: those of the inner container ---
    using Layout::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    Vector<Node*>& getChildren() override;
    const Vector<Node*>& getChildren() const override;
    std::ptrdiff_t getChildrenCount() const override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(const std::string& name) const override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // The layout type is the inner container's.
    void setLayoutType(Type type) override;
    Type getLayoutType() const override;
    void doLayout() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    // A touch on a child drags the view once it moves past the threshold;
    // the child then loses its highlight, so its release is no click.
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

    // Advances a scroll under way.
    void update(float delta) override;

protected:
    Widget* createCloneInstance() override { return create(); }
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;

    // The container position that shows `position` clamped to the bounds.
    Vec2 clampedPosition(const Vec2& position) const;
    // Moves the container there (clamped) at once, or over `time` seconds.
    void jumpTo(const Vec2& position);
    void scrollTo(const Vec2& position, float time, bool attenuated);
    // Moves the container to `position` and sends the events of the move.
    void moveInnerContainer(const Vec2& position);
    void dispatchEvent(EventType type);
    // Whether the touch under way has moved past the drag threshold.
    bool isDragging() const { return _drag.isDragging(); }
    friend struct DragTouches;
    virtual void handlePress(Touch* touch);
    virtual void handleMove(Touch* touch);
    virtual void handleRelease(Touch* touch);
    // Moves the container by the part of `delta` along the direction.
    void moveAlongDirection(Vec2 delta);

private:
    void updateScrollBars();
    void refreshBarPositions();
    Vec2 minPosition() const;

    Layout* _innerContainer = nullptr;
    Direction _direction = Direction::VERTICAL;
    bool _bounceEnabled = false;
    bool _inertiaScrollEnabled = true;
    ccScrollViewCallback _eventCallback;
    SelectorListener<ScrollviewEventType> _scrollViewSelector;

    TouchDrag _drag;

    bool _autoScrolling = false;
    bool _attenuated = false;
    float _scrollTime = 0;
    float _scrollElapsed = 0;
    Vec2 _scrollFrom;
    Vec2 _scrollTarget;

    bool _scrollBarEnabled = true;
    ScrollViewBar* _verticalBar = nullptr;
    ScrollViewBar* _horizontalBar = nullptr;
    Vec2 _verticalBarCorner{20.0f, 20.0f};
    Vec2 _horizontalBarCorner{20.0f, 20.0f};
    float _barWidth = 4.0f;
    Color3B _barColor{52, 65, 87};
    GLubyte _barOpacity = 102;
    bool _barAutoHide = true;
    float _barAutoHideTime = 0.2f;
};

// The scroll indicator of one direction of a scroll view: a bar whose length
// is the view's share of the container and whose place follows the
// container's position. A bar made for a view keeps the view alive; the
// view's own bars do not (they are its parts, and it lets go of them when it
// goes).
class ScrollViewBar : public ProtectedNode {
public:
    static ScrollViewBar* create(ScrollView* parent, ScrollView::Direction direction);

    ScrollViewBar(ScrollView* parent, ScrollView::Direction direction);
    ~ScrollViewBar() override;

    ScrollView* getParentScrollView() const { return _parent; }
    ScrollView::Direction getDirection() const { return _direction; }

    void setPositionFromCorner(const Vec2& position);
    Vec2 getPositionFromCorner() const { return _marginFromCorner; }
    void setWidth(float width);
    float getWidth() const { return _width; }
    void setAutoHideEnabled(bool enabled) { _autoHideEnabled = enabled; }
    bool isAutoHideEnabled() const { return _autoHideEnabled; }
    void setAutoHideTime(float time) { _autoHideTime = time; }
    float getAutoHideTime() const { return _autoHideTime; }
    // Places the bar for the parent's container position; the amount the
    // container stands out of its bounds shortens it.
    void onScrolled(const Vec2& outOfBoundary);

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    friend class ScrollView;
    // The view's own bars hold it weakly; it clears them as it goes.
    void becomePartOfParent();
    void forgetParent() { _parent = nullptr; }

    ScrollView* _parent;
    bool _retainsParent = false;
    ScrollView::Direction _direction;
    Vec2 _marginFromCorner{20.0f, 20.0f};
    float _width = 4.0f;
    bool _autoHideEnabled = true;
    float _autoHideTime = 0.2f;
};

} // namespace ui
} // namespace cocos2d
