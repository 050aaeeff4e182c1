#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/EventListener.h"

namespace cocos2d {

class Touch;

// Receives each touch on its own. A touch whose began handler returns true
// is claimed: only claiming listeners get its moves, end or cancellation,
// and a swallowing listener hides it from the listeners after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static inline const ListenerID LISTENER_ID = "__cc_touch_one_by_one";

    static EventListenerTouchOneByOne* create();

    // Unavailable until its began handler is set.
    EventListenerTouchOneByOne();
    bool init();

    bool checkAvailable() override { return static_cast<bool>(onTouchBegan); }
    EventListenerTouchOneByOne* clone() override;

    void setSwallowTouches(bool needSwallow) { _needSwallow = needSwallow; }
    bool isSwallowTouches() const { return _needSwallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    // Compared by address only: never dereferenced.
    std::vector<Touch*> _claimedTouches;
    bool _needSwallow = false;
};

// Receives the touches of one event together, less those that one-by-one
// listeners swallowed.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static inline const ListenerID LISTENER_ID = "__cc_touch_all_at_once";

    static EventListenerTouchAllAtOnce* create();

    // Unavailable until one of its handlers is set.
    EventListenerTouchAllAtOnce();
    bool init();

    bool checkAvailable() override {
        return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
    }
    EventListenerTouchAllAtOnce* clone() override;

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;
};

} // namespace cocos2d
