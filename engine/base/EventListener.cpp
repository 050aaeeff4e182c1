/*
 * Builds each kind of listener and adapts its typed handlers to the single callback that a
 * dispatcher calls. The constructors run init, which stores the type, the ID and, except for
 * touches, a lambda that reads the handlers when an event arrives. Handlers can therefore be set
 * or replaced after creation. Those lambdas capture the listener itself, so clone builds a fresh
 * listener through create and copies the handlers over instead of copying the callback, which
 * would still point at the source.
 */
#include "base/EventListener.h"

#include "base/Event.h"
#include "base/EventAcceleration.h"
#include "base/EventFocus.h"
#include "base/EventKeyboard.h"
#include "base/EventListenerAcceleration.h"
#include "base/EventListenerFocus.h"
#include "base/EventListenerKeyboard.h"
#include "base/EventListenerMouse.h"
#include "base/EventListenerTouch.h"
#include "base/EventMouse.h"

namespace cocos2d {

namespace {

// Hands the new object's first reference to the autorelease pool and returns it with its concrete
// type. A caller that wants the listener to outlast the pool's next drain must retain or register
// it.
template <class T>
T* autoreleased(T* listener) {
    listener->autorelease();
    return listener;
}

} // namespace

// Call this before registration: the dispatcher files a listener under the ID it has when added,
// and changing the ID later does not move it to another list.
bool EventListener::init(Type type, const ListenerID& listenerID, std::function<void(Event*)> callback) {
    _type = type;
    _listenerID = listenerID;
    _onEvent = std::move(callback);
    return true;
}

// Each kind's _onEvent checks the event's class: a script can build a plain
// event of any type number and dispatch it, and that must reach no handler
// that expects more. Handlers are called through copies, since one may
// replace itself while it runs.

EventListenerCustom::EventListenerCustom() { init("", nullptr); }

EventListenerCustom* EventListenerCustom::create(const ListenerID& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    auto* listener = new EventListenerCustom();
    // Replaces the empty name and handler that the constructor set.
    listener->init(eventName, callback);
    return autoreleased(listener);
}

bool EventListenerCustom::init(const ListenerID& listenerID, const std::function<void(EventCustom*)>& callback) {
    _onCustomEvent = callback;
    // Captures this, not the callback, so the lambda uses whatever _onCustomEvent holds when the
    // event arrives.
    return EventListener::init(Type::CUSTOM, listenerID, [this](Event* event) {
        auto* custom = dynamic_cast<EventCustom*>(event);
        if (auto handler = _onCustomEvent; custom && handler) handler(custom);
    });
}

// The base check alone would pass for a listener without a handler, because init installs a lambda
// even when the callback is empty.
bool EventListenerCustom::checkAvailable() { return EventListener::checkAvailable() && _onCustomEvent; }

EventListenerCustom* EventListenerCustom::clone() { return create(getListenerID(), _onCustomEvent); }

// Installs the lambda with no handler yet; assigning onAccelerationEvent later is enough to make
// the listener available.
EventListenerAcceleration::EventListenerAcceleration() { init(nullptr); }

EventListenerAcceleration* EventListenerAcceleration::create(
    const std::function<void(Acceleration*, Event*)>& callback) {
    auto* listener = new EventListenerAcceleration();
    listener->init(callback);
    return autoreleased(listener);
}

bool EventListenerAcceleration::init(const std::function<void(Acceleration*, Event*)>& callback) {
    onAccelerationEvent = callback;
    return EventListener::init(Type::ACCELERATION, LISTENER_ID, [this](Event* event) {
        auto* accelerationEvent = dynamic_cast<EventAcceleration*>(event);
        auto handler = onAccelerationEvent;
        if (!accelerationEvent || !handler) return;
        // The handler takes a mutable pointer, so it gets a local copy: its changes do not reach
        // the event or later listeners, and the pointer is dead once the handler returns.
        Acceleration acceleration = accelerationEvent->getAcceleration();
        handler(&acceleration, event);
    });
}

EventListenerAcceleration* EventListenerAcceleration::clone() { return create(onAccelerationEvent); }

EventListenerFocus::EventListenerFocus() { init(); }

// The constructor has already run init, so only the handler remains to be set.
EventListenerFocus* EventListenerFocus::create() { return autoreleased(new EventListenerFocus()); }

bool EventListenerFocus::init() {
    return EventListener::init(Type::FOCUS, LISTENER_ID, [this](Event* event) {
        auto* focusEvent = dynamic_cast<EventFocus*>(event);
        if (auto handler = onFocusChanged; focusEvent && handler)
            handler(focusEvent->getWidgetLoseFocus(), focusEvent->getWidgetGetFocus());
    });
}

// The handler is copied by value, so replacing it on one listener later leaves the other
// unchanged.
EventListenerFocus* EventListenerFocus::clone() {
    EventListenerFocus* listener = create();
    listener->onFocusChanged = onFocusChanged;
    return listener;
}

EventListenerKeyboard::EventListenerKeyboard() { init(); }

EventListenerKeyboard* EventListenerKeyboard::create() { return autoreleased(new EventListenerKeyboard()); }

bool EventListenerKeyboard::init() {
    return EventListener::init(Type::KEYBOARD, LISTENER_ID, [this](Event* event) {
        auto* keyEvent = dynamic_cast<EventKeyboard*>(event);
        if (!keyEvent) return;
        // Copies the handler for this direction only. With just onKeyPressed set, a release
        // selects an empty function and is ignored.
        auto handler = keyEvent->isPressed() ? onKeyPressed : onKeyReleased;
        if (handler) handler(keyEvent->getKeyCode(), event);
    });
}

// Only the handlers carry over: the copy starts enabled and unregistered, even if this listener is
// disabled or in use.
EventListenerKeyboard* EventListenerKeyboard::clone() {
    EventListenerKeyboard* listener = create();
    listener->onKeyPressed = onKeyPressed;
    listener->onKeyReleased = onKeyReleased;
    return listener;
}

EventListenerMouse::EventListenerMouse() { init(); }

EventListenerMouse* EventListenerMouse::create() { return autoreleased(new EventListenerMouse()); }

bool EventListenerMouse::init() {
    return EventListener::init(Type::MOUSE, LISTENER_ID, [this](Event* event) {
        auto* mouseEvent = dynamic_cast<EventMouse*>(event);
        if (!mouseEvent) return;
        // Stays empty when the listener has no handler for this kind of mouse event, which is then
        // ignored.
        std::function<void(EventMouse*)> handler;
        switch (mouseEvent->getMouseEventType()) {
        case EventMouse::MouseEventType::MOUSE_DOWN: handler = onMouseDown; break;
        case EventMouse::MouseEventType::MOUSE_UP: handler = onMouseUp; break;
        case EventMouse::MouseEventType::MOUSE_MOVE: handler = onMouseMove; break;
        case EventMouse::MouseEventType::MOUSE_SCROLL: handler = onMouseScroll; break;
        // MOUSE_NONE and values outside the enum end here without reaching a handler.
        default: return;
        }
        if (handler) handler(mouseEvent);
    });
}

EventListenerMouse* EventListenerMouse::clone() {
    EventListenerMouse* listener = create();
    listener->onMouseDown = onMouseDown;
    listener->onMouseUp = onMouseUp;
    listener->onMouseMove = onMouseMove;
    listener->onMouseScroll = onMouseScroll;
    return listener;
}

// Touch listeners have no _onEvent: the dispatcher calls their handlers
// itself, since claiming and swallowing span listeners.

EventListenerTouchOneByOne::EventListenerTouchOneByOne() { init(); }

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new EventListenerTouchOneByOne());
}

// The null callback leaves _onEvent empty, so the base checkAvailable would refuse this listener;
// the class overrides it to test onTouchBegan.
bool EventListenerTouchOneByOne::init() { return EventListener::init(Type::TOUCH_ONE_BY_ONE, LISTENER_ID, nullptr); }

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
    EventListenerTouchOneByOne* listener = create();
    listener->onTouchBegan = onTouchBegan;
    listener->onTouchMoved = onTouchMoved;
    listener->onTouchEnded = onTouchEnded;
    listener->onTouchCancelled = onTouchCancelled;
    // The swallow setting is copied but the claimed touches are not, since those belong to
    // gestures that this listener has in progress.
    listener->_needSwallow = _needSwallow;
    return listener;
}

EventListenerTouchAllAtOnce::EventListenerTouchAllAtOnce() { init(); }

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return autoreleased(new EventListenerTouchAllAtOnce());
}

bool EventListenerTouchAllAtOnce::init() {
    // As with one-by-one touches, availability rests on the handlers and not on the null callback
    // passed here.
    return EventListener::init(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID, nullptr);
}

// Handlers that are unset here stay unset in the copy, so cloning a listener with none gives one
// that is still unavailable.
EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() {
    EventListenerTouchAllAtOnce* listener = create();
    listener->onTouchesBegan = onTouchesBegan;
    listener->onTouchesMoved = onTouchesMoved;
    listener->onTouchesEnded = onTouchesEnded;
    listener->onTouchesCancelled = onTouchesCancelled;
    return listener;
}

} // namespace cocos2d
