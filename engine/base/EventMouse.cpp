#include "base/EventMouse.h"

#include "base/DirectorProtocol.h"

namespace cocos2d {

namespace {

// Without a director the window has no size: y flips round 0.
Vec2 toUI(const Vec2& point) {
    DirectorProtocol* director = DirectorProtocol::current();
    return director ? director->convertToUI(point) : Vec2(point.x, -point.y);
}

} // namespace

void EventMouse::setCursorPosition(float x, float y) { _track.moveTo(x, y); }

Vec2 EventMouse::getLocationInView() const { return toUI(_track.point); }

Vec2 EventMouse::getPreviousLocationInView() const { return toUI(_track.previous); }

Vec2 EventMouse::getStartLocationInView() const { return toUI(_track.start); }

} // namespace cocos2d
