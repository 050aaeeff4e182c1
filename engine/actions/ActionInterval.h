#pragma once

#include "actions/Action.h"
#include "base/Vector.h"
#include "math/Vec2.h"

namespace cocos2d {

// Actions that run over a duration.
//
// Each step adds dt to the elapsed time (the first step after a start counts
// as 0) and advances the action to the elapsed part of its duration, clamped
// to 0..1. The action is done once the elapsed time reaches the duration; a
// duration of 0 (or NaN, or negative) completes on the first step.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);

    float getElapsed() const { return _elapsed; }
    // Scales the effect of grid actions; kept for them.
    void setAmplitudeRate(float amplitudeRate) { _amplitudeRate = amplitudeRate; }
    float getAmplitudeRate() const { return _amplitudeRate; }

    ActionInterval* clone() const override { return nullptr; }
    ActionInterval* reverse() const override { return nullptr; }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    float _elapsed = 0.0f;
    bool _firstTick = true;
    float _amplitudeRate = 1.0f;
};

// The two actions of a sequence or a spawn.
class ActionPair : public ActionInterval {
public:
    ~ActionPair() override;

protected:
    // Holds both, for the pair's duration; refuses null and an action that
    // runs this one.
    bool initPair(FiniteTimeAction* first, FiniteTimeAction* second, float duration);
    void collectInner(std::vector<const Action*>& inner) const override;

    FiniteTimeAction* _actions[2] = {nullptr, nullptr};
};

// Runs its actions one after another; its duration is their sum. A list is
// kept as a balanced tree of pairs. Each action runs from its start to its
// end exactly once per run of the sequence, an instant one included.
class Sequence : public ActionPair {
public:
    // Null for an empty list; one action is paired with a delay of 0.
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    bool init(const Vector<FiniteTimeAction*>& actions);
    // Refuses null and an action that runs this one.
    bool initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    Sequence* clone() const override;
    // The reversed actions in reverse order; null when one has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

private:
    // The part of the time that belongs to the first action.
    float _split = 0.0f;
    // The action last advanced (-1: none yet), and to what time.
    int _last = -1;
    float _lastTime = -1.0f;
};

// Runs its actions together; its duration is the longest of theirs, and a
// shorter action waits at its end for the rest. A list is kept as a balanced
// tree of pairs.
class Spawn : public ActionPair {
public:
    // Null for an empty list; one action is paired with a delay of 0.
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    bool init(const Vector<FiniteTimeAction*>& actions);
    // Refuses null and an action that runs this one.
    bool initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

private:
    // Whether each action was last advanced to its end.
    bool _ended[2] = {false, false};
};

// Runs its inner action `times` rounds, restarting it at each round; its
// duration is the inner duration times the count. An instant inner action
// runs once per round, at the round's end.
class Repeat : public WithInnerAction<ActionInterval, FiniteTimeAction> {
public:
    // A step runs at most this many rounds; the rest follow in later steps,
    // so that a huge count of tiny rounds cannot stall a frame.
    static constexpr unsigned int kMaxRoundsPerUpdate = 10000;

    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    // Refuses null and an action that runs this one.
    bool initWithAction(FiniteTimeAction* action, unsigned int times);

    FiniteTimeAction* getInnerAction() const { return _innerAction; }
    // Refuses null and an action that runs this one.
    void setInnerAction(FiniteTimeAction* action) { hold(_innerAction, action); }
    unsigned int getTimes() const { return _times; }

    Repeat* clone() const override;
    Repeat* reverse() const override;
    // Done once every round has run.
    bool isDone() const override { return _total >= _times; }
    void startWithTarget(Node* target) override;
    void update(float time) override;

private:
    unsigned int _times = 0;
    unsigned int _total = 0;  // rounds completed in this run
};

// Runs its inner action round after round, never done. Time left over at the
// end of a round goes into the next one, so the rounds keep their pace.
class RepeatForever : public WithInnerAction<ActionInterval, ActionInterval> {
public:
    static RepeatForever* create(ActionInterval* action);
    // Refuses null and an action that runs this one.
    bool initWithAction(ActionInterval* action);

    ActionInterval* getInnerAction() const { return _innerAction; }
    // Refuses null and an action that runs this one.
    void setInnerAction(ActionInterval* action) { hold(_innerAction, action); }

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void step(float dt) override;
};

// Runs an inner interval action at another speed: each step advances it by
// dt times the speed. Done when the inner action is; with none it is done
// at once.
class Speed : public WithInnerAction<Action, ActionInterval> {
public:
    static Speed* create(ActionInterval* action, float speed);
    // Refuses null and an action that runs this one.
    bool initWithAction(ActionInterval* action, float speed);

    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    ActionInterval* getInnerAction() const { return _innerAction; }
    // Refuses null and an action that runs this one.
    void setInnerAction(ActionInterval* action) { hold(_innerAction, action); }

    Speed* clone() const override;
    Speed* reverse() const override;
    bool isDone() const override { return !_innerAction || _innerAction->isDone(); }
    void step(float dt) override;

private:
    float _speed = 1.0f;
};

// Waits for its duration.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

// The control points and end of a cubic Bezier curve that starts at the
// origin.
struct _ccBezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};
using ccBezierConfig = _ccBezierConfig;

// Moves the target along a cubic Bezier curve given relative to its
// position at the start. Movement of the target by others meanwhile is
// added to the curve.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const ccBezierConfig& config);
    bool initWithDuration(float duration, const ccBezierConfig& config);

    BezierBy* clone() const override;
    // The curve back to the start.
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    ccBezierConfig _config;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

// Moves the target along a cubic Bezier curve to an end point, both control
// points and the end given in the target's parent's space.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const ccBezierConfig& config);
    bool initWithDuration(float duration, const ccBezierConfig& config);

    BezierTo* clone() const override;
    // A To action has no reverse.
    BezierTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    ccBezierConfig _toConfig;
};

class RotateTo : public ActionInterval {};
class RotateBy : public ActionInterval {};
class MoveBy : public ActionInterval {};
class MoveTo : public MoveBy {};
class SkewTo : public ActionInterval {};
class SkewBy : public SkewTo {};
class JumpBy : public ActionInterval {};
class JumpTo : public JumpBy {};
class ScaleTo : public ActionInterval {};
class ScaleBy : public ScaleTo {};
class Blink : public ActionInterval {};
class FadeTo : public ActionInterval {};
class FadeIn : public FadeTo {};
class FadeOut : public FadeTo {};
class TintTo : public ActionInterval {};
class TintBy : public ActionInterval {};
class ReverseTime : public ActionInterval {};
class Animate : public ActionInterval {};
class TargetedAction : public ActionInterval {};
class ActionFloat : public ActionInterval {};

} // namespace cocos2d
