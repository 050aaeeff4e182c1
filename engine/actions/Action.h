#pragma once

#include "base/Ref.h"

namespace cocos2d {

// Actions change a target node over time.

class Action : public Ref {
public:
    // One step, `time` running from 0 to 1 over the action's life. The base
    // step offers the step to the script engine, for actions written in
    // scripts; a script's super call arriving here again does nothing.
    virtual void update(float time);

private:
    bool _offeringStep = false;
};
class FiniteTimeAction : public Action {};

// Runs an inner action at another speed.
class Speed : public Action {};

// Keeps a node in view by moving its target.
class Follow : public Action {};

} // namespace cocos2d
