#pragma once

#include "base/Event.h"
#include "base/Types.h"

namespace cocos2d {

// One reading of the accelerometer.
class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acc) : Event(Type::ACCELERATION), _acc(acc) {}

    const Acceleration& getAcceleration() const { return _acc; }

private:
    Acceleration _acc;
};

} // namespace cocos2d
