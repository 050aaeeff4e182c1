/*
 * Scrolls an inner container behind a clipped view and shows its place with bars. Children added
 * to the view go into the container, while the container and the bars are protected children of
 * the view itself. The container's position runs from a negative minimum, where the top or right
 * end shows, up to 0, where the bottom or left end shows. Jumps, timed scrolls and drags clamp
 * their goal to that range and pass through moveInnerContainer, which also updates the bars and
 * sends the events. Timed scrolls advance in update. Bar settings live in the view, which makes
 * and drops the bars as direction and settings require.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "base/Touch.h"
#include "renderer/GLProgram.h"
#include "renderer/Renderer.h"

namespace cocos2d {
namespace ui {

namespace {
// The bars sit above the container.
constexpr int kBarZ = 2;
constexpr int kContainerZ = 1;

bool scrollsVertically(ScrollView::Direction d) {
    return d == ScrollView::Direction::VERTICAL || d == ScrollView::Direction::BOTH;
}
bool scrollsHorizontally(ScrollView::Direction d) {
    return d == ScrollView::Direction::HORIZONTAL || d == ScrollView::Direction::BOTH;
}
} // namespace

ScrollView::ScrollView() {
    // Made here, not in init: a script's `new` makes a view without init.
    _innerContainer = Layout::create();
    // The view retains the container on top of the reference its child list holds. The zero anchor
    // makes the container's position its bottom left corner, which the range computations below
    // rely on.
    if (_innerContainer) {
        _innerContainer->retain();
        _innerContainer->setAnchorPoint(Vec2::ZERO);
        addProtectedChild(_innerContainer, kContainerZ);
    }
    setClippingEnabled(true);
    setTouchEnabled(true);
    // Comes after the container exists, because laying out a bar reads the container's size and
    // position.
    updateScrollBars();
}

ScrollView::~ScrollView() {
    for (ScrollViewBar* bar : {_verticalBar, _horizontalBar}) {
        if (!bar) continue;
        // A bar that somebody else still retains outlives the view, so its link to the view is cut
        // before the release.
        bar->forgetParent();
        bar->release();
    }
    safeRelease(_innerContainer);
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

std::string ScrollView::getDescription() const { return "<ScrollView | tag = " + std::to_string(getTag()) + ">"; }

void ScrollView::setDirection(Direction direction) {
    _direction = direction;
    updateScrollBars();
}

// --- the inner container ---

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    if (!_innerContainer) return;
    // The container still covers the view, its top edge where it was.
    setInnerContainerSize(_innerContainer->getContentSize());
    refreshBarPositions();
}

// The container is never made smaller than the view. The position is set directly, not through
// moveInnerContainer, so a resize sends no scroll events.
void ScrollView::setInnerContainerSize(const Size& size) {
    if (!_innerContainer) return;
    // Copied by value, so that the old height survives the setContentSize call below.
    const Size old = _innerContainer->getContentSize();
    Size fitted(std::max(size.width, _contentSize.width), std::max(size.height, _contentSize.height));
    // NaN keeps the view's size.
    if (std::isnan(fitted.width)) fitted.width = _contentSize.width;
    // std::max(NaN, x) returns its first argument because the comparison fails, so NaN gets
    // through the line above and has to be caught afterwards.
    if (std::isnan(fitted.height)) fitted.height = _contentSize.height;
    _innerContainer->setContentSize(fitted);
    Vec2 position = _innerContainer->getPosition();
    // Keeps the top edge in place, since content grows downwards from it. Going from a height of
    // 400 to 600 at y = -100 gives y = -300, and the top edge stays at 300.
    position.y -= fitted.height - old.height;
    _innerContainer->setPosition(clampedPosition(position));
    refreshBarPositions();
}

const Size& ScrollView::getInnerContainerSize() const {
    return _innerContainer ? _innerContainer->getContentSize() : Size::ZERO;
}

// Takes the position as given, without clamping, and does not stop a timed scroll; the next update
// of a running one sets its own position again.
void ScrollView::setInnerContainerPosition(const Vec2& position) { moveInnerContainer(position); }

const Vec2& ScrollView::getInnerContainerPosition() const {
    return _innerContainer ? _innerContainer->getPosition() : Vec2::ZERO;
}

// A view 300 high with a container 1000 high gives -700, the position at which the container's top
// meets the view's top. A container that is no larger than the view gives 0, so there is no room
// to scroll.
Vec2 ScrollView::minPosition() const {
    const Size& inner = getInnerContainerSize();
    return Vec2(std::min(0.0f, _contentSize.width - inner.width), std::min(0.0f, _contentSize.height - inner.height));
}

Vec2 ScrollView::clampedPosition(const Vec2& position) const {
    const Vec2 low = minPosition();
    // std::clamp would hand NaN back, so NaN goes to the low end instead. minPosition is never
    // above 0, which keeps the bounds in the order std::clamp requires.
    auto clamp = [](float v, float lo) { return std::isnan(v) ? lo : std::clamp(v, lo, 0.0f); };
    return Vec2(clamp(position.x, low.x), clamp(position.y, low.y));
}

// Does nothing when the position is unchanged, so listeners hear of real moves only. The container
// and bars are already in place when the first event goes out.
void ScrollView::moveInnerContainer(const Vec2& position) {
    if (!_innerContainer) return;
    const Vec2 old = _innerContainer->getPosition();
    if (position == old) return;
    _innerContainer->setPosition(position);
    refreshBarPositions();
    // The listener may drop the view.
    retain();
    dispatchEvent(EventType::SCROLLING);
    dispatchEvent(EventType::CONTAINER_MOVED);
    const Vec2 low = minPosition();
    // An edge event needs room to scroll on that axis and an edge that was just reached. With a
    // minimum of -700, moving from -650 to -700 sends SCROLL_TO_TOP; a later sideways move at -700
    // does not repeat it. Exact comparison works because clamping yields exactly the minimum or 0.
    if (low.y < 0) {
        if (position.y == low.y && old.y != low.y) dispatchEvent(EventType::SCROLL_TO_TOP);
        if (position.y == 0 && old.y != 0) dispatchEvent(EventType::SCROLL_TO_BOTTOM);
    }
    if (low.x < 0) {
        if (position.x == 0 && old.x != 0) dispatchEvent(EventType::SCROLL_TO_LEFT);
        if (position.x == low.x && old.x != low.x) dispatchEvent(EventType::SCROLL_TO_RIGHT);
    }
    release();
}

void ScrollView::dispatchEvent(EventType type) {
    retain();
    // Calls a copy of the callback, so a listener may replace or clear the stored one while it is
    // running.
    if (ccScrollViewCallback callback = _eventCallback) callback(this, type);
    // Event types after BOUNCE_RIGHT go to the callback alone. The cast relies on both enums
    // having the same values up to that point.
    if (type <= EventType::BOUNCE_RIGHT) _scrollViewSelector(this, static_cast<ScrollviewEventType>(type));
    release();
}

// --- jumps and scrolls ---

void ScrollView::jumpTo(const Vec2& position) {
    // Cancels a timed scroll first; otherwise the next update would pull the container back onto
    // its path. AUTOSCROLL_ENDED is not sent for a scroll cut short this way.
    _autoScrolling = false;
    moveInnerContainer(clampedPosition(position));
}

void ScrollView::scrollTo(const Vec2& position, float time, bool attenuated) {
    // Written as a negation so that NaN takes the jump along with zero and negative times. update
    // can therefore divide by _scrollTime.
    if (!(time > 0)) return jumpTo(position);
    // A new scroll starts from where the container is now, so calling this during another scroll
    // replaces it without a leap.
    _scrollFrom = getInnerContainerPosition();
    _scrollTarget = clampedPosition(position);
    _scrollTime = time;
    _scrollElapsed = 0;
    _attenuated = attenuated;
    _autoScrolling = true;
    // Once scheduled, scheduling again changes nothing.
    scheduleUpdate();
}

void ScrollView::update(float delta) {
    Layout::update(delta);
    if (!_autoScrolling) return;
    // A negative or NaN delta counts as no time passed.
    _scrollElapsed += std::max(0.0f, delta);
    const float t = std::min(1.0f, _scrollElapsed / _scrollTime);
    // Attenuated, the speed falls to nothing at the end.
    const float f = _attenuated ? 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t) : t;
    // The last step uses the target itself, not the interpolated value, because the edge events
    // compare positions exactly. Before that, an attenuated scroll of 2 seconds has covered 1 -
    // 0.75 * 0.75 * 0.75, about 0.58 of the way, after half a second.
    const Vec2 at = t >= 1.0f ? _scrollTarget : _scrollFrom + (_scrollTarget - _scrollFrom) * f;
    retain();
    // Cleared before the move, so that a scroll started by a listener during the move is not
    // switched off again.
    if (t >= 1.0f) _autoScrolling = false;
    moveInnerContainer(at);
    // Sent even when the container already stood at the target and the move itself sent nothing.
    if (t >= 1.0f) dispatchEvent(EventType::AUTOSCROLL_ENDED);
    release();
}

// The single-edge jumps pass the current value of the other coordinate, so that axis stays put as
// long as it is within range.
void ScrollView::jumpToBottom() { jumpTo(Vec2(getInnerContainerPosition().x, 0)); }
void ScrollView::jumpToTop() { jumpTo(Vec2(getInnerContainerPosition().x, minPosition().y)); }
void ScrollView::jumpToLeft() { jumpTo(Vec2(0, getInnerContainerPosition().y)); }
void ScrollView::jumpToRight() { jumpTo(Vec2(minPosition().x, getInnerContainerPosition().y)); }
void ScrollView::jumpToTopLeft() { jumpTo(Vec2(0, minPosition().y)); }
void ScrollView::jumpToTopRight() { jumpTo(minPosition()); }
void ScrollView::jumpToBottomLeft() { jumpTo(Vec2::ZERO); }
void ScrollView::jumpToBottomRight() { jumpTo(Vec2(minPosition().x, 0)); }

namespace {
// The container position of a percentage: 0 the top (left), 100 the bottom (right).
float verticalAt(float low, float percent) { return low - low * percent / 100.0f; }
// The two axes run opposite ways, because the top is at the minimum and the left at 0. With a
// minimum of -700, 25 percent is -525 vertically and -175 horizontally. Values outside 0 to 100
// are clamped later, by jumpTo or scrollTo.
float horizontalAt(float low, float percent) { return low * percent / 100.0f; }
} // namespace

void ScrollView::jumpToPercentVertical(float percent) {
    jumpTo(Vec2(getInnerContainerPosition().x, verticalAt(minPosition().y, percent)));
}
void ScrollView::jumpToPercentHorizontal(float percent) {
    jumpTo(Vec2(horizontalAt(minPosition().x, percent), getInnerContainerPosition().y));
}
void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    jumpTo(Vec2(horizontalAt(minPosition().x, percent.x), verticalAt(minPosition().y, percent.y)));
}

// The timed scrolls aim at the same places as the jumps above. The goal is worked out once, at the
// call, including the coordinate that is meant to stay the same.
void ScrollView::scrollToBottom(float time, bool attenuated) {
    scrollTo(Vec2(getInnerContainerPosition().x, 0), time, attenuated);
}
void ScrollView::scrollToTop(float time, bool attenuated) {
    scrollTo(Vec2(getInnerContainerPosition().x, minPosition().y), time, attenuated);
}
void ScrollView::scrollToLeft(float time, bool attenuated) {
    scrollTo(Vec2(0, getInnerContainerPosition().y), time, attenuated);
}
void ScrollView::scrollToRight(float time, bool attenuated) {
    scrollTo(Vec2(minPosition().x, getInnerContainerPosition().y), time, attenuated);
}
void ScrollView::scrollToTopLeft(float time, bool attenuated) { scrollTo(Vec2(0, minPosition().y), time, attenuated); }
void ScrollView::scrollToTopRight(float time, bool attenuated) { scrollTo(minPosition(), time, attenuated); }
void ScrollView::scrollToBottomLeft(float time, bool attenuated) { scrollTo(Vec2::ZERO, time, attenuated); }
void ScrollView::scrollToBottomRight(float time, bool attenuated) {
    scrollTo(Vec2(minPosition().x, 0), time, attenuated);
}
void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    scrollTo(Vec2(getInnerContainerPosition().x, verticalAt(minPosition().y, percent)), time, attenuated);
}
void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    scrollTo(Vec2(horizontalAt(minPosition().x, percent), getInnerContainerPosition().y), time, attenuated);
}
void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated) {
    scrollTo(Vec2(horizontalAt(minPosition().x, percent.x), verticalAt(minPosition().y, percent.y)), time,
             attenuated);
}

// --- children ---

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    // The child becomes the container's, so it moves with the scrolling and its position is
    // relative to the container.
    if (_innerContainer) _innerContainer->addChild(child, localZOrder, tag);
}
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (_innerContainer) _innerContainer->addChild(child, localZOrder, name);
}
// Lists the container's children; the container itself and the bars do not appear, since they are
// protected children of the view.
Vector<Node*>& ScrollView::getChildren() {
    return _innerContainer ? _innerContainer->getChildren() : Layout::getChildren();
}
const Vector<Node*>& ScrollView::getChildren() const {
    // The cast picks the const overload of getChildren, as the pointer member leads to a non-const
    // object even in a const method.
    return _innerContainer ? static_cast<const Layout*>(_innerContainer)->getChildren() : Layout::getChildren();
}
std::ptrdiff_t ScrollView::getChildrenCount() const {
    return _innerContainer ? _innerContainer->getChildrenCount() : 0;
}
Node* ScrollView::getChildByTag(int tag) const {
    return _innerContainer ? _innerContainer->getChildByTag(tag) : nullptr;
}
Node* ScrollView::getChildByName(const std::string& name) const {
    return _innerContainer ? _innerContainer->getChildByName(name) : nullptr;
}
void ScrollView::removeChild(Node* child, bool cleanup) {
    if (_innerContainer) _innerContainer->removeChild(child, cleanup);
}
void ScrollView::removeAllChildren() { removeAllChildrenWithCleanup(true); }
// Empties the container and leaves the container and the bars in place.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    if (_innerContainer) _innerContainer->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::setLayoutType(Type type) {
    // The layout type belongs to the container, as that is where the children to be arranged are.
    // doLayout passes its work on for the same reason.
    if (_innerContainer) _innerContainer->setLayoutType(type);
}
ScrollView::Type ScrollView::getLayoutType() const {
    return _innerContainer ? _innerContainer->getLayoutType() : Type::ABSOLUTE;
}
void ScrollView::doLayout() {
    if (_innerContainer) _innerContainer->forceDoLayout();
}

// --- touches ---

bool ScrollView::onTouchBegan(Touch* touch, Event* event) { return DragTouches::began(*this, touch, event); }
void ScrollView::onTouchMoved(Touch* touch, Event* event) { DragTouches::moved(*this, touch, event); }
void ScrollView::onTouchEnded(Touch* touch, Event* event) { DragTouches::ended(*this, touch, event); }
void ScrollView::onTouchCancelled(Touch* touch, Event* event) { DragTouches::cancelled(*this, touch, event); }
void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    DragTouches::intercepted(*this, event, sender, touch);
}

void ScrollView::handlePress(Touch* touch) {
    if (!touch) return;
    _drag.press(touch);
    // A press stops a timed scroll where it stands, without an AUTOSCROLL_ENDED event.
    _autoScrolling = false;
}

void ScrollView::moveAlongDirection(Vec2 delta) {
    // Drops the part of the movement the direction does not allow: a vertical view turns (5, -12)
    // into (0, -12). If nothing is left, the container is not touched; otherwise the result is
    // clamped, so a drag ends at the edges.
    if (!scrollsHorizontally(_direction)) delta.x = 0;
    if (!scrollsVertically(_direction)) delta.y = 0;
    if (delta != Vec2::ZERO) moveInnerContainer(clampedPosition(getInnerContainerPosition() + delta));
}

void ScrollView::handleMove(Touch* touch) { moveAlongDirection(_drag.move(touch)); }

// The release may bring one last step, which is applied like any other move.
void ScrollView::handleRelease(Touch* touch) { moveAlongDirection(_drag.release(touch)); }

// --- scroll bars ---

void ScrollView::updateScrollBars() {
    // Brings one bar in line with whether it is wanted. The pointer comes by reference, so that
    // the member itself is set or cleared; a bar that already matches is kept.
    auto keep = [this](ScrollViewBar*& bar, bool wanted, Direction direction) {
        if (wanted && !bar) {
            bar = ScrollViewBar::create(this, direction);
            if (!bar) return;
            // A new bar retains its parent, and the view is about to retain the bar. Dropping the
            // bar's hold breaks that cycle, which would keep both alive for good.
            bar->becomePartOfParent();
            bar->retain();
            addProtectedChild(bar, kBarZ);
        } else if (!wanted && bar) {
            removeProtectedChild(bar);
            // The link to the view is cut and the view's own reference given up; clearing the
            // pointer lets a later call make a new bar.
            bar->forgetParent();
            bar->release();
            bar = nullptr;
        }
    };
    keep(_verticalBar, _scrollBarEnabled && scrollsVertically(_direction), Direction::VERTICAL);
    keep(_horizontalBar, _scrollBarEnabled && scrollsHorizontally(_direction), Direction::HORIZONTAL);
    for (ScrollViewBar* bar : {_verticalBar, _horizontalBar}) {
        if (!bar) continue;
        // The settings are applied on every call, as a bar may have been created just now and
        // knows none of them.
        bar->setWidth(_barWidth);
        bar->setColor(_barColor);
        bar->setOpacity(_barOpacity);
        bar->setAutoHideEnabled(_barAutoHide);
        bar->setAutoHideTime(_barAutoHideTime);
    }
    if (_verticalBar) _verticalBar->setPositionFromCorner(_verticalBarCorner);
    if (_horizontalBar) _horizontalBar->setPositionFromCorner(_horizontalBarCorner);
}

void ScrollView::refreshBarPositions() {
    // A zero overshoot lays the bars out for the container's present position at their normal
    // length.
    for (ScrollViewBar* bar : {_verticalBar, _horizontalBar})
        if (bar) bar->onScrolled(Vec2::ZERO);
}

// This setter and the ones below store the value in the view first, so a setting made while there
// is no bar takes effect once one is created.
void ScrollView::setScrollBarEnabled(bool enabled) {
    _scrollBarEnabled = enabled;
    updateScrollBars();
}
void ScrollView::setScrollBarPositionFromCorner(const Vec2& position) {
    _verticalBarCorner = _horizontalBarCorner = position;
    updateScrollBars();
}
void ScrollView::setScrollBarPositionFromCornerForVertical(const Vec2& position) {
    _verticalBarCorner = position;
    updateScrollBars();
}
void ScrollView::setScrollBarPositionFromCornerForHorizontal(const Vec2& position) {
    _horizontalBarCorner = position;
    updateScrollBars();
}
void ScrollView::setScrollBarWidth(float width) {
    _barWidth = width;
    updateScrollBars();
}
void ScrollView::setScrollBarColor(const Color3B& color) {
    _barColor = color;
    updateScrollBars();
}
void ScrollView::setScrollBarOpacity(GLubyte opacity) {
    _barOpacity = opacity;
    updateScrollBars();
}
void ScrollView::setScrollBarAutoHideEnabled(bool enabled) {
    _barAutoHide = enabled;
    updateScrollBars();
}
void ScrollView::setScrollBarAutoHideTime(float time) {
    _barAutoHideTime = time;
    updateScrollBars();
}

void ScrollView::copySpecialProperties(Widget* model) {
    Layout::copySpecialProperties(model);
    auto* view = dynamic_cast<ScrollView*>(model);
    if (!view) return;
    // The size goes first, because setting it shifts and clamps the position, which would spoil a
    // position copied earlier.
    setInnerContainerSize(view->getInnerContainerSize());
    setInnerContainerPosition(view->getInnerContainerPosition());
    setDirection(view->_direction);
    setBounceEnabled(view->_bounceEnabled);
    setInertiaScrollEnabled(view->_inertiaScrollEnabled);
    // The bar settings are written straight to the fields; the setScrollBarEnabled call at the end
    // applies them all in one pass.
    _verticalBarCorner = view->_verticalBarCorner;
    _horizontalBarCorner = view->_horizontalBarCorner;
    _barWidth = view->_barWidth;
    _barColor = view->_barColor;
    _barOpacity = view->_barOpacity;
    _barAutoHide = view->_barAutoHide;
    _barAutoHideTime = view->_barAutoHideTime;
    setScrollBarEnabled(view->_scrollBarEnabled);
}

// --- the bar ---

ScrollViewBar* ScrollViewBar::create(ScrollView* parent, ScrollView::Direction direction) {
    auto* bar = new ScrollViewBar(parent, direction);
    if (!bar->init()) {
        // Releasing the only reference destroys the bar, and its destructor gives back the hold on
        // the parent.
        bar->release();
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

// A bar made on its own keeps its parent alive. _retainsParent records whether that hold is still
// to be given back, so it is released once, either in becomePartOfParent or in the destructor.
ScrollViewBar::ScrollViewBar(ScrollView* parent, ScrollView::Direction direction)
    : _parent(parent), _retainsParent(parent != nullptr), _direction(direction) {
    if (_parent) _parent->retain();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
}

ScrollViewBar::~ScrollViewBar() {
    if (_retainsParent && _parent) _parent->release();
}

void ScrollViewBar::becomePartOfParent() {
    if (_retainsParent && _parent) _parent->release();
    _retainsParent = false;
}

void ScrollViewBar::setPositionFromCorner(const Vec2& position) {
    _marginFromCorner = position;
    onScrolled(Vec2::ZERO);
}

void ScrollViewBar::setWidth(float width) {
    _width = width;
    onScrolled(Vec2::ZERO);
}

// Works out the bar's length and place from the view, the container and the margin. For a vertical
// view of 200, a container of 800 and a margin of 10, the track is 180 and the bar 180 * 200 / 800
// = 45 long. At y = -150 of a minimum of -600 the progress is 0.25, so the centre lies at 10 +
// 22.5 + 135 * 0.25 = 66.25.
void ScrollViewBar::onScrolled(const Vec2& outOfBoundary) {
    if (!_parent) return;
    const Size& view = _parent->getContentSize();
    const Size& inner = _parent->getInnerContainerSize();
    const Vec2& at = _parent->getInnerContainerPosition();
    const bool vertical = _direction == ScrollView::Direction::VERTICAL;
    const float viewLength = vertical ? view.height : view.width;
    const float innerLength = vertical ? inner.height : inner.width;
    const float out = std::fabs(vertical ? outOfBoundary.y : outOfBoundary.x);
    // The margin is kept free at both ends; a view shorter than the two margins leaves a track of
    // 0.
    const float track = std::max(0.0f, viewLength - 2 * (vertical ? _marginFromCorner.y : _marginFromCorner.x));
    // Overshoot shortens the bar: an overshoot of 100 with a container of 800 divides by 900.
    float length = innerLength > 0 ? track * viewLength / (innerLength + out) : track;
    // The bar is at least as long as it is wide, unless the track is shorter still. The inner
    // std::min keeps the lower bound from passing the upper one, which std::clamp does not allow.
    length = std::clamp(length, std::min(_width, track), track);
    // How far the container has moved towards its far end: the top, the right.
    const float low = std::min(0.0f, viewLength - innerLength);
    const float offset = vertical ? at.y : at.x;
    // Both values are zero or negative within the scroll range, so their quotient runs from 0 to
    // 1. Without room to scroll, the division is skipped and the bar stays at its start.
    float progress = low < 0 ? offset / low : 0.0f;
    progress = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    // The anchor is the bar's middle, so half its length is added to the margin.
    const float start = (vertical ? _marginFromCorner.y : _marginFromCorner.x) + length / 2;
    const float along = start + (track - length) * progress;
    if (vertical) {
        setContentSize(Size(_width, length));
        // The margin's two parts swap roles between the bars: here x is the distance from the
        // view's right edge and y the gap at the ends, while the horizontal bar uses y as its
        // height above the bottom.
        setPosition(Vec2(view.width - _marginFromCorner.x, along));
    } else {
        setContentSize(Size(length, _width));
        setPosition(Vec2(along, _marginFromCorner.y));
    }
}

void ScrollViewBar::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!drawsInto(renderer)) return;
    // A single plain box, with no texture passed to the material. It uses the displayed colour and
    // opacity, so values cascaded from the view show in the bar.
    const V3F_C4B_T2F_Quad quad = boxQuad(_contentSize.width, _contentSize.height,
                                          Color4B(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity));
    renderer->addQuads(_globalZOrder, drawMaterial(GLProgram::SHADER_NAME_POSITION_COLOR, nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED),
                       &quad, 1, transform);
}

} // namespace ui
} // namespace cocos2d
