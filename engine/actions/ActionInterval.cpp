/*
 * Turns frame times into progress within 0..1 and applies it to a target, either directly along a
 * Bezier curve or through the inner actions of a container. ActionInterval::step gathers the
 * elapsed time and hands on the covered part of the duration; Sequence, Spawn and Repeat turn that
 * part into local times for their inner actions in update. RepeatForever and Speed override step
 * instead and pass time, not progress, to the inner action. A run has to begin with
 * startWithTarget, which resets the state that update relies on. An inner action may stop its
 * container while it runs, so the containers that loop or switch actions look at _target again
 * before going on.
 */
#include "actions/ActionInterval.h"

#include <cmath>

#include "2d/Node.h"
#include "actions/ActionInstant.h"

namespace cocos2d {

namespace {

// The part of `duration` that `elapsed` covers, within 0..1; all of it for
// a duration of 0.
float progress(float elapsed, float duration) {
    // Written as a negated test so that a NaN duration counts as complete too, along with 0 and
    // negative ones.
    if (!(duration > 0.0f)) return 1.0f;
    const float t = elapsed / duration;
    return t >= 1.0f ? 1.0f : (t > 0.0f ? t : 0.0f);  // NaN (inf / inf) gives 0
}

// NaN fails both comparisons and comes out as 0.
float clamp01(float t) { return t >= 1.0f ? 1.0f : (t > 0.0f ? t : 0.0f); }

// The actions [begin, end) of `list` as a balanced tree of pairs, so that a
// long list does not make a deep one.
template <class Pair>
FiniteTimeAction* pairUp(const std::vector<FiniteTimeAction*>& list, std::size_t begin, std::size_t end) {
    // The range must not be empty: an empty one halves to itself and the recursion would not end.
    // Five actions become ((0, 1), (2, (3, 4))), so the depth grows with the logarithm of the
    // count.
    if (end - begin == 1) return list[begin];
    const std::size_t middle = begin + (end - begin) / 2;
    FiniteTimeAction* first = pairUp<Pair>(list, begin, middle);
    FiniteTimeAction* second = first ? pairUp<Pair>(list, middle, end) : nullptr;
    // A null from either half is passed up, so one pair that cannot be made fails the whole tree.
    return second ? Pair::createWithTwoActions(first, second) : nullptr;
}

// Sets up `pair` itself as the root of the tree; only the two halves below it are created as new
// pairs.
template <class Pair>
bool initPairs(Pair* pair, const Vector<FiniteTimeAction*>& actions) {
    const std::vector<FiniteTimeAction*> list(actions.begin(), actions.end());
    if (list.empty()) return false;
    // A pair needs two actions, so a single one gets a partner that adds no time.
    if (list.size() == 1) return pair->initWithTwoActions(list[0], DelayTime::create(0.0f));
    const std::size_t middle = list.size() / 2;
    FiniteTimeAction* first = pairUp<Pair>(list, 0, middle);
    FiniteTimeAction* second = first ? pairUp<Pair>(list, middle, list.size()) : nullptr;
    return second && pair->initWithTwoActions(first, second);
}

}  // namespace

// ActionInterval.

bool ActionInterval::initWithDuration(float duration) {
    _duration = duration;
    _elapsed = 0.0f;
    _firstTick = true;
    return true;
}

// Until the first step has run, even a duration of 0 is not done, so such an action still takes
// effect once. The negated comparison makes a NaN duration done after that step.
bool ActionInterval::isDone() const { return !_firstTick && !(_elapsed < _duration); }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0f;
    _firstTick = true;
}

// The first dt is dropped, as it may cover time from before the start. With a duration of 1 and
// steps of 0.5, the progress is 0, 0.5, then 1. A NaN dt is skipped because, once added, it would
// leave _elapsed NaN for the rest of the run.
void ActionInterval::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0.0f;
    } else if (!std::isnan(dt)) {
        _elapsed += dt;
    }
    advanceTo(progress(_elapsed, _duration));
}

// ActionPair.

ActionPair::~ActionPair() {
    letGo(_actions[0]);
    letGo(_actions[1]);
}

bool ActionPair::initPair(FiniteTimeAction* first, FiniteTimeAction* second, float duration) {
    // Both actions are checked before either is held, so a refusal leaves the pair's actions as
    // they were. An action that runs this pair would close a loop in the tree.
    if (!first || !second || first->runs(this) || second->runs(this)) return false;
    hold(_actions[0], first);
    hold(_actions[1], second);
    return initWithDuration(duration);
}

void ActionPair::collectInner(std::vector<const Action*>& inner) const {
    for (const FiniteTimeAction* action : _actions)
        if (action) inner.push_back(action);
}

// Sequence.

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>([&](Sequence* made) { return made->init(actions); });
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return createAutoreleased<Sequence>([&](Sequence* made) { return made->initWithTwoActions(first, second); });
}

bool Sequence::init(const Vector<FiniteTimeAction*>& actions) { return initPairs(this, actions); }

bool Sequence::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    // The null tests come first because the durations are read before initPair gets to make its
    // own check.
    _last = -1;
    return first && second &&
           initPair(first, second, usable(first->getDuration()) + usable(second->getDuration()));
}

Sequence* Sequence::clone() const {
    // The first slot is null until an init has succeeded. A null copy is refused by
    // initWithTwoActions.
    return _actions[0] ? createWithTwoActions(cloneOf(_actions[0]), cloneOf(_actions[1])) : nullptr;
}

Sequence* Sequence::reverse() const {
    return _actions[0] ? createWithTwoActions(reverseOf(_actions[1]), reverseOf(_actions[0])) : nullptr;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _last = -1;
    // Local times lie within 0..1, so -1 matches none of them and the first update is not taken
    // for a repeat.
    _lastTime = -1.0f;
    if (!_actions[0]) return;
    const float first = usable(_actions[0]->getDuration());
    const float total = first + usable(_actions[1]->getDuration());
    // Durations of 1 and 3 give a split of 0.25. With a total of 0 the split is 1, so both actions
    // run in the update at time 1. An infinite first duration also gives 1, as inf / inf would be
    // NaN.
    _split = total > 0.0f && !std::isinf(first) ? first / total : 1.0f;
}

void Sequence::stop() {
    // At most one of the two is running: update stops the one it leaves before it starts the
    // other.
    if (_last >= 0) stopInner(_actions[_last]);
    ActionInterval::stop();
}

void Sequence::update(float time) {
    // Local copies let this call finish with the same two actions even if something they run
    // changes _actions.
    FiniteTimeAction* const actions[2] = {_actions[0], _actions[1]};
    if (!actions[0] || !_target) return;
    KeepAlive keepFirst(actions[0]), keepSecond(actions[1]);
    time = clamp01(time);

    // The boundary belongs to the second action. With a split of 0.25, time 0.125 puts the first
    // action at 0.5, and time 0.625 puts the second at (0.625 - 0.25) / 0.75 = 0.5.
    const int found = time < _split ? 0 : 1;
    const float local = clamp01(found == 0 ? (_split > 0.0f ? time / _split : 1.0f)
                                           : (_split < 1.0f ? (time - _split) / (1.0f - _split) : 1.0f));
    if (found == 1) {
        if (_last == -1) {
            // The first action was skipped over: it still runs, whole.
            startInner(actions[0], _target);
            actions[0]->advanceTo(1.0f);
            stopInner(actions[0]);
        } else if (_last == 0) {
            // A frame seldom lands on the split. If the last update left the first action at 0.8,
            // this brings it to its exact end before the second one starts from there.
            actions[0]->advanceTo(1.0f);
            stopInner(actions[0]);
        }
    } else if (_last == 1) {
        // Running backwards, into the first action.
        actions[1]->advanceTo(0.0f);
        stopInner(actions[1]);
    }
    // What ran may have stopped this sequence.
    if (!_target) return;
    // An action that already stands at this time is not run again: an
    // instant action runs once.
    if (found == _last && local == _lastTime) return;
    if (found != _last) startInner(actions[found], _target);
    // Recorded before the action runs, so that if it stops this sequence, stop() finds the right
    // action to stop.
    _last = found;
    _lastTime = local;
    actions[found]->advanceTo(local);
}

// Spawn.

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>([&](Spawn* made) { return made->init(actions); });
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return createAutoreleased<Spawn>([&](Spawn* made) { return made->initWithTwoActions(first, second); });
}

bool Spawn::init(const Vector<FiniteTimeAction*>& actions) { return initPairs(this, actions); }

bool Spawn::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    // Durations of 1 and 3 give 3. As in Sequence, null has to be ruled out before the durations
    // are read.
    return first && second &&
           initPair(first, second, std::max(usable(first->getDuration()), usable(second->getDuration())));
}

Spawn* Spawn::clone() const {
    return _actions[0] ? createWithTwoActions(cloneOf(_actions[0]), cloneOf(_actions[1])) : nullptr;
}

// Both reversed actions start together, so a shorter one still does its waiting at the end, not at
// the beginning.
Spawn* Spawn::reverse() const {
    return _actions[0] ? createWithTwoActions(reverseOf(_actions[0]), reverseOf(_actions[1])) : nullptr;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (int i = 0; i < 2; ++i) {
        // Left over from an earlier run, a true flag would make update skip an action of duration
        // 0, whose local time is 1 from the first update on.
        _ended[i] = false;
        startInner(_actions[i], target);
    }
}

void Spawn::stop() {
    // update does not stop an action that reaches its end, so both are stopped here, the shorter
    // one included.
    stopInner(_actions[0]);
    stopInner(_actions[1]);
    ActionInterval::stop();
}

void Spawn::update(float time) {
    FiniteTimeAction* const actions[2] = {_actions[0], _actions[1]};
    if (!actions[0] || !_target) return;
    KeepAlive keepFirst(actions[0]), keepSecond(actions[1]);
    time = clamp01(time);
    const float span = std::max(usable(actions[0]->getDuration()), usable(actions[1]->getDuration()));
    // The target is tested again for the second action because the first may have stopped this
    // spawn.
    for (int i = 0; i < 2 && _target; ++i) {
        const float own = usable(actions[i]->getDuration());
        // The shorter action keeps to its own pace and then waits at its end.
        const float local = own >= span ? time : (own > 0.0f ? clamp01(time * (span / own)) : 1.0f);
        // With durations 1 and 4, time 0.125 puts the shorter action at 0.5 and time 0.25 at its
        // end; later updates pass it over. If time runs back below 0.25, the flag is cleared and
        // the action moves again.
        if (local >= 1.0f && _ended[i]) continue;
        _ended[i] = local >= 1.0f;
        actions[i]->advanceTo(local);
    }
}

// Repeat.

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return createAutoreleased<Repeat>([&](Repeat* made) { return made->initWithAction(action, times); });
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    // A refused action leaves the count, the rounds and the duration unchanged.
    if (!hold(_innerAction, action)) return false;
    _times = times;
    _total = 0;
    return initWithDuration(usable(action->getDuration()) * static_cast<float>(times));
}

Repeat* Repeat::clone() const { return _innerAction ? create(cloneOf(_innerAction), _times) : nullptr; }

Repeat* Repeat::reverse() const { return _innerAction ? create(reverseOf(_innerAction), _times) : nullptr; }

void Repeat::startWithTarget(Node* target) {
    // A finished run leaves _total at _times, where update returns at once, so a new run has to
    // clear it.
    _total = 0;
    WithInnerAction::startWithTarget(target);
}

void Repeat::update(float time) {
    FiniteTimeAction* const inner = _innerAction;
    if (!inner || !_target || _total >= _times) return;
    KeepAlive keep(inner);
    // Rounds done and the part of the current one, in double precision so
    // that a large count keeps its fractions.
    const double position = static_cast<double>(clamp01(time)) * _times;
    // With 4 rounds, time 0.625 gives position 2.5: two rounds are completed and the third is put
    // at 0.5. When the budget runs out first, _total stays below `reached` and isDone stays false,
    // so later steps catch up: 25000 rounds of duration 0 take three steps, of 10000, 10000 and
    // 5000.
    const unsigned int reached = position >= _times ? _times : static_cast<unsigned int>(position);
    // A round that stops this action is its last.
    for (unsigned int budget = kMaxRoundsPerUpdate; _total < reached && budget > 0 && _target; --budget) {
        inner->advanceTo(1.0f);
        stopInner(inner);
        // The round is counted before the next one starts, so the last round leaves the inner
        // action stopped and not restarted.
        if (++_total < _times) startInner(inner, _target);
    }
    // An instant action has no middle: it runs only at a round's end.
    if (_target && _total == reached && _total < _times && !dynamic_cast<ActionInstant*>(inner))
        inner->advanceTo(static_cast<float>(position - _total));
}

// RepeatForever.

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>([&](RepeatForever* made) { return made->initWithAction(action); });
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!hold(_innerAction, action)) return false;
    return initWithDuration(action->getDuration());
}

RepeatForever* RepeatForever::clone() const { return _innerAction ? create(cloneOf(_innerAction)) : nullptr; }

RepeatForever* RepeatForever::reverse() const { return _innerAction ? create(reverseOf(_innerAction)) : nullptr; }

// The base step is not called, so this action's own elapsed time does not advance; the inner
// action keeps the time of the round.
void RepeatForever::step(float dt) {
    ActionInterval* const inner = _innerAction;
    if (!inner) return;
    KeepAlive keep(inner);
    stepInner(inner, dt);
    if (!_target || !inner->isDone()) return;
    // The next round starts with the time this one ran over (one round's
    // worth at most: a long frame does not replay the rounds it skipped).
    const float duration = usable(inner->getDuration());
    float over = inner->getElapsed() - duration;
    // For a round of 1 and an inner elapsed time of 3.25, `over` is 2.25 and becomes 0.25, the
    // point where the next round picks up.
    if (duration > 0.0f && over > duration) over = std::fmod(over, duration);
    startInner(inner, _target);
    // The first step after a start counts as 0 whatever its dt, so it is used up here; otherwise
    // the time carried over would be lost.
    stepInner(inner, 0.0f);
    if (over > 0.0f) stepInner(inner, over);
}

// Speed.

Speed* Speed::create(ActionInterval* action, float speed) {
    return createAutoreleased<Speed>([&](Speed* made) { return made->initWithAction(action, speed); });
}

bool Speed::initWithAction(ActionInterval* action, float speed) {
    if (!hold(_innerAction, action)) return false;
    _speed = speed;
    return true;
}

Speed* Speed::clone() const { return _innerAction ? create(cloneOf(_innerAction), _speed) : nullptr; }

// The inner action is reversed and the speed keeps its sign and size.
Speed* Speed::reverse() const { return _innerAction ? create(reverseOf(_innerAction), _speed) : nullptr; }

// At speed 2, a dt of 0.5 advances the inner action by 1; at speed 0 it stays where it is.
void Speed::step(float dt) { stepInner(_innerAction, dt * _speed); }

// DelayTime.

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>([&](DelayTime* made) { return made->initWithDuration(duration); });
}

DelayTime* DelayTime::clone() const { return create(_duration); }

// Waiting has no direction, so the reverse is an equal delay.
DelayTime* DelayTime::reverse() const { return create(_duration); }

// Bezier curves.

namespace {

// One coordinate of a cubic Bezier curve. The four weights add up to 1: at t = 0 the result is a,
// at t = 1 it is d, and at 0.5 the weights are 0.125, 0.375, 0.375 and 0.125.
float bezierAt(float a, float b, float c, float d, float t) {
    const float u = 1.0f - t;
    return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}

}  // namespace

BezierBy* BezierBy::create(float duration, const ccBezierConfig& config) {
    return createAutoreleased<BezierBy>([&](BezierBy* made) { return made->initWithDuration(duration, config); });
}

bool BezierBy::initWithDuration(float duration, const ccBezierConfig& config) {
    _config = config;
    return ActionInterval::initWithDuration(duration);
}

BezierBy* BezierBy::clone() const { return create(_duration, _config); }

BezierBy* BezierBy::reverse() const {
    // The same curve walked from its end: relative to the end, the control
    // points swap and every point moves by minus the end.
    ccBezierConfig back;
    // On one axis, an end of 10 with control points 2 and 7 becomes an end of -10 with control
    // points -3 and -8.
    back.endPosition = -_config.endPosition;
    back.controlPoint_1 = _config.controlPoint_2 - _config.endPosition;
    back.controlPoint_2 = _config.controlPoint_1 - _config.endPosition;
    return create(_duration, back);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both start out equal, so the first update sees only movement made by others since the start.
    if (target) _previousPosition = _startPosition = target->getPosition();
}

void BezierBy::update(float time) {
    if (!_target) return;
    const Vec2 offset(bezierAt(0.0f, _config.controlPoint_1.x, _config.controlPoint_2.x, _config.endPosition.x, time),
                      bezierAt(0.0f, _config.controlPoint_1.y, _config.controlPoint_2.y, _config.endPosition.y, time));
    // Whatever else moved the target since the last update moves the curve.
    _startPosition += _target->getPosition() - _previousPosition;
    // Kept for the next update's comparison. If the target was put at 3 and is then found at 5,
    // the start moves by 2 and the rest of the curve shifts with it.
    _previousPosition = _startPosition + offset;
    _target->setPosition(_previousPosition);
}

BezierTo* BezierTo::create(float duration, const ccBezierConfig& config) {
    return createAutoreleased<BezierTo>([&](BezierTo* made) { return made->initWithDuration(duration, config); });
}

bool BezierTo::initWithDuration(float duration, const ccBezierConfig& config) {
    // The absolute points are kept apart from _config, which each start overwrites with relative
    // ones; clone copies these, so a copy aims at the same end.
    _toConfig = config;
    return ActionInterval::initWithDuration(duration);
}

BezierTo* BezierTo::clone() const { return create(_duration, _toConfig); }

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // The base call must come first, as it sets _startPosition. From a start at 30, an end at 100
    // becomes an offset of 70; a later run from elsewhere works out new offsets to the same end.
    _config.endPosition = _toConfig.endPosition - _startPosition;
    _config.controlPoint_1 = _toConfig.controlPoint_1 - _startPosition;
    _config.controlPoint_2 = _toConfig.controlPoint_2 - _startPosition;
}

} // namespace cocos2d
