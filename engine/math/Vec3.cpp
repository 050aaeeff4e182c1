/*
 * Implements normalisation for both Vec3 and Vec4, and the angle between 3D vectors.
 */
#include "math/Vec3.h"
#include "math/Vec4.h"

namespace cocos2d {

void Vec3::normalize() {
    const float s = normalizingScale(lengthSquared());
    x *= s;
    y *= s;
    z *= s;
}

float Vec3::angle(const Vec3& a, const Vec3& b) {
    Vec3 c = cross(a, b);
    // Both arguments carry the factor |a||b|, so the inputs need not be unit length; the angle has
    // no sign.
    return std::atan2(std::sqrt(c.lengthSquared()) + MATH_FLOAT_SMALL, dot(a, b));
}

void Vec4::normalize() {
    const float s = normalizingScale(lengthSquared());
    x *= s;
    y *= s;
    z *= s;
    w *= s;
}

} // namespace cocos2d
