#pragma once

#include <functional>
#include <string>

#include "base/EventKeyboard.h"
#include "base/EventListener.h"

namespace cocos2d {

// Receives key presses and releases.
class EventListenerKeyboard : public EventListener {
public:
    static inline const ListenerID LISTENER_ID = "__cc_keyboard";

    static EventListenerKeyboard* create();

    // Unavailable until one of its handlers is set.
    EventListenerKeyboard();
    bool init();

    bool checkAvailable() override { return onKeyPressed || onKeyReleased; }
    EventListenerKeyboard* clone() override;

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;
};

} // namespace cocos2d
