#pragma once

#include <string>

#include "base/EventListener.h"

namespace cocos2d {

// Receives mouse button, move and scroll events.
class EventListenerMouse : public EventListener {
public:
    static inline const ListenerID LISTENER_ID = "__cc_mouse";

    // Unavailable until its handlers are set.
    EventListenerMouse() : EventListener(Type::MOUSE, LISTENER_ID, nullptr) {}
};

} // namespace cocos2d
