/*
 * Groups listeners by ID and calls them in priority order when an event is dispatched.
 * Registration takes a reference that is dropped only by a sweep after removal, once no dispatch
 * is running.
 */
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace cocos2d {

class Event;
class EventCustom;
class EventListener;
class EventListenerCustom;

// Delivers events to the listeners registered for them.
class EventDispatcher : public Ref {
public:
    EventDispatcher() = default;
    ~EventDispatcher() override;

    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    EventListenerCustom* addCustomEventListener(const std::string& eventName, const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& customEventName);
    void removeAllEventListeners();

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* optionalUserData = nullptr);

    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

private:
    void dispatchToListeners(const std::string& listenerID, Event* event);
    void removeUnregistered();

    // Each entry accounts for one retained reference; an ID left without listeners is erased by
    // the sweep.
    std::unordered_map<std::string, std::vector<EventListener*>> _listeners;
    // Depth of nested dispatchEvent calls; entries are erased only at 0.
    int _inDispatch = 0;
    // While false, a dispatched event is dropped, not queued.
    bool _isEnabled = true;
};

} // namespace cocos2d
