/*
 * Moves a progress timer's percentage in a straight line over an action's time. Both actions keep
 * a from and a to value and share one helper that does the sums and sets the result. They differ
 * in where the from value comes from: the timer at each start, or the caller.
 */
#include "actions/ActionProgressTimer.h"

#include <cmath>

#include "2d/ProgressTimer.h"

namespace cocos2d {

namespace {

// Gives null for a null target as well as for another kind of node, so one test covers both.
ProgressTimer* timerOf(Node* target) { return dynamic_cast<ProgressTimer*>(target); }

// The timer keeps the percentage within 0..100. The ends are exact, and an
// infinite percentage never turns into NaN on the way.
void setProgress(Node* target, float from, float to, float time) {
    ProgressTimer* timer = timerOf(target);
    if (!timer) return;
    // With an infinite `to`, the formula at time 0 would be infinity times 0, which is NaN.
    // Returning the ends directly avoids that.
    const float value = time <= 0.0f ? from : (time >= 1.0f ? to : from + (to - from) * time);
    // Between two equal infinities the difference is NaN, and the timer then keeps what it has.
    if (!std::isnan(value)) timer->setPercentage(value);
}

}  // namespace

// ProgressTo.

ProgressTo* ProgressTo::create(float duration, float percent) {
    return createAutoreleased<ProgressTo>([&](ProgressTo* made) { return made->initWithDuration(duration, percent); });
}

bool ProgressTo::initWithDuration(float duration, float percent) {
    _to = percent;
    return ActionInterval::initWithDuration(duration);
}

// `_from` is left out because startWithTarget reads it from the timer.
ProgressTo* ProgressTo::clone() const { return create(_duration, _to); }

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (ProgressTimer* timer = timerOf(target)) _from = timer->getPercentage();
}

void ProgressTo::update(float time) { setProgress(_target, _from, _to, time); }

// ProgressFromTo.

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return createAutoreleased<ProgressFromTo>(
        [&](ProgressFromTo* made) { return made->initWithDuration(duration, fromPercentage, toPercentage); });
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    _from = fromPercentage;
    _to = toPercentage;
    return ActionInterval::initWithDuration(duration);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(_duration, _from, _to); }

ProgressFromTo* ProgressFromTo::reverse() const { return create(_duration, _to, _from); }

void ProgressFromTo::update(float time) { setProgress(_target, _from, _to, time); }

} // namespace cocos2d
