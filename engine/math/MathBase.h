#pragma once

#include <cmath>

namespace cocos2d {

// Below this a length or determinant counts as zero.
constexpr float MATH_TOLERANCE = 2e-37f;
constexpr float MATH_FLOAT_SMALL = 1.0e-37f;
constexpr float MATH_EPSILON = 0.000001f;

// What scales a vector of this squared length to length 1: 1 when it is of
// length 1 already or too short to have a direction.
inline float normalizingScale(float lengthSquared) {
    if (lengthSquared == 1.0f) return 1.0f;
    float n = std::sqrt(lengthSquared);
    return n < MATH_TOLERANCE ? 1.0f : 1.0f / n;
}

inline float clampf(float value, float lo, float hi) { return value < lo ? lo : (value > hi ? hi : value); }
inline float CC_DEGREES_TO_RADIANS(float degrees) { return degrees * 0.01745329252f; }
inline float CC_RADIANS_TO_DEGREES(float radians) { return radians * 57.29577951f; }

} // namespace cocos2d
