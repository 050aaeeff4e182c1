#pragma once

#include <string>

#include "base/EventListener.h"

namespace cocos2d {

// Receives focus moving between widgets.
class EventListenerFocus : public EventListener {
public:
    static inline const ListenerID LISTENER_ID = "__cc_focus_event";

    // Unavailable until its handlers are set.
    EventListenerFocus() : EventListener(Type::FOCUS, LISTENER_ID, nullptr) {}
};

} // namespace cocos2d
