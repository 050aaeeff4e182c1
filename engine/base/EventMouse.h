#pragma once

#include "base/Event.h"
#include "base/PointerTrack.h"

namespace cocos2d {

// A mouse button, move or scroll event. The cursor position is kept in GL
// coordinates (origin bottom-left), as the view hands it over; the "InView"
// getters give it in window coordinates (origin top-left).
class EventMouse : public Event {
public:
    enum class MouseEventType { MOUSE_NONE, MOUSE_DOWN, MOUSE_UP, MOUSE_MOVE, MOUSE_SCROLL };
    enum class MouseButton {
        BUTTON_UNSET = -1,
        BUTTON_LEFT = 0,
        BUTTON_RIGHT = 1,
        BUTTON_MIDDLE = 2,
        BUTTON_4 = 3,
        BUTTON_5 = 4,
        BUTTON_6 = 5,
        BUTTON_7 = 6,
        BUTTON_8 = 7,
    };

    explicit EventMouse(MouseEventType mouseEventCode) : Event(Type::MOUSE), _mouseEventType(mouseEventCode) {}

    MouseEventType getMouseEventType() const { return _mouseEventType; }

    void setScrollData(float scrollX, float scrollY) {
        _scrollX = scrollX;
        _scrollY = scrollY;
    }
    float getScrollX() const { return _scrollX; }
    float getScrollY() const { return _scrollY; }

    // The previous position becomes the old current one; the first call
    // also sets the start and previous positions.
    void setCursorPosition(float x, float y);
    float getCursorX() const { return _track.point.x; }
    float getCursorY() const { return _track.point.y; }

    void setMouseButton(MouseButton button) { _mouseButton = button; }
    MouseButton getMouseButton() const { return _mouseButton; }

    Vec2 getLocation() const { return _track.point; }
    Vec2 getPreviousLocation() const { return _track.previous; }
    Vec2 getStartLocation() const { return _track.start; }
    // From the previous location to the current one.
    Vec2 getDelta() const { return _track.point - _track.previous; }
    Vec2 getLocationInView() const;
    Vec2 getPreviousLocationInView() const;
    Vec2 getStartLocationInView() const;

private:
    MouseEventType _mouseEventType;
    MouseButton _mouseButton = MouseButton::BUTTON_UNSET;
    float _scrollX = 0.0f;
    float _scrollY = 0.0f;
    PointerTrack _track;
};

} // namespace cocos2d
