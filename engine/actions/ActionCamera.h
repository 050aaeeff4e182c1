#pragma once

#include "actions/ActionInterval.h"
#include "math/Vec3.h"

namespace cocos2d {

// Views its target through a camera: while it runs, the target's additional
// transform is the look-at transform of the eye, center and up vectors. The
// view stays on the target when the action ends.
class ActionCamera : public ActionInterval {
public:
    void setEye(const Vec3& eye);
    void setEye(float x, float y, float z);
    const Vec3& getEye() const { return _eye; }
    void setCenter(const Vec3& center);
    const Vec3& getCenter() const { return _center; }
    void setUp(const Vec3& up);
    const Vec3& getUp() const { return _up; }

    ActionCamera* clone() const override;
    // A fixed view has no direction: the same view again.
    ActionCamera* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    // Gives a running target the look-at transform; a view without a
    // direction (the eye on the center, or up along the line of sight) is
    // not applied.
    void updateTransform();

    // The eye sits just in front of the center, so the default view leaves
    // the target where it is.
    Vec3 _eye{0.0f, 0.0f, 1.0e-6f};
    Vec3 _center;
    Vec3 _up{0.0f, 1.0f, 0.0f};
};

// Moves the eye on a sphere around the center: the radius, the angle from the
// z axis (z angle) and the angle about it from the x axis (x angle), in
// degrees, go from their start values by their deltas over the duration.
class OrbitCamera : public ActionCamera {
public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                               float angleX, float deltaAngleX);
    bool initWithDuration(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                          float angleX, float deltaAngleX);

    // The eye's place around the center: its distance, z angle and x angle,
    // in radians. A null pointer is skipped.
    void sphericalRadius(float* r, float* zenith, float* azimuth);

    OrbitCamera* clone() const override;
    // From the end back to the start.
    OrbitCamera* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    float _radius = 0.0f;
    float _deltaRadius = 0.0f;
    float _angleZ = 0.0f;
    float _deltaAngleZ = 0.0f;
    float _angleX = 0.0f;
    float _deltaAngleX = 0.0f;
};

} // namespace cocos2d
