#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/EventListener.h"

namespace cocos2d {

class Touch;

// Receives each touch on its own; a touch it claims on beginning is its own
// until it ends.
class EventListenerTouchOneByOne : public EventListener {
public:
    static inline const ListenerID LISTENER_ID = "__cc_touch_one_by_one";

    static EventListenerTouchOneByOne* create();
    // Unavailable until its began handler is set.
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID, nullptr) {}

    bool checkAvailable() override { return static_cast<bool>(onTouchBegan); }
    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    bool _swallowTouches = false;
};

// Receives all the touches of one event together.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static inline const ListenerID LISTENER_ID = "__cc_touch_all_at_once";

    static EventListenerTouchAllAtOnce* create();
    // Unavailable until one of its handlers is set.
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID, nullptr) {}

    bool checkAvailable() override {
        return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
    }

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;
};

inline EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

inline EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* listener = new EventListenerTouchAllAtOnce();
    listener->autorelease();
    return listener;
}

} // namespace cocos2d
