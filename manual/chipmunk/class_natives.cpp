// The cp class family: one table of the 22 classes (the class each extends,
// its JS class with the finalizer that frees what its objects own, its
// constructor and its tables), and the method tables of the classes, whose
// rows follow the wrapper pattern of cp_binder.h.

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "chipmunk/cp_binder.h"
#include "chipmunk/chipmunk_natives.h"
#include "chipmunk/polygon_natives.h"
#include "chipmunk/property_natives.h"
#include "chipmunk/query_natives.h"
#include "chipmunk/registration.h"
#include "chipmunk/shape_natives.h"
#include "chipmunk/space_natives.h"

namespace {

using cpb::finalize;
using cpb::kindsOf;
using cpb::noConstructor;

using cpb::kClassesSource;

// Pairs a literal with kClassesSource in a form that can be a template argument. The text thus
// becomes part of each constructor's and table's type, and two classes never share an
// instantiation, even for methods of the same name.
#define CP_NAME(text) jsb::Name{text, kClassesSource}

// A constructor making its C object with the cp62 function(s) named.
#define CP_CONSTRUCTOR(Class, ...) \
    cpb::constructor<CP_NAME("JSB_cp" #Class "_constructor"), CPClass::Class, __VA_ARGS__>
// A constructor that only fails: the library alone makes these objects.
#define CP_NO_CONSTRUCTOR(Class) noConstructor<CP_NAME("JSB_cp" #Class "_constructor")>

// A JS class named as scripts see it, whose finalizer frees an owned object
// of `Kinds` with `Free` (nullptr: the class frees nothing).
template <CPKinds Kinds, auto Free, JSTraceOp Trace = nullptr>
constexpr JSClassOps kOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             finalize<Kinds, Free>, nullptr, nullptr, Trace};
// One JSClass object for each combination of arguments. N is a template parameter object, which
// lives as long as the program, so the name pointer stays valid for the engine. The hooks come
// from kOps, which does not depend on the name, so classes with the same kinds, free function and
// trace hook share one set. Leave Trace out unless objects of the class hold JS values that must
// be traced from them.
template <jsb::Name N, CPKinds Kinds, auto Free, JSTraceOp Trace = nullptr>
constexpr JSClass kClass = {N.text, kCPointerClassFlags, &kOps<Kinds, Free, Trace>};

// A set with one bit per kind, not a kind: CPKind::Body is 2, so its bit is 1 << 2 = 4. Static
// bodies are wrapped as borrowed (flags 1), so the Body finalizer's free applies to owned ones
// only.
constexpr CPKinds kBody = kindsOf<cpBody>;
// CPKindsOf gives cpShape three kinds, CircleShape to PolyShape (3 to 5), hence 8 + 16 + 32 = 56.
// One set therefore serves Shape and the three classes that extend it.
constexpr CPKinds kShape = kindsOf<cpShape>;
constexpr CPKinds kSpace = kindsOf<cpSpace>;
// For cpConstraint the set runs from PinJoint (6) to SimpleMotor (15), ten bits or 0xFFC0. A new
// joint kind has to lie inside that range of CPKind to be found as a constraint.
constexpr CPKinds kConstraint = kindsOf<cpConstraint>;
// Used with a null free function: an arbiter belongs to its space, so collecting the wrapper must
// leave it alone.
constexpr CPKinds kArbiter = kindsOf<cpArbiter>;
// Query results have kinds of their own, apart from the shapes they mention, so the finalizer can
// pair this one with segmentQueryInfoFree.
constexpr CPKinds kSegmentQuery = kindsOf<cp62::cpSegmentQueryInfo>;
constexpr CPKinds kNearestPointQuery = kindsOf<cp62::cpNearestPointQueryInfo>;
// Like the arbiter's, this class is given no free function, so its wrappers release nothing when
// they are collected.
constexpr CPKinds kPlane = kindsOf<cp62::cpSplittingPlane>;

// Constraint and the ten joint classes differ only in name here: cpConstraintFree takes any
// constraint, so one set of class hooks serves all eleven. The name is given as a plain literal,
// as in constraintClass<"PinJoint">, and converts to jsb::Name.
template <jsb::Name N>
constexpr const JSClass* constraintClass = &kClass<N, kConstraint, &cp62::cpConstraintFree>;
// The same arrangement for Shape and its three subclasses, with cpShapeFree releasing whichever
// shape the object owns.
template <jsb::Name N>
constexpr const JSClass* shapeClass = &kClass<N, kShape, &cp62::cpShapeFree>;

// --- method tables -------------------------------------------------------------------
//
// Each class's wrappers in their order, then its hand-written members.

struct ArbiterTable : cpb::Table<CP_NAME("JSB_cpArbiter")> {
    // The class row passes on only a pointer to the first entry, so JS_FS_END is what marks the
    // end; without it a reader would run past the array. The same holds for every method table
    // below. The number in a native row does not limit calls: getShapes and getBodies give 2, yet
    // thisArbiter accepts them only with no argument.
    static constexpr JSFunctionSpec methods[] = {
        CP_METHOD(getCount, cpArbiterGetCount),
        CP_METHOD(getDepth, cpArbiterGetDepth),
        CP_METHOD(getElasticity, cpArbiterGetElasticity),
        CP_METHOD(getFriction, cpArbiterGetFriction),
        CP_METHOD(getNormal, cpArbiterGetNormal),
        CP_METHOD(getPoint, cpArbiterGetPoint),
        CP_METHOD(getSurfaceVelocity, cpArbiterGetSurfaceVelocity),
        CP_METHOD(ignore, cpArbiterIgnore),
        CP_METHOD(isFirstContact, cpArbiterIsFirstContact),
        CP_METHOD(setElasticity, cpArbiterSetElasticity),
        CP_METHOD(setFriction, cpArbiterSetFriction),
        CP_METHOD(setSurfaceVelocity, cpArbiterSetSurfaceVelocity),
        CP_METHOD(totalImpulse, cpArbiterTotalImpulse),
        CP_METHOD(totalImpulseWithFriction, cpArbiterTotalImpulseWithFriction),
        CP_METHOD(totalKE, cpArbiterTotalKE),
        CP_NATIVE("getShapes", JSB_cpArbiter_getShapes, 2),
        CP_NATIVE("getBodies", JSB_cpArbiter_getBodies, 2),
        JS_FS_END,
    };
};

// The user data rows depend on the class's trace hook. Once a body has an owning cp.Body, its data
// is marked owned and the root tracer skips it, so JSB_cpBody_trace in the Body row is then the
// only thing that keeps the data alive and its pointer current when the collector moves it.
struct BodyTable : cpb::Table<CP_NAME("JSB_cpBody")> {
    // The two user data natives demand exactly the argument count shown, 1 and 0, and go through
    // thisBody. After destroy they therefore fail with an argument error and do not touch the
    // body.
    static constexpr JSFunctionSpec methods[] = {
        CP_METHOD(activate, cpBodyActivate),
        CP_METHOD(activateStatic, cpBodyActivateStatic),
        CP_METHOD(applyForce, cpBodyApplyForce),
        CP_METHOD(applyImpulse, cpBodyApplyImpulse),
        CP_METHOD(destroy, cpBodyDestroy),
        CP_METHOD(getAngVel, cpBodyGetAngVel),
        CP_METHOD(getAngVelLimit, cpBodyGetAngVelLimit),
        CP_METHOD(getAngle, cpBodyGetAngle),
        CP_METHOD(getForce, cpBodyGetForce),
        CP_METHOD(getMass, cpBodyGetMass),
        CP_METHOD(getMoment, cpBodyGetMoment),
        CP_METHOD(getPos, cpBodyGetPos),
        CP_METHOD(getRot, cpBodyGetRot),
        CP_METHOD(getSpace, cpBodyGetSpace),
        CP_METHOD(getTorque, cpBodyGetTorque),
        CP_METHOD(getVel, cpBodyGetVel),
        CP_METHOD(getVelAtLocalPoint, cpBodyGetVelAtLocalPoint),
        CP_METHOD(getVelAtWorldPoint, cpBodyGetVelAtWorldPoint),
        CP_METHOD(getVelLimit, cpBodyGetVelLimit),
        CP_METHOD(init, cpBodyInit),
        CP_METHOD(initStatic, cpBodyInitStatic),
        CP_METHOD(isRogue, cpBodyIsRogue),
        CP_METHOD(isSleeping, cpBodyIsSleeping),
        CP_METHOD(isStatic, cpBodyIsStatic),
        CP_METHOD(kineticEnergy, cpBodyKineticEnergy),
        CP_METHOD(local2World, cpBodyLocal2World),
        CP_METHOD(resetForces, cpBodyResetForces),
        CP_METHOD(setAngVel, cpBodySetAngVel),
        CP_METHOD(setAngVelLimit, cpBodySetAngVelLimit),
        CP_METHOD(setAngle, cpBodySetAngle),
        CP_METHOD(setForce, cpBodySetForce),
        CP_METHOD(setMass, cpBodySetMass),
        CP_METHOD(setMoment, cpBodySetMoment),
        CP_METHOD(setPos, cpBodySetPos),
        CP_METHOD(setTorque, cpBodySetTorque),
        CP_METHOD(setVel, cpBodySetVel),
        CP_METHOD(setVelLimit, cpBodySetVelLimit),
        CP_METHOD(sleep, cpBodySleep),
        CP_METHOD(sleepWithGroup, cpBodySleepWithGroup),
        CP_METHOD(updatePosition, cpBodyUpdatePosition),
        CP_METHOD(updateVelocity, cpBodyUpdateVelocity),
        CP_METHOD(world2Local, cpBodyWorld2Local),
        CP_NATIVE("setUserData", JSB_cpBody_setUserData, 1),
        CP_NATIVE("getUserData", JSB_cpBody_getUserData, 0),
        CP_BODY_WALK(eachShape, bodyEachShape),
        CP_BODY_WALK(eachConstraint, bodyEachConstraint),
        CP_BODY_WALK(eachArbiter, bodyEachArbiter),
        JS_FS_END,
    };
};

// Circles, segments and polygons reach these methods through their prototype chain, since their
// rows name Shape as parent. A method added here appears on all three; one that fits a single sort
// of shape belongs in that shape's own table.
struct ShapeTable : cpb::Table<CP_NAME("JSB_cpShape")> {
    // The last three rows bind functions from cps, given by address, where the rows above name a
    // Chipmunk function.
    static constexpr JSFunctionSpec methods[] = {
        CP_METHOD(cacheBB, cpShapeCacheBB),
        CP_METHOD(destroy, cpShapeDestroy),
        CP_METHOD(getBB, cpShapeGetBB),
        CP_METHOD(getBody, cpShapeGetBody),
        CP_METHOD(getCollisionType, cpShapeGetCollisionType),
        CP_METHOD(getElasticity, cpShapeGetElasticity),
        CP_METHOD(getFriction, cpShapeGetFriction),
        CP_METHOD(getGroup, cpShapeGetGroup),
        CP_METHOD(getLayers, cpShapeGetLayers),
        CP_METHOD(getSensor, cpShapeGetSensor),
        CP_METHOD(getSpace, cpShapeGetSpace),
        CP_METHOD(getSurfaceVelocity, cpShapeGetSurfaceVelocity),
        CP_METHOD(pointQuery, cpShapePointQuery),
        CP_METHOD(setBody, cpShapeSetBody),
        CP_METHOD(setCollisionType, cpShapeSetCollisionType),
        CP_METHOD(setElasticity, cpShapeSetElasticity),
        CP_METHOD(setFriction, cpShapeSetFriction),
        CP_METHOD(setGroup, cpShapeSetGroup),
        CP_METHOD(setLayers, cpShapeSetLayers),
        CP_METHOD(setSensor, cpShapeSetSensor),
        CP_METHOD(setSurfaceVelocity, cpShapeSetSurfaceVelocity),
        CP_METHOD(update, cpShapeUpdate),
        CP_ADAPTER(active, &cps::shapeActive),
        CP_ADAPTER(nearestPointQuery, &cps::shapeNearestPointQuery),
        CP_ADAPTER(segmentQuery, &cps::shapeSegmentQuery),
        JS_FS_END,
    };
};

// Holds only what a circle adds to Shape. There are no setters: the radius and offset are
// arguments of cpCircleShapeNew.
struct CircleShapeTable : cpb::Table<CP_NAME("JSB_cpCircleShape")> {
    static constexpr JSFunctionSpec methods[] = {
        CP_METHOD(getOffset, cpCircleShapeGetOffset),
        CP_METHOD(getRadius, cpCircleShapeGetRadius),
        JS_FS_END,
    };
};

// getRadius is also in the circle's table. The table name in the base class keeps the two wrappers
// apart, so each calls the function of its own shape.
struct SegmentShapeTable : cpb::Table<CP_NAME("JSB_cpSegmentShape")> {
    // getA and getB give the segment's end points, unlike the constraint methods of the same
    // names, which give bodies. setNeighbors tells Chipmunk where the adjoining segments end, so
    // that objects sliding along a chain do not catch on the joins.
    static constexpr JSFunctionSpec methods[] = {
        CP_METHOD(getA, cpSegmentShapeGetA),
        CP_METHOD(getB, cpSegmentShapeGetB),
        CP_METHOD(getNormal, cpSegmentShapeGetNormal),
        CP_METHOD(getRadius, cpSegmentShapeGetRadius),
        CP_METHOD(setNeighbors, cpSegmentShapeSetNeighbors),
        JS_FS_END,
    };
};

// The row for this class takes the hand-written JSB_cpPolyShape_constructor, so its arguments are
// not derived from a cp62 function as the circle's and segment's are.
struct PolyShapeTable : cpb::Table<CP_NAME("JSB_cpPolyShape")> {
    // A vertex index runs from 0 to getNumVerts() - 1, so a triangle has vertices 0, 1 and 2.
    static constexpr JSFunctionSpec methods[] = {
        CP_METHOD(getNumVerts, cpPolyShapeGetNumVerts),
        CP_METHOD(getVert, cpPolyShapeGetVert),
        JS_FS_END,
    };
};

// This class stands outside the cp.Base family: its row names itself as parent and has a null
// constructor. It therefore inherits neither getHandle nor setHandle.
struct SegmentQueryInfoTable : cpb::Table<CP_NAME("JSB_cpSegmentQueryInfo")> {
    // Chipmunk computes both from the start and end of the query, passed again, because the info
    // keeps only the fraction t travelled along the segment. With a segment of length 10 and t =
    // 0.25, the hit distance is 2.5.
    static constexpr JSFunctionSpec methods[] = {
        CP_ADAPTER(hitPoint, &cps::segmentQueryHitPoint),
        CP_ADAPTER(hitDist, &cps::segmentQueryHitDist),
        JS_FS_END,
    };
};

// No plain wrapper here adds or removes anything: every such row is a hand-written native, and the
// class has its own finalizer and trace hook to match. Keep to that split when adding rows.
struct SpaceTable : cpb::Table<CP_NAME("JSB_cpSpace")> {
    // The handler rows differ by the pair of collision types: addCollisionHandler takes two types
    // and four callbacks, 6 in all, setDefaultCollisionHandler only the 4 callbacks, and
    // removeCollisionHandler only the 2 types.
    static constexpr JSFunctionSpec methods[] = {
        CP_METHOD(activateShapesTouchingShape, cpSpaceActivateShapesTouchingShape),
        CP_METHOD(containsBody, cpSpaceContainsBody),
        CP_METHOD(containsConstraint, cpSpaceContainsConstraint),
        CP_METHOD(containsShape, cpSpaceContainsShape),
        CP_METHOD(destroy, cpSpaceDestroy),
        CP_METHOD(getCollisionBias, cpSpaceGetCollisionBias),
        CP_METHOD(getCollisionPersistence, cpSpaceGetCollisionPersistence),
        CP_METHOD(getCollisionSlop, cpSpaceGetCollisionSlop),
        CP_METHOD(getCurrentTimeStep, cpSpaceGetCurrentTimeStep),
        CP_METHOD(getDamping, cpSpaceGetDamping),
        CP_METHOD(getEnableContactGraph, cpSpaceGetEnableContactGraph),
        CP_METHOD(getGravity, cpSpaceGetGravity),
        CP_METHOD(getIdleSpeedThreshold, cpSpaceGetIdleSpeedThreshold),
        CP_METHOD(getIterations, cpSpaceGetIterations),
        CP_METHOD(getSleepTimeThreshold, cpSpaceGetSleepTimeThreshold),
        CP_METHOD(getStaticBody, cpSpaceGetStaticBody),
        CP_METHOD(init, cpSpaceInit),
        CP_METHOD(isLocked, cpSpaceIsLocked),
        CP_METHOD(pointQueryFirst, cpSpacePointQueryFirst),
        CP_METHOD(reindexShape, cpSpaceReindexShape),
        CP_METHOD(reindexShapesForBody, cpSpaceReindexShapesForBody),
        CP_METHOD(reindexStatic, cpSpaceReindexStatic),
        CP_METHOD(setCollisionBias, cpSpaceSetCollisionBias),
        CP_METHOD(setCollisionPersistence, cpSpaceSetCollisionPersistence),
        CP_METHOD(setCollisionSlop, cpSpaceSetCollisionSlop),
        CP_METHOD(setDamping, cpSpaceSetDamping),
        CP_METHOD(setEnableContactGraph, cpSpaceSetEnableContactGraph),
        CP_METHOD(setGravity, cpSpaceSetGravity),
        CP_METHOD(setIdleSpeedThreshold, cpSpaceSetIdleSpeedThreshold),
        CP_METHOD(setIterations, cpSpaceSetIterations),
        CP_METHOD(setSleepTimeThreshold, cpSpaceSetSleepTimeThreshold),
        CP_METHOD(step, cpSpaceStep),
        CP_METHOD(useSpatialHash, cpSpaceUseSpatialHash),
        CP_NATIVE("addShape", JSB_cpSpace_addShape, 1),
        CP_NATIVE("addCollisionHandler", JSB_cpSpace_addCollisionHandler, 6),
        CP_NATIVE("setDefaultCollisionHandler", JSB_cpSpace_setDefaultCollisionHandler, 4),
        CP_NATIVE("addStaticShape", JSB_cpSpace_addStaticShape, 1),
        CP_NATIVE("removeConstraint", JSB_cpSpace_removeConstraint, 1),
        CP_NATIVE("removeBody", JSB_cpSpace_removeBody, 1),
        CP_NATIVE("removeCollisionHandler", JSB_cpSpace_removeCollisionHandler, 2),
        CP_NATIVE("removeStaticShape", JSB_cpSpace_removeStaticShape, 1),
        CP_NATIVE("addConstraint", JSB_cpSpace_addConstraint, 1),
        CP_NATIVE("addBody", JSB_cpSpace_addBody, 1),
        CP_NATIVE("removeShape", JSB_cpSpace_removeShape, 1),
        CP_SPACE_WALK(pointQuery, pointQuery),
        CP_SPACE_WALK(nearestPointQuery, nearestPointQuery),
        CP_SPACE_WALK(segmentQuery, segmentQuery),
        CP_SPACE_WALK(bbQuery, bbQuery),
        CP_NATIVE("addPostStepCallback", JSB_cpSpace_addPostStepCallback, 1),
        JS_FS_END,
    };
};

// A space's own finalizer takes it apart (space_natives.h).
constexpr JSClassOps kSpaceOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, JSB_cpSpace_finalize,
                                  nullptr, nullptr, JSB_cpSpace_trace};
// Built by hand because kClass can only name a single free function for the finalizer. It keeps
// the flags of the other classes, which give the object room for its proxy. The hooks above are
// positional: the seventh entry is the finalizer and the tenth the trace hook, so the nulls
// between them must stay.
constexpr JSClass kSpaceClass = {"Space", kCPointerClassFlags, &kSpaceOps};

// What all joints share, reached through the prototype chain. Constraint cannot be constructed by
// scripts, but it needs its row and prototype before the ten joint classes that extend it.
struct ConstraintTable : cpb::Table<CP_NAME("JSB_cpConstraint")> {
    // getImpulse has no setter because the solver produces the value during a step; the bias and
    // force limits are inputs and have both.
    static constexpr JSFunctionSpec methods[] = {
        CP_METHOD(activateBodies, cpConstraintActivateBodies),
        CP_METHOD(destroy, cpConstraintDestroy),
        CP_METHOD(getA, cpConstraintGetA),
        CP_METHOD(getB, cpConstraintGetB),
        CP_METHOD(getErrorBias, cpConstraintGetErrorBias),
        CP_METHOD(getImpulse, cpConstraintGetImpulse),
        CP_METHOD(getMaxBias, cpConstraintGetMaxBias),
        CP_METHOD(getMaxForce, cpConstraintGetMaxForce),
        CP_METHOD(getSpace, cpConstraintGetSpace),
        CP_METHOD(setErrorBias, cpConstraintSetErrorBias),
        CP_METHOD(setMaxBias, cpConstraintSetMaxBias),
        CP_METHOD(setMaxForce, cpConstraintSetMaxForce),
        JS_FS_END,
    };
};

// The joints' values: (class, value) for each value a joint class gets and
// sets, with cp<Class>Get<Value> and cp<Class>Set<Value>, whose type is the
// value's kind (a number or a vector). Within a class, in the ASCII order of
// the values: each class's table holds its getters, then its setters, in
// this order. The accessors act on any constraint; one of another joint
// kind (a method of one joint class called on another's object) is refused.
struct JointValue {
    // The key by which kJointValueRows picks the rows of one class. It is not checked against the
    // accessors, but CP_JOINT_VALUE builds all three from the same token, so they agree.
    CPClass cls;
    JSFunctionSpec get;
    JSFunctionSpec set;
};

// The verb is passed in both cases because the preprocessor cannot change case. For (PinJoint,
// get, Get, Dist) it yields the method named "getDist", bound to cp62::cpPinJointGetDist in the
// table named "JSB_cpPinJoint".
#define CP_JOINT_ACCESSOR(Joint, verb, Verb, Value) \
    cpb::Table<CP_NAME("JSB_cp" #Joint)>::method<#verb #Value, &cp62::cp##Joint##Verb##Value>(#verb #Value)
// Makes the getter and setter together, so a value lacking either function in cp62 fails to
// compile.
#define CP_JOINT_VALUE(Joint, Value) \
    JointValue{CPClass::Joint, CP_JOINT_ACCESSOR(Joint, get, Get, Value), CP_JOINT_ACCESSOR(Joint, set, Set, Value)}

// There are 28 values, hence 56 accessors. The names are pasted into function names, so they must
// keep Chipmunk's spelling: Anchr1, not Anchor1, and scripts see getAnchr1. To add a value, insert
// one row; the array sizes below follow from the table.
constexpr JointValue kJointValues[] = {
    CP_JOINT_VALUE(DampedRotarySpring, Damping),
    CP_JOINT_VALUE(DampedRotarySpring, RestAngle),
    CP_JOINT_VALUE(DampedRotarySpring, Stiffness),
    CP_JOINT_VALUE(DampedSpring, Anchr1),
    CP_JOINT_VALUE(DampedSpring, Anchr2),
    CP_JOINT_VALUE(DampedSpring, Damping),
    CP_JOINT_VALUE(DampedSpring, RestLength),
    CP_JOINT_VALUE(DampedSpring, Stiffness),
    CP_JOINT_VALUE(GearJoint, Phase),
    CP_JOINT_VALUE(GearJoint, Ratio),
    CP_JOINT_VALUE(GrooveJoint, Anchr2),
    CP_JOINT_VALUE(GrooveJoint, GrooveA),
    CP_JOINT_VALUE(GrooveJoint, GrooveB),
    CP_JOINT_VALUE(PinJoint, Anchr1),
    CP_JOINT_VALUE(PinJoint, Anchr2),
    CP_JOINT_VALUE(PinJoint, Dist),
    CP_JOINT_VALUE(PivotJoint, Anchr1),
    CP_JOINT_VALUE(PivotJoint, Anchr2),
    CP_JOINT_VALUE(RatchetJoint, Angle),
    CP_JOINT_VALUE(RatchetJoint, Phase),
    CP_JOINT_VALUE(RatchetJoint, Ratchet),
    CP_JOINT_VALUE(RotaryLimitJoint, Max),
    CP_JOINT_VALUE(RotaryLimitJoint, Min),
    CP_JOINT_VALUE(SimpleMotor, Rate),
    CP_JOINT_VALUE(SlideJoint, Anchr1),
    CP_JOINT_VALUE(SlideJoint, Anchr2),
    CP_JOINT_VALUE(SlideJoint, Max),
    CP_JOINT_VALUE(SlideJoint, Min),
};
#undef CP_JOINT_VALUE
#undef CP_JOINT_ACCESSOR

// Counted at compile time, so it can size the arrays below: PinJoint has 3 values, SimpleMotor 1.
template <CPClass C>
constexpr std::size_t kJointValueCount =
    std::count_if(std::begin(kJointValues), std::end(kJointValues), [](const JointValue& v) { return v.cls == C; });

// The rows of joint class C, in table order.
template <CPClass C>
constexpr auto kJointValueRows = [] {
    // Exactly as long as the number of matches, because the loop below applies the same test as
    // the count. Were the two to differ, a write past the end would stop the build, as this runs
    // in constant evaluation.
    std::array<std::size_t, kJointValueCount<C>> rows{};
    // The next free slot in rows, while i walks the whole table.
    std::size_t n = 0;
    // Going upwards keeps the order of the table. PinJoint's values follow 3 + 5 + 2 + 3 = 13 rows
    // of other classes, so its result is {13, 14, 15}.
    for (std::size_t i = 0; i < std::size(kJointValues); ++i)
        if (kJointValues[i].cls == C) rows[n++] = i;
    return rows;
}();

template <CPClass C, std::size_t... I>
constexpr std::array<JSFunctionSpec, 2 * sizeof...(I) + 1> jointMethods(std::index_sequence<I...>) {
    // Each pack expands in full before the next starts, which puts all getters ahead of all
    // setters: getAnchr1, getAnchr2, getDist, then setAnchr1, setAnchr2, setDist. The terminator
    // has to be last, since kRows takes only data() and drops the length.
    return {kJointValues[kJointValueRows<C>[I]].get..., kJointValues[kJointValueRows<C>[I]].set..., JS_FS_END};
}

// Joint class C's method table: its getters, then its setters.
template <CPClass C>
constexpr auto kJointMethods = jointMethods<C>(std::make_index_sequence<kJointValueCount<C>>());

using cpb::kNoMethods;
using cpb::kNoProperties;

// --- the classes ----------------------------------------------------------------------
//
// In the order of their registration: parents first. The constructor's
// arguments and Chipmunk call follow from the cp62 function named; the free
// function is the class's finalizer's.

// clang-format off
constexpr CPClassRow kRows[] = {
    {CPClass::Base, CPClass::Base, &JSB_cpBase_class, JSB_cpBase_constructor, JSB_cpBase_methods, kNoProperties},
    {CPClass::Constraint, CPClass::Base, constraintClass<"Constraint">,
     CP_NO_CONSTRUCTOR(Constraint), ConstraintTable::methods, kNoProperties},
    {CPClass::GrooveJoint, CPClass::Constraint, constraintClass<"GrooveJoint">,
     CP_CONSTRUCTOR(GrooveJoint, &cp62::cpGrooveJointNew), kJointMethods<CPClass::GrooveJoint>.data(),
     kNoProperties},
    {CPClass::SimpleMotor, CPClass::Constraint, constraintClass<"SimpleMotor">,
     CP_CONSTRUCTOR(SimpleMotor, &cp62::cpSimpleMotorNew), kJointMethods<CPClass::SimpleMotor>.data(),
     kNoProperties},
    {CPClass::PivotJoint, CPClass::Constraint, constraintClass<"PivotJoint">,
     CP_CONSTRUCTOR(PivotJoint, &cp62::cpPivotJointNew, &cp62::cpPivotJointNew2),
     kJointMethods<CPClass::PivotJoint>.data(), kNoProperties},
    {CPClass::PinJoint, CPClass::Constraint, constraintClass<"PinJoint">,
     CP_CONSTRUCTOR(PinJoint, &cp62::cpPinJointNew), kJointMethods<CPClass::PinJoint>.data(),
     kNoProperties},
    {CPClass::SlideJoint, CPClass::Constraint, constraintClass<"SlideJoint">,
     CP_CONSTRUCTOR(SlideJoint, &cp62::cpSlideJointNew), kJointMethods<CPClass::SlideJoint>.data(),
     kNoProperties},
    {CPClass::GearJoint, CPClass::Constraint, constraintClass<"GearJoint">,
     CP_CONSTRUCTOR(GearJoint, &cp62::cpGearJointNew), kJointMethods<CPClass::GearJoint>.data(),
     kNoProperties},
    {CPClass::DampedRotarySpring, CPClass::Constraint, constraintClass<"DampedRotarySpring">,
     CP_CONSTRUCTOR(DampedRotarySpring, &cp62::cpDampedRotarySpringNew), kJointMethods<CPClass::DampedRotarySpring>.data(),
     kNoProperties},
    {CPClass::DampedSpring, CPClass::Constraint, constraintClass<"DampedSpring">,
     CP_CONSTRUCTOR(DampedSpring, &cp62::cpDampedSpringNew), kJointMethods<CPClass::DampedSpring>.data(),
     kNoProperties},
    {CPClass::RatchetJoint, CPClass::Constraint, constraintClass<"RatchetJoint">,
     CP_CONSTRUCTOR(RatchetJoint, &cp62::cpRatchetJointNew), kJointMethods<CPClass::RatchetJoint>.data(),
     kNoProperties},
    {CPClass::RotaryLimitJoint, CPClass::Constraint, constraintClass<"RotaryLimitJoint">,
     CP_CONSTRUCTOR(RotaryLimitJoint, &cp62::cpRotaryLimitJointNew), kJointMethods<CPClass::RotaryLimitJoint>.data(),
     kNoProperties},
    {CPClass::Arbiter, CPClass::Base, &kClass<"Arbiter", kArbiter, nullptr>,
     CP_NO_CONSTRUCTOR(Arbiter), ArbiterTable::methods, JSB_cpArbiter_properties},
    {CPClass::Space, CPClass::Base, &kSpaceClass,
     CP_CONSTRUCTOR(Space, &cp62::cpSpaceNew), SpaceTable::methods, kNoProperties},
    {CPClass::Body, CPClass::Base, &kClass<"Body", kBody, &cp62::cpBodyFree, JSB_cpBody_trace>,
     JSB_cpBody_constructor, BodyTable::methods, JSB_cpBody_properties},
    {CPClass::Shape, CPClass::Base, shapeClass<"Shape">,
     CP_NO_CONSTRUCTOR(Shape), ShapeTable::methods, JSB_cpShape_properties},
    {CPClass::CircleShape, CPClass::Shape, shapeClass<"CircleShape">,
     CP_CONSTRUCTOR(CircleShape, &cp62::cpCircleShapeNew), CircleShapeTable::methods, kNoProperties},
    {CPClass::SegmentShape, CPClass::Shape, shapeClass<"SegmentShape">,
     CP_CONSTRUCTOR(SegmentShape, &cp62::cpSegmentShapeNew), SegmentShapeTable::methods,
     JSB_cpSegmentShape_properties},
    {CPClass::PolyShape, CPClass::Shape, shapeClass<"PolyShape">,
     JSB_cpPolyShape_constructor, PolyShapeTable::methods, JSB_cpPolyShape_properties},
    {CPClass::SegmentQueryInfo, CPClass::SegmentQueryInfo,
     &kClass<"SegmentQueryInfo", kSegmentQuery, &cp62::segmentQueryInfoFree>, nullptr, SegmentQueryInfoTable::methods,
     JSB_cpSegmentQueryInfo_properties},
    {CPClass::NearestPointQueryInfo, CPClass::NearestPointQueryInfo,
     &kClass<"NearestPointQueryInfo", kNearestPointQuery, &cp62::nearestPointQueryInfoFree>, nullptr, kNoMethods,
     JSB_cpNearestPointQueryInfo_properties},
    {CPClass::SplittingPlane, CPClass::SplittingPlane, &kClass<"SplittingPlane", kPlane, nullptr>,
     nullptr, kNoMethods, JSB_cpSplittingPlane_properties},
};
// clang-format on

static_assert(std::size(kRows) == kCPClassCount);
// The size check above catches a missing row, this one a misplaced row. Code that indexes the rows
// by CPClass, as newObjectOf does, relies on it.
static_assert(
    [] {
        // If the PinJoint and SlideJoint rows were swapped, row 5 would hold class 6 and the build
        // would stop here.
        for (std::size_t i = 0; i < std::size(kRows); ++i)
            if (static_cast<std::size_t>(kRows[i].cls) != i) return false;
        return true;
    }(),
    "one row per class, in the order of CPClass");

}  // namespace

// A view of a constant static array, so it stays valid for the whole run and needs no freeing.
// Walking it in order meets each parent before its children. A row that names itself as parent is
// a root: Base, the two query infos and SplittingPlane.
std::span<const CPClassRow> cpClassRows() { return kRows; }

// Makes an object with the class's prototype but no C object behind it; the caller attaches one
// with set_c_pointer_proxy and c_pointer_table_add. On failure it returns null with the exception
// already set, so callers just return false. The cp.Body constructor calls this before converting
// its arguments, so an object may also be dropped while it has no proxy.
JSObject* cpb::newObjectOf(JSContext* cx, CPClass c) {
    // The record exists only once the class has been registered in this run, unlike its row in
    // kRows, which is always there.
    const JSTypeRecord* record = cpClassRecord(c);
    if (!record) {
        // The name comes from the static row because there is no record to ask. For PinJoint the
        // message reads "cp.PinJoint is not registered".
        JS_ReportErrorASCII(cx, "cp.%s is not registered", cpClassRows()[static_cast<int>(c)].jsClass->name);
        return nullptr;
    }
    // Rooted because creating the object can start a collection, which may move the prototype.
    JS::RootedObject proto(cx, record->prototype);
    // The class decides which finalizer later runs, so it has to belong to the same record as the
    // prototype. The returned pointer is not rooted: callers must put it in a rooted variable
    // before anything else can allocate.
    return JS_NewObjectWithGivenProto(cx, record->jsClass, proto);
}

#undef CP_NAME
#undef CP_CONSTRUCTOR
#undef CP_NO_CONSTRUCTOR
