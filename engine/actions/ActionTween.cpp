/*
 * Drives a keyed number on a target: each update blends the two ends by time and passes the result
 * with the key to the target's ActionTweenDelegate side. clone and reverse build fresh actions
 * through create.
 */
#include "actions/ActionTween.h"

#include "2d/Node.h"

namespace cocos2d {

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    return createAutoreleased<ActionTween>(
        [&](ActionTween* made) { return made->initWithDuration(duration, key, from, to); });
}

bool ActionTween::initWithDuration(float duration, const std::string& key, float from, float to) {
    _key = key;
    _from = from;
    _to = to;
    return ActionInterval::initWithDuration(duration);
}

ActionTween* ActionTween::clone() const { return create(_duration, _key, _from, _to); }

ActionTween* ActionTween::reverse() const { return create(_duration, _key, _to, _from); }

void ActionTween::update(float time) {
    // The cast gives null for a missing target as well as for one without the role.
    auto* delegate = dynamic_cast<ActionTweenDelegate*>(_target);
    if (!delegate) return;
    // Exact at both ends.
    delegate->updateTweenAction(_from * (1.0f - time) + _to * time, _key);
}

} // namespace cocos2d
