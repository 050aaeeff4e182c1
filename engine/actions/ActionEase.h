#pragma once

#include <type_traits>

#include "actions/ActionInterval.h"

namespace cocos2d {

// Ease actions run an inner interval action along an easing curve: at time
// t the inner action is advanced to easeTime(t). Every curve maps 0 to 0 and
// 1 to 1; between them a curve may leave 0..1 (back, elastic). The duration
// is the inner action's.
class ActionEase : public WithInnerAction<ActionInterval, ActionInterval> {
public:
    // Refuses null and an action that runs this one.
    bool initWithAction(ActionInterval* action);

    virtual ActionInterval* getInnerAction() { return _innerAction; }
    // The eased time for `time` in 0..1; this base passes it through.
    virtual float easeTime(float time) const { return time; }

    ActionEase* clone() const override { return nullptr; }
    ActionEase* reverse() const override { return nullptr; }
    void update(float time) override;

protected:
    // What a copy passes to create after the action: nothing here.
    float parameter() const { return 0.0f; }
};

// Eases whose curve has a rate.
class EaseRateAction : public ActionEase {
public:
    // A rate ease whose curve passes the time through unchanged.
    static EaseRateAction* create(ActionInterval* action, float rate);
    bool initWithAction(ActionInterval* action, float rate);

    void setRate(float rate) { _rate = rate; }
    float getRate() const { return _rate; }

    EaseRateAction* clone() const override;
    EaseRateAction* reverse() const override;

protected:
    float parameter() const { return _rate; }

    float _rate = 1.0f;
};

// Elastic eases: oscillations that die out over the period. A period that
// is not above 0 is taken as 0.3.
class EaseElastic : public ActionEase {
public:
    bool initWithAction(ActionInterval* action, float period = 0.3f);

    void setPeriod(float period) { _period = period; }
    float getPeriod() const { return _period; }

protected:
    float parameter() const { return _period; }
    float usablePeriod() const { return _period > 0.0f ? _period : 0.3f; }

    float _period = 0.3f;
};

// Bounce eases.
class EaseBounce : public ActionEase {};

// A concrete ease: its create, and clone and reverse keeping its parameter.
// The reverse runs the reversed inner action along the mirrored curve,
// 1 - easeTime(1 - t): the In and Out sides of a family mirror each other
// and InOut mirrors itself. The rate eases have no exact mirror in their
// family: EaseIn and EaseOut stand for each other's.
template <class Self, class Base, class Mirror>
class EaseCurve : public Base {
public:
    static constexpr bool kHasParameter =
        std::is_base_of_v<EaseRateAction, Base> || std::is_base_of_v<EaseElastic, Base>;

    static Self* create(ActionInterval* action)
        requires(!std::is_base_of_v<EaseRateAction, Base>)
    {
        return createAutoreleased<Self>([&](Self* made) { return made->initWithAction(action); });
    }
    static Self* create(ActionInterval* action, float parameter)
        requires kHasParameter
    {
        return createAutoreleased<Self>([&](Self* made) { return made->initWithAction(action, parameter); });
    }
    static Self* make(ActionInterval* action, float parameter) {
        if constexpr (kHasParameter) {
            return create(action, parameter);
        } else {
            (void)parameter;
            return create(action);
        }
    }

    Base* clone() const override {
        return this->_innerAction ? make(Action::cloneOf(this->_innerAction), this->parameter()) : nullptr;
    }
    Base* reverse() const override {
        return this->_innerAction ? Mirror::make(Action::reverseOf(this->_innerAction), this->parameter()) : nullptr;
    }
};

class EaseIn;
class EaseOut;
class EaseInOut;
class EaseExponentialIn;
class EaseExponentialOut;
class EaseExponentialInOut;
class EaseSineIn;
class EaseSineOut;
class EaseSineInOut;
class EaseElasticIn;
class EaseElasticOut;
class EaseElasticInOut;
class EaseBounceIn;
class EaseBounceOut;
class EaseBounceInOut;
class EaseBackIn;
class EaseBackOut;
class EaseBackInOut;
class EaseQuadraticActionIn;
class EaseQuadraticActionOut;
class EaseQuadraticActionInOut;
class EaseQuarticActionIn;
class EaseQuarticActionOut;
class EaseQuarticActionInOut;
class EaseQuinticActionIn;
class EaseQuinticActionOut;
class EaseQuinticActionInOut;
class EaseCircleActionIn;
class EaseCircleActionOut;
class EaseCircleActionInOut;
class EaseCubicActionIn;
class EaseCubicActionOut;
class EaseCubicActionInOut;

// t^rate; t^(1/rate); the rate's power into the middle and out of it.
class EaseIn : public EaseCurve<EaseIn, EaseRateAction, EaseOut> {
public:
    float easeTime(float t) const override;
};
class EaseOut : public EaseCurve<EaseOut, EaseRateAction, EaseIn> {
public:
    float easeTime(float t) const override;
};
class EaseInOut : public EaseCurve<EaseInOut, EaseRateAction, EaseInOut> {
public:
    float easeTime(float t) const override;
};

// Powers of two: 2^(10 (t - 1)) and its mirror.
class EaseExponentialIn : public EaseCurve<EaseExponentialIn, ActionEase, EaseExponentialOut> {
public:
    float easeTime(float t) const override;
};
class EaseExponentialOut : public EaseCurve<EaseExponentialOut, ActionEase, EaseExponentialIn> {
public:
    float easeTime(float t) const override;
};
class EaseExponentialInOut : public EaseCurve<EaseExponentialInOut, ActionEase, EaseExponentialInOut> {
public:
    float easeTime(float t) const override;
};

// A quarter sine wave: 1 - cos(t pi / 2) and its mirror.
class EaseSineIn : public EaseCurve<EaseSineIn, ActionEase, EaseSineOut> {
public:
    float easeTime(float t) const override;
};
class EaseSineOut : public EaseCurve<EaseSineOut, ActionEase, EaseSineIn> {
public:
    float easeTime(float t) const override;
};
class EaseSineInOut : public EaseCurve<EaseSineInOut, ActionEase, EaseSineInOut> {
public:
    float easeTime(float t) const override;
};

// A sine wave of the period growing (In) or dying out (Out) as 2^(10 t).
class EaseElasticIn : public EaseCurve<EaseElasticIn, EaseElastic, EaseElasticOut> {
public:
    float easeTime(float t) const override;
};
class EaseElasticOut : public EaseCurve<EaseElasticOut, EaseElastic, EaseElasticIn> {
public:
    float easeTime(float t) const override;
};
class EaseElasticInOut : public EaseCurve<EaseElasticInOut, EaseElastic, EaseElasticInOut> {
public:
    float easeTime(float t) const override;
};

// Four parabolic bounces of falling height (Out) and their mirror.
class EaseBounceIn : public EaseCurve<EaseBounceIn, EaseBounce, EaseBounceOut> {
public:
    float easeTime(float t) const override;
};
class EaseBounceOut : public EaseCurve<EaseBounceOut, EaseBounce, EaseBounceIn> {
public:
    float easeTime(float t) const override;
};
class EaseBounceInOut : public EaseCurve<EaseBounceInOut, EaseBounce, EaseBounceInOut> {
public:
    float easeTime(float t) const override;
};

// A cubic that first backs off below 0 by the overshoot 1.70158, and its
// mirror past 1.
class EaseBackIn : public EaseCurve<EaseBackIn, ActionEase, EaseBackOut> {
public:
    float easeTime(float t) const override;
};
class EaseBackOut : public EaseCurve<EaseBackOut, ActionEase, EaseBackIn> {
public:
    float easeTime(float t) const override;
};
class EaseBackInOut : public EaseCurve<EaseBackInOut, ActionEase, EaseBackInOut> {
public:
    float easeTime(float t) const override;
};

// Powers 2 to 5 of t and their mirrors.
class EaseQuadraticActionIn : public EaseCurve<EaseQuadraticActionIn, ActionEase, EaseQuadraticActionOut> {
public:
    float easeTime(float t) const override;
};
class EaseQuadraticActionOut : public EaseCurve<EaseQuadraticActionOut, ActionEase, EaseQuadraticActionIn> {
public:
    float easeTime(float t) const override;
};
class EaseQuadraticActionInOut : public EaseCurve<EaseQuadraticActionInOut, ActionEase, EaseQuadraticActionInOut> {
public:
    float easeTime(float t) const override;
};
class EaseCubicActionIn : public EaseCurve<EaseCubicActionIn, ActionEase, EaseCubicActionOut> {
public:
    float easeTime(float t) const override;
};
class EaseCubicActionOut : public EaseCurve<EaseCubicActionOut, ActionEase, EaseCubicActionIn> {
public:
    float easeTime(float t) const override;
};
class EaseCubicActionInOut : public EaseCurve<EaseCubicActionInOut, ActionEase, EaseCubicActionInOut> {
public:
    float easeTime(float t) const override;
};
class EaseQuarticActionIn : public EaseCurve<EaseQuarticActionIn, ActionEase, EaseQuarticActionOut> {
public:
    float easeTime(float t) const override;
};
class EaseQuarticActionOut : public EaseCurve<EaseQuarticActionOut, ActionEase, EaseQuarticActionIn> {
public:
    float easeTime(float t) const override;
};
class EaseQuarticActionInOut : public EaseCurve<EaseQuarticActionInOut, ActionEase, EaseQuarticActionInOut> {
public:
    float easeTime(float t) const override;
};
class EaseQuinticActionIn : public EaseCurve<EaseQuinticActionIn, ActionEase, EaseQuinticActionOut> {
public:
    float easeTime(float t) const override;
};
class EaseQuinticActionOut : public EaseCurve<EaseQuinticActionOut, ActionEase, EaseQuinticActionIn> {
public:
    float easeTime(float t) const override;
};
class EaseQuinticActionInOut : public EaseCurve<EaseQuinticActionInOut, ActionEase, EaseQuinticActionInOut> {
public:
    float easeTime(float t) const override;
};

// A quarter circle: 1 - sqrt(1 - t^2) and its mirror.
class EaseCircleActionIn : public EaseCurve<EaseCircleActionIn, ActionEase, EaseCircleActionOut> {
public:
    float easeTime(float t) const override;
};
class EaseCircleActionOut : public EaseCurve<EaseCircleActionOut, ActionEase, EaseCircleActionIn> {
public:
    float easeTime(float t) const override;
};
class EaseCircleActionInOut : public EaseCurve<EaseCircleActionInOut, ActionEase, EaseCircleActionInOut> {
public:
    float easeTime(float t) const override;
};

// The one-dimensional cubic Bezier curve of four control values:
// p0 (1-t)^3 + 3 p1 t (1-t)^2 + 3 p2 t^2 (1-t) + p3 t^3. Until they are set
// the values are 0, 1/3, 2/3, 1, the straight line.
class EaseBezierAction : public ActionEase {
public:
    static EaseBezierAction* create(ActionInterval* action);

    virtual void setBezierParamer(float p0, float p1, float p2, float p3);
    float easeTime(float t) const override;

    EaseBezierAction* clone() const override;
    // The mirrored curve: 1 - p3, 1 - p2, 1 - p1, 1 - p0.
    EaseBezierAction* reverse() const override;

private:
    float _p0 = 0.0f;
    float _p1 = 1.0f / 3.0f;
    float _p2 = 2.0f / 3.0f;
    float _p3 = 1.0f;
};

} // namespace cocos2d
