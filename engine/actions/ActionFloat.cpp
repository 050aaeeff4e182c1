/*
 * Feeds a callback with a value interpolated between two ends as the interval runs; reversing
 * swaps the ends.
 */
#include "actions/ActionFloat.h"

#include <utility>

namespace cocos2d {

ActionFloat* ActionFloat::create(float duration, float from, float to, ActionFloatCallback callback) {
    return createAutoreleased<ActionFloat>(
        [&](ActionFloat* made) { return made->initWithDuration(duration, from, to, std::move(callback)); });
}

bool ActionFloat::initWithDuration(float duration, float from, float to, ActionFloatCallback callback) {
    _from = from;
    _to = to;
    _callback = std::move(callback);
    return ActionInterval::initWithDuration(duration);
}

ActionFloat* ActionFloat::clone() const { return create(_duration, _from, _to, _callback); }

ActionFloat* ActionFloat::reverse() const { return create(_duration, _to, _from, _callback); }

void ActionFloat::update(float time) {
    if (!_target || !_callback) return;
    // The callback may run a script that lets this action go.
    KeepAlive self(this);
    // A local copy keeps the running function intact even if the callback initialises this action
    // again.
    const ActionFloatCallback callback = _callback;
    // From 10 to 20, time 0.25 gives 7.5 + 5 = 12.5.
    callback(_from * (1.0f - time) + _to * time);
}

} // namespace cocos2d
