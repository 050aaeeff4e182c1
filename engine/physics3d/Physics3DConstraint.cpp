/*
 * Wraps Bullet's joints between one or two rigid bodies in counted engine objects. A create or
 * init first makes sure that the bodies have Bullet bodies and that the values are finite, then
 * builds the Bullet constraint and hands it to adopt, which owns it and holds the engine bodies
 * for as long as it lives. The accessors cast that one base pointer to the Bullet type their
 * subclass built, through macros that also test for null: without a constraint a setter does
 * nothing and a getter gives zero, false or a default matrix. Putting a constraint into a world is
 * not done here.
 */
#include "physics3d/Physics3DConstraint.h"

#include "physics3d/Physics3DConvert.h"
#include "physics3d/Physics3DObject.h"

namespace cocos2d {

using physics3d::accepted;
using physics3d::toBt;
using physics3d::toMat4;
using physics3d::toVec3;

namespace {

constexpr char kPointToPoint[] = "Physics3DPointToPointConstraint";
constexpr char kHinge[] = "Physics3DHingeConstraint";
constexpr char kSlider[] = "Physics3DSliderConstraint";
constexpr char kConeTwist[] = "Physics3DConeTwistConstraint";
constexpr char kSixDof[] = "Physics3D6DofConstraint";

// The class a constraint of that type is, as its log lines name it.
const char* classOf(Physics3DConstraint::ConstraintType type) {
    using Type = Physics3DConstraint::ConstraintType;
    // The setters go through shared macros that know only _type, so the name for a log line is
    // looked up here. Values without a class of their own fall to the base name.
    switch (type) {
        case Type::POINT_TO_POINT: return kPointToPoint;
        case Type::HINGE: return kHinge;
        case Type::SLIDER: return kSlider;
        case Type::CONE_TWIST: return kConeTwist;
        case Type::SIX_DOF: return kSixDof;
        default: return "Physics3DConstraint";
    }
}

// The Bullet body of an engine body, or null.
btRigidBody* btBody(Physics3DRigidBody* body) { return body ? body->getRigidBody() : nullptr; }

// A new autoreleased constraint of class C that `make` filled, or null when
// it made no Bullet constraint.
template <class C, class Make>
C* createConstraint(Make make) {
    return createAutoreleased<C>(make);
}

}  // namespace

Physics3DConstraint::Physics3DConstraint(ConstraintType type) : _type(type) {}

Physics3DConstraint::~Physics3DConstraint() {
    // A Bullet constraint refers to its bodies by reference, so it is destroyed first; the
    // releases below may drop the last hold on a body and its Bullet body with it.
    _constraint.reset();
    // The bodies are told while they are still held, so that neither keeps a pointer to this
    // object. A one-body constraint has no body B, hence the tests.
    if (_bodyA) _bodyA->removeConstraint(this);
    if (_bodyB) _bodyB->removeConstraint(this);
    safeRelease(_bodyA);
    safeRelease(_bodyB);
}

void Physics3DConstraint::adopt(btTypedConstraint* constraint, Physics3DRigidBody* bodyA, Physics3DRigidBody* bodyB) {
    _constraint.reset(constraint);
    // A plain back pointer, not a hold: it leads from a Bullet constraint to its engine object.
    _constraint->setUserConstraintPtr(this);
    // Both bodies are retained because Bullet keeps only references to theirs; bodyB is null for a
    // joint to the world.
    retainAssign(_bodyA, bodyA);
    retainAssign(_bodyB, bodyB);
}

float Physics3DConstraint::getBreakingImpulse() const {
    return _constraint ? _constraint->getBreakingImpulseThreshold() : 0.0f;
}
void Physics3DConstraint::setBreakingImpulse(float impulse) {
    // Bullet switches a constraint off when the impulse it applied in a step reaches this
    // threshold, so a broken joint then shows as not enabled and setEnabled(true) brings it back.
    if (_constraint && accepted(classOf(_type), __func__, impulse)) _constraint->setBreakingImpulseThreshold(impulse);
}
bool Physics3DConstraint::isEnabled() const { return _constraint && _constraint->isEnabled(); }
void Physics3DConstraint::setEnabled(bool enabled) {
    if (_constraint) _constraint->setEnabled(enabled);
}
int Physics3DConstraint::getOverrideNumSolverIterations() const {
    // Bullet starts this at -1, which leaves the count to the world's solver settings, so the 0
    // given without a constraint is not the untouched value.
    return _constraint ? _constraint->getOverrideNumSolverIterations() : 0;
}
void Physics3DConstraint::setOverrideNumSolverIterations(int overrideNumIterations) {
    if (_constraint) _constraint->setOverrideNumSolverIterations(overrideNumIterations);
}

// The Bullet constraint of the subclass, for `this` of class C.
#define BT(Type) static_cast<Type*>(_constraint.get())
// Runs `stmt` on the Bullet constraint `c` when there is one.
#define WITH(Type, stmt)                     \
    if (auto* c = BT(Type)) {                \
        stmt;                                \
    }
// Runs `stmt` on the Bullet constraint `c` when there is one and the values
// are finite (one log line when not).
#define WITH_FINITE(Type, stmt, ...)                                                  \
    if (auto* c = BT(Type); c && accepted(classOf(_type), __func__, __VA_ARGS__)) { \
        stmt;                                                                         \
    }
// Gives `expr` of the Bullet constraint `c`, or `none` without one.
#define GIVE(Type, expr, none)                   \
    {                                            \
        auto* c = BT(Type);                      \
        return c ? (expr) : (none);              \
    }

// Point to point.

Physics3DPointToPointConstraint* Physics3DPointToPointConstraint::create(Physics3DRigidBody* rbA,
                                                                         const Vec3& pivotPointInA) {
    return createConstraint<Physics3DPointToPointConstraint>(
        [&](Physics3DPointToPointConstraint* c) { return c->init(rbA, pivotPointInA); });
}

Physics3DPointToPointConstraint* Physics3DPointToPointConstraint::create(Physics3DRigidBody* rbA,
                                                                         Physics3DRigidBody* rbB,
                                                                         const Vec3& pivotPointInA,
                                                                         const Vec3& pivotPointInB) {
    return createConstraint<Physics3DPointToPointConstraint>(
        [&](Physics3DPointToPointConstraint* c) { return c->init(rbA, rbB, pivotPointInA, pivotPointInB); });
}

bool Physics3DPointToPointConstraint::init(Physics3DRigidBody* rbA, const Vec3& pivotPointInA) {
    // The tests run before anything is built, so a failed init changes nothing, and a second init
    // is refused so that the first joint stays. A missing body fails without a log line; values
    // that are not finite are the case that logs.
    if (_constraint || !btBody(rbA) || !accepted(kPointToPoint, __func__, pivotPointInA)) return false;
    // With one body Bullet takes the other end from where the pivot is now: a body at (2, 3, 0),
    // unturned, with pivot (0, 1, 0) is pinned to the world point (2, 4, 0).
    adopt(new btPoint2PointConstraint(*btBody(rbA), toBt(pivotPointInA)), rbA, nullptr);
    return true;
}

bool Physics3DPointToPointConstraint::init(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                           const Vec3& pivotPointInA, const Vec3& pivotPointInB) {
    if (_constraint || !btBody(rbA) || !btBody(rbB) || !accepted(kPointToPoint, __func__, pivotPointInA, pivotPointInB))
        return false;
    // Each pivot is in its own body's space. Unturned bodies at (0, 0, 0) and (2, 0, 0) with
    // pivots (1, 0, 0) and (-1, 0, 0) meet at (1, 0, 0); pivots that do not meet are pulled
    // together by the solver.
    adopt(new btPoint2PointConstraint(*btBody(rbA), *btBody(rbB), toBt(pivotPointInA), toBt(pivotPointInB)), rbA,
          rbB);
    return true;
}

void Physics3DPointToPointConstraint::setPivotPointInA(const Vec3& pivotA) {
    WITH_FINITE(btPoint2PointConstraint, c->setPivotA(toBt(pivotA)), pivotA)
}
void Physics3DPointToPointConstraint::setPivotPointInB(const Vec3& pivotB) {
    // In a one-body joint the other side is Bullet's fixed body at the origin, so this pivot is a
    // world point and setting it moves the anchor.
    WITH_FINITE(btPoint2PointConstraint, c->setPivotB(toBt(pivotB)), pivotB)
}
// GIVE supplies the whole function body, braces and return included, which is why these signatures
// have neither braces nor a semicolon.
Vec3 Physics3DPointToPointConstraint::getPivotPointInA() const
    GIVE(btPoint2PointConstraint, toVec3(c->getPivotInA()), Vec3())
Vec3 Physics3DPointToPointConstraint::getPivotPointInB() const
    GIVE(btPoint2PointConstraint, toVec3(c->getPivotInB()), Vec3())

// Hinge.

Physics3DHingeConstraint* Physics3DHingeConstraint::create(Physics3DRigidBody* rbA, const Mat4& rbAFrame,
                                                           bool useReferenceFrameA) {
    return createConstraint<Physics3DHingeConstraint>([&](Physics3DHingeConstraint* c) {
        if (!btBody(rbA) || !accepted(kHinge, "create", rbAFrame)) return false;
        // The hinge turns about the Z axis of the frame. useReferenceFrameA flips the sign of the
        // angle Bullet measures, so limits and motor targets have to suit the value chosen here.
        c->adopt(new btHingeConstraint(*btBody(rbA), toBt(rbAFrame), useReferenceFrameA), rbA, nullptr);
        return true;
    });
}

Physics3DHingeConstraint* Physics3DHingeConstraint::create(Physics3DRigidBody* rbA, const Vec3& pivotInA,
                                                           const Vec3& axisInA, bool useReferenceFrameA) {
    return createConstraint<Physics3DHingeConstraint>([&](Physics3DHingeConstraint* c) {
        if (!btBody(rbA) || !accepted(kHinge, "create", pivotInA, axisInA)) return false;
        // Bullet fills in the two other axes of the hinge frame itself and uses this axis as it
        // is, so a unit vector is expected.
        c->adopt(new btHingeConstraint(*btBody(rbA), toBt(pivotInA), toBt(axisInA), useReferenceFrameA), rbA,
                 nullptr);
        return true;
    });
}

Physics3DHingeConstraint* Physics3DHingeConstraint::create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                                           const Mat4& rbAFrame, const Mat4& rbBFrame,
                                                           bool useReferenceFrameA) {
    return createConstraint<Physics3DHingeConstraint>([&](Physics3DHingeConstraint* c) {
        if (!btBody(rbA) || !btBody(rbB) || !accepted(kHinge, "create", rbAFrame, rbBFrame)) return false;
        // The frames describe one hinge seen from two bodies, each in its own body's space, so
        // their origins and Z axes should coincide in the world when the joint is made.
        c->adopt(new btHingeConstraint(*btBody(rbA), *btBody(rbB), toBt(rbAFrame), toBt(rbBFrame),
                                       useReferenceFrameA),
                 rbA, rbB);
        return true;
    });
}

Physics3DHingeConstraint* Physics3DHingeConstraint::create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                                           const Vec3& pivotInA, const Vec3& pivotInB,
                                                           const Vec3& axisInA, const Vec3& axisInB,
                                                           bool useReferenceFrameA) {
    return createConstraint<Physics3DHingeConstraint>([&](Physics3DHingeConstraint* c) {
        if (!btBody(rbA) || !btBody(rbB) || !accepted(kHinge, "create", pivotInA, pivotInB, axisInA, axisInB))
            return false;
        c->adopt(new btHingeConstraint(*btBody(rbA), *btBody(rbB), toBt(pivotInA), toBt(pivotInB), toBt(axisInA),
                                       toBt(axisInB), useReferenceFrameA),
                 rbA, rbB);
        return true;
    });
}

// Bullet answers getFrameOffsetA and getAFrame from the same stored frame, and likewise for B.
Mat4 Physics3DHingeConstraint::getFrameOffsetA() const GIVE(btHingeConstraint, toMat4(c->getFrameOffsetA()), Mat4())
Mat4 Physics3DHingeConstraint::getFrameOffsetB() const GIVE(btHingeConstraint, toMat4(c->getFrameOffsetB()), Mat4())
void Physics3DHingeConstraint::setFrames(const Mat4& frameA, const Mat4& frameB) {
    // One value that is not finite in either frame refuses both, so the pair is never half
    // changed.
    WITH_FINITE(btHingeConstraint, c->setFrames(toBt(frameA), toBt(frameB)), frameA, frameB)
}
void Physics3DHingeConstraint::setAngularOnly(bool angularOnly) {
    WITH(btHingeConstraint, c->setAngularOnly(angularOnly))
}
bool Physics3DHingeConstraint::getAngularOnly() const GIVE(btHingeConstraint, c->getAngularOnly(), false)
void Physics3DHingeConstraint::enableAngularMotor(bool enableMotor, float targetVelocity, float maxMotorImpulse) {
    // The numbers are tested even when the motor is being switched off; enableMotor switches it
    // without touching the stored speed and impulse.
    WITH_FINITE(btHingeConstraint, c->enableAngularMotor(enableMotor, targetVelocity, maxMotorImpulse), targetVelocity,
                maxMotorImpulse)
}
void Physics3DHingeConstraint::enableMotor(bool enableMotor) { WITH(btHingeConstraint, c->enableMotor(enableMotor)) }
bool Physics3DHingeConstraint::getEnableAngularMotor() const
    GIVE(btHingeConstraint, c->getEnableAngularMotor(), false)
void Physics3DHingeConstraint::setMaxMotorImpulse(float maxMotorImpulse) {
    WITH_FINITE(btHingeConstraint, c->setMaxMotorImpulse(maxMotorImpulse), maxMotorImpulse)
}
float Physics3DHingeConstraint::getMaxMotorImpulse() const GIVE(btHingeConstraint, c->getMaxMotorImpulse(), 0.0f)
float Physics3DHingeConstraint::getMotorTargetVelosity() const
    GIVE(btHingeConstraint, c->getMotorTargetVelocity(), 0.0f)
void Physics3DHingeConstraint::setMotorTarget(const Quaternion& qAinB, float dt) {
    // Bullet divides by the time and normalises the rotation.
    if (dt <= 0.0f || qAinB.isZero()) return;
    // A NaN time gets past the test above, as comparing with NaN gives false, and is refused here
    // with a log line; zero and negative times return without one.
    WITH_FINITE(btHingeConstraint, c->setMotorTarget(toBt(qAinB), dt), qAinB, dt)
}
void Physics3DHingeConstraint::setMotorTarget(float targetAngle, float dt) {
    if (dt <= 0.0f) return;
    // Bullet turns the target into a speed from the present angle: going from 0.2 to 0.5 radians
    // in 0.1 seconds gives 3 radians per second. The speed is worked out once, so following a
    // target takes a new call as the hinge turns.
    WITH_FINITE(btHingeConstraint, c->setMotorTarget(targetAngle, dt), targetAngle, dt)
}
void Physics3DHingeConstraint::setLimit(float low, float high, float softness, float biasFactor,
                                        float relaxationFactor) {
    // Angles are in radians. Low below high bounds the swing, as -0.5 and 0.5 allow 1 radian in
    // all; equal values lock the hinge and low above high leaves it free.
    WITH_FINITE(btHingeConstraint, c->setLimit(low, high, softness, biasFactor, relaxationFactor), low, high, softness,
                biasFactor, relaxationFactor)
}
float Physics3DHingeConstraint::getLowerLimit() const GIVE(btHingeConstraint, c->getLowerLimit(), 0.0f)
float Physics3DHingeConstraint::getUpperLimit() const GIVE(btHingeConstraint, c->getUpperLimit(), 0.0f)
float Physics3DHingeConstraint::getLimitSoftness() const GIVE(btHingeConstraint, c->getLimitSoftness(), 0.0f)
float Physics3DHingeConstraint::getLimitBiasFactor() const GIVE(btHingeConstraint, c->getLimitBiasFactor(), 0.0f)
float Physics3DHingeConstraint::getLimitRelaxationFactor() const
    GIVE(btHingeConstraint, c->getLimitRelaxationFactor(), 0.0f)
void Physics3DHingeConstraint::setAxis(const Vec3& axisInA) {
    btVector3 axis = toBt(axisInA);
    // An axis of almost no length gives no direction to build a frame from. A NaN axis is not
    // caught here but by the finite test below.
    if (axis.fuzzyZero()) return;
    WITH_FINITE(btHingeConstraint, c->setAxis(axis), axisInA)
}
float Physics3DHingeConstraint::getHingeAngle() GIVE(btHingeConstraint, c->getHingeAngle(), 0.0f)
float Physics3DHingeConstraint::getHingeAngle(const Mat4& transA, const Mat4& transB)
    GIVE(btHingeConstraint, c->getHingeAngle(toBt(transA), toBt(transB)), 0.0f)
Mat4 Physics3DHingeConstraint::getAFrame() const GIVE(btHingeConstraint, toMat4(c->getAFrame()), Mat4())
Mat4 Physics3DHingeConstraint::getBFrame() const GIVE(btHingeConstraint, toMat4(c->getBFrame()), Mat4())
bool Physics3DHingeConstraint::getUseFrameOffset() const GIVE(btHingeConstraint, c->getUseFrameOffset(), false)
void Physics3DHingeConstraint::setUseFrameOffset(bool frameOffsetOnOff) {
    WITH(btHingeConstraint, c->setUseFrameOffset(frameOffsetOnOff))
}

// Slider.

Physics3DSliderConstraint* Physics3DSliderConstraint::create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                                             const Mat4& frameInA, const Mat4& frameInB,
                                                             bool useLinearReferenceFrameA) {
    return createConstraint<Physics3DSliderConstraint>([&](Physics3DSliderConstraint* c) {
        if (!btBody(rbA) || !btBody(rbB) || !accepted(kSlider, "create", frameInA, frameInB)) return false;
        // The X axis of the frames is the line the bodies slide along and turn about, so the
        // frames must be turned to bring X onto the wanted direction.
        c->adopt(new btSliderConstraint(*btBody(rbA), *btBody(rbB), toBt(frameInA), toBt(frameInB),
                                        useLinearReferenceFrameA),
                 rbA, rbB);
        return true;
    });
}

Mat4 Physics3DSliderConstraint::getFrameOffsetA() const
    GIVE(btSliderConstraint, toMat4(c->getFrameOffsetA()), Mat4())
Mat4 Physics3DSliderConstraint::getFrameOffsetB() const
    GIVE(btSliderConstraint, toMat4(c->getFrameOffsetB()), Mat4())
void Physics3DSliderConstraint::setFrames(const Mat4& frameA, const Mat4& frameB) {
    WITH_FINITE(btSliderConstraint, c->setFrames(toBt(frameA), toBt(frameB)), frameA, frameB)
}
bool Physics3DSliderConstraint::getUseLinearReferenceFrameA() const
    GIVE(btSliderConstraint, c->getUseLinearReferenceFrameA(), false)
bool Physics3DSliderConstraint::getUseFrameOffset() const GIVE(btSliderConstraint, c->getUseFrameOffset(), false)
void Physics3DSliderConstraint::setUseFrameOffset(bool frameOffsetOnOff) {
    WITH(btSliderConstraint, c->setUseFrameOffset(frameOffsetOnOff))
}
// Bullet works out both positions while it solves the joint, so they tell of the last step, not of
// a body moved since.
float Physics3DSliderConstraint::getLinearPos() const GIVE(btSliderConstraint, c->getLinearPos(), 0.0f)
float Physics3DSliderConstraint::getAngularPos() const GIVE(btSliderConstraint, c->getAngularPos(), 0.0f)
bool Physics3DSliderConstraint::getPoweredLinMotor() const GIVE(btSliderConstraint, c->getPoweredLinMotor(), false)
void Physics3DSliderConstraint::setPoweredLinMotor(bool onOff) {
    WITH(btSliderConstraint, c->setPoweredLinMotor(onOff))
}
bool Physics3DSliderConstraint::getPoweredAngMotor() const GIVE(btSliderConstraint, c->getPoweredAngMotor(), false)
void Physics3DSliderConstraint::setPoweredAngMotor(bool onOff) {
    WITH(btSliderConstraint, c->setPoweredAngMotor(onOff))
}

// The included list expands this once per entry into a getter and a setter. An entry LowerLinLimit
// would give getLowerLinLimit and setLowerLinLimit, so a name must match both Bullet's pair and
// the class's declarations. __func__ then names the generated setter in the log.
#define PHYSICS3D_SLIDER_FLOAT(Name)                                                                \
    float Physics3DSliderConstraint::get##Name() const GIVE(btSliderConstraint, c->get##Name(), 0.0f) \
    void Physics3DSliderConstraint::set##Name(float value) {                                          \
        WITH_FINITE(btSliderConstraint, c->set##Name(value), value)                                   \
    }
#include "physics3d/Physics3DSliderFloats.inc"
#undef PHYSICS3D_SLIDER_FLOAT

// Cone twist.

Physics3DConeTwistConstraint* Physics3DConeTwistConstraint::create(Physics3DRigidBody* rbA, const Mat4& frameA) {
    return createConstraint<Physics3DConeTwistConstraint>([&](Physics3DConeTwistConstraint* c) {
        if (!btBody(rbA) || !accepted(kConeTwist, "create", frameA)) return false;
        // The X axis of the frame is the twist axis, and the swing limits lean away from it.
        c->adopt(new btConeTwistConstraint(*btBody(rbA), toBt(frameA)), rbA, nullptr);
        return true;
    });
}

Physics3DConeTwistConstraint* Physics3DConeTwistConstraint::create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                                                   const Mat4& frameA, const Mat4& frameB) {
    return createConstraint<Physics3DConeTwistConstraint>([&](Physics3DConeTwistConstraint* c) {
        if (!btBody(rbA) || !btBody(rbB) || !accepted(kConeTwist, "create", frameA, frameB)) return false;
        c->adopt(new btConeTwistConstraint(*btBody(rbA), *btBody(rbB), toBt(frameA), toBt(frameB)), rbA, rbB);
        return true;
    });
}

void Physics3DConeTwistConstraint::setLimit(float swingSpan1, float swingSpan2, float twistSpan, float softness,
                                            float biasFactor, float relaxationFactor) {
    // The spans are in radians to either side of rest: a twistSpan of 0.5 allows -0.5 to 0.5. The
    // six values are tested together, so one that is not finite leaves all the limits as they
    // were.
    WITH_FINITE(btConeTwistConstraint,
                c->setLimit(swingSpan1, swingSpan2, twistSpan, softness, biasFactor, relaxationFactor), swingSpan1,
                swingSpan2, twistSpan, softness, biasFactor, relaxationFactor)
}
float Physics3DConeTwistConstraint::getSwingSpan1() const GIVE(btConeTwistConstraint, c->getSwingSpan1(), 0.0f)
float Physics3DConeTwistConstraint::getSwingSpan2() const GIVE(btConeTwistConstraint, c->getSwingSpan2(), 0.0f)
float Physics3DConeTwistConstraint::getTwistSpan() const GIVE(btConeTwistConstraint, c->getTwistSpan(), 0.0f)
float Physics3DConeTwistConstraint::getLimitSoftness() const GIVE(btConeTwistConstraint, c->getLimitSoftness(), 0.0f)
float Physics3DConeTwistConstraint::getBiasFactor() const GIVE(btConeTwistConstraint, c->getBiasFactor(), 0.0f)
float Physics3DConeTwistConstraint::getRelaxationFactor() const
    GIVE(btConeTwistConstraint, c->getRelaxationFactor(), 0.0f)
float Physics3DConeTwistConstraint::getTwistAngle() const GIVE(btConeTwistConstraint, c->getTwistAngle(), 0.0f)
Mat4 Physics3DConeTwistConstraint::getAFrame() const GIVE(btConeTwistConstraint, toMat4(c->getAFrame()), Mat4())
Mat4 Physics3DConeTwistConstraint::getBFrame() const GIVE(btConeTwistConstraint, toMat4(c->getBFrame()), Mat4())
Mat4 Physics3DConeTwistConstraint::getFrameOffsetA() const
    GIVE(btConeTwistConstraint, toMat4(c->getFrameOffsetA()), Mat4())
Mat4 Physics3DConeTwistConstraint::getFrameOffsetB() const
    GIVE(btConeTwistConstraint, toMat4(c->getFrameOffsetB()), Mat4())
void Physics3DConeTwistConstraint::setFrames(const Mat4& frameA, const Mat4& frameB) {
    WITH_FINITE(btConeTwistConstraint, c->setFrames(toBt(frameA), toBt(frameB)), frameA, frameB)
}
void Physics3DConeTwistConstraint::setDamping(float damping) {
    WITH_FINITE(btConeTwistConstraint, c->setDamping(damping), damping)
}
void Physics3DConeTwistConstraint::enableMotor(bool b) { WITH(btConeTwistConstraint, c->enableMotor(b)) }
void Physics3DConeTwistConstraint::setMaxMotorImpulse(float maxMotorImpulse) {
    // This and the normalised form below write the same Bullet value and a flag that says how to
    // read it, so the later call decides.
    WITH_FINITE(btConeTwistConstraint, c->setMaxMotorImpulse(maxMotorImpulse), maxMotorImpulse)
}
void Physics3DConeTwistConstraint::setMaxMotorImpulseNormalized(float maxMotorImpulse) {
    WITH_FINITE(btConeTwistConstraint, c->setMaxMotorImpulseNormalized(maxMotorImpulse), maxMotorImpulse)
}
float Physics3DConeTwistConstraint::getFixThresh() const GIVE(btConeTwistConstraint, c->getFixThresh(), 0.0f)
void Physics3DConeTwistConstraint::setFixThresh(float fixThresh) {
    // A swing span below this threshold counts as locked: with 0.05, a span of 0.01 holds that
    // direction instead of forming a narrow cone.
    WITH_FINITE(btConeTwistConstraint, c->setFixThresh(fixThresh), fixThresh)
}
Vec3 Physics3DConeTwistConstraint::GetPointForAngle(float fAngleInRadians, float fLength) const
    GIVE(btConeTwistConstraint, toVec3(c->GetPointForAngle(fAngleInRadians, fLength)), Vec3())

// Six degrees of freedom.

Physics3D6DofConstraint* Physics3D6DofConstraint::create(Physics3DRigidBody* rbB, const Mat4& frameInB,
                                                         bool useLinearReferenceFrameB) {
    return createConstraint<Physics3D6DofConstraint>([&](Physics3D6DofConstraint* c) {
        if (!btBody(rbB) || !accepted(kSixDof, "create", frameInB)) return false;
        // Bullet's one-body form joins the body to the world as its body B;
        // here it is the constraint's only body, body A.
        c->adopt(new btGeneric6DofConstraint(*btBody(rbB), toBt(frameInB), useLinearReferenceFrameB), rbB, nullptr);
        return true;
    });
}

Physics3D6DofConstraint* Physics3D6DofConstraint::create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                                         const Mat4& frameInA, const Mat4& frameInB,
                                                         bool useLinearReferenceFrameA) {
    return createConstraint<Physics3D6DofConstraint>([&](Physics3D6DofConstraint* c) {
        if (!btBody(rbA) || !btBody(rbB) || !accepted(kSixDof, "create", frameInA, frameInB)) return false;
        // useLinearReferenceFrameA chooses whose frame the linear limits are measured in: A's when
        // true, B's when false.
        c->adopt(new btGeneric6DofConstraint(*btBody(rbA), *btBody(rbB), toBt(frameInA), toBt(frameInB),
                                             useLinearReferenceFrameA),
                 rbA, rbB);
        return true;
    });
}

// A limit vector of the 6-dof constraint through Bullet's out-parameter getter.
#define SIX_DOF_LIMIT(Name)                                                    \
    void Physics3D6DofConstraint::set##Name(const Vec3& limit) {               \
        WITH_FINITE(btGeneric6DofConstraint, c->set##Name(toBt(limit)), limit) \
    }                                                                          \
    Vec3 Physics3D6DofConstraint::get##Name() const {                          \
        btVector3 limit(0, 0, 0);                                              \
        WITH(btGeneric6DofConstraint, c->get##Name(limit))                     \
        return toVec3(limit);                                                  \
    }
// Per axis, equal lower and upper values lock, lower below upper bounds and lower above upper
// frees. Linear limits (0, 0, -1) and (0, 0, 1) thus allow sliding along Z by 1 each way and none
// along X or Y. The getter cannot use GIVE as Bullet writes into an argument; its zero start is
// the answer without a constraint.
SIX_DOF_LIMIT(LinearLowerLimit)
SIX_DOF_LIMIT(LinearUpperLimit)
SIX_DOF_LIMIT(AngularLowerLimit)
SIX_DOF_LIMIT(AngularUpperLimit)
#undef SIX_DOF_LIMIT

bool Physics3D6DofConstraint::isLimited(int limitIndex) const {
    // Bullet uses the index on its arrays without a test of its own: 0 to 2 are the linear axes
    // and 3 to 5 the angular ones, so 6 or -1 must stop here.
    if (limitIndex < 0 || limitIndex > 5) return false;
    GIVE(btGeneric6DofConstraint, c->isLimited(limitIndex), false)
}
bool Physics3D6DofConstraint::getUseFrameOffset() const GIVE(btGeneric6DofConstraint, c->getUseFrameOffset(), false)
void Physics3D6DofConstraint::setUseFrameOffset(bool frameOffsetOnOff) const {
    // Allowed in a const method because the change is made to the Bullet object behind the
    // pointer, not to the pointer.
    WITH(btGeneric6DofConstraint, c->setUseFrameOffset(frameOffsetOnOff))
}

#undef GIVE
#undef WITH_FINITE
#undef WITH
#undef BT

}  // namespace cocos2d
