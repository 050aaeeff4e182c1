#pragma once

#include <string>
#include <vector>

#include "2d/Layer.h"
#include "actions/ActionTween.h"

namespace cocos2d {

class Event;
class EventListenerTouchOneByOne;
class Touch;

namespace extension {

class ScrollView;

// What views point at without owning it (a delegate, a data source). One
// that dies while views still point at it clears their pointers first, so no
// view calls what is gone.
class ViewLinked {
public:
    ViewLinked() = default;
    ViewLinked(const ViewLinked&) = delete;
    ViewLinked& operator=(const ViewLinked&) = delete;

protected:
    ~ViewLinked();

private:
    friend class ScrollView;
    friend class TableView;
    // One entry per pointer a view keeps to this.
    std::vector<ScrollView*> _views;
};

// Told when a scroll view's container moves or zooms.
class ScrollViewDelegate : public ViewLinked {
public:
    virtual ~ScrollViewDelegate() = default;

    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

// A layer that shows part of a container node through a view rectangle of
// its own size (the view size), bottom-left at the layer's position. The
// container's position is the content offset: 0 shows the container's
// bottom-left corner, minContainerOffset its top-right. The offset stays
// within those bounds, except while a bounceable view is dragged past them:
// the release then brings it back over a short time.
//
// Offsets and zooms change at once, animated (over kBounceDuration) or over a
// given time, frame by frame; a touch dragged across the view moves the
// container along the view's direction. With clipping on, what the
// container's children draw outside the view rectangle is cut away.
// Children added to the view go to its container.
class ScrollView : public Layer, public ActionTweenDelegate {
    friend class ViewLinked;

public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL, BOTH };
    // The time of an animated move and of the way back from a bounce.
    static constexpr float kBounceDuration = 0.15f;
    // How far a touch moves before it drags the view.
    static constexpr float kMoveThreshold = 7.0f;
    // The tween key of timed zooms.
    static constexpr const char* kZoomKey = "zoomScale";

    static ScrollView* create();
    // A null container gives the view a new empty one.
    static ScrollView* create(Size size, Node* container = nullptr);

    ScrollView();
    ~ScrollView() override;

    // A view of 200 x 200 with a new container.
    bool init() override;
    virtual bool initWithViewSize(Size size, Node* container = nullptr);
    std::string getDescription() const override;

    Node* getContainer() { return _container; }
    // Replaces the container; null keeps the current one.
    void setContainer(Node* container);

    Vec2 getContentOffset();
    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float duration);
    // The offsets that show the container's bottom-left and top-right corners.
    Vec2 maxContainerOffset();
    Vec2 minContainerOffset();

    const Size& getViewSize() const { return _viewSize; }
    void setViewSize(Size size);
    Direction getDirection() const { return _direction; }
    virtual void setDirection(Direction direction) { _direction = direction; }

    float getZoomScale();
    // Zooms about the view's centre, within the minimum and maximum scale.
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    void setZoomScaleInDuration(float scale, float duration);
    void setMinScale(float minScale) { _minScale = minScale; }
    void setMaxScale(float maxScale) { _maxScale = maxScale; }
    float getMinScale() const { return _minScale; }
    float getMaxScale() const { return _maxScale; }

    bool isBounceable() const { return _bounceable; }
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    bool isClippingToBounds() const { return _clippingToBounds; }
    void setClippingToBounds(bool clipping) { _clippingToBounds = clipping; }
    bool isTouchEnabled() const;
    void setTouchEnabled(bool enabled);
    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _touchMoved; }

    // Whether every ancestor is visible.
    bool hasVisibleParents() const;
    // Whether the node's bounding box meets the view rectangle; false for null.
    bool isNodeVisible(Node* node);
    // Stops and restarts the container's moves and zooms; the sender is
    // not used.
    void pause(Ref* sender);
    void resume(Ref* sender);
    using Layer::pause;
    using Layer::resume;
    // Brings an offset out of the bounds back within them (animated).
    void updateInset();

    // Timed zooms step through here.
    void updateTweenAction(float value, const std::string& key) override;

    ScrollViewDelegate* getDelegate() { return _delegate; }
    void setDelegate(ScrollViewDelegate* delegate) { link(_delegate, delegate); }

    // The content size is the container's.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;

    // Children go to the container (the container itself to the view).
    using Layer::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeAllChildren() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    void visitEnd(Renderer* renderer) override;
    // Told after every move and zoom: the delegate hears of it.
    virtual void didScroll();
    virtual void didZoom();
    // The view rectangle in world space.
    Rect getViewRect() const;
    // `offset` within the bounds (min above max: min).
    Vec2 clampedOffset(Vec2 offset);
    // Sets `slot` to `linked`, keeping both objects' lists of views.
    template <class D>
    void link(D*& slot, D* linked) {
        if (slot == linked) return;
        if (slot) unlink(slot);
        slot = linked;
        if (linked) static_cast<ViewLinked*>(linked)->_views.push_back(this);
    }
    void unlink(ViewLinked* linked);
    // Clears the pointers this view keeps to `gone`, which is being destroyed.
    virtual void forget(ViewLinked* gone);

    Node* _container = nullptr;
    Size _viewSize;
    Direction _direction = Direction::BOTH;
    ScrollViewDelegate* _delegate = nullptr;
    bool _bounceable = true;
    bool _clippingToBounds = true;
    bool _dragging = false;
    bool _touchMoved = false;
    float _minScale = 1.0f;
    float _maxScale = 1.0f;
    EventListenerTouchOneByOne* _touchListener = nullptr;

private:
    void setZoomScaleAbout(float scale, Vec2 worldCentre);
    void startMove(Vec2 offset, float duration);
    void stopMove();
    // Advances the timed move.
    void stepMove(float delta);
    void relocate(bool animated);

    // The touch followed while it may become a drag.
    Touch* _touch = nullptr;
    Vec2 _touchStart;
    Vec2 _touchLast;
    // The timed move under way.
    bool _moving = false;
    bool _paused = false;
    float _moveTime = 0.0f;
    float _moveElapsed = 0.0f;
    Vec2 _moveFrom;
    Vec2 _moveTo;
    // The stencil layer of each visit under way (-1: none).
    std::vector<int> _clipLayers;
};

} // namespace extension
} // namespace cocos2d
