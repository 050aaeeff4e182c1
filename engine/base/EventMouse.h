#pragma once

#include "base/Event.h"

namespace cocos2d {

// A mouse button, move or scroll event.
class EventMouse : public Event {
public:
    enum class MouseEventType { MOUSE_NONE, MOUSE_DOWN, MOUSE_UP, MOUSE_MOVE, MOUSE_SCROLL };

    explicit EventMouse(MouseEventType mouseEventCode) : Event(Type::MOUSE), _mouseEventType(mouseEventCode) {}

    MouseEventType getMouseEventType() const { return _mouseEventType; }

private:
    MouseEventType _mouseEventType;
};

} // namespace cocos2d
