#pragma once

#include <vector>

#include "base/Event.h"
#include "base/Touch.h"

namespace cocos2d {

// Touches beginning, moving, ending or being cancelled. The event retains
// its touches: a script may keep an event made with `new` longer than the
// touches it was given.
class EventTouch : public Event {
public:
    static const int MAX_TOUCHES = 15;

    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch() : Event(Type::TOUCH) {}
    ~EventTouch() override {
        for (Touch* touch : _touches) touch->release();
    }
    EventTouch(const EventTouch&) = delete;
    EventTouch& operator=(const EventTouch&) = delete;

    EventCode getEventCode() const { return _eventCode; }
    void setEventCode(EventCode eventCode) { _eventCode = eventCode; }
    const std::vector<Touch*>& getTouches() const { return _touches; }
    // Null touches are left out.
    void setTouches(const std::vector<Touch*>& touches) {
        std::vector<Touch*> old = std::move(_touches);
        _touches.clear();
        for (Touch* touch : touches)
            if (touch) {
                touch->retain();
                _touches.push_back(touch);
            }
        for (Touch* touch : old) touch->release();
    }

private:
    EventCode _eventCode = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};

} // namespace cocos2d
