#include "base/Touch.h"

#include "base/Director.h"

namespace cocos2d {

void Touch::setTouchInfo(int id, float x, float y) {
    _id = id;
    _track.moveTo(x, y);
}

Vec2 Touch::getLocation() const { return Director::getInstance()->convertToGL(_track.point); }

Vec2 Touch::getPreviousLocation() const { return Director::getInstance()->convertToGL(_track.previous); }

Vec2 Touch::getStartLocation() const { return Director::getInstance()->convertToGL(_track.start); }

} // namespace cocos2d
