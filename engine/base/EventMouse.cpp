#include "base/EventMouse.h"

#include "base/Director.h"

namespace cocos2d {

void EventMouse::setCursorPosition(float x, float y) { _track.moveTo(x, y); }

Vec2 EventMouse::getLocationInView() const { return Director::getInstance()->convertToUI(_track.point); }

Vec2 EventMouse::getPreviousLocationInView() const { return Director::getInstance()->convertToUI(_track.previous); }

Vec2 EventMouse::getStartLocationInView() const { return Director::getInstance()->convertToUI(_track.start); }

} // namespace cocos2d
