#pragma once

// Conversions between the engine's math types and Bullet's, for the physics
// stand-in's own sources, and the check of what they hand Bullet.

#include <btBulletDynamicsCommon.h>

#include "base/Console.h"
#include "math/FiniteFloats.h"
#include "math/Mat4.h"
#include "math/Quaternion.h"
#include "math/Vec3.h"

namespace cocos2d::physics3d {

// Whether every number is finite, as Bullet's scalar (a 32-bit float here)
// must be: a NaN or infinite one in a body spreads, through contacts and
// joints, to every body it touches. Otherwise false, with one log line
// naming the call (`what` is the class, `call` its member).
template <class... T>
bool accepted(const char* what, const char* call, const T&... values) {
    if ((finiteFloats(values) && ...)) return true;
    log("%s::%s: refused: a number it was given is not finite as a 32-bit float", what, call);
    return false;
}

inline btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 toVec3(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion toQuaternion(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }

// Rotation and translation of a column-major matrix; a scale in its columns
// is taken out, as Bullet transforms have none.
inline btTransform toBt(const Mat4& m) {
    btTransform t;
    t.setFromOpenGLMatrix(m.m);
    btMatrix3x3& basis = t.getBasis();
    for (int c = 0; c < 3; ++c) {
        btVector3 column = basis.getColumn(c);
        const btScalar length = column.length();
        if (length > SIMD_EPSILON && btFabs(length - 1) > 1e-6f) {
            column /= length;
            for (int r = 0; r < 3; ++r) basis[r][c] = column[r];
        }
    }
    return t;
}

inline Mat4 toMat4(const btTransform& t) {
    Mat4 m;
    t.getOpenGLMatrix(m.m);
    return m;
}

}  // namespace cocos2d::physics3d
