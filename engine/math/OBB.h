#pragma once

#include "math/AABB.h"

namespace cocos2d {

// An oriented bounding box: a centre, three unit axes, the half extents along
// them, and the axes scaled by the extents.
class OBB {
public:
    Vec3 _center;
    Vec3 _xAxis;
    Vec3 _yAxis;
    Vec3 _zAxis;
    Vec3 _extents;
    Vec3 _extentX;
    Vec3 _extentY;
    Vec3 _extentZ;

    OBB() { reset(); }
    explicit OBB(const AABB& aabb);
    OBB(const Vec3* verts, int num);

    bool containPoint(const Vec3& point) const;
    void set(const Vec3& center, const Vec3& xAxis, const Vec3& yAxis, const Vec3& zAxis, const Vec3& extents);
    void reset();
    // Eight corners, in the order of AABB::getCorners with the box's own axes
    // (X, Y, Z the scaled axes): the +Z face first, -X+Y, -X-Y, +X-Y, +X+Y;
    // then the -Z face, +X+Y, +X-Y, -X-Y, -X+Y. For an axis-aligned box:
    // (min.x, max.y, max.z), (min.x, min.y, max.z), (max.x, min.y, max.z),
    // max, (max.x, max.y, min.z), (max.x, min.y, min.z), min,
    // (min.x, max.y, min.z).
    void getCorners(Vec3* verts) const;
    // Separating-axis test.
    bool intersects(const OBB& box) const;
    void transform(const Mat4& mat);

protected:
    // The interval of the box's corners projected on `axis`.
    float projectPoint(const Vec3& point, const Vec3& axis) const { return point.dot(axis); }
    void getInterval(const OBB& box, const Vec3& axis, float& min, float& max) const;
    Vec3 getEdgeDirection(int index) const;
    Vec3 getFaceDirection(int index) const;
};

} // namespace cocos2d
