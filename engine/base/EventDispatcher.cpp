/*
 * Files listeners under their IDs and calls those that match a custom event's name, lowest
 * priority first. Adding a listener retains it and marks it registered; removing it only clears
 * that mark. A sweep then erases and releases the unmarked ones, and it runs only while no
 * dispatch is in progress, so handlers may remove listeners, themselves included, without
 * disturbing the lists.
 */
#include "base/EventDispatcher.h"

#include <algorithm>

#include "base/Console.h"
#include "base/Event.h"
#include "base/EventListener.h"

namespace cocos2d {

EventListenerCustom::EventListenerCustom(const std::string& eventName, const std::function<void(EventCustom*)>& callback)
    : EventListener(Type::CUSTOM, eventName, nullptr), _onCustomEvent(callback) {
    _onEvent = [this](Event* event) {
        if (_onCustomEvent) _onCustomEvent(static_cast<EventCustom*>(event));
    };
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    auto* listener = new EventListenerCustom(eventName, callback);
    listener->autorelease();
    return listener;
}

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    // A listener that is already registered keeps its first priority; the new one is ignored.
    if (!listener || listener->isRegistered()) return;
    if (!listener->checkAvailable()) {
        log("EventDispatcher: listener is not available");
        return;
    }
    listener->_fixedPriority = fixedPriority;
    listener->_isRegistered = true;
    // This reference belongs to the list and is given back in removeUnregistered.
    listener->retain();
    _listeners[listener->getListenerID()].push_back(listener);
}

// The result is autoreleased and kept alive by its registration. With an empty callback the
// availability check refuses it, and it comes back unregistered.
EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->isRegistered()) return;
    listener->_isRegistered = false;
    // Inside a handler the sweep waits for the outermost dispatchEvent to finish.
    if (_inDispatch == 0) removeUnregistered();
}

void EventDispatcher::removeCustomEventListeners(const std::string& customEventName) {
    auto found = _listeners.find(customEventName);
    if (found == _listeners.end()) return;
    for (EventListener* listener : found->second) listener->_isRegistered = false;
    if (_inDispatch == 0) removeUnregistered();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& [id, list] : _listeners)
        for (EventListener* listener : list) listener->_isRegistered = false;
    if (_inDispatch == 0) removeUnregistered();
}

void EventDispatcher::removeUnregistered() {
    for (auto it = _listeners.begin(); it != _listeners.end();) {
        auto& list = it->second;
        std::vector<EventListener*> gone;
        auto keep = std::stable_partition(list.begin(), list.end(), [](EventListener* l) { return l->isRegistered(); });
        gone.assign(keep, list.end());
        // The pointers leave the list before the releases, so the list never holds a listener that
        // a release has destroyed.
        list.erase(keep, list.end());
        for (EventListener* listener : gone) listener->release();
        it = list.empty() ? _listeners.erase(it) : std::next(it);
    }
}

void EventDispatcher::dispatchToListeners(const std::string& listenerID, Event* event) {
    auto found = _listeners.find(listenerID);
    if (found == _listeners.end()) return;
    // Snapshot: listeners added while dispatching wait for the next event.
    std::vector<EventListener*> snapshot = found->second;
    // Ties keep registration order: priorities 1, -1, 1 run as -1, then the first 1, then the
    // second.
    std::stable_sort(snapshot.begin(), snapshot.end(),
                     [](EventListener* a, EventListener* b) { return a->getFixedPriority() < b->getFixedPriority(); });
    // Keeps every listener in the snapshot alive until the loop ends, whatever the handlers
    // release.
    for (EventListener* listener : snapshot) listener->retain();
    for (EventListener* listener : snapshot) {
        if (event->isStopped()) break;
        // The flags are read just before each call, so a listener that an earlier handler removed
        // or disabled is skipped in this same dispatch.
        if (listener->isEnabled() && !listener->isPaused() && listener->isRegistered() && listener->_onEvent)
            listener->_onEvent(event);
    }
    for (EventListener* listener : snapshot) listener->release();
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!_isEnabled || !event) return;
    // Counts nesting: a handler that dispatches another event raises this to 2, the inner call's
    // end brings it back to 1 without a sweep, and the outer one reaches 0 and sweeps.
    ++_inDispatch;
    if (event->getType() == Event::Type::CUSTOM)
        dispatchToListeners(static_cast<EventCustom*>(event)->getEventName(), event);
    if (--_inDispatch == 0) removeUnregistered();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* optionalUserData) {
    // The event lives on the stack, so handlers must not keep its pointer after they return.
    EventCustom event(eventName);
    event.setUserData(optionalUserData);
    dispatchEvent(&event);
}

} // namespace cocos2d
