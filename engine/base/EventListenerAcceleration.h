/*
 * Passes accelerometer readings to one public handler, given to create or assigned later.
 */
#pragma once

#include <functional>
#include <string>

#include "base/EventListener.h"

namespace cocos2d {

struct Acceleration;

// Receives the accelerometer's readings.
class EventListenerAcceleration : public EventListener {
public:
    static inline const ListenerID LISTENER_ID = "__cc_acceleration";

    static EventListenerAcceleration* create(const std::function<void(Acceleration*, Event*)>& callback);

    // Unavailable until it has a handler.
    EventListenerAcceleration();
    bool init(const std::function<void(Acceleration*, Event*)>& callback);

    // Tests the handler itself, since init sets _onEvent even when there is none.
    bool checkAvailable() override { return static_cast<bool>(onAccelerationEvent); }
    EventListenerAcceleration* clone() override;

    // The Acceleration pointer is valid only during the call.
    std::function<void(Acceleration*, Event*)> onAccelerationEvent;
};

} // namespace cocos2d
