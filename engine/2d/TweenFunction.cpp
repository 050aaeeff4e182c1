/*
 * Turns a linear time into an eased one. tweenTo splits the type's number into a curve family and
 * a form, and derives the out and in-out forms from the family's in function, so a new family
 * needs only its in form, a table entry and three enum values in the same place.
 */
#include "2d/TweenFunction.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {
namespace tweenfunc {

namespace {

constexpr float kPi = 3.14159265358979f;

float sineIn(float t) { return 1.0f - std::cos(t * kPi / 2.0f); }
float quadIn(float t) { return t * t; }
float cubicIn(float t) { return t * t * t; }
float quartIn(float t) { return t * t * t * t; }
float quintIn(float t) { return t * t * t * t * t; }
// The power alone would give about 0.001 at 0, so the start is set to exactly 0.
float expoIn(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)); }
float circIn(float t) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t)); }
float elasticIn(float t) {
    if (t <= 0.0f || t >= 1.0f) return t;
    constexpr float period = 0.3f;
    return -std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.0f - period / 4.0f) * 2.0f * kPi / period);
}
float backIn(float t) {
    constexpr float overshoot = 1.70158f;
    // Dips below 0 before rising: t = 0.5 gives about -0.088.
    return t * t * ((overshoot + 1.0f) * t - overshoot);
}
float bounceOut(float t) {
    // Four parabolas that meet at 1: at t = 1 / 2.75 both the first and the second give 1.
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float bounceIn(float t) { return 1.0f - bounceOut(1.0f - t); }

// Each curve's in form gives its out and in-out forms.
float out(float (*in)(float), float t) { return 1.0f - in(1.0f - t); }
float inOut(float (*in)(float), float t) {
    // With quadIn, 0.25 gives 0.125 and 0.75 gives 0.875.
    return t < 0.5f ? in(2.0f * t) / 2.0f : 1.0f - in(2.0f - 2.0f * t) / 2.0f;
}

float bezier(float t, const float* params) {
    const float u = 1.0f - t;
    // Time is the curve's own parameter; the x values at the even places are not read.
    return u * u * u * params[1] + 3.0f * u * u * t * params[3] + 3.0f * u * t * t * params[5] + t * t * t * params[7];
}

}  // namespace

float tweenTo(float time, TweenType type, const float* params, std::size_t count) {
    static float (*const curves[])(float) = {sineIn, quadIn,    cubicIn, quartIn, quintIn,
                                             expoIn, circIn,    elasticIn, backIn, bounceIn};
    if (type == CUSTOM_EASING) return params && count >= 8 ? bezier(time, params) : time;
    if (type < Sine_EaseIn || type > Bounce_EaseInOut) return time;
    // Quad_EaseOut is 5: (5 - 1) / 3 = 1 picks quadIn, and the remainder 1 picks the out form.
    const int family = (type - Sine_EaseIn) / 3;
    float (*in)(float) = curves[family];
    switch ((type - Sine_EaseIn) % 3) {
        case 0: return in(time);
        case 1: return out(in, time);
        default: return inOut(in, time);
    }
}

}  // namespace tweenfunc
}  // namespace cocos2d
