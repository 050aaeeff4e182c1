/*
 * Scrolls and zooms a container node behind a rectangle that can clip it. Direct offsets, the
 * timed move stepped by the scheduler and touch drags all set the container's position and then
 * call didScroll. clampedOffset holds the bounds, and relocate brings back an offset that a drag
 * or a new content size left outside them. Timed zooms run as a tween that returns through
 * updateTweenAction to setZoomScale. View and delegate know each other, so whichever dies first
 * clears the other's pointer.
 */
#include "extension/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "2d/EventDispatcher.h"
#include "actions/ActionManager.h"
#include "base/EventListenerTouch.h"
#include "base/Touch.h"
#include "renderer/GLProgram.h"
#include "renderer/Renderer.h"

namespace cocos2d {
namespace extension {

namespace {
// The key of the timed move's schedule and the tag of the zoom tween.
const char kMoveKey[] = "extension.ScrollView.move";
constexpr int kZoomTag = 0x5C011;

bool scrollsHorizontally(ScrollView::Direction d) {
    return d == ScrollView::Direction::HORIZONTAL || d == ScrollView::Direction::BOTH;
}
bool scrollsVertically(ScrollView::Direction d) {
    return d == ScrollView::Direction::VERTICAL || d == ScrollView::Direction::BOTH;
}
} // namespace

// The derived delegate is already destroyed here, so ScrollView::forget only compares addresses
// and calls nothing on it.
ViewLinked::~ViewLinked() {
    // Each call drops at least one entry.
    while (!_views.empty()) _views.back()->forget(this);
}

ScrollView* ScrollView::create() {
    return createAutoreleased<ScrollView>([](ScrollView* v) { return v->init(); });
}

ScrollView* ScrollView::create(Size size, Node* container) {
    return createAutoreleased<ScrollView>([&](ScrollView* v) { return v->initWithViewSize(size, container); });
}

// Made whole here, not in init: a script's `new` makes a view without init.
ScrollView::ScrollView() {
    ignoreAnchorPointForPosition(true);
    _container = Node::create();
    _container->retain();
    // The position then means the container's bottom-left corner, which is what lets it serve as
    // the content offset.
    _container->ignoreAnchorPointForPosition(true);
    Layer::addChild(_container, 0, Node::INVALID_TAG);
    setTouchEnabled(true);
}

ScrollView::~ScrollView() {
    // The adapters the user object holds may still point back here.
    setUserObject(nullptr);
    if (_delegate) unlink(_delegate);
    _delegate = nullptr;
    // The listener's callbacks hold a bare this, so it must leave the dispatcher before the view
    // is gone.
    setTouchEnabled(false);
    safeRelease(_container);
}

bool ScrollView::init() { return initWithViewSize(Size(200.0f, 200.0f), nullptr); }

bool ScrollView::initWithViewSize(Size size, Node* container) {
    if (!Layer::init()) return false;
    // The layer took the window's size: the view's is its own, and an empty
    // container has none.
    if (container)
        setContainer(container);
    else
        _container->setContentSize(Size::ZERO);
    setViewSize(size);
    setTouchEnabled(true);
    return true;
}

std::string ScrollView::getDescription() const {
    return "<extension::ScrollView | tag = " + std::to_string(getTag()) + ">";
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == _container || !mayHold(container)) return;
    stopMove();
    // Taken before removeFromParent, since the old parent may hold the last reference. It then
    // stays as the view's own reference, in place of the one released on the old container.
    container->retain();
    container->removeFromParent();
    Layer::removeChild(_container, true);
    _container->release();
    _container = container;
    _container->ignoreAnchorPointForPosition(true);
    // Scaling now starts from the bottom-left corner, as minContainerOffset assumes.
    _container->setAnchorPoint(Vec2::ZERO);
    Layer::addChild(_container, 0, Node::INVALID_TAG);
    setViewSize(_viewSize);
}

// --- offsets ---

Vec2 ScrollView::getContentOffset() { return _container->getPosition(); }

Vec2 ScrollView::maxContainerOffset() { return Vec2::ZERO; }

Vec2 ScrollView::minContainerOffset() {
    const Size& size = _container->getContentSize();
    // A view 200 wide over a container 500 wide gives -300 at scale 1 and -800 at scale 2.
    return Vec2(_viewSize.width - size.width * _container->getScaleX(),
                _viewSize.height - size.height * _container->getScaleY());
}

Vec2 ScrollView::clampedOffset(Vec2 offset) {
    const Vec2 min = minContainerOffset(), max = maxContainerOffset();
    // With a minimum of -300 and a maximum of 0, -350 becomes -300 and 20 becomes 0. Content 100
    // wide in a view of 200 has a minimum of 100, above the maximum; the outer max then pins it at
    // 100, against the view's right edge.
    offset.x = std::max(min.x, std::min(max.x, offset.x));
    offset.y = std::max(min.y, std::min(max.y, offset.y));
    return offset;
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) return setContentOffsetInDuration(offset, kBounceDuration);
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    stopMove();
    _container->setPosition(clampedOffset(offset));
    didScroll();
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float duration) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    // Written this way round, the test sends a NaN duration to the immediate path too. It also
    // keeps _moveTime above zero for the division in stepMove.
    if (!(duration > 0.0f)) return setContentOffset(offset, false);
    startMove(clampedOffset(offset), duration);
}

void ScrollView::startMove(Vec2 offset, float duration) {
    _moveFrom = _container->getPosition();
    _moveTo = offset;
    _moveTime = duration;
    _moveElapsed = 0.0f;
    // A move under way is only retargeted from where the container is now; its schedule goes on.
    if (_moving) return;
    _moving = true;
    schedule([this](float dt) { stepMove(dt); }, kMoveKey);
}

void ScrollView::stopMove() {
    if (!_moving) return;
    _moving = false;
    unschedule(kMoveKey);
}

void ScrollView::stepMove(float delta) {
    // The schedule stays while paused, but the time is not counted, so resume continues from the
    // same place.
    if (!_moving || _paused) return;
    _moveElapsed += delta;
    const float t = std::min(1.0f, _moveElapsed / _moveTime);
    _container->setPosition(_moveFrom + (_moveTo - _moveFrom) * t);
    // Stopped before the delegate is told, so a new move it starts from its callback is not
    // cancelled here.
    if (t >= 1.0f) stopMove();
    didScroll();
}

void ScrollView::relocate(bool animated) {
    const Vec2 at = _container->getPosition();
    const Vec2 inside = clampedOffset(at);
    if (inside == at) return;
    if (animated)
        startMove(inside, kBounceDuration);
    else
        setContentOffset(inside, false);
}

void ScrollView::updateInset() { relocate(true); }

// --- the view ---

void ScrollView::setViewSize(Size size) {
    if (!std::isfinite(size.width) || !std::isfinite(size.height)) return;
    _viewSize = Size(std::max(0.0f, size.width), std::max(0.0f, size.height));
    // The class's own setContentSize would resize the container instead of the layer.
    Node::setContentSize(_viewSize);
}

void ScrollView::setContentSize(const Size& size) {
    // During a drag the offset is left to the finger, and onTouchEnded brings it within the new
    // bounds.
    _container->setContentSize(size);
    // The bounds moved: bring the offset within them.
    if (!_dragging) relocate(false);
}

const Size& ScrollView::getContentSize() const { return _container->getContentSize(); }

Rect ScrollView::getViewRect() const {
    const Vec2 a = convertToWorldSpace(Vec2::ZERO);
    const Vec2 b = convertToWorldSpace(Vec2(_viewSize.width, _viewSize.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

bool ScrollView::hasVisibleParents() const {
    for (const Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

bool ScrollView::isNodeVisible(Node* node) {
    if (!node) return false;
    const Vec2 offset = getContentOffset();
    const Size& size = getViewSize();
    const float scale = getZoomScale();
    // The view rectangle in the container's unscaled space: offset -300, view width 200 and scale
    // 2 give x from 150 to 250. A node's bounding box is in its parent's space, so the test fits
    // direct children of the container.
    const Rect viewInContainer(-offset.x / scale, -offset.y / scale, size.width / scale, size.height / scale);
    return viewInContainer.intersectsRect(node->getBoundingBox());
}

// --- zoom ---

float ScrollView::getZoomScale() { return _container->getScale(); }

void ScrollView::setZoomScale(float scale) {
    setZoomScaleAbout(scale, getViewRect().origin + Vec2(getViewRect().size.width, getViewRect().size.height) * 0.5f);
}

void ScrollView::setZoomScaleAbout(float scale, Vec2 worldCentre) {
    if (!std::isfinite(scale)) return;
    // Limits set in the wrong order still form a range. Both start at 1, so zooming has no effect
    // until one is changed.
    const float lo = std::min(_minScale, _maxScale), hi = std::max(_minScale, _maxScale);
    scale = std::max(lo, std::min(hi, scale));
    if (scale == _container->getScale()) return;
    // The content point under the centre stays there.
    const Vec2 before = _container->convertToNodeSpace(worldCentre);
    _container->setScale(scale);
    const Vec2 after = _container->convertToWorldSpace(before);
    // With the container at 0, the centre at x 100 and the scale going from 1 to 2, the content
    // point 100 lands at 200; the container moves by 100 - 200 to -100, which puts the point back
    // at 100.
    const Vec2 offset = _container->getPosition() + (worldCentre - after);
    _container->setPosition(_bounceable ? offset : clampedOffset(offset));
    didZoom();
    didScroll();
}

void ScrollView::setZoomScale(float scale, bool animated) {
    if (animated)
        setZoomScaleInDuration(scale, kBounceDuration);
    else
        setZoomScale(scale);
}

void ScrollView::setZoomScaleInDuration(float scale, float duration) {
    if (!(duration > 0.0f)) return setZoomScale(scale);
    if (!std::isfinite(scale) || scale == getZoomScale()) return;
    // Two tweens at once would both set the scale.
    stopActionByTag(kZoomTag);
    // The target is not clamped here but at each step in setZoomScale: a zoom from 1 to 3 with a
    // maximum of 2 reaches 2 halfway and rests there for the remaining time.
    Action* tween = ActionTween::create(duration, kZoomKey, getZoomScale(), scale);
    if (!tween) return;
    tween->setTag(kZoomTag);
    runAction(tween);
}

void ScrollView::updateTweenAction(float value, const std::string& key) {
    if (key == kZoomKey) setZoomScale(value);
}

// --- pausing ---

void ScrollView::pause(Ref* sender) {
    (void)sender;
    _paused = true;
    // The zoom tween runs on the view itself, not on the container, so both have to be paused.
    if (ActionManager* actions = getActionManager()) actions->pauseTarget(this);
    _container->pause();
}

void ScrollView::resume(Ref* sender) {
    (void)sender;
    _paused = false;
    if (ActionManager* actions = getActionManager()) actions->resumeTarget(this);
    _container->resume();
}

// --- delegates ---

void ScrollView::unlink(ViewLinked* linked) {
    auto& views = linked->_views;
    auto it = std::find(views.begin(), views.end(), this);
    // Removes one entry only, as a view may point at the same object through more than one
    // pointer.
    if (it != views.end()) views.erase(it);
}

void ScrollView::forget(ViewLinked* gone) {
    if (_delegate && static_cast<ViewLinked*>(_delegate) == gone) _delegate = nullptr;
    unlink(gone);
}

void ScrollView::didScroll() {
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

void ScrollView::didZoom() {
    if (_delegate) _delegate->scrollViewDidZoom(this);
}

// --- children ---

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    // Without this case the container would be added to itself.
    if (child == _container)
        Layer::addChild(child, localZOrder, tag);
    else
        _container->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child == _container)
        Layer::addChild(child, localZOrder, name);
    else
        _container->addChild(child, localZOrder, name);
}

// The container itself stays, as the other methods use it without a null check.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _container->removeAllChildrenWithCleanup(cleanup); }

void ScrollView::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// --- touches ---

bool ScrollView::isTouchEnabled() const { return _touchListener != nullptr; }

void ScrollView::setTouchEnabled(bool enabled) {
    if (enabled == isTouchEnabled()) return;
    if (!enabled) {
        if (_eventDispatcher) _eventDispatcher->removeEventListener(_touchListener);
        safeRelease(_touchListener);
        _dragging = _touchMoved = false;
        // A touch cut off here sends no end, and onTouchBegan refuses new touches while _touch is
        // set.
        _touch = nullptr;
        return;
    }
    // The listener pointer doubles as the enabled flag, so without a dispatcher the view stays
    // disabled.
    if (!_eventDispatcher) return;
    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->retain();
    _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    if (!touch || _touch || !isVisible() || !hasVisibleParents()) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    _touch = touch;
    _touchStart = _touchLast = touch->getLocation();
    _dragging = true;
    _touchMoved = false;
    // The finger catches moving content. A way back from a bounce that is cut short here starts
    // again on release.
    stopMove();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    (void)event;
    if (touch != _touch || !_dragging) return;
    const Vec2 at = touch->getLocation();
    // _touchLast stays at the start until the threshold is passed, so no distance is lost: from x
    // 100, a move to 106 does nothing, and the next to 110 scrolls by the full 10.
    if (!_touchMoved && at.distance(_touchStart) <= kMoveThreshold) return;
    if (!_touchMoved) _touchLast = _touchStart;
    _touchMoved = true;
    Vec2 delta = at - _touchLast;
    _touchLast = at;
    if (!scrollsHorizontally(_direction)) delta.x = 0;
    if (!scrollsVertically(_direction)) delta.y = 0;
    // A sideways drag on a vertical view ends here: it counts as moved, but nothing scrolls and
    // the delegate is not told.
    if (delta == Vec2::ZERO) return;
    const Vec2 offset = _container->getPosition() + delta;
    // Bounceable, the drag may go past the bounds; the release brings it back.
    _container->setPosition(_bounceable ? offset : clampedOffset(offset));
    didScroll();
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    (void)event;
    if (touch != _touch) return;
    _touch = nullptr;
    // _touchMoved keeps its value after the release, so isTouchMoved can still tell a drag from a
    // tap.
    _dragging = false;
    relocate(true);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

// --- drawing ---

void ScrollView::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // An invisible view's visit does not go on, so its end is never called.
    if (!_visible) return Layer::visit(renderer, parentTransform, parentFlags);
    // Opened before the layer's visit so that the children draw inside the clip; visitEnd closes
    // it after them.
    beginBoxClip(_clippingToBounds, renderer, parentTransform, _viewSize.width, _viewSize.height, _clipLayers);
    Layer::visit(renderer, parentTransform, parentFlags);
}

void ScrollView::visitEnd(Renderer* renderer) {
    Layer::visitEnd(renderer);
    endBoxClip(renderer, _clipLayers);
}

} // namespace extension
} // namespace cocos2d
