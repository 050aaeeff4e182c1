#pragma once

#include "math/Mat4.h"

namespace cocos2d {

// An axis-aligned bounding box, empty until it is given points.
class AABB {
public:
    Vec3 _min;
    Vec3 _max;

    AABB() { reset(); }
    AABB(const Vec3& min, const Vec3& max) { set(min, max); }

    Vec3 getCenter() const { return (_min + _max) * 0.5f; }
    // Front face (z = max) first: left top, left bottom, right bottom, right
    // top; then the back face: right top, right bottom, left bottom, left top.
    void getCorners(Vec3* dst) const;
    bool intersects(const AABB& aabb) const;
    bool containPoint(const Vec3& point) const;
    void merge(const AABB& box);
    void set(const Vec3& min, const Vec3& max) {
        _min = min;
        _max = max;
    }
    void reset();
    bool isEmpty() const { return _min.x > _max.x || _min.y > _max.y || _min.z > _max.z; }
    void updateMinMax(const Vec3* point, std::size_t num);
    // The box of this box's corners under `mat`.
    void transform(const Mat4& mat);
};

} // namespace cocos2d
