#include "base/Touch.h"

#include "base/DirectorProtocol.h"

namespace cocos2d {

namespace {

// Without a director the window has no size: y flips round 0.
Vec2 toGL(const Vec2& point) {
    DirectorProtocol* director = DirectorProtocol::current();
    return director ? director->convertToGL(point) : Vec2(point.x, -point.y);
}

} // namespace

void Touch::setTouchInfo(int id, float x, float y) {
    _id = id;
    _track.moveTo(x, y);
}

Vec2 Touch::getLocation() const { return toGL(_track.point); }

Vec2 Touch::getPreviousLocation() const { return toGL(_track.previous); }

Vec2 Touch::getStartLocation() const { return toGL(_track.start); }

} // namespace cocos2d
