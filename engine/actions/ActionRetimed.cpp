/*
 * Two wrappers that pass their own progress on to an inner action: one mirrors the time, the other
 * sends the action to a chosen node. Both take their duration from the inner action, and their
 * copies wrap a copy of it.
 */
#include "actions/ActionRetimed.h"

#include "2d/Node.h"

namespace cocos2d {

// ReverseTime.

ReverseTime* ReverseTime::create(FiniteTimeAction* action) {
    return createAutoreleased<ReverseTime>([&](ReverseTime* made) { return made->initWithAction(action); });
}

bool ReverseTime::initWithAction(FiniteTimeAction* action) {
    // A refused action ends here, before its duration is read.
    if (!hold(_innerAction, action)) return false;
    return initWithDuration(usable(action->getDuration()));
}

ReverseTime* ReverseTime::clone() const { return _innerAction ? create(cloneOf(_innerAction)) : nullptr; }

ReverseTime* ReverseTime::reverse() const {
    ReverseTime* copy = clone();
    // Wraps a reversed copy once more, and 1 - (1 - t) is t again.
    return copy ? create(copy) : nullptr;
}

void ReverseTime::update(float time) {
    if (!_innerAction || !_target) return;
    KeepAlive keep(_innerAction);
    // At 0.25 the inner action is put at 0.75.
    _innerAction->advanceTo(1.0f - time);
}

// TargetedAction.

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    return createAutoreleased<TargetedAction>(
        [&](TargetedAction* made) { return made->initWithTarget(target, action); });
}

// Gives back the reference to the forced target.
TargetedAction::~TargetedAction() { setForcedTarget(nullptr); }

bool TargetedAction::initWithTarget(Node* target, FiniteTimeAction* action) {
    if (!hold(_innerAction, action)) return false;
    setForcedTarget(target);
    return initWithDuration(usable(action->getDuration()));
}

void TargetedAction::setForcedTarget(Node* forcedTarget) {
    if (forcedTarget == _forcedTarget) return;
    if (forcedTarget) forcedTarget->retain();
    Node* old = _forcedTarget;
    // The new node is in place before the old one is released, as that release may destroy it and
    // run other code.
    _forcedTarget = forcedTarget;
    if (old) old->release();
}

TargetedAction* TargetedAction::clone() const {
    return _innerAction ? create(_forcedTarget, cloneOf(_innerAction)) : nullptr;
}

TargetedAction* TargetedAction::reverse() const {
    return _innerAction ? create(_forcedTarget, reverseOf(_innerAction)) : nullptr;
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action starts on the forced target. The node passed in only serves this action
    // itself.
    startInner(_innerAction, _forcedTarget);
}

void TargetedAction::update(float time) {
    if (!_innerAction || !_target) return;
    KeepAlive keep(_innerAction);
    _innerAction->advanceTo(time);
}

} // namespace cocos2d
