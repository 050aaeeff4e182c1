/*
 * Runs an inner interval action along a bent time line. ActionEase::update clamps the incoming
 * time, passes it through the virtual easeTime and advances the inner action to the result. Most
 * families write a formula for the In side alone; outOf and inOutOf derive the other two, while
 * bounce starts from its Out side. Copies and reverses wrap a copy or the reverse of the inner
 * action, so an ease without one yields null.
 */
#include "actions/ActionEase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cocos2d {

namespace {

constexpr float kBackOvershoot = 1.70158f;
// The overshoot scaled for a half-length back curve, as the published InOut.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;

// The eases of the same family share their In side: Out(t) = 1 - In(1 - t);
// InOut runs In over the first half and Out over the second.
template <class In>
float outOf(In in, float t) {
    // With in(t) = t * t and t = 0.25 this gives 1 - 0.5625 = 0.4375.
    return 1.0f - in(1.0f - t);
}
template <class In>
float inOutOf(In in, float t) {
    // Each half runs In at double speed and half height, so the halves meet at 0.5 as long as
    // in(1) is 1. For a square, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    return t < 0.5f ? 0.5f * in(2.0f * t) : 1.0f - 0.5f * in(2.0f - 2.0f * t);
}

// The power alone would give 2^-10, about 0.001, at t = 0, so the start is pinned to exactly 0.
float exponentialIn(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)); }
float sineIn(float t) { return 1.0f - std::cos(t * std::numbers::pi_v<float> / 2.0f); }
// Negative until t passes overshoot / (overshoot + 1): with 1.70158, t = 0.5 gives about -0.088.
float backIn(float t, float overshoot) { return t * t * ((overshoot + 1.0f) * t - overshoot); }
// A t beyond 1 would put a negative number under the root and yield NaN; the max holds the result
// at 1 instead.
float circleIn(float t) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t)); }
float power(float t, int n) {
    float result = 1.0f;
    for (int i = 0; i < n; ++i) result *= t;
    return result;
}

// Four parabolas of the same steepness that meet at height 1. The first climbs from 0; the others
// dip to 0.75, 0.9375 and 0.984375 at their middles, which is why t is shifted to each middle
// first. For t = 0.5 the second applies: 7.5625 * 0.04545^2 + 0.75 = 0.765625.
float bounceOut(float t) {
    constexpr float k = 7.5625f;
    if (t < 1.0f / 2.75f) return k * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}
float bounceIn(float t) { return outOf(bounceOut, t); }

// The end points exactly: the wave does not reach them on its own.
float elasticIn(float t, float period) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    // A quarter period of shift puts the wave at its crest of 1 when t arrives at 1. The period is
    // a divisor below, so callers pass usablePeriod(), which is above 0.
    const float s = period / 4.0f;
    t -= 1.0f;
    return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * std::numbers::pi_v<float> / period);
}

// The comparisons are ordered so that NaN fails both and becomes 0.
float clampEaseTime(float t) { return t >= 1.0f ? 1.0f : (t > 0.0f ? t : 0.0f); }

}  // namespace

// ActionEase.

bool ActionEase::initWithAction(ActionInterval* action) {
    // The action is read for its duration only after hold has accepted it.
    if (!hold(_innerAction, action)) return false;
    return initWithDuration(action->getDuration());
}

void ActionEase::update(float time) {
    // Only the input is clamped. The eased time may leave 0..1, which is how back and elastic
    // curves carry the inner action past its ends.
    if (_innerAction) _innerAction->advanceTo(easeTime(clampEaseTime(time)));
}

// The bases with a parameter.

EaseRateAction* EaseRateAction::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseRateAction>([&](EaseRateAction* made) { return made->initWithAction(action, rate); });
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    // The base goes first, so a refused action leaves the rate as it was.
    if (!ActionEase::initWithAction(action)) return false;
    _rate = rate;
    return true;
}

EaseRateAction* EaseRateAction::clone() const { return _innerAction ? create(cloneOf(_innerAction), _rate) : nullptr; }

// The same rate serves backwards, because this class keeps the base's pass-through curve, which is
// its own mirror.
EaseRateAction* EaseRateAction::reverse() const { return _innerAction ? create(reverseOf(_innerAction), _rate) : nullptr; }

bool EaseElastic::initWithAction(ActionInterval* action, float period) {
    if (!ActionEase::initWithAction(action)) return false;
    // Stored as given, even when not above 0; usablePeriod() substitutes the default on each read.
    _period = period;
    return true;
}

// The curves.

float EaseIn::easeTime(float t) const { return std::pow(t, _rate); }
// The inverse of EaseIn, not its mirror: at rate 2, t = 0.25 gives 0.5, where the mirror of the
// square would give 0.4375.
float EaseOut::easeTime(float t) const { return std::pow(t, 1.0f / _rate); }
float EaseInOut::easeTime(float t) const {
    return inOutOf([this](float u) { return std::pow(u, _rate); }, t);
}

float EaseExponentialIn::easeTime(float t) const { return exponentialIn(t); }
float EaseExponentialOut::easeTime(float t) const { return outOf(exponentialIn, t); }
float EaseExponentialInOut::easeTime(float t) const { return inOutOf(exponentialIn, t); }

float EaseSineIn::easeTime(float t) const { return sineIn(t); }
float EaseSineOut::easeTime(float t) const { return outOf(sineIn, t); }
float EaseSineInOut::easeTime(float t) const { return inOutOf(sineIn, t); }

float EaseElasticIn::easeTime(float t) const { return elasticIn(t, usablePeriod()); }
float EaseElasticOut::easeTime(float t) const {
    // The period is read through this on each call, so setPeriod takes effect from the next
    // update.
    return outOf([this](float u) { return elasticIn(u, usablePeriod()); }, t);
}
float EaseElasticInOut::easeTime(float t) const {
    return inOutOf([this](float u) { return elasticIn(u, usablePeriod()); }, t);
}

float EaseBounceIn::easeTime(float t) const { return bounceIn(t); }
float EaseBounceOut::easeTime(float t) const { return bounceOut(t); }
// inOutOf expects an In curve, hence bounceIn and not the bounceOut it is made from.
float EaseBounceInOut::easeTime(float t) const { return inOutOf(bounceIn, t); }

float EaseBackIn::easeTime(float t) const { return backIn(t, kBackOvershoot); }
float EaseBackOut::easeTime(float t) const {
    return outOf([](float u) { return backIn(u, kBackOvershoot); }, t);
}
float EaseBackInOut::easeTime(float t) const {
    // inOutOf halves the dip along with the curve. At t = 0.25 the larger overshoot reaches about
    // -0.100, where the plain one would reach about -0.044.
    return inOutOf([](float u) { return backIn(u, kBackInOutOvershoot); }, t);
}

float EaseQuadraticActionIn::easeTime(float t) const { return power(t, 2); }
float EaseQuadraticActionOut::easeTime(float t) const {
    return outOf([](float u) { return power(u, 2); }, t);
}
float EaseQuadraticActionInOut::easeTime(float t) const {
    return inOutOf([](float u) { return power(u, 2); }, t);
}
float EaseCubicActionIn::easeTime(float t) const { return power(t, 3); }
float EaseCubicActionOut::easeTime(float t) const {
    return outOf([](float u) { return power(u, 3); }, t);
}
float EaseCubicActionInOut::easeTime(float t) const {
    return inOutOf([](float u) { return power(u, 3); }, t);
}
float EaseQuarticActionIn::easeTime(float t) const { return power(t, 4); }
float EaseQuarticActionOut::easeTime(float t) const {
    return outOf([](float u) { return power(u, 4); }, t);
}
float EaseQuarticActionInOut::easeTime(float t) const {
    return inOutOf([](float u) { return power(u, 4); }, t);
}
float EaseQuinticActionIn::easeTime(float t) const { return power(t, 5); }
float EaseQuinticActionOut::easeTime(float t) const {
    return outOf([](float u) { return power(u, 5); }, t);
}
float EaseQuinticActionInOut::easeTime(float t) const {
    return inOutOf([](float u) { return power(u, 5); }, t);
}

float EaseCircleActionIn::easeTime(float t) const { return circleIn(t); }
float EaseCircleActionOut::easeTime(float t) const { return outOf(circleIn, t); }
// For t = 0.3, circleIn(0.6) is 0.2, halved to 0.1; t = 0.7 gives 0.9.
float EaseCircleActionInOut::easeTime(float t) const { return inOutOf(circleIn, t); }

// EaseBezierAction.

EaseBezierAction* EaseBezierAction::create(ActionInterval* action) {
    return createAutoreleased<EaseBezierAction>([&](EaseBezierAction* made) { return made->initWithAction(action); });
}

// The values are not checked. p0 is the eased time at 0 and p3 the one at 1, so other values than
// 0 and 1 there start or finish the inner action elsewhere than at its ends.
void EaseBezierAction::setBezierParamer(float p0, float p1, float p2, float p3) {
    _p0 = p0;
    _p1 = p1;
    _p2 = p2;
    _p3 = p3;
}

float EaseBezierAction::easeTime(float t) const {
    const float u = 1.0f - t;
    return _p0 * u * u * u + 3.0f * _p1 * t * u * u + 3.0f * _p2 * t * t * u + _p3 * t * t * t;
}

EaseBezierAction* EaseBezierAction::clone() const {
    EaseBezierAction* copy = _innerAction ? create(cloneOf(_innerAction)) : nullptr;
    // create leaves the straight line in place, so the curve has to be carried over separately.
    if (copy) copy->setBezierParamer(_p0, _p1, _p2, _p3);
    return copy;
}

EaseBezierAction* EaseBezierAction::reverse() const {
    EaseBezierAction* back = _innerAction ? create(reverseOf(_innerAction)) : nullptr;
    // Both the order and the heights flip: 0, 0, 0, 1, which is t^3, becomes 0, 1, 1, 1, which is
    // 1 - (1 - t)^3.
    if (back) back->setBezierParamer(1.0f - _p3, 1.0f - _p2, 1.0f - _p1, 1.0f - _p0);
    return back;
}

} // namespace cocos2d
