#pragma once

#include <cstddef>

namespace cocos2d {
namespace tweenfunc {

// The easing curves of key-frame tweens, by the editor's numbering. Every
// curve maps 0 to 0 and 1 to 1; between them some leave 0..1 (back,
// elastic).
enum TweenType {
    CUSTOM_EASING = -1,
    Linear,
    Sine_EaseIn, Sine_EaseOut, Sine_EaseInOut,
    Quad_EaseIn, Quad_EaseOut, Quad_EaseInOut,
    Cubic_EaseIn, Cubic_EaseOut, Cubic_EaseInOut,
    Quart_EaseIn, Quart_EaseOut, Quart_EaseInOut,
    Quint_EaseIn, Quint_EaseOut, Quint_EaseInOut,
    Expo_EaseIn, Expo_EaseOut, Expo_EaseInOut,
    Circ_EaseIn, Circ_EaseOut, Circ_EaseInOut,
    Elastic_EaseIn, Elastic_EaseOut, Elastic_EaseInOut,
    Back_EaseIn, Back_EaseOut, Back_EaseInOut,
    Bounce_EaseIn, Bounce_EaseOut, Bounce_EaseInOut,
    TWEEN_EASING_MAX = 10000
};

// The eased time for `time` in 0..1. CUSTOM_EASING reads `params` as the
// points (x, y) of a cubic Bezier curve and eases by the y of its four
// points (eight numbers); with fewer it is linear, as is any value that
// names no curve.
float tweenTo(float time, TweenType type, const float* params, std::size_t count);

}  // namespace tweenfunc
}  // namespace cocos2d
