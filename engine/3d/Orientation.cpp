/*
 * Builds three perpendicular unit axes from two cross products and converts them to a quaternion.
 */
#include "3d/Orientation.h"

namespace cocos2d {

bool rotationLookingAlong(const Vec3& forward, const Vec3& up, Quaternion* out) {
    Vec3 zAxis = -forward;
    zAxis.normalize();
    Vec3 xAxis = Vec3::cross(up.getNormalized(), zAxis);
    xAxis.normalize();
    // Parallel vectors have a zero cross product, which leaves no x axis to build on.
    if (zAxis.isZero() || xAxis.isZero()) return false;
    Vec3 yAxis = Vec3::cross(zAxis, xAxis);
    yAxis.normalize();
    Mat4 rotation(xAxis.x, yAxis.x, zAxis.x, 0, xAxis.y, yAxis.y, zAxis.y, 0, xAxis.z, yAxis.z, zAxis.z, 0, 0, 0, 0,
                  1);
    Quaternion::createFromRotationMatrix(rotation, out);
    return true;
}

} // namespace cocos2d
