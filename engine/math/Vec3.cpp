#include "math/Vec3.h"
#include "math/Vec4.h"

namespace cocos2d {

void Vec3::normalize() {
    float n = lengthSquared();
    if (n == 1.0f) return;
    n = std::sqrt(n);
    if (n < MATH_TOLERANCE) return;
    n = 1.0f / n;
    x *= n;
    y *= n;
    z *= n;
}

float Vec3::angle(const Vec3& a, const Vec3& b) {
    Vec3 c = cross(a, b);
    return std::atan2(std::sqrt(c.lengthSquared()) + MATH_FLOAT_SMALL, dot(a, b));
}

void Vec4::normalize() {
    float n = lengthSquared();
    if (n == 1.0f) return;
    n = std::sqrt(n);
    if (n < MATH_TOLERANCE) return;
    n = 1.0f / n;
    x *= n;
    y *= n;
    z *= n;
    w *= n;
}

} // namespace cocos2d
