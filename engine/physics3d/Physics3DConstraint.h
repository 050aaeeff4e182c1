#pragma once

#include <memory>

#include "base/Ref.h"
#include "math/Mat4.h"
#include "math/Quaternion.h"
#include "math/Vec3.h"

class btTypedConstraint;

namespace cocos2d {

class Physics3DRigidBody;

// A joint between one body (held to the world) or two, on a Bullet
// constraint. It holds its bodies. A constraint made by a default constructor
// has its type but no Bullet constraint: every operation does nothing and
// every getter gives zero (an identity frame). The create functions give null
// for a missing body or one without a Bullet body. A pivot, axis, frame or
// parameter that is not finite as a 32-bit float (Bullet's scalar) is
// refused with one log line: a create gives null, an init false, a setter
// changes nothing.
class Physics3DConstraint : public Ref {
public:
    enum class ConstraintType { UNKNOWN = 0, POINT_TO_POINT, HINGE, SLIDER, CONE_TWIST, SIX_DOF };

    ~Physics3DConstraint() override;

    // The impulse beyond which the constraint breaks (is disabled).
    float getBreakingImpulse() const;
    void setBreakingImpulse(float impulse);
    bool isEnabled() const;
    void setEnabled(bool enabled);
    Physics3DRigidBody* getBodyA() const { return _bodyA; }
    // Null for a constraint of one body.
    Physics3DRigidBody* getBodyB() const { return _bodyB; }
    // -1: the solver's own count.
    int getOverrideNumSolverIterations() const;
    void setOverrideNumSolverIterations(int overrideNumIterations);
    ConstraintType getConstraintType() const { return _type; }
    void setUserData(void* userData) { _userData = userData; }
    void* getUserData() const { return _userData; }
    btTypedConstraint* getbtContraint() const { return _constraint.get(); }

protected:
    explicit Physics3DConstraint(ConstraintType type);
    // Takes the Bullet constraint and holds the bodies.
    void adopt(btTypedConstraint* constraint, Physics3DRigidBody* bodyA, Physics3DRigidBody* bodyB);

    std::unique_ptr<btTypedConstraint> _constraint;
    Physics3DRigidBody* _bodyA = nullptr;
    Physics3DRigidBody* _bodyB = nullptr;
    ConstraintType _type;
    void* _userData = nullptr;
};

// Holds a pivot of body A to a point in the world, or to a pivot of body B.
class Physics3DPointToPointConstraint : public Physics3DConstraint {
public:
    static Physics3DPointToPointConstraint* create(Physics3DRigidBody* rbA, const Vec3& pivotPointInA);
    static Physics3DPointToPointConstraint* create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                                   const Vec3& pivotPointInA, const Vec3& pivotPointInB);

    Physics3DPointToPointConstraint() : Physics3DConstraint(ConstraintType::POINT_TO_POINT) {}

    // Refused for a constraint already made, or a missing body.
    bool init(Physics3DRigidBody* rbA, const Vec3& pivotPointInA);
    bool init(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Vec3& pivotPointInA, const Vec3& pivotPointInB);

    void setPivotPointInA(const Vec3& pivotA);
    void setPivotPointInB(const Vec3& pivotB);
    Vec3 getPivotPointInA() const;
    Vec3 getPivotPointInB() const;
};

// Lets body A (or A and B) turn about one axis only.
class Physics3DHingeConstraint : public Physics3DConstraint {
public:
    static Physics3DHingeConstraint* create(Physics3DRigidBody* rbA, const Mat4& rbAFrame,
                                            bool useReferenceFrameA = false);
    static Physics3DHingeConstraint* create(Physics3DRigidBody* rbA, const Vec3& pivotInA, const Vec3& axisInA,
                                            bool useReferenceFrameA = false);
    static Physics3DHingeConstraint* create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Mat4& rbAFrame,
                                            const Mat4& rbBFrame, bool useReferenceFrameA = false);
    static Physics3DHingeConstraint* create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Vec3& pivotInA,
                                            const Vec3& pivotInB, const Vec3& axisInA, const Vec3& axisInB,
                                            bool useReferenceFrameA = false);

    Physics3DHingeConstraint() : Physics3DConstraint(ConstraintType::HINGE) {}

    Mat4 getFrameOffsetA() const;
    Mat4 getFrameOffsetB() const;
    void setFrames(const Mat4& frameA, const Mat4& frameB);
    void setAngularOnly(bool angularOnly);
    bool getAngularOnly() const;
    void enableAngularMotor(bool enableMotor, float targetVelocity, float maxMotorImpulse);
    void enableMotor(bool enableMotor);
    bool getEnableAngularMotor() const;
    void setMaxMotorImpulse(float maxMotorImpulse);
    float getMaxMotorImpulse() const;
    float getMotorTargetVelosity() const;
    // Drives the motor towards a rotation of A relative to B, or an angle,
    // over the time `dt`.
    void setMotorTarget(const Quaternion& qAinB, float dt);
    void setMotorTarget(float targetAngle, float dt);
    void setLimit(float low, float high, float softness = 0.9f, float biasFactor = 0.3f, float relaxationFactor = 1.0f);
    float getLowerLimit() const;
    float getUpperLimit() const;
    float getLimitSoftness() const;
    float getLimitBiasFactor() const;
    float getLimitRelaxationFactor() const;
    // A zero axis is ignored.
    void setAxis(const Vec3& axisInA);
    float getHingeAngle();
    float getHingeAngle(const Mat4& transA, const Mat4& transB);
    Mat4 getAFrame() const;
    Mat4 getBFrame() const;
    bool getUseFrameOffset() const;
    void setUseFrameOffset(bool frameOffsetOnOff);
};

// Lets body A and B slide along and turn about one axis, the X axis of
// their frames.
class Physics3DSliderConstraint : public Physics3DConstraint {
public:
    static Physics3DSliderConstraint* create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Mat4& frameInA,
                                             const Mat4& frameInB, bool useLinearReferenceFrameA);

    Physics3DSliderConstraint() : Physics3DConstraint(ConstraintType::SLIDER) {}

    Mat4 getFrameOffsetA() const;
    Mat4 getFrameOffsetB() const;
    void setFrames(const Mat4& frameA, const Mat4& frameB);
    bool getUseLinearReferenceFrameA() const;
    bool getUseFrameOffset() const;
    void setUseFrameOffset(bool frameOffsetOnOff);
    float getLinearPos() const;
    float getAngularPos() const;
    bool getPoweredLinMotor() const;
    void setPoweredLinMotor(bool onOff);
    bool getPoweredAngMotor() const;
    void setPoweredAngMotor(bool onOff);

#define PHYSICS3D_SLIDER_FLOAT(Name) \
    float get##Name() const;         \
    void set##Name(float value);
#include "physics3d/Physics3DSliderFloats.inc"
#undef PHYSICS3D_SLIDER_FLOAT
};

// Keeps body A (or A and B) within a cone of swing and a range of twist.
class Physics3DConeTwistConstraint : public Physics3DConstraint {
public:
    static Physics3DConeTwistConstraint* create(Physics3DRigidBody* rbA, const Mat4& frameA);
    static Physics3DConeTwistConstraint* create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Mat4& frameA,
                                                const Mat4& frameB);

    Physics3DConeTwistConstraint() : Physics3DConstraint(ConstraintType::CONE_TWIST) {}

    void setLimit(float swingSpan1, float swingSpan2, float twistSpan, float softness = 1.0f, float biasFactor = 0.3f,
                  float relaxationFactor = 1.0f);
    float getSwingSpan1() const;
    float getSwingSpan2() const;
    float getTwistSpan() const;
    float getLimitSoftness() const;
    float getBiasFactor() const;
    float getRelaxationFactor() const;
    float getTwistAngle() const;
    Mat4 getAFrame() const;
    Mat4 getBFrame() const;
    Mat4 getFrameOffsetA() const;
    Mat4 getFrameOffsetB() const;
    virtual void setFrames(const Mat4& frameA, const Mat4& frameB);
    void setDamping(float damping);
    void enableMotor(bool b);
    void setMaxMotorImpulse(float maxMotorImpulse);
    void setMaxMotorImpulseNormalized(float maxMotorImpulse);
    float getFixThresh() const;
    void setFixThresh(float fixThresh);
    // The point of the cone's edge at that angle and distance, in A's frame.
    Vec3 GetPointForAngle(float fAngleInRadians, float fLength) const;
};

// Limits the motion of body A (or A and B) along and about three axes.
class Physics3D6DofConstraint : public Physics3DConstraint {
public:
    static Physics3D6DofConstraint* create(Physics3DRigidBody* rbB, const Mat4& frameInB,
                                           bool useLinearReferenceFrameB);
    static Physics3D6DofConstraint* create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Mat4& frameInA,
                                           const Mat4& frameInB, bool useLinearReferenceFrameA);

    Physics3D6DofConstraint() : Physics3DConstraint(ConstraintType::SIX_DOF) {}

    void setLinearLowerLimit(const Vec3& linearLower);
    Vec3 getLinearLowerLimit() const;
    void setLinearUpperLimit(const Vec3& linearUpper);
    Vec3 getLinearUpperLimit() const;
    void setAngularLowerLimit(const Vec3& angularLower);
    Vec3 getAngularLowerLimit() const;
    void setAngularUpperLimit(const Vec3& angularUpper);
    Vec3 getAngularUpperLimit() const;
    // Axes 0 to 2 linear, 3 to 5 angular; false for any other.
    bool isLimited(int limitIndex) const;
    bool getUseFrameOffset() const;
    void setUseFrameOffset(bool frameOffsetOnOff) const;
};

}  // namespace cocos2d
