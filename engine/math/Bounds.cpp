/*
 * Implements upright boxes, oriented boxes and rays, with containment, overlap and hit tests
 * between them. An AABB grows from points and is rebuilt from its corners when transformed. An OBB
 * keeps unit axes, half sizes and their products, the _extent vectors, which have to be recomputed
 * together whenever an axis or size changes. Ray tests against an OBB move the ray into the box's
 * frame and reuse the AABB test.
 */
#include <algorithm>
#include <cfloat>

#include "math/AABB.h"
#include "math/OBB.h"
#include "math/Ray.h"

namespace cocos2d {

// --- AABB ---------------------------------------------------------------------

void AABB::getCorners(Vec3* dst) const {
    dst[0].set(_min.x, _max.y, _max.z);
    dst[1].set(_min.x, _min.y, _max.z);
    dst[2].set(_max.x, _min.y, _max.z);
    dst[3].set(_max.x, _max.y, _max.z);
    dst[4].set(_max.x, _max.y, _min.z);
    dst[5].set(_max.x, _min.y, _min.z);
    dst[6].set(_min.x, _min.y, _min.z);
    dst[7].set(_min.x, _max.y, _min.z);
}

// Boxes that only share a face, edge or corner count as intersecting.
bool AABB::intersects(const AABB& aabb) const {
    return _min.x <= aabb._max.x && _max.x >= aabb._min.x && _min.y <= aabb._max.y && _max.y >= aabb._min.y &&
           _min.z <= aabb._max.z && _max.z >= aabb._min.z;
}

bool AABB::containPoint(const Vec3& point) const {
    return point.x >= _min.x && point.y >= _min.y && point.z >= _min.z && point.x <= _max.x && point.y <= _max.y &&
           point.z <= _max.z;
}

void AABB::merge(const AABB& box) {
    _min.set(std::min(_min.x, box._min.x), std::min(_min.y, box._min.y), std::min(_min.z, box._min.z));
    _max.set(std::max(_max.x, box._max.x), std::max(_max.y, box._max.y), std::max(_max.z, box._max.z));
}

void AABB::reset() {
    // Minimum above maximum marks the box as empty. Any point with coordinates between -99999 and
    // 99999 then replaces both ends, so merge and updateMinMax need no special first case.
    _min.set(99999.0f, 99999.0f, 99999.0f);
    _max.set(-99999.0f, -99999.0f, -99999.0f);
}

// Widens the box it finds; call reset first for the bounds of these points alone.
void AABB::updateMinMax(const Vec3* point, std::size_t num) {
    for (std::size_t i = 0; i < num; ++i) {
        _min.set(std::min(_min.x, point[i].x), std::min(_min.y, point[i].y), std::min(_min.z, point[i].z));
        _max.set(std::max(_max.x, point[i].x), std::max(_max.y, point[i].y), std::max(_max.z, point[i].z));
    }
}

void AABB::transform(const Mat4& mat) {
    Vec3 corners[8];
    // The corners are copied out before reset wipes the box. The new box is upright again, so
    // turning can enlarge it: a square of side 1 turned by 45 degrees gets bounds about 1.41 wide.
    getCorners(corners);
    for (Vec3& corner : corners) mat.transformPoint(&corner);
    reset();
    updateMinMax(corners, 8);
}

// --- OBB ----------------------------------------------------------------------

OBB::OBB(const AABB& aabb) {
    reset();
    _center = (aabb._min + aabb._max) * 0.5f;
    _xAxis.set(1.0f, 0.0f, 0.0f);
    _yAxis.set(0.0f, 1.0f, 0.0f);
    _zAxis.set(0.0f, 0.0f, 1.0f);
    // Extents are half sizes: from 0 to 4 on an axis gives centre 2 and extent 2.
    _extents = (aabb._max - aabb._min) * 0.5f;
    _extentX = _xAxis * _extents.x;
    _extentY = _yAxis * _extents.y;
    _extentZ = _zAxis * _extents.z;
}

// The box around the points, oriented along the axes of their covariance.
OBB::OBB(const Vec3* verts, int num) {
    // Without points the box stays at the origin with no size and the standard axes.
    reset();
    if (!verts || num <= 0) return;
    Vec3 center;
    for (int i = 0; i < num; ++i) center += verts[i];
    center *= 1.0f / static_cast<float>(num);

    // The sums are not divided by the number of points; that would scale the matrix but leave its
    // eigenvectors as they are.
    float cov[3][3] = {};
    for (int i = 0; i < num; ++i) {
        Vec3 d = verts[i] - center;
        const float v[3] = {d.x, d.y, d.z};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) cov[r][c] += v[r] * v[c];
    }
    // Jacobi rotations diagonalise the symmetric covariance matrix; the
    // columns of `axes` become its eigenvectors.
    float axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Each rotation clears one off-diagonal entry but may disturb the others, so the sweeps repeat
    // until all three are nearly 0, at most 32 times.
    for (int sweep = 0; sweep < 32; ++sweep) {
        float off = std::fabs(cov[0][1]) + std::fabs(cov[0][2]) + std::fabs(cov[1][2]);
        if (off < 1e-9f) break;
        for (int p = 0; p < 2; ++p) {
            for (int q = p + 1; q < 3; ++q) {
                // Already as good as zero, and the next line divides by it.
                if (std::fabs(cov[p][q]) < 1e-12f) continue;
                float theta = (cov[q][q] - cov[p][p]) / (2.0f * cov[p][q]);
                // The tangent of the rotation angle, taken as the smaller root so the turn is at
                // most 45 degrees. With both diagonal entries 2 and cov[p][q] = 1, theta is 0 and
                // t is 1; the rotation leaves 1 and 3 on the diagonal and 0 beside them.
                float t = (theta >= 0 ? 1.0f : -1.0f) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0f));
                float c = 1.0f / std::sqrt(t * t + 1.0f), s = t * c;
                // Columns first, then rows: both halves are needed to keep the matrix symmetric.
                for (int k = 0; k < 3; ++k) {
                    float kp = cov[k][p], kq = cov[k][q];
                    cov[k][p] = c * kp - s * kq;
                    cov[k][q] = s * kp + c * kq;
                }
                for (int k = 0; k < 3; ++k) {
                    float pk = cov[p][k], qk = cov[q][k];
                    cov[p][k] = c * pk - s * qk;
                    cov[q][k] = s * pk + c * qk;
                }
                // The same column rotation gathers in axes, which turns the standard axes into the
                // eigenvectors.
                for (int k = 0; k < 3; ++k) {
                    float kp = axes[k][p], kq = axes[k][q];
                    axes[k][p] = c * kp - s * kq;
                    axes[k][q] = s * kp + c * kq;
                }
            }
        }
    }
    _xAxis = Vec3(axes[0][0], axes[1][0], axes[2][0]).getNormalized();
    _yAxis = Vec3(axes[0][1], axes[1][1], axes[2][1]).getNormalized();
    _zAxis = Vec3(axes[0][2], axes[1][2], axes[2][2]).getNormalized();

    // The points' range along each new axis gives the size of the box.
    Vec3 vecMin(FLT_MAX, FLT_MAX, FLT_MAX), vecMax(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (int i = 0; i < num; ++i) {
        Vec3 p(verts[i].dot(_xAxis), verts[i].dot(_yAxis), verts[i].dot(_zAxis));
        vecMin.set(std::min(vecMin.x, p.x), std::min(vecMin.y, p.y), std::min(vecMin.z, p.z));
        vecMax.set(std::max(vecMax.x, p.x), std::max(vecMax.y, p.y), std::max(vecMax.z, p.z));
    }
    // The middle of the ranges, not the mean of the points: 0, 0 and 9 along an axis have mean 3
    // but middle 4.5. It is in the box's axes, so the next line turns it back into world
    // coordinates.
    Vec3 mid = (vecMin + vecMax) * 0.5f;
    _center = _xAxis * mid.x + _yAxis * mid.y + _zAxis * mid.z;
    _extents = (vecMax - vecMin) * 0.5f;
    _extentX = _xAxis * _extents.x;
    _extentY = _yAxis * _extents.y;
    _extentZ = _zAxis * _extents.z;
}

bool OBB::containPoint(const Vec3& point) const {
    // The offset from the centre is measured along each axis, which relies on the axes having unit
    // length. Points on the surface are inside.
    Vec3 vd = point - _center;
    return std::fabs(vd.dot(_xAxis)) <= _extents.x && std::fabs(vd.dot(_yAxis)) <= _extents.y &&
           std::fabs(vd.dot(_zAxis)) <= _extents.z;
}

// The axes are stored as given, so the caller has to pass unit vectors at right angles to each
// other.
void OBB::set(const Vec3& center, const Vec3& xAxis, const Vec3& yAxis, const Vec3& zAxis, const Vec3& extents) {
    _center = center;
    _xAxis = xAxis;
    _yAxis = yAxis;
    _zAxis = zAxis;
    _extents = extents;
    _extentX = _xAxis * _extents.x;
    _extentY = _yAxis * _extents.y;
    _extentZ = _zAxis * _extents.z;
}

void OBB::reset() {
    _center.setZero();
    _xAxis.set(1.0f, 0.0f, 0.0f);
    _yAxis.set(0.0f, 1.0f, 0.0f);
    _zAxis.set(0.0f, 0.0f, 1.0f);
    _extents.setZero();
    _extentX.setZero();
    _extentY.setZero();
    _extentZ.setZero();
}

void OBB::getCorners(Vec3* verts) const {
    verts[0] = _center - _extentX + _extentY + _extentZ;
    verts[1] = _center - _extentX - _extentY + _extentZ;
    verts[2] = _center + _extentX - _extentY + _extentZ;
    verts[3] = _center + _extentX + _extentY + _extentZ;
    verts[4] = _center + _extentX + _extentY - _extentZ;
    verts[5] = _center + _extentX - _extentY - _extentZ;
    verts[6] = _center - _extentX - _extentY - _extentZ;
    verts[7] = _center - _extentX + _extentY - _extentZ;
}

// Measures the box passed in, not this one, so intersects can use it for both.
void OBB::getInterval(const OBB& box, const Vec3& axis, float& min, float& max) const {
    Vec3 corners[8];
    box.getCorners(corners);
    min = max = projectPoint(corners[0], axis);
    for (int i = 1; i < 8; ++i) {
        float value = projectPoint(corners[i], axis);
        min = std::min(min, value);
        max = std::max(max, value);
    }
}

Vec3 OBB::getEdgeDirection(int index) const {
    switch (index) {
        case 0: return _xAxis;
        case 1: return _yAxis;
        default: return _zAxis;
    }
}

// A box's face normals run along its edges, so the same three vectors serve.
Vec3 OBB::getFaceDirection(int index) const { return getEdgeDirection(index); }

// Separating axis test: two boxes are apart exactly when their projections are apart on one of 15
// axes, the 3 face normals of each and the 9 cross products of their edges. The comparison is
// strict, so touching boxes intersect.
bool OBB::intersects(const OBB& box) const {
    float min1, max1, min2, max2;
    auto separated = [&](const Vec3& axis) {
        getInterval(*this, axis, min1, max1);
        getInterval(box, axis, min2, max2);
        return max1 < min2 || max2 < min1;
    };
    for (int i = 0; i < 3; ++i)
        if (separated(getFaceDirection(i)) || separated(box.getFaceDirection(i))) return false;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            Vec3 axis = Vec3::cross(getEdgeDirection(i), box.getEdgeDirection(j));
            // Parallel edges give no axis to test.
            if (axis.lengthSquared() < MATH_EPSILON) continue;
            if (separated(axis)) return false;
        }
    }
    return true;
}

void OBB::transform(const Mat4& mat) {
    Vec3 newCenter;
    mat.transformPoint(_center, &newCenter);
    _center = newCenter;
    mat.transformVector(&_xAxis);
    mat.transformVector(&_yAxis);
    mat.transformVector(&_zAxis);
    // Normalising takes the matrix's scale out of the axes; the extents take it on below.
    _xAxis.normalize();
    _yAxis.normalize();
    _zAxis.normalize();
    Vec3 scale = mat.getScale();
    _extents.set(_extents.x * scale.x, _extents.y * scale.y, _extents.z * scale.z);
    _extentX = _xAxis * _extents.x;
    _extentY = _yAxis * _extents.y;
    _extentZ = _zAxis * _extents.z;
}

// --- Ray ----------------------------------------------------------------------

bool Ray::intersects(const AABB& box, float* distance) const {
    // Slabs: the ray's entry and exit parameters along each axis.
    float tNear = -FLT_MAX, tFar = FLT_MAX;
    const float origin[3] = {_origin.x, _origin.y, _origin.z};
    const float direction[3] = {_direction.x, _direction.y, _direction.z};
    const float lo[3] = {box._min.x, box._min.y, box._min.z};
    const float hi[3] = {box._max.x, box._max.y, box._max.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab never crosses its planes: it misses if it starts outside
        // them, and otherwise the axis sets no limit. This also avoids dividing by 0.
        if (direction[i] == 0.0f) {
            if (origin[i] < lo[i] || origin[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - origin[i]) / direction[i];
        float t2 = (hi[i] - origin[i]) / direction[i];
        // A negative direction meets the high plane first. From 5 with direction -1, a slab from
        // -1 to 1 gives 6 and 4, swapped to enter at 4 and leave at 6.
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        // The ray leaves one slab before it has entered another, so it is never inside all three
        // at once.
        if (tNear > tFar) return false;
    }
    if (tFar < 0.0f) return false;  // the box is behind the origin
    // An origin inside the box gives 0. The distance counts in lengths of _direction, is left
    // untouched on a miss, and may be null if not wanted.
    if (distance) *distance = tNear < 0.0f ? 0.0f : tNear;
    return true;
}

bool Ray::intersects(const OBB& obb, float* distance) const {
    // In the box's own frame the box is axis aligned.
    AABB local(-obb._extents, obb._extents);
    Vec3 diff = _origin - obb._center;
    Ray ray;
    // Dot products with unit axes at right angles keep lengths, so the distance found in the box's
    // frame also holds in the world.
    ray._origin.set(diff.dot(obb._xAxis), diff.dot(obb._yAxis), diff.dot(obb._zAxis));
    ray._direction.set(_direction.dot(obb._xAxis), _direction.dot(obb._yAxis), _direction.dot(obb._zAxis));
    return ray.intersects(local, distance);
}

void Ray::transform(const Mat4& matrix) {
    matrix.transformPoint(&_origin);
    matrix.transformVector(&_direction);
    // Scale in the matrix would stretch the direction; at unit length, the distances from
    // intersects are true lengths.
    _direction.normalize();
}

} // namespace cocos2d
