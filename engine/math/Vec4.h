/*
 * Provides four-component arithmetic in which w is treated exactly like x, y and z. Nothing here
 * divides by w or keeps it at 1, so code using homogeneous points must look after it. The body of
 * normalize is in Vec3.cpp, next to that of Vec3.
 */
#pragma once

#include "math/MathBase.h"

namespace cocos2d {

// A 4D vector in single precision (homogeneous points, plane equations).
class Vec4 {
public:
    // A default vector has w = 0, which in homogeneous terms is a direction; a point needs w = 1.
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vec4() = default;
    constexpr Vec4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
    constexpr Vec4(const Vec4&) = default;
    Vec4& operator=(const Vec4&) = default;

    void set(float xx, float yy, float zz, float ww) { x = xx; y = yy; z = zz; w = ww; }
    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }

    void add(const Vec4& v) { x += v.x; y += v.y; z += v.z; w += v.w; }
    void subtract(const Vec4& v) { x -= v.x; y -= v.y; z -= v.z; w -= v.w; }
    void scale(float s) { x *= s; y *= s; z *= s; w *= s; }
    void negate() { x = -x; y = -y; z = -z; w = -w; }

    // With a plane (a, b, c, d) and a point whose w is 1, this evaluates the plane equation: (0,
    // 1, 0, -2) and (5, 3, 1, 1) give 3 - 2 = 1.
    float dot(const Vec4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
    static float dot(const Vec4& a, const Vec4& b) { return a.dot(b); }
    float length() const { return std::sqrt(lengthSquared()); }
    // Includes w, so for homogeneous points this is not the 3D length.
    float lengthSquared() const { return x * x + y * y + z * z + w * w; }
    float distance(const Vec4& v) const { return (*this - v).length(); }

    // In place; a zero vector stays zero.
    void normalize();
    Vec4 getNormalized() const {
        Vec4 v(*this);
        v.normalize();
        return v;
    }

    Vec4 operator+(const Vec4& v) const { return Vec4(x + v.x, y + v.y, z + v.z, w + v.w); }
    // Subtracting two points with w = 1 leaves w = 0, a direction; adding them gives w = 2.
    Vec4 operator-(const Vec4& v) const { return Vec4(x - v.x, y - v.y, z - v.z, w - v.w); }
    Vec4 operator-() const { return Vec4(-x, -y, -z, -w); }
    // Scales w too: (2, 4, 6, 2) times 0.5 is (1, 2, 3, 1).
    Vec4 operator*(float s) const { return Vec4(x * s, y * s, z * s, w * s); }
    Vec4 operator/(float s) const { return Vec4(x / s, y / s, z / s, w / s); }
    Vec4& operator+=(const Vec4& v) { add(v); return *this; }
    Vec4& operator-=(const Vec4& v) { subtract(v); return *this; }
    Vec4& operator*=(float s) { scale(s); return *this; }
    bool operator==(const Vec4&) const = default;

    static const Vec4 ZERO;
    static const Vec4 ONE;
    static const Vec4 UNIT_X;
    static const Vec4 UNIT_Y;
    static const Vec4 UNIT_Z;
    static const Vec4 UNIT_W;
};

inline Vec4 operator*(float s, const Vec4& v) { return v * s; }

inline const Vec4 Vec4::ZERO{0, 0, 0, 0};
inline const Vec4 Vec4::ONE{1, 1, 1, 1};
inline const Vec4 Vec4::UNIT_X{1, 0, 0, 0};
inline const Vec4 Vec4::UNIT_Y{0, 1, 0, 0};
inline const Vec4 Vec4::UNIT_Z{0, 0, 1, 0};
inline const Vec4 Vec4::UNIT_W{0, 0, 0, 1};

} // namespace cocos2d
