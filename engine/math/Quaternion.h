#pragma once

#include "math/Vec3.h"

namespace cocos2d {

class Mat4;

// A rotation as a quaternion (x, y, z: the vector part, w: the scalar part).
class Quaternion {
public:
    float x = 0, y = 0, z = 0, w = 1;

    // The identity rotation.
    constexpr Quaternion() = default;
    constexpr Quaternion(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
    // A rotation of `angle` radians about `axis`.
    Quaternion(const Vec3& axis, float angle) { set(axis, angle); }

    static const Quaternion& identity();
    static const Quaternion& zero();
    bool isIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f; }
    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }

    static void createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst);
    // The rotation part of a matrix.
    static void createFromRotationMatrix(const Mat4& m, Quaternion* dst);

    void set(float xx, float yy, float zz, float ww) { x = xx; y = yy; z = zz; w = ww; }
    void set(const Vec3& axis, float angle) { createFromAxisAngle(axis, angle, this); }
    void setIdentity() { *this = Quaternion(); }

    void conjugate() { x = -x; y = -y; z = -z; }
    Quaternion getConjugated() const { return Quaternion(-x, -y, -z, w); }
    // False, leaving this unchanged, for a zero quaternion.
    bool inverse();
    Quaternion getInversed() const {
        Quaternion q(*this);
        q.inverse();
        return q;
    }
    void normalize();
    Quaternion getNormalized() const {
        Quaternion q(*this);
        q.normalize();
        return q;
    }
    // The axis into `e` (normalised) and the angle in radians.
    float toAxisAngle(Vec3* e) const;

    // this = this * q (apply q first, then this).
    void multiply(const Quaternion& q) { multiply(*this, q, this); }
    static void multiply(const Quaternion& q1, const Quaternion& q2, Quaternion* dst);
    static void lerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst);
    static void slerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst);

    Quaternion operator*(const Quaternion& q) const {
        Quaternion result;
        multiply(*this, q, &result);
        return result;
    }
    Quaternion& operator*=(const Quaternion& q) {
        multiply(q);
        return *this;
    }
    // `v` rotated by this (unit) quaternion.
    Vec3 operator*(const Vec3& v) const;
    bool operator==(const Quaternion&) const = default;

    static const Quaternion ZERO;
};

inline const Quaternion Quaternion::ZERO{0, 0, 0, 0};

} // namespace cocos2d
