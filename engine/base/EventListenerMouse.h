#pragma once

#include <functional>
#include <string>

#include "base/EventListener.h"

namespace cocos2d {

class EventMouse;

// Receives mouse button, move and scroll events.
class EventListenerMouse : public EventListener {
public:
    static inline const ListenerID LISTENER_ID = "__cc_mouse";

    static EventListenerMouse* create();

    // Unavailable until one of its handlers is set.
    EventListenerMouse();
    bool init();

    bool checkAvailable() override { return onMouseDown || onMouseUp || onMouseMove || onMouseScroll; }
    EventListenerMouse* clone() override;

    std::function<void(EventMouse*)> onMouseDown;
    std::function<void(EventMouse*)> onMouseUp;
    std::function<void(EventMouse*)> onMouseMove;
    std::function<void(EventMouse*)> onMouseScroll;
};

} // namespace cocos2d
