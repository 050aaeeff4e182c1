#pragma once

#include <string>

#include "base/EventListener.h"

namespace cocos2d {

// Receives the accelerometer's readings.
class EventListenerAcceleration : public EventListener {
public:
    static inline const ListenerID LISTENER_ID = "__cc_acceleration";

    // Unavailable until its handlers are set.
    EventListenerAcceleration() : EventListener(Type::ACCELERATION, LISTENER_ID, nullptr) {}
};

} // namespace cocos2d
