/*
 * Implements the Vec2 operations that need trigonometry or a guarded scale factor.
 */
#include "math/Vec2.h"

namespace cocos2d {

void Vec2::normalize() {
    const float s = normalizingScale(x * x + y * y);
    x *= s;
    y *= s;
}

void Vec2::rotate(const Vec2& point, float angle) {
    float sinAngle = std::sin(angle);
    float cosAngle = std::cos(angle);
    if (point.isZero()) {
        float tempX = x * cosAngle - y * sinAngle;
        y = y * cosAngle + x * sinAngle;
        x = tempX;
    } else {
        // Shifts the pivot to the origin, turns, then shifts back: (2, 1) about (1, 1) by pi/2
        // becomes (1, 2).
        float tempX = x - point.x;
        float tempY = y - point.y;
        x = tempX * cosAngle - tempY * sinAngle + point.x;
        y = tempY * cosAngle + tempX * sinAngle + point.y;
    }
}

float Vec2::getAngle(const Vec2& other) const {
    Vec2 a2 = getNormalized();
    Vec2 b2 = other.getNormalized();
    // Cross and dot act as sine and cosine, giving -pi to pi, positive counter-clockwise.
    float angle = std::atan2(a2.cross(b2), a2.dot(b2));
    if (std::fabs(angle) < MATH_EPSILON) return 0.f;
    return angle;
}

} // namespace cocos2d
