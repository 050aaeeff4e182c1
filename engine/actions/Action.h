#pragma once

#include "base/Ref.h"

namespace cocos2d {

// Actions change a target node over time.

class Action : public Ref {
public:
    // One step, `time` running from 0 to 1 over the action's life.
    virtual void update(float time) { (void)time; }
};
class FiniteTimeAction : public Action {};

// Runs an inner action at another speed.
class Speed : public Action {};

// Keeps a node in view by moving its target.
class Follow : public Action {};

} // namespace cocos2d
