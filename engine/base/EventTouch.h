#pragma once

#include "base/Event.h"

namespace cocos2d {

// Touches beginning, moving, ending or being cancelled.
class EventTouch : public Event {
public:
    EventTouch() : Event(Type::TOUCH) {}
};

} // namespace cocos2d
