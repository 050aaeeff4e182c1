// The constraint classes of the physics3d module: the base class and its
// five joint kinds.
#include "class_tables.h"
#include "jsb_cocos2dx_physics3d_auto.h"

#include <optional>

using cocos2d::Mat4;
using cocos2d::Physics3D6DofConstraint;
using cocos2d::Physics3DConeTwistConstraint;
using cocos2d::Physics3DConstraint;
using cocos2d::Physics3DHingeConstraint;
using cocos2d::Physics3DPointToPointConstraint;
using cocos2d::Physics3DRigidBody;
using cocos2d::Physics3DSliderConstraint;
using cocos2d::Quaternion;
using cocos2d::Vec3;

namespace jsb {

// Bullet's constraint has no script class: the engine is asked, the script
// gets null. (Untyped user data: binder/value_conversions.h.)
JSB_NULL_RESULT(btTypedConstraint*)

}  // namespace jsb

namespace {

// What the joint kinds have in common: the two bodies, the enabled flag, the breaking impulse, the
// solver iterations and the user data. There is no create row, so a script makes a constraint
// through one of the joint tables below. getbtContraint keeps the engine's spelling, which the row
// has to match, and gives the script null because its result type is declared as a null result
// above.
struct Physics3DConstraintTable : jsb::Table<Physics3DConstraint, jsb::physics3d::prefix<"Physics3DConstraint">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(setEnabled, setBreakingImpulse, getUserData, getBreakingImpulse, getBodyA, isEnabled,
                    getOverrideNumSolverIterations, getBodyB, setOverrideNumSolverIterations, getConstraintType,
                    setUserData, getbtContraint));
};

struct Physics3D6DofConstraintTable
    : jsb::Table<Physics3D6DofConstraint, jsb::physics3d::prefix<"Physics3D6DofConstraint">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(setLinearLowerLimit, getLinearLowerLimit, getAngularUpperLimit, getUseFrameOffset,
                    getLinearUpperLimit, setAngularLowerLimit, isLimited, setUseFrameOffset, setLinearUpperLimit,
                    getAngularLowerLimit, setAngularUpperLimit));
    // One body takes three arguments and two bodies take five, so the count decides and four
    // arguments match neither form. The closing flag is required in both, since these are the
    // engine's signatures with no wrapper to fill it in, unlike the hinge's makers below.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, Physics3D6DofConstraint*(Physics3DRigidBody*, const Mat4&, bool),
                             Physics3D6DofConstraint*(Physics3DRigidBody*, Physics3DRigidBody*, const Mat4&,
                                                      const Mat4&, bool)));
};

// The slider's rows by kind: its float parameters (a getter and a setter
// each, the engine's list), its positions, switches and frames.
#define PHYSICS3D_SLIDER_FLOAT(Name) JSB_METHOD(get##Name), JSB_METHOD(set##Name),

// getUseLinearReferenceFrameA has no matching setter here, so that choice can be read but not
// changed through these rows.
struct Physics3DSliderConstraintTable
    : jsb::CreateTable<Physics3DSliderConstraint, jsb::physics3d::prefix<"Physics3DSliderConstraint">> {
    // Written out instead of using JSB_METHOD_ROWS because an include directive inside a macro's
    // arguments is undefined behaviour. Each entry of the included list expands to two rows:
    // PHYSICS3D_SLIDER_FLOAT(X) gives getX and setX. The expansion ends in a comma, so the rows
    // after the include can follow directly. JS_FS_END has to stay last, as the engine reads the
    // array up to that terminator.
    static constexpr JSFunctionSpec methods[] = {
#include "physics3d/Physics3DSliderFloats.inc"
        JSB_METHODS(getLinearPos, getAngularPos, getPoweredLinMotor, setPoweredLinMotor, getPoweredAngMotor,
                    setPoweredAngMotor, getUseFrameOffset, setUseFrameOffset, getUseLinearReferenceFrameA,
                    getFrameOffsetA, getFrameOffsetB, setFrames),
        JS_FS_END};
};

#undef PHYSICS3D_SLIDER_FLOAT

// The engine's defaults for the limit's softness, bias and relaxation.
void setConeTwistLimit(Physics3DConeTwistConstraint* c, float swingSpan1, float swingSpan2, float twistSpan,
                       std::optional<float> softness, std::optional<float> biasFactor,
                       std::optional<float> relaxationFactor) {
    // Arguments are positional, so a script that wants its own relaxation must also pass softness
    // and bias. With a fourth argument of 0.5 and nothing more, the engine receives 0.5, 0.3 and
    // 1.0.
    c->setLimit(swingSpan1, swingSpan2, twistSpan, softness.value_or(1.0f), biasFactor.value_or(0.3f),
                relaxationFactor.value_or(1.0f));
}

// setLimit is bound to the wrapper above, because a pointer to the engine method would lose its
// default arguments. GetPointForAngle starts with a capital as it does in the engine, and scripts
// must write it that way.
struct Physics3DConeTwistConstraintTable
    : jsb::Table<Physics3DConeTwistConstraint, jsb::physics3d::prefix<"Physics3DConeTwistConstraint">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(getBFrame, setFixThresh, getFrameOffsetB, getFrameOffsetA, getFixThresh, getSwingSpan2,
                    getSwingSpan1, setMaxMotorImpulse, setFrames, getTwistAngle, GetPointForAngle,
                    setMaxMotorImpulseNormalized, getTwistSpan, setDamping),
        JSB_METHOD(setLimit, &setConeTwistLimit),
        JSB_METHODS(getAFrame, enableMotor));
    // Told apart by count: a body and its frame, or two bodies followed by their two frames in the
    // same order. Three arguments match neither.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, Physics3DConeTwistConstraint*(Physics3DRigidBody*, const Mat4&),
                             Physics3DConeTwistConstraint*(Physics3DRigidBody*, Physics3DRigidBody*, const Mat4&,
                                                           const Mat4&)));
};

// init and create accept the same two shapes: one body with one pivot, or both bodies first and
// then both pivots. Counts of two and four keep them apart, so the order of the signatures has no
// effect. Each pivot is given in the local space of its own body.
struct Physics3DPointToPointConstraintTable
    : jsb::Table<Physics3DPointToPointConstraint, jsb::physics3d::prefix<"Physics3DPointToPointConstraint">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(getPivotPointInA, getPivotPointInB),
        JSB_OVERLOADS(init, bool(Physics3DRigidBody*, const Vec3&),
                      bool(Physics3DRigidBody*, Physics3DRigidBody*, const Vec3&, const Vec3&)),
        JSB_METHODS(setPivotPointInA, setPivotPointInB));
    // Keep these shapes in step with those of init above.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, Physics3DPointToPointConstraint*(Physics3DRigidBody*, const Vec3&),
                             Physics3DPointToPointConstraint*(Physics3DRigidBody*, Physics3DRigidBody*, const Vec3&,
                                                              const Vec3&)));
};

// The hinge's four makers, each passing false where the script gives no
// flag. Listed in the order a count tries them: with three arguments a
// pivot and an axis before a frame and a flag, with four a pivot, an axis
// and a flag before two frames.
Physics3DHingeConstraint* hingeAboutAxis(Physics3DRigidBody* a, const Vec3& pivotInA, const Vec3& axisInA,
                                         std::optional<bool> useReferenceFrameA) {
    // Takes three or four arguments. The types of the pivot and axis select the engine's overload.
    return Physics3DHingeConstraint::create(a, pivotInA, axisInA, useReferenceFrameA.value_or(false));
}
Physics3DHingeConstraint* hingeInFrame(Physics3DRigidBody* a, const Mat4& frameInA,
                                       std::optional<bool> useReferenceFrameA) {
    // Takes two or three arguments, and is the only maker that accepts two.
    return Physics3DHingeConstraint::create(a, frameInA, useReferenceFrameA.value_or(false));
}
Physics3DHingeConstraint* hingeInFrames(Physics3DRigidBody* a, Physics3DRigidBody* b, const Mat4& frameInA,
                                        const Mat4& frameInB, std::optional<bool> useReferenceFrameA) {
    // Takes four or five arguments: both bodies, then both frames, then the flag.
    return Physics3DHingeConstraint::create(a, b, frameInA, frameInB, useReferenceFrameA.value_or(false));
}
Physics3DHingeConstraint* hingeAboutAxes(Physics3DRigidBody* a, Physics3DRigidBody* b, const Vec3& pivotInA,
                                         const Vec3& pivotInB, const Vec3& axisInA, const Vec3& axisInB,
                                         std::optional<bool> useReferenceFrameA) {
    // Takes six or seven arguments. The pivots come as a pair before the axes, so swapping a pivot
    // with an axis still compiles here and would only show in how the joint behaves.
    return Physics3DHingeConstraint::create(a, b, pivotInA, pivotInB, axisInA, axisInB,
                                            useReferenceFrameA.value_or(false));
}

// The engine's defaults for the limit's softness, bias and relaxation.
void setHingeLimit(Physics3DHingeConstraint* c, float low, float high, std::optional<float> softness,
                   std::optional<float> biasFactor, std::optional<float> relaxationFactor) {
    // Softness falls back to 0.9 here, against 1.0 for the cone twist limit; bias and relaxation
    // use the same values in both. A call with only low and high therefore passes 0.9, 0.3 and
    // 1.0.
    c->setLimit(low, high, softness.value_or(0.9f), biasFactor.value_or(0.3f), relaxationFactor.value_or(1.0f));
}

// getHingeAngle is chosen by count: no arguments, or the transforms of the two bodies. Both forms
// of setMotorTarget take two arguments, so there only the first one can decide, a number or a
// quaternion. getMotorTargetVelosity is the engine's spelling and the name scripts have to use.
struct Physics3DHingeConstraintTable
    : jsb::Table<Physics3DHingeConstraint, jsb::physics3d::prefix<"Physics3DHingeConstraint">> {
    JSB_METHOD_ROWS(
        JSB_OVERLOADS(getHingeAngle, float(), float(const Mat4&, const Mat4&)),
        JSB_METHODS(getMotorTargetVelosity, getFrameOffsetA, getFrameOffsetB, setMaxMotorImpulse, enableAngularMotor,
                    getUpperLimit, getMaxMotorImpulse, getLowerLimit, setUseFrameOffset, getEnableAngularMotor,
                    enableMotor, getBFrame, setFrames, getUseFrameOffset, setAngularOnly),
        JSB_METHOD(setLimit, &setHingeLimit),
        JSB_OVERLOADS(setMotorTarget, void(float, float), void(const Quaternion&, float)),
        JSB_METHODS(getAngularOnly, setAxis, getAFrame));
    // Together the makers cover every count from two to seven. Two, five, six and seven each fit a
    // single maker. Three fits hingeAboutAxis and hingeInFrame, and four fits hingeAboutAxis and
    // hingeInFrames, so for those the order of this list is part of the behaviour. Moving
    // hingeAboutAxis back would change which maker is tried first.
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS_OF("create", create, &hingeAboutAxis, &hingeInFrame, &hingeInFrames, &hingeAboutAxes));
};

}  // namespace

// The base class goes through the macro, while the five joint kinds have their constants written
// out. Each of those names joins the module id, the class name and _tables, and the class name
// must agree with the table struct given to tablesOf: a mismatch between two joints would still
// compile and give one class the other's rows.
JSB_CLASS_TABLES(js_cocos2dx_physics3d, Physics3DConstraint)
const jsb::ClassTables js_cocos2dx_physics3d_Physics3D6DofConstraint_tables =
    jsb::tablesOf<Physics3D6DofConstraintTable>();
const jsb::ClassTables js_cocos2dx_physics3d_Physics3DSliderConstraint_tables =
    jsb::tablesOf<Physics3DSliderConstraintTable>();
const jsb::ClassTables js_cocos2dx_physics3d_Physics3DConeTwistConstraint_tables =
    jsb::tablesOf<Physics3DConeTwistConstraintTable>();
const jsb::ClassTables js_cocos2dx_physics3d_Physics3DPointToPointConstraint_tables =
    jsb::tablesOf<Physics3DPointToPointConstraintTable>();
const jsb::ClassTables js_cocos2dx_physics3d_Physics3DHingeConstraint_tables =
    jsb::tablesOf<Physics3DHingeConstraintTable>();
