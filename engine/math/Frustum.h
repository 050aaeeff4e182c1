#pragma once

#include "math/AABB.h"

namespace cocos2d {

// The six planes that bound what a view-projection matrix shows, each
// a x + b y + c z + d >= 0 inside, normalised so that (a, b, c) is a unit
// normal pointing in. Built from the rows of the matrix: left, right,
// bottom, top, near, far.
class Frustum {
public:
    enum class Containment { Outside, Intersects, Inside };

    Frustum() = default;
    explicit Frustum(const Mat4& viewProjection) { initFrustum(viewProjection); }

    void initFrustum(const Mat4& viewProjection);
    const Vec4& getPlane(int index) const { return _planes[index]; }

    // Outside when the whole box lies behind one plane; inside when it lies
    // in front of all six. A box that lies behind no single plane but across
    // an edge outside counts as intersecting (the usual conservative test).
    Containment classify(const AABB& box) const;
    bool isOutOfFrustum(const AABB& box) const { return classify(box) == Containment::Outside; }

private:
    Vec4 _planes[6];
};

} // namespace cocos2d
