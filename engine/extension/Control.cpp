/*
 * Turns three flags, a list of registrations and one touch listener into a base that widgets build
 * on. The listener is hooked up at construction and hands touches to virtual handlers, which a
 * subclass overrides to set flags and send event masks; each flag change asks for a new layout. A
 * send walks the registrations, so adding, removing and destroying must all keep the one reference
 * held per registration in balance, even when an action does them in mid-send.
 */
#include "extension/Control.h"

#include <algorithm>
#include <string>

#include "2d/EventDispatcher.h"
#include "base/EventListenerTouch.h"
#include "base/KeepAlive.h"
#include "base/Touch.h"

namespace cocos2d {
namespace extension {

Control* Control::create() {
    return createAutoreleased<Control>([](Control* c) { return c->init(); });
}

// Made whole here, not in init: a script's `new` makes a control without it.
Control::Control() {
    if (!_eventDispatcher) return;
    _touchListener = EventListenerTouchOneByOne::create();
    // The control keeps its own reference so the pointer stays valid until the destructor has
    // taken the listener off the dispatcher.
    _touchListener->retain();
    _touchListener->setSwallowTouches(true);
    // The lambdas hold a bare this and call virtual methods, so a subclass's override runs, and
    // the listener must leave the dispatcher before the control is gone.
    _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

Control::~Control() {
    if (_touchListener && _eventDispatcher) _eventDispatcher->removeEventListener(_touchListener);
    safeRelease(_touchListener);
    // A target's destructor may reach back here: the list is empty by then.
    std::vector<Registration> registrations;
    registrations.swap(_registrations);
    for (Registration& r : registrations) r.target->release();
}

bool Control::init() {
    if (!Layer::init()) return false;
    // Written directly rather than through the setters, which would call needsLayout before a
    // subclass has set up its parts.
    _enabled = true;
    _selected = _highlighted = false;
    return true;
}

std::string Control::getDescription() const {
    return "<extension::Control | tag = " + std::to_string(getTag()) + ">";
}

// --- state ---

Control::State Control::getState() const {
    if (!_enabled) return State::DISABLED;
    if (_highlighted) return State::HIGH_LIGHTED;
    if (_selected) return State::SELECTED;
    return State::NORMAL;
}

void Control::setEnabled(bool enabled) {
    _enabled = enabled;
    needsLayout();
}

void Control::setSelected(bool selected) {
    _selected = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
    needsLayout();
}

bool Control::hasVisibleParents() const {
    for (const Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

// --- targets ---

void Control::addTargetWithActionForControlEvents(Ref* target, Handler action, EventType events) {
    const auto mask = static_cast<std::uint32_t>(events);
    if (!target || !action || mask == 0) return;
    target->retain();
    // The same target and action added twice make two entries with two references, and both are
    // called.
    _registrations.push_back({target, action, mask, _nextSerial++});
}

void Control::removeTargetWithActionForControlEvents(Ref* target, Handler action, EventType events) {
    if (!target) return;
    const auto mask = static_cast<std::uint32_t>(events);
    std::vector<Ref*> going;
    for (Registration& r : _registrations) {
        if (r.target != target || r.action != action) continue;
        // With a mask of 0x21 (TOUCH_DOWN and TOUCH_UP_INSIDE), taking TOUCH_DOWN leaves 0x20 and
        // the entry stays; taking 0x21 leaves 0 and it goes.
        r.mask &= ~mask;
        if (r.mask == 0) going.push_back(r.target);
    }
    std::erase_if(_registrations, [](const Registration& r) { return r.mask == 0; });
    // Released once the list is whole again: a target's destructor may reach
    // back here.
    for (Ref* t : going) t->release();
}

std::size_t Control::getTargetCountForControlEvent(EventType event) const {
    const auto bit = static_cast<std::uint32_t>(event);
    return static_cast<std::size_t>(
        std::count_if(_registrations.begin(), _registrations.end(), [&](const Registration& r) { return r.mask & bit; }));
}

bool Control::stillRegistered(std::uint64_t serial, std::uint32_t bit) const {
    // Serials are not reused, so an entry removed and added again during a send counts as a new
    // one.
    for (const Registration& r : _registrations)
        if (r.serial == serial) return (r.mask & bit) != 0;
    return false;
}

void Control::sendActionsForControlEvents(EventType events) {
    const auto mask = static_cast<std::uint32_t>(events);
    // An action may free the control, add and remove targets: each call
    // goes to a target still registered for the bit, kept alive for it.
    KeepAlive keep(this);
    for (int i = 0; i < 32; ++i) {
        const std::uint32_t bit = std::uint32_t{1} << i;
        if (!(mask & bit)) continue;
        std::vector<Registration> called;
        // A copy, since an action may change the list under the loop; a target added meanwhile is
        // first seen at the next bit sent.
        for (const Registration& r : _registrations)
            if (r.mask & bit) called.push_back(r);
        // All are retained before the first call, because that call may drop the registration that
        // held a later target.
        for (Registration& r : called) r.target->retain();
        for (Registration& r : called) {
            if (stillRegistered(r.serial, bit)) (r.target->*r.action)(this, static_cast<EventType>(bit));
            r.target->release();
        }
    }
}

// --- touches ---

Vec2 Control::getTouchLocation(Touch* touch) {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

bool Control::isTouchInside(Touch* touch) {
    if (!touch) return false;
    return Rect(Vec2::ZERO, getContentSize()).containsPoint(getTouchLocation(touch));
}

bool Control::onTouchBegan(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
    // False declines the touch, so no move, end or cancel follows for it.
    return false;
}

void Control::onTouchMoved(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
}

void Control::onTouchEnded(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
}

void Control::onTouchCancelled(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
}

} // namespace extension
} // namespace cocos2d
