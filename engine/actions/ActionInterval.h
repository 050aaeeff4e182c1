#pragma once

#include "actions/Action.h"
#include "base/Vector.h"
#include "math/Vec2.h"
#include "math/Vec3.h"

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

// Movement. A By action changes its target by an amount and reverses to the
// opposite By; a To action reaches a state measured from the target's state
// at the start, and has no reverse. Without a target an update does nothing.

// Moves the target by a distance, in the plane (its z untouched) or in
// space. Movement of the target by others meanwhile is added to its path.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& deltaPosition);
    static MoveBy* create(float duration, const Vec3& deltaPosition);
    bool initWithDuration(float duration, const Vec2& deltaPosition);
    bool initWithDuration(float duration, const Vec3& deltaPosition);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    Vec3 _positionDelta;
    Vec3 _startPosition;
    Vec3 _previousPosition;
    bool _is3D = false;
};

// Moves the target to a position.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    static MoveTo* create(float duration, const Vec3& position);
    bool initWithDuration(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec3& position);

    MoveTo* clone() const override;
    MoveTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    Vec3 _endPosition;
};

// Moves the target by a distance in `jumps` arcs of the given height.
// Movement of the target by others meanwhile is added to its path.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& position, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    Vec2 _delta;
    float _height = 0.0f;
    int _jumps = 0;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

// Jumps the target to a position.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    Vec2 _endPosition;
};

// Turns the target to an angle, the short way round: one angle for both
// rotation axes of the plane, one for each, or a rotation in space.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float dstAngle);
    static RotateTo* create(float duration, float dstAngleX, float dstAngleY);
    static RotateTo* create(float duration, const Vec3& dstAngle3D);
    bool initWithDuration(float duration, float dstAngleX, float dstAngleY);
    bool initWithDuration(float duration, const Vec3& dstAngle3D);

    RotateTo* clone() const override;
    RotateTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float time) override;

private:
    Vec3 _dstAngle;
    Vec3 _startAngle;
    Vec3 _diffAngle;
    bool _is3D = false;
};

// Turns the target by an angle, in the same three forms.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    static RotateBy* create(float duration, float deltaAngleZ_X, float deltaAngleZ_Y);
    static RotateBy* create(float duration, const Vec3& deltaAngle3D);
    bool initWithDuration(float duration, float deltaAngle);
    bool initWithDuration(float duration, float deltaAngleZ_X, float deltaAngleZ_Y);
    bool initWithDuration(float duration, const Vec3& deltaAngle3D);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

private:
    Vec3 _deltaAngle;
    Vec3 _startAngle;
    bool _is3D = false;
};

// Scales the target to a scale: one for all axes, x and y (z to 1), or each.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    static ScaleTo* create(float duration, float sx, float sy, float sz);
    bool initWithDuration(float duration, float s);
    bool initWithDuration(float duration, float sx, float sy);
    bool initWithDuration(float duration, float sx, float sy, float sz);

    ScaleTo* clone() const override;
    ScaleTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    Vec3 _endScale{1.0f, 1.0f, 1.0f};
    Vec3 _startScale;
    Vec3 _deltaScale;
};

// Multiplies the target's scale by factors; initialised as ScaleTo is.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s);
    static ScaleBy* create(float duration, float sx, float sy);
    static ScaleBy* create(float duration, float sx, float sy, float sz);

    ScaleBy* clone() const override;
    // The inverse factors.
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
};

// Skews the target to angles.
class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float duration, float sx, float sy);
    bool initWithDuration(float duration, float sx, float sy);

    SkewTo* clone() const override;
    SkewTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    Vec2 _endSkew;
    Vec2 _startSkew;
    Vec2 _deltaSkew;
};

// Skews the target by angles.
class SkewBy : public SkewTo {
public:
    static SkewBy* create(float duration, float deltaSkewX, float deltaSkewY);
    bool initWithDuration(float duration, float deltaSkewX, float deltaSkewY);

    SkewBy* clone() const override;
    SkewBy* reverse() const override;
    void startWithTarget(Node* target) override;
};


} // namespace cocos2d
