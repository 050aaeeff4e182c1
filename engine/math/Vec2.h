/*
 * Provides the 2D vector arithmetic that points, directions and anchors share. Methods such as
 * add, scale, normalize and clamp change the vector in place, while the operators without
 * assignment and the get... methods return a new one. Angles are in radians and grow
 * counter-clockwise with y pointing up. Equality is exact unless fuzzyEquals is used, and
 * divisions are not guarded against zero.
 */
#pragma once

#include "math/MathBase.h"

namespace cocos2d {

// A 2D point or vector in single precision.
class Vec2 {
public:
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}
    // The vector from p1 to p2.
    constexpr Vec2(const Vec2& p1, const Vec2& p2) : x(p2.x - p1.x), y(p2.y - p1.y) {}
    constexpr Vec2(const Vec2&) = default;
    Vec2& operator=(const Vec2&) = default;

    void set(float xx, float yy) { x = xx; y = yy; }
    void setZero() { x = y = 0; }
    // Exact test without tolerance; a negative zero also counts as zero.
    bool isZero() const { return x == 0.0f && y == 0.0f; }
    bool isOne() const { return x == 1.0f && y == 1.0f; }

    void add(const Vec2& v) { x += v.x; y += v.y; }
    void subtract(const Vec2& v) { x -= v.x; y -= v.y; }
    void scale(float s) { x *= s; y *= s; }
    void negate() { x = -x; y = -y; }

    float dot(const Vec2& v) const { return x * v.x + y * v.y; }
    static float dot(const Vec2& a, const Vec2& b) { return a.dot(b); }
    // The z component of the 3D cross product.
    float cross(const Vec2& v) const { return x * v.y - y * v.x; }

    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root, which is enough for comparing distances: compare it with the squared
    // limit.
    float lengthSquared() const { return x * x + y * y; }
    float getLength() const { return length(); }
    float getLengthSq() const { return lengthSquared(); }
    float distance(const Vec2& v) const { return (*this - v).length(); }
    float distanceSquared(const Vec2& v) const { return (*this - v).lengthSquared(); }
    float getDistance(const Vec2& v) const { return distance(v); }
    float getDistanceSq(const Vec2& v) const { return distanceSquared(v); }

    // In place; a zero vector stays zero.
    void normalize();
    Vec2 getNormalized() const {
        Vec2 v(*this);
        v.normalize();
        return v;
    }

    // Counter-clockwise and clockwise perpendiculars.
    Vec2 getPerp() const { return Vec2(-y, x); }
    // (1, 0) gives (0, -1) here and (0, 1) from getPerp.
    Vec2 getRPerp() const { return Vec2(y, -x); }
    Vec2 getMidpoint(const Vec2& other) const { return Vec2((x + other.x) / 2.0f, (y + other.y) / 2.0f); }
    // This vector projected onto `other`.
    Vec2 project(const Vec2& other) const { return other * (dot(other) / other.dot(other)); }
    // Rotated by the angle of `other` (complex multiplication).
    Vec2 rotate(const Vec2& other) const { return Vec2(x * other.x - y * other.y, x * other.y + y * other.x); }
    // Multiplies by the conjugate of `other`, which undoes rotate(other) when `other` has length
    // 1. Otherwise the result is scaled by its squared length: (1, 0) rotated and unrotated by (0,
    // 2) comes back as (4, 0).
    Vec2 unrotate(const Vec2& other) const { return Vec2(x * other.x + y * other.y, y * other.x - x * other.y); }
    // Rotates this point about `point` by `angle` radians, in place.
    void rotate(const Vec2& point, float angle);
    // Limits x and y separately: (5, -1) between (0, 0) and (2, 2) becomes (2, 0).
    Vec2 getClampPoint(const Vec2& min, const Vec2& max) const {
        return Vec2(clampf(x, min.x, max.x), clampf(y, min.y, max.y));
    }
    void clamp(const Vec2& min, const Vec2& max) { *this = getClampPoint(min, max); }
    // The angle from the positive x axis, from -pi to pi; (0, 0) gives 0 instead of failing.
    float getAngle() const { return std::atan2(y, x); }
    // The signed angle from this vector to `other`.
    float getAngle(const Vec2& other) const;
    // `alpha` is not limited to 0..1, so values outside it extrapolate: 2 from (0, 0) towards (1,
    // 3) gives (2, 6).
    Vec2 lerp(const Vec2& other, float alpha) const { return *this * (1.f - alpha) + other * alpha; }
    // Tests a square around this point, not a circle, with its edges included. Both coordinates
    // may therefore differ by the full `variance` at once, and a negative `variance` matches
    // nothing.
    bool fuzzyEquals(const Vec2& b, float variance) const {
        return x - variance <= b.x && b.x <= x + variance && y - variance <= b.y && b.y <= y + variance;
    }
    // The unit vector at `a` radians; passing it to rotate(const Vec2&) turns a vector by that
    // angle, and one such vector can turn many points without repeating the sine and cosine.
    static Vec2 forAngle(float a) { return Vec2(std::cos(a), std::sin(a)); }

    Vec2 operator+(const Vec2& v) const { return Vec2(x + v.x, y + v.y); }
    Vec2 operator-(const Vec2& v) const { return Vec2(x - v.x, y - v.y); }
    Vec2 operator-() const { return Vec2(-x, -y); }
    Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
    // A zero `s` yields infinities or NaN, not an error.
    Vec2 operator/(float s) const { return Vec2(x / s, y / s); }
    Vec2& operator+=(const Vec2& v) { add(v); return *this; }
    Vec2& operator-=(const Vec2& v) { subtract(v); return *this; }
    Vec2& operator*=(float s) { scale(s); return *this; }
    Vec2& operator/=(float s) { x /= s; y /= s; return *this; }
    bool operator==(const Vec2&) const = default;
    // Orders by x, then by y, so that vectors can be keys in sorted containers. A NaN component
    // breaks that ordering.
    bool operator<(const Vec2& v) const { return x == v.x ? y < v.y : x < v.x; }
    bool equals(const Vec2& v) const { return *this == v; }

    // Only declared here, because the class is still incomplete at this point; the inline
    // definitions follow it.
    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 UNIT_X;
    static const Vec2 UNIT_Y;
    // Anchors are fractions of a size: (0, 0) is the bottom left corner and (1, 1) the top right.
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

inline Vec2 operator*(float s, const Vec2& v) { return v * s; }

// Inline, so that every source file including this header shares one object. The constexpr
// constructor sets the values before any dynamic initialisation, so other globals may read them
// while starting up.
inline const Vec2 Vec2::ZERO{0, 0};
inline const Vec2 Vec2::ONE{1, 1};
inline const Vec2 Vec2::UNIT_X{1, 0};
inline const Vec2 Vec2::UNIT_Y{0, 1};
inline const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};
inline const Vec2 Vec2::ANCHOR_TOP_LEFT{0, 1};
inline const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1, 0};
inline const Vec2 Vec2::ANCHOR_TOP_RIGHT{1, 1};
inline const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1, 0.5f};
inline const Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0, 0.5f};
inline const Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1};
inline const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0};

using Point = Vec2;

} // namespace cocos2d
