#pragma once

#include "math/OBB.h"

namespace cocos2d {

// A half line: an origin and a unit direction.
class Ray {
public:
    Vec3 _origin;
    Vec3 _direction;

    Ray() : _direction(0, 0, 1) {}
    Ray(const Vec3& origin, const Vec3& direction) { set(origin, direction); }

    // `distance`, when given, receives the distance along the ray to the hit.
    bool intersects(const AABB& aabb, float* distance = nullptr) const;
    bool intersects(const OBB& obb, float* distance = nullptr) const;
    // The direction is normalised.
    void set(const Vec3& origin, const Vec3& direction) {
        _origin = origin;
        _direction = direction.getNormalized();
    }
    void transform(const Mat4& matrix);
};

} // namespace cocos2d
