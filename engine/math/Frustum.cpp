#include "math/Frustum.h"

namespace cocos2d {

void Frustum::initFrustum(const Mat4& vp) {
    // Row i of the column-major matrix: m[i], m[4 + i], m[8 + i], m[12 + i].
    auto row = [&vp](int i) { return Vec4(vp.m[i], vp.m[4 + i], vp.m[8 + i], vp.m[12 + i]); };
    const Vec4 x = row(0), y = row(1), z = row(2), w = row(3);
    _planes[0] = w + x;  // left
    _planes[1] = w - x;  // right
    _planes[2] = w + y;  // bottom
    _planes[3] = w - y;  // top
    _planes[4] = w + z;  // near
    _planes[5] = w - z;  // far
    for (Vec4& p : _planes) {
        float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (length > 0.0f) p.scale(1.0f / length);
    }
}

Frustum::Containment Frustum::classify(const AABB& box) const {
    bool across = false;
    for (const Vec4& p : _planes) {
        // The corner furthest along the plane's normal, and the nearest one.
        Vec3 far(p.x >= 0 ? box._max.x : box._min.x, p.y >= 0 ? box._max.y : box._min.y,
                 p.z >= 0 ? box._max.z : box._min.z);
        Vec3 near(p.x >= 0 ? box._min.x : box._max.x, p.y >= 0 ? box._min.y : box._max.y,
                  p.z >= 0 ? box._min.z : box._max.z);
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return Containment::Outside;
        if (p.x * near.x + p.y * near.y + p.z * near.z + p.w < 0) across = true;
    }
    return across ? Containment::Intersects : Containment::Inside;
}

} // namespace cocos2d
