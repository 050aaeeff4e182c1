/*
 * Makes quaternions from an axis and angle or from a rotation matrix, and combines, blends,
 * inverts and applies them. x, y, z hold the axis times the sine of half the angle and w the
 * cosine. Rotating a vector and slerp count on unit length, which normalize restores.
 */
#include "math/Quaternion.h"

#include "math/Mat4.h"

namespace cocos2d {

// Built on the first call, so static initialisers in other files can use it.
const Quaternion& Quaternion::identity() {
    static const Quaternion value(0, 0, 0, 1);
    return value;
}

const Quaternion& Quaternion::zero() {
    static const Quaternion value(0, 0, 0, 0);
    return value;
}

void Quaternion::createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst) {
    float halfAngle = angle * 0.5f;
    float sinHalfAngle = std::sin(halfAngle);
    Vec3 n = axis.getNormalized();
    dst->x = n.x * sinHalfAngle;
    dst->y = n.y * sinHalfAngle;
    dst->z = n.z * sinHalfAngle;
    dst->w = std::cos(halfAngle);
}

void Quaternion::createFromRotationMatrix(const Mat4& mat, Quaternion* dst) {
    const float* m = mat.m;
    float trace = m[0] + m[5] + m[10];
    // The branches avoid a divisor near zero. A half turn about x has diagonal 1, -1, -1 and trace
    // -1, so the next branch runs: s = 0.5 / 2 = 0.25 and x = 1. mat must be a rotation without
    // scale.
    if (trace > MATH_EPSILON) {
        float s = 0.5f / std::sqrt(trace + 1.0f);
        dst->w = 0.25f / s;
        dst->x = (m[6] - m[9]) * s;
        dst->y = (m[8] - m[2]) * s;
        dst->z = (m[1] - m[4]) * s;
    } else if (m[0] > m[5] && m[0] > m[10]) {
        float s = 0.5f / std::sqrt(1.0f + m[0] - m[5] - m[10]);
        dst->w = (m[6] - m[9]) * s;
        dst->x = 0.25f / s;
        dst->y = (m[4] + m[1]) * s;
        dst->z = (m[8] + m[2]) * s;
    } else if (m[5] > m[10]) {
        float s = 0.5f / std::sqrt(1.0f + m[5] - m[0] - m[10]);
        dst->w = (m[8] - m[2]) * s;
        dst->x = (m[4] + m[1]) * s;
        dst->y = 0.25f / s;
        dst->z = (m[9] + m[6]) * s;
    } else {
        float s = 0.5f / std::sqrt(1.0f + m[10] - m[0] - m[5]);
        dst->w = (m[1] - m[4]) * s;
        dst->x = (m[8] + m[2]) * s;
        dst->y = (m[9] + m[6]) * s;
        dst->z = 0.25f / s;
    }
}

bool Quaternion::inverse() {
    float n = x * x + y * y + z * z + w * w;
    if (n == 1.0f) {
        conjugate();
        return true;
    }
    // Too short to divide by; the quaternion stays unchanged.
    if (n < MATH_TOLERANCE) return false;
    n = 1.0f / n;
    x = -x * n;
    y = -y * n;
    z = -z * n;
    w = w * n;
    return true;
}

void Quaternion::normalize() {
    const float s = normalizingScale(x * x + y * y + z * z + w * w);
    x *= s;
    y *= s;
    z *= s;
    w *= s;
}

float Quaternion::toAxisAngle(Vec3* axis) const {
    Quaternion q = getNormalized();
    axis->set(q.x, q.y, q.z);
    axis->normalize();
    return 2.0f * std::acos(q.w);
}

// Rotating by the product applies q2 first, then q1.
void Quaternion::multiply(const Quaternion& q1, const Quaternion& q2, Quaternion* dst) {
    float rx = q1.w * q2.x + q1.x * q2.w + q1.y * q2.z - q1.z * q2.y;
    float ry = q1.w * q2.y - q1.x * q2.z + q1.y * q2.w + q1.z * q2.x;
    float rz = q1.w * q2.z + q1.x * q2.y - q1.y * q2.x + q1.z * q2.w;
    float rw = q1.w * q2.w - q1.x * q2.x - q1.y * q2.y - q1.z * q2.z;
    dst->set(rx, ry, rz, rw);
}

// Does not normalise: blending two different unit quaternions halfway gives one shorter than 1.
void Quaternion::lerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst) {
    float t1 = 1.0f - t;
    dst->set(t1 * q1.x + t * q2.x, t1 * q1.y + t * q2.y, t1 * q1.z + t * q2.z, t1 * q1.w + t * q2.w);
}

void Quaternion::slerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst) {
    float cosOmega = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    Quaternion to = q2;
    // The shorter way round.
    if (cosOmega < 0.0f) {
        cosOmega = -cosOmega;
        // Negating all four components keeps the same rotation.
        to.set(-q2.x, -q2.y, -q2.z, -q2.w);
    }
    float k0, k1;
    // Nearly equal rotations would divide by a sinOmega close to 0, and rounding can lift cosOmega
    // above 1; linear weights serve for both.
    if (cosOmega > 1.0f - MATH_EPSILON) {
        k0 = 1.0f - t;
        k1 = t;
    } else {
        float sinOmega = std::sqrt(1.0f - cosOmega * cosOmega);
        float omega = std::atan2(sinOmega, cosOmega);
        k0 = std::sin((1.0f - t) * omega) / sinOmega;
        k1 = std::sin(t * omega) / sinOmega;
    }
    dst->set(k0 * q1.x + k1 * to.x, k0 * q1.y + k1 * to.y, k0 * q1.z + k1 * to.z, k0 * q1.w + k1 * to.w);
    dst->normalize();
}

Vec3 Quaternion::operator*(const Vec3& v) const {
    Vec3 qvec(x, y, z);
    Vec3 uv = Vec3::cross(qvec, v);
    Vec3 uuv = Vec3::cross(qvec, uv);
    // uuv has to be taken from uv before this scaling. A quarter turn about z takes (1, 0, 0) to
    // (1, 0, 0) + (0, 1, 0) + (-1, 0, 0) = (0, 1, 0).
    uv *= 2.0f * w;
    uuv *= 2.0f;
    return v + uv + uuv;
}

} // namespace cocos2d
