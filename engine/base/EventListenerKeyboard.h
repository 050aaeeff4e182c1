#pragma once

#include <string>

#include "base/EventListener.h"

namespace cocos2d {

// Receives key presses and releases.
class EventListenerKeyboard : public EventListener {
public:
    static inline const ListenerID LISTENER_ID = "__cc_keyboard";

    // Unavailable until its handlers are set.
    EventListenerKeyboard() : EventListener(Type::KEYBOARD, LISTENER_ID, nullptr) {}
};

} // namespace cocos2d
