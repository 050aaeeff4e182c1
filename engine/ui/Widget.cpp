/*
 * Gives UI nodes a size and position that can follow the parent, a pressed, normal or disabled
 * look, touch handling, keyboard-style focus and deep copying. A touch runs from the listener made
 * in setTouchEnabled through onTouchBegan, onTouchMoved and onTouchEnded or onTouchCancelled; each
 * updates the highlight, may pass the event up the widget ancestors and then calls the registered
 * callbacks. Sizes are kept twice, as points and as fractions of the parent, and the size and
 * position types decide which one drives the other. Subclasses join in through hooks such as
 * onSizeChanged, the onPressStateChanged methods and copySpecialProperties.
 */
#include "ui/Widget.h"

#include "2d/ClippingNode.h"
#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "base/EventFocus.h"
#include "base/EventListenerTouch.h"
#include "base/Touch.h"
#include "ui/Layout.h"
#include "ui/LayoutParameter.h"

namespace cocos2d {
namespace ui {

Widget* Widget::create() { return makeWidget<Widget>(); }

// A widget made without init (a script's `new`) is already anchored at its
// centre.
Widget::Widget() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Widget::~Widget() {
    // The focus must never point at a widget that is gone.
    if (_focusedWidget == this) _focusedWidget = nullptr;
    // The listener's lambdas hold a bare `this`, so it has to leave the dispatcher before the
    // widget is gone.
    if (_touchListener) {
        if (_eventDispatcher) _eventDispatcher->removeEventListener(_touchListener);
        _touchListener->release();
    }
    safeRelease(_layoutParameter);
}

// Both calls after the base init reach overridable hooks, and Text, for one, reads its label there
// without a null check. A subclass must therefore have its renderer in place before this runs.
bool Widget::init() {
    if (!ProtectedNode::init()) return false;
    setBright(true);
    ignoreContentAdaptWithSize(true);
    return true;
}

std::string Widget::getDescription() const { return "<Widget | tag = " + std::to_string(getTag()) + ">"; }

// --- size and position ---

// `x` and `y` as fractions of the parent's size; 0 against an empty side.
static Vec2 fractionOf(float x, float y, const Size& parent) {
    // With a parent 200 wide, an x of 50 gives 0.25; with a parent 0 wide it gives 0 instead of
    // dividing by zero.
    return Vec2(parent.width > 0 ? x / parent.width : 0.0f, parent.height > 0 ? y / parent.height : 0.0f);
}

// The requested size is remembered even while the widget ignores it, and the fraction is taken
// from that request, not from the size shown. In a 200x100 parent, asking for 50x20 stores (0.25,
// 0.2) even if the renderer's size is used.
void Widget::setContentSize(const Size& contentSize) {
    _customSize = contentSize;
    ProtectedNode::setContentSize(_ignoreSize ? getVirtualRendererSize() : contentSize);
    if (const Node* parent = getParent()) {
        _sizePercent = fractionOf(_customSize.width, _customSize.height, parent->getContentSize());
    }
    onSizeChanged();
}

// The reverse of fractionOf: (0.5, 0.25) in a 200x100 parent gives 100x25. It goes to the base
// setter because Widget::setContentSize would recompute the fraction, and a parent of zero size
// would then wipe it to 0.
void Widget::applySizePercent(const Size& parentSize) {
    Size size(parentSize.width * _sizePercent.x, parentSize.height * _sizePercent.y);
    _customSize = size;
    ProtectedNode::setContentSize(_ignoreSize ? getVirtualRendererSize() : size);
    onSizeChanged();
}

void Widget::applyPositionPercent(const Size& parentSize) {
    // The base setter leaves _positionPercent alone, so the fraction survives repeated layouts.
    ProtectedNode::setPosition(Vec2(parentSize.width * _positionPercent.x, parentSize.height * _positionPercent.y));
}

void Widget::setSizePercent(const Vec2& percent) {
    _sizePercent = percent;
    // Without a parent the fraction just waits for updateSizeAndPosition. Under any other size
    // type it is stored too, but the next update overwrites it from the custom size.
    if (_sizeType == SizeType::PERCENT && getParent()) applySizePercent(getParent()->getContentSize());
}

// Changes only the mode; the size itself moves at the next update or setter call.
void Widget::setSizeType(SizeType type) { _sizeType = type; }

void Widget::setPosition(const Vec2& position) {
    if (const Node* parent = getParent()) {
        _positionPercent = fractionOf(position.x, position.y, parent->getContentSize());
    }
    ProtectedNode::setPosition(position);
}

void Widget::setPositionPercent(const Vec2& percent) {
    _positionPercent = percent;
    if (_positionType == PositionType::PERCENT && getParent()) applyPositionPercent(getParent()->getContentSize());
}

void Widget::setPositionType(PositionType type) { _positionType = type; }

void Widget::updateSizeAndPosition() {
    if (const Node* parent = getParent()) updateSizeAndPosition(parent->getContentSize());
}

// Under PERCENT the fraction is the source and the points are derived; otherwise the points stay
// and the fraction is refreshed, so a later switch to PERCENT starts from the current layout.
void Widget::updateSizeAndPosition(const Size& parentSize) {
    if (_sizeType == SizeType::PERCENT)
        applySizePercent(parentSize);
    else
        _sizePercent = fractionOf(_customSize.width, _customSize.height, parentSize);
    if (_positionType == PositionType::PERCENT)
        applyPositionPercent(parentSize);
    else
        _positionPercent = fractionOf(getPosition().x, getPosition().y, parentSize);
}

// Turning this off brings back the last custom size, which was kept up to date while it was
// ignored.
void Widget::ignoreContentAdaptWithSize(bool ignore) {
    _ignoreSize = ignore;
    ProtectedNode::setContentSize(ignore ? getVirtualRendererSize() : _customSize);
    onSizeChanged();
}

float Widget::getLeftBoundary() const { return getBoundingBox().getMinX(); }
float Widget::getBottomBoundary() const { return getBoundingBox().getMinY(); }
float Widget::getRightBoundary() const { return getBoundingBox().getMaxX(); }
float Widget::getTopBoundary() const { return getBoundingBox().getMaxY(); }

Vec2 Widget::getWorldPosition() const {
    // The anchor is a fraction of the box, so it is first turned into local points: (0.5, 0.5) on
    // 80x40 is (40, 20).
    return convertToWorldSpace(Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height));
}

// --- touch ---

void Widget::setTouchEnabled(bool enabled) {
    // A repeated enable must stop here, or a second listener would replace the pointer to the
    // first and leave it registered.
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    if (enabled) {
        _touchListener = EventListenerTouchOneByOne::create();
        // The widget keeps its own reference, balanced by the release on disabling or in the
        // destructor.
        _touchListener->retain();
        _touchListener->setSwallowTouches(_swallowTouches);
        _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        if (_eventDispatcher) _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
    } else if (_touchListener) {
        if (_eventDispatcher) _eventDispatcher->removeEventListener(_touchListener);
        _touchListener->release();
        _touchListener = nullptr;
    }
}

// The flag is stored as well, so a listener created later starts with it.
void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

bool Widget::isSwallowTouches() const { return _swallowTouches; }

// Looks at the direct parent only: a plain Node in between gives null, which also ends the upward
// passing of touch events there.
Widget* Widget::getWidgetParent() const { return dynamic_cast<Widget*>(const_cast<Node*>(getParent())); }

// Starts at the widget itself. Plain nodes on the way up can only block by being invisible,
// widgets also by being disabled.
bool Widget::ancestorsEnabledAndVisible() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
        auto* widget = dynamic_cast<const Widget*>(node);
        if (widget && !widget->isEnabled()) return false;
    }
    return true;
}

// Returning false gives up the touch, so no move or end for it follows. On a hit, the highlight
// comes first, then the ancestors, then the widget's own callbacks.
bool Widget::onTouchBegan(Touch* touch, Event*) {
    _hit = false;
    if (!touch || !ancestorsEnabledAndVisible()) return false;
    _touchBeganPosition = touch->getLocation();
    _hit = hitTest(_touchBeganPosition, nullptr, nullptr) && isClippingParentContainsPoint(_touchBeganPosition);
    if (!_hit) return false;
    // The callbacks below may drop the last other reference.
    retain();
    setHighlighted(true);
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    pushDownEvent();
    release();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!touch) return;
    retain();
    _touchMovePosition = touch->getLocation();
    // The highlight follows the finger: sliding off clears it and sliding back sets it again,
    // which decides between click and cancel at the end.
    setHighlighted(hitTest(_touchMovePosition, nullptr, nullptr) && isClippingParentContainsPoint(_touchMovePosition));
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::MOVED, this, touch);
    moveEvent();
    release();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!touch) return;
    retain();
    _touchEndPosition = touch->getLocation();
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // Must be read before the highlight is cleared on the next line. The end position is not
    // tested again, so the last move counts, and an ancestor that cleared the highlight while
    // handling ENDED turns the release into a cancel.
    bool inside = _highlight;
    setHighlighted(false);
    if (inside)
        releaseUpEvent();
    else
        cancelUpEvent();
    release();
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    retain();
    setHighlighted(false);
    // A null touch skips only the ancestors; the highlight is still cleared and the callbacks
    // still hear of the cancel.
    if (touch && _propagateTouchEvents) propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    cancelUpEvent();
    release();
}

// Copies: a callback may replace itself while it runs.
void Widget::pushDownEvent() {
    if (ccWidgetTouchCallback touched = _touchEventCallback) touched(this, TouchEventType::BEGAN);
    _touchEventSelector(this, TOUCH_EVENT_BEGAN);
    if (ccWidgetEventCallback ccs = _ccEventCallback) ccs(this, static_cast<int>(TouchEventType::BEGAN));
}

void Widget::moveEvent() {
    if (ccWidgetTouchCallback touched = _touchEventCallback) touched(this, TouchEventType::MOVED);
    _touchEventSelector(this, TOUCH_EVENT_MOVED);
    if (ccWidgetEventCallback ccs = _ccEventCallback) ccs(this, static_cast<int>(TouchEventType::MOVED));
}

void Widget::releaseUpEvent() {
    if (ccWidgetTouchCallback touched = _touchEventCallback) touched(this, TouchEventType::ENDED);
    _touchEventSelector(this, TOUCH_EVENT_ENDED);
    if (ccWidgetEventCallback ccs = _ccEventCallback) ccs(this, static_cast<int>(TouchEventType::ENDED));
    // The click comes last, after the ENDED notifications, and a cancelled touch never gets here.
    if (ccWidgetClickCallback clicked = _clickEventCallback) clicked(this);
}

void Widget::cancelUpEvent() {
    if (ccWidgetTouchCallback touched = _touchEventCallback) touched(this, TouchEventType::CANCELED);
    _touchEventSelector(this, TOUCH_EVENT_CANCELED);
    if (ccWidgetEventCallback ccs = _ccEventCallback) ccs(this, static_cast<int>(TouchEventType::CANCELED));
}

bool Widget::hitTest(const Vec2& pt, const Camera*, Vec3* nodePoint) const {
    // Testing in the node's own space lets a plain box test work for a rotated or scaled widget.
    // The local point is handed out on a miss too.
    Vec2 local = convertToNodeSpace(pt);
    if (nodePoint) *nodePoint = Vec3(local.x, local.y, 0.0f);
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(local);
}

// Every ancestor is checked, not just the nearest clipping one, so a point cut off by an outer
// clip is refused even if an inner one shows it.
bool Widget::isClippingParentContainsPoint(const Vec2& pt) {
    for (Node* node = getParent(); node; node = node->getParent()) {
        auto* layout = dynamic_cast<Layout*>(node);
        // The stencil is the layout's box, turned as the layout is.
        if (layout && layout->isClippingEnabled() && !layout->Widget::hitTest(pt, nullptr, nullptr)) return false;
        auto* clipping = dynamic_cast<ClippingNode*>(node);
        if (clipping && !clipping->showsChildrenAt(pt)) return false;
    }
    return true;
}

void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

// Passes the event on unchanged; `sender` stays the widget that was touched, however far up it
// travels.
void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

void Widget::setHighlighted(bool highlight) {
    if (highlight == _highlight) return;
    _highlight = highlight;
    // While not bright, only the flag changes, so a touch cannot replace the disabled look.
    if (_bright) setBrightStyle(highlight ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
}

// --- state ---

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    _bright = bright;
    if (bright) {
        // Resetting to NONE forces the normal hook to run. After a disabled spell the style may
        // still read NORMAL, and setBrightStyle would return early and leave the disabled look.
        _brightStyle = BrightStyle::NONE;
        setBrightStyle(BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style) {
    if (_brightStyle == style) return;
    _brightStyle = style;
    switch (style) {
        case BrightStyle::NORMAL: onPressStateChangedToNormal(); break;
        case BrightStyle::HIGHLIGHT: onPressStateChangedToPressed(); break;
        case BrightStyle::NONE: break;
    }
}

// --- layout parameter ---

void Widget::setLayoutParameter(LayoutParameter* parameter) {
    // The widget holds a reference to its parameter, given up in the destructor.
    retainAssign(_layoutParameter, parameter);
}

// --- focus ---

void Widget::setFocused(bool focused) {
    // Clears the shared pointer only if it is this widget, so a late loss of focus cannot erase
    // another's. It does not unset the previous holder's flag; onFocusChange handles the pair.
    _focused = focused;
    if (focused)
        _focusedWidget = this;
    else if (_focusedWidget == this)
        _focusedWidget = nullptr;
}

// The base widget has nowhere to move to, so focus stays where it is.
Widget* Widget::findNextFocusedWidget(FocusDirection, Widget* current) { return current; }

void Widget::requestFocus() {
    if (this == _focusedWidget) return;
    dispatchFocusEvent(_focusedWidget, this);
}

void Widget::dispatchFocusEvent(Widget* widgetLoseFocus, Widget* widgetGetFocus) {
    // A named loser that does not hold focus is replaced by the widget that does; a null loser
    // stays null.
    if (widgetLoseFocus && !widgetLoseFocus->isFocused()) widgetLoseFocus = _focusedWidget;
    if (widgetGetFocus == widgetLoseFocus) return;
    onFocusChange(widgetLoseFocus, widgetGetFocus);
    // The event lives on the stack, so listeners must not keep a pointer to it. They run after the
    // focus has already moved.
    EventFocus event(widgetLoseFocus, widgetGetFocus);
    if (EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher()) dispatcher->dispatchEvent(&event);
}

void Widget::onFocusChange(Widget* widgetLostFocus, Widget* widgetGetFocus) {
    if (widgetLostFocus) widgetLostFocus->setFocused(false);
    if (widgetGetFocus) widgetGetFocus->setFocused(true);
}

// --- copies ---

Widget* Widget::createCloneInstance() { return Widget::create(); }

// createCloneInstance picks the concrete type, then properties and widget children are copied
// recursively. Children that are not widgets are left out.
Widget* Widget::clone() {
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    copy->copyProperties(this);
    for (Node* child : getChildren()) {
        auto* widgetChild = dynamic_cast<Widget*>(child);
        if (!widgetChild) continue;
        if (Widget* childCopy = widgetChild->clone()) copy->addChild(childCopy);
    }
    return copy;
}

void Widget::copyProperties(Widget* model) {
    if (!model) return;
    setEnabled(model->isEnabled());
    setVisible(model->isVisible());
    // Has to follow setEnabled, which sets brightness too: a model that is enabled but not bright
    // would otherwise come out bright.
    setBright(model->isBright());
    setTouchEnabled(model->isTouchEnabled());
    setSwallowTouches(model->isSwallowTouches());
    setPropagateTouchEvents(model->isPropagateTouchEvents());
    setTag(model->getTag());
    setName(model->getName());
    setActionTag(model->getActionTag());
    setCallbackName(model->getCallbackName());
    setCallbackType(model->getCallbackType());
    // Sizing state is written straight to the fields, and size and position go through the base
    // setters, so no fraction is recomputed and onSizeChanged does not run here.
    _ignoreSize = model->_ignoreSize;
    _unifySize = model->_unifySize;
    _usingLayoutComponent = model->_usingLayoutComponent;
    _sizeType = model->_sizeType;
    _sizePercent = model->_sizePercent;
    _positionType = model->_positionType;
    _positionPercent = model->_positionPercent;
    _customSize = model->_customSize;
    ProtectedNode::setContentSize(model->getContentSize());
    ProtectedNode::setPosition(model->getPosition());
    setAnchorPoint(model->getAnchorPoint());
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setRotationSkewX(model->getRotationSkewX());
    setRotationSkewY(model->getRotationSkewY());
    setLocalZOrder(model->getLocalZOrder());
    setColor(model->getColor());
    setOpacity(model->getOpacity());
    setCascadeColorEnabled(model->isCascadeColorEnabled());
    setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
    setFlippedX(model->isFlippedX());
    setFlippedY(model->isFlippedY());
    setFocusEnabled(model->isFocusEnabled());
    // Cloned so that editing one widget's parameter does not alter the other's.
    if (LayoutParameter* parameter = model->getLayoutParameter()) setLayoutParameter(parameter->clone());
    // Runs last, so a subclass finds the common state already copied. Touch and click callbacks
    // are not carried over by this method.
    copySpecialProperties(model);
}

} // namespace ui
} // namespace cocos2d
