/*
 * Provides 3D vector arithmetic on three floats, with in-place methods beside operators that
 * return new values. The in-place cross product and the one writing through a pointer both go
 * through the static version that returns by value. Lengths and distances come in plain and
 * squared forms, and equality is exact.
 */
#pragma once

#include "math/MathBase.h"

namespace cocos2d {

// A 3D point or vector in single precision.
class Vec3 {
public:
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}
    // The vector from p1 to p2.
    constexpr Vec3(const Vec3& p1, const Vec3& p2) : x(p2.x - p1.x), y(p2.y - p1.y), z(p2.z - p1.z) {}
    constexpr Vec3(const Vec3&) = default;
    Vec3& operator=(const Vec3&) = default;

    void set(float xx, float yy, float zz) { x = xx; y = yy; z = zz; }
    void setZero() { x = y = z = 0; }
    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
    bool isOne() const { return x == 1.0f && y == 1.0f && z == 1.0f; }

    void add(const Vec3& v) { x += v.x; y += v.y; z += v.z; }
    void subtract(const Vec3& v) { x -= v.x; y -= v.y; z -= v.z; }
    void scale(float s) { x *= s; y *= s; z *= s; }
    void negate() { x = -x; y = -y; z = -z; }

    float dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    static float dot(const Vec3& a, const Vec3& b) { return a.dot(b); }
    // The product is complete before it is assigned, so no component is overwritten while still
    // needed, even when `v` is this vector.
    void cross(const Vec3& v) { *this = cross(*this, v); }
    // Perpendicular to both inputs, and order matters: UNIT_X with UNIT_Y gives UNIT_Z, swapped it
    // gives the opposite. Parallel or zero inputs give the zero vector.
    static Vec3 cross(const Vec3& a, const Vec3& b) {
        return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    // `dst` may point to `a` or `b`, but must not be null.
    static void cross(const Vec3& a, const Vec3& b, Vec3* dst) { *dst = cross(a, b); }
    // The angle between two vectors, in radians.
    static float angle(const Vec3& a, const Vec3& b);

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float lengthSquared() const { return x * x + y * y + z * z; }
    float distance(const Vec3& v) const { return (*this - v).length(); }
    float distanceSquared(const Vec3& v) const { return (*this - v).lengthSquared(); }

    // In place; a zero vector stays zero.
    void normalize();
    // Works on a copy, leaving this vector as it was.
    Vec3 getNormalized() const {
        Vec3 v(*this);
        v.normalize();
        return v;
    }
    // Weights of 1 - alpha and alpha reach both ends for finite input at 0 and 1; `alpha` is not
    // clamped.
    Vec3 lerp(const Vec3& target, float alpha) const { return *this * (1.f - alpha) + target * alpha; }

    Vec3 operator+(const Vec3& v) const { return Vec3(x + v.x, y + v.y, z + v.z); }
    Vec3 operator-(const Vec3& v) const { return Vec3(x - v.x, y - v.y, z - v.z); }
    Vec3 operator-() const { return Vec3(-x, -y, -z); }
    Vec3 operator*(float s) const { return Vec3(x * s, y * s, z * s); }
    Vec3 operator/(float s) const { return Vec3(x / s, y / s, z / s); }
    Vec3& operator+=(const Vec3& v) { add(v); return *this; }
    Vec3& operator-=(const Vec3& v) { subtract(v); return *this; }
    Vec3& operator*=(float s) { scale(s); return *this; }
    // Compares component by component without tolerance, so results that differ only by rounding
    // are unequal.
    bool operator==(const Vec3&) const = default;

    static const Vec3 ZERO;
    static const Vec3 ONE;
    static const Vec3 UNIT_X;
    static const Vec3 UNIT_Y;
    static const Vec3 UNIT_Z;
};

// Allows the scalar on the left, which a member operator cannot.
inline Vec3 operator*(float s, const Vec3& v) { return v * s; }

inline const Vec3 Vec3::ZERO{0, 0, 0};
inline const Vec3 Vec3::ONE{1, 1, 1};
inline const Vec3 Vec3::UNIT_X{1, 0, 0};
inline const Vec3 Vec3::UNIT_Y{0, 1, 0};
inline const Vec3 Vec3::UNIT_Z{0, 0, 1};

} // namespace cocos2d
