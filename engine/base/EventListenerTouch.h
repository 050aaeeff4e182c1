#pragma once

#include <string>

#include "base/EventListener.h"

namespace cocos2d {

// Receives each touch on its own; a touch it claims on beginning is its own
// until it ends.
class EventListenerTouchOneByOne : public EventListener {
public:
    static inline const ListenerID LISTENER_ID = "__cc_touch_one_by_one";

    // Unavailable until its handlers are set.
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID, nullptr) {}
};

// Receives all the touches of one event together.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static inline const ListenerID LISTENER_ID = "__cc_touch_all_at_once";

    // Unavailable until its handlers are set.
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID, nullptr) {}
};

} // namespace cocos2d
