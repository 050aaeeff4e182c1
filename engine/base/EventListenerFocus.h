#pragma once

#include <functional>
#include <string>

#include "base/EventListener.h"

namespace cocos2d {

namespace ui {
class Widget;
}

// Receives focus moving between widgets.
class EventListenerFocus : public EventListener {
public:
    static inline const ListenerID LISTENER_ID = "__cc_focus_event";

    static EventListenerFocus* create();

    // Unavailable until its handler is set.
    EventListenerFocus();
    bool init();

    bool checkAvailable() override { return static_cast<bool>(onFocusChanged); }
    EventListenerFocus* clone() override;

    // The widget losing focus, then the one gaining it; either may be null.
    std::function<void(ui::Widget*, ui::Widget*)> onFocusChanged;
};

} // namespace cocos2d
