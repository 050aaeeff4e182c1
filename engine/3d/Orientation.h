#pragma once

#include "math/Mat4.h"

namespace cocos2d {

// The rotation that turns a node's -z axis to `forward`, with its y axis
// towards `up` (both in the node's parent's space). False, leaving `out` as
// it is, when `forward` is zero or along `up`: no direction to turn to.
bool rotationLookingAlong(const Vec3& forward, const Vec3& up, Quaternion* out);

} // namespace cocos2d
