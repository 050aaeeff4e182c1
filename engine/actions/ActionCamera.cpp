/*
 * Turns an eye, a center and an up vector into a look-at matrix and sets it as the target's
 * additional transform. The fixed camera applies the same view on start, on each update and
 * whenever a vector is set. The orbiting one recomputes the eye from its radius and angles at each
 * update, then uses the same path to apply it.
 */
#include "actions/ActionCamera.h"

#include <algorithm>
#include <cmath>

#include "2d/Node.h"
#include "math/Mat4.h"

namespace cocos2d {

// ActionCamera.

void ActionCamera::setEye(const Vec3& eye) {
    _eye = eye;
    // Takes effect at once on a running action; without a target the vector is only stored for the
    // next start. On an orbit, the next update overwrites the eye.
    updateTransform();
}

void ActionCamera::setEye(float x, float y, float z) { setEye(Vec3(x, y, z)); }

void ActionCamera::setCenter(const Vec3& center) {
    _center = center;
    updateTransform();
}

void ActionCamera::setUp(const Vec3& up) {
    _up = up;
    updateTransform();
}

ActionCamera* ActionCamera::clone() const {
    return createAutoreleased<ActionCamera>([&](ActionCamera* made) {
        made->_eye = _eye;
        made->_center = _center;
        made->_up = _up;
        return made->initWithDuration(_duration);
    });
}

ActionCamera* ActionCamera::reverse() const { return clone(); }

void ActionCamera::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    updateTransform();
}

void ActionCamera::update(float) { updateTransform(); }

void ActionCamera::updateTransform() {
    if (!_target) return;
    const Vec3 sight = _eye - _center;
    const Vec3 side = Vec3::cross(_up, sight);
    // The cross product has no length when the eye is on the center or up runs along the line of
    // sight. The negated test also catches NaN, and the second one infinity. The target then keeps
    // the transform it had. The default vectors pass: their squared length is about 1e-12.
    if (!(side.lengthSquared() > 0.0f) || !std::isfinite(side.lengthSquared())) return;
    Mat4 lookAt;
    Mat4::createLookAt(_eye, _center, _up, &lookAt);
    _target->setAdditionalTransform(&lookAt);
}

// OrbitCamera.

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX) {
    return createAutoreleased<OrbitCamera>([&](OrbitCamera* made) {
        return made->initWithDuration(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
    });
}

bool OrbitCamera::initWithDuration(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                   float angleX, float deltaAngleX) {
    _radius = radius;
    _deltaRadius = deltaRadius;
    _angleZ = angleZ;
    _deltaAngleZ = deltaAngleZ;
    _angleX = angleX;
    _deltaAngleX = deltaAngleX;
    return ActionInterval::initWithDuration(duration);
}

void OrbitCamera::sphericalRadius(float* r, float* zenith, float* azimuth) {
    const Vec3 offset = _eye - _center;
    const float length = offset.length();
    if (r) *r = length;
    // Rounding can push the quotient slightly past 1, where acos would give NaN. An eye on the
    // center has no angle and reports 0.
    if (zenith) *zenith = length > 0.0f ? std::acos(std::clamp(offset.z / length, -1.0f, 1.0f)) : 0.0f;
    if (azimuth) *azimuth = std::atan2(offset.y, offset.x);
}

OrbitCamera* OrbitCamera::clone() const {
    OrbitCamera* copy = create(_duration, _radius, _deltaRadius, _angleZ, _deltaAngleZ, _angleX, _deltaAngleX);
    if (copy) {
        // create does not take these two. The eye is left out because the start computes it anew.
        copy->_center = _center;
        copy->_up = _up;
    }
    return copy;
}

OrbitCamera* OrbitCamera::reverse() const {
    // An orbit with radius 10 and delta 5 comes back from 15 with delta -5; both angles are
    // handled the same way.
    OrbitCamera* back = create(_duration, _radius + _deltaRadius, -_deltaRadius, _angleZ + _deltaAngleZ,
                               -_deltaAngleZ, _angleX + _deltaAngleX, -_deltaAngleX);
    if (back) {
        back->_center = _center;
        back->_up = _up;
    }
    return back;
}

void OrbitCamera::startWithTarget(Node* target) {
    // Skips ActionCamera's start, which would apply the eye before the orbit has placed it; the
    // update at time 0 places it first.
    ActionInterval::startWithTarget(target);
    update(0.0f);
}

void OrbitCamera::update(float time) {
    if (!_target) return;
    constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;
    const float r = _radius + _deltaRadius * time;
    const float zenith = (_angleZ + _deltaAngleZ * time) * kRadiansPerDegree;
    const float azimuth = (_angleX + _deltaAngleX * time) * kRadiansPerDegree;
    // A unit vector, so r alone sets the distance. A z angle of 0 puts the eye on the z axis; a z
    // angle of 90 with an x angle of 0 puts it on the x axis.
    const Vec3 direction(std::sin(zenith) * std::cos(azimuth), std::sin(zenith) * std::sin(azimuth), std::cos(zenith));
    _eye = _center + direction * r;
    updateTransform();
}

} // namespace cocos2d
