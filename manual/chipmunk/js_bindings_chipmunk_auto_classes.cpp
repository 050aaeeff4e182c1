// The cp class family: one table of the 22 classes (the class each extends,
// its JS class with the finalizer that frees what its objects own, its
// constructor and its tables), and the method tables of the classes, whose
// rows follow the wrapper pattern of cp_binder.h.

#include <algorithm>
#include <iterator>

#include "chipmunk/cp_binder.h"
#include "chipmunk/js_bindings_chipmunk_manual.h"
#include "chipmunk/js_bindings_chipmunk_queries.h"
#include "chipmunk/js_bindings_chipmunk_registration.h"
#include "chipmunk/js_bindings_chipmunk_spaces.h"

namespace {

using cpb::finalize;
using cpb::kindsOf;
using cpb::noConstructor;

// Second half of each name built by CP_NAME. The flat functions' file has a constant of the same
// name with another path, so an error raised here names this family and not that one.
constexpr char kSource[] = "..\\manual\\chipmunk\\js_bindings_chipmunk_auto_classes";

// Builds a name at compile time, so that it can be a template argument. The text must be a string
// literal, because the constructor macros rely on adjacent literals joining:
// CP_CONSTRUCTOR(PinJoint, ...) passes "JSB_cp" "PinJoint" "_constructor", which becomes
// "JSB_cpPinJoint_constructor".
#define CP_NAME(text) jsb::Name{text, kSource}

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
// Each different name gives a separate JSClass with its own address, while classes that agree in
// kinds, free function and trace hook share one kOps. The name pointer reaches into the template
// argument, which has static storage, so it stays valid as long as the class does. A class whose
// objects must keep other JS values alive has to pass a Trace; the default reports nothing to the
// collector.
template <jsb::Name N, CPKinds Kinds, auto Free, JSTraceOp Trace = nullptr>
constexpr JSClass kClass = {N.text, kCPointerClassFlags, &kOps<Kinds, Free, Trace>};

// The kinds are derived from the C types. A class must pair its kinds with the free function of
// the same C type, as kBody goes with cpBodyFree, since the finalizer is built from the two
// together.
constexpr CPKinds kBody = kindsOf<cpBody>;
constexpr CPKinds kShape = kindsOf<cpShape>;
constexpr CPKinds kSpace = kindsOf<cpSpace>;
// One value serves the base class and every joint class, because Chipmunk handles all joints as
// cpConstraint. It therefore can't tell a pin joint from a gear joint.
constexpr CPKinds kConstraint = kindsOf<cpConstraint>;
// Paired with a null free function below: an arbiter belongs to Chipmunk, and collecting its JS
// object must leave it alone.
constexpr CPKinds kArbiter = kindsOf<cpArbiter>;
// The query results are structures of the 6.2 layer, and their classes use that layer's own free
// functions instead of a Chipmunk one.
constexpr CPKinds kSegmentQuery = kindsOf<cp62::cpSegmentQueryInfo>;
constexpr CPKinds kNearestPointQuery = kindsOf<cp62::cpNearestPointQueryInfo>;
// Its class frees nothing, so collecting a SplittingPlane object releases no C memory.
constexpr CPKinds kPlane = kindsOf<cp62::cpSplittingPlane>;

// A joint is freed by cpConstraintFree whatever its type, so the joint classes differ only in
// name: constraintClass<"PinJoint"> and constraintClass<"GearJoint"> have the same finalizer. A
// new joint class needs no finalizer of its own.
template <jsb::Name N>
constexpr const JSClass* constraintClass = &kClass<N, kConstraint, &cp62::cpConstraintFree>;
// The same scheme for shapes: circles, segments and polygons all end in cpShapeFree.
template <jsb::Name N>
constexpr const JSClass* shapeClass = &kClass<N, kShape, &cp62::cpShapeFree>;

// --- method tables -------------------------------------------------------------------
//
// Each class's wrappers in their order, then its hand-written members.

struct ArbiterTable : cpb::Table<CP_NAME("JSB_cpArbiter")> {
    // Only these two are methods. The other arbiter accessors, such as cpArbiterGetCount, are
    // offered as flat functions that take a handle. JS_FS_END must stay last, here and in the
    // tables below, because the engine reads rows until it meets it.
    static constexpr JSFunctionSpec methods[] = {
        CP_NATIVE("getShapes", JSB_cpArbiter_getShapes, 2),
        CP_NATIVE("getBodies", JSB_cpArbiter_getBodies, 2),
        JS_FS_END,
    };
};

// No table in this family has a "free" row. An owned body goes back to Chipmunk through its
// class's finalizer, and the flat bodyFree refuses a body that a class object owns, so it is not
// freed twice.
struct BodyTable : cpb::Table<CP_NAME("JSB_cpBody")> {
    // A CP_METHOD row gives just the script name and the cp62 function. User data and the three
    // walks over a body's shapes, constraints and arbiters don't fit that pattern and have natives
    // of their own. Unlike the flat table, no assertion guards the row order here.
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

// CircleShape, SegmentShape and PolyShape have no methods of their own and name Shape as their
// parent, so a row added here reaches all of them.
struct ShapeTable : cpb::Table<CP_NAME("JSB_cpShape")> {
    // Destroying doesn't give the memory back: an owned shape is still freed by its finalizer.
    static constexpr JSFunctionSpec methods[] = {
        CP_METHOD(destroy, cpShapeDestroy),
        JS_FS_END,
    };
};

struct SpaceTable : cpb::Table<CP_NAME("JSB_cpSpace")> {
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

// A space's own finalizer takes it apart (js_bindings_chipmunk_spaces.h).
constexpr JSClassOps kSpaceOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, JSB_cpSpace_finalize,
                                  nullptr, nullptr, JSB_cpSpace_trace};
// Written out instead of taken from kClass, which can only build a finalizer from kinds and a free
// function. The flags are the same as for the other classes.
constexpr JSClass kSpaceClass = {"Space", kCPointerClassFlags, &kSpaceOps};

// The parent of the ten joint classes, which add no methods themselves. Since the Constraint
// constructor only fails, scripts normally reach this row through a joint.
struct ConstraintTable : cpb::Table<CP_NAME("JSB_cpConstraint")> {
    static constexpr JSFunctionSpec methods[] = {
        CP_METHOD(destroy, cpConstraintDestroy),
        JS_FS_END,
    };
};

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
     CP_CONSTRUCTOR(GrooveJoint, &cp62::cpGrooveJointNew), kNoMethods, kNoProperties},
    {CPClass::SimpleMotor, CPClass::Constraint, constraintClass<"SimpleMotor">,
     CP_CONSTRUCTOR(SimpleMotor, &cp62::cpSimpleMotorNew), kNoMethods, kNoProperties},
    {CPClass::PivotJoint, CPClass::Constraint, constraintClass<"PivotJoint">,
     CP_CONSTRUCTOR(PivotJoint, &cp62::cpPivotJointNew, &cp62::cpPivotJointNew2), kNoMethods, kNoProperties},
    {CPClass::PinJoint, CPClass::Constraint, constraintClass<"PinJoint">,
     CP_CONSTRUCTOR(PinJoint, &cp62::cpPinJointNew), kNoMethods, kNoProperties},
    {CPClass::SlideJoint, CPClass::Constraint, constraintClass<"SlideJoint">,
     CP_CONSTRUCTOR(SlideJoint, &cp62::cpSlideJointNew), kNoMethods, kNoProperties},
    {CPClass::GearJoint, CPClass::Constraint, constraintClass<"GearJoint">,
     CP_CONSTRUCTOR(GearJoint, &cp62::cpGearJointNew), kNoMethods, kNoProperties},
    {CPClass::DampedRotarySpring, CPClass::Constraint, constraintClass<"DampedRotarySpring">,
     CP_CONSTRUCTOR(DampedRotarySpring, &cp62::cpDampedRotarySpringNew), kNoMethods, kNoProperties},
    {CPClass::DampedSpring, CPClass::Constraint, constraintClass<"DampedSpring">,
     CP_CONSTRUCTOR(DampedSpring, &cp62::cpDampedSpringNew), kNoMethods, kNoProperties},
    {CPClass::RatchetJoint, CPClass::Constraint, constraintClass<"RatchetJoint">,
     CP_CONSTRUCTOR(RatchetJoint, &cp62::cpRatchetJointNew), kNoMethods, kNoProperties},
    {CPClass::RotaryLimitJoint, CPClass::Constraint, constraintClass<"RotaryLimitJoint">,
     CP_CONSTRUCTOR(RotaryLimitJoint, &cp62::cpRotaryLimitJointNew), kNoMethods, kNoProperties},
    {CPClass::Arbiter, CPClass::Base, &kClass<"Arbiter", kArbiter, nullptr>,
     CP_NO_CONSTRUCTOR(Arbiter), ArbiterTable::methods, kNoProperties},
    {CPClass::Space, CPClass::Base, &kSpaceClass,
     CP_CONSTRUCTOR(Space, &cp62::cpSpaceNew), SpaceTable::methods, kNoProperties},
    {CPClass::Body, CPClass::Base, &kClass<"Body", kBody, &cp62::cpBodyFree, JSB_cpBody_trace>,
     JSB_cpBody_constructor, BodyTable::methods, kNoProperties},
    {CPClass::Shape, CPClass::Base, shapeClass<"Shape">,
     CP_NO_CONSTRUCTOR(Shape), ShapeTable::methods, kNoProperties},
    {CPClass::CircleShape, CPClass::Shape, shapeClass<"CircleShape">,
     CP_CONSTRUCTOR(CircleShape, &cp62::cpCircleShapeNew), kNoMethods, kNoProperties},
    {CPClass::SegmentShape, CPClass::Shape, shapeClass<"SegmentShape">,
     CP_CONSTRUCTOR(SegmentShape, &cp62::cpSegmentShapeNew), kNoMethods, kNoProperties},
    // Its constructor takes a vertex array; until it is bound, it only fails.
    {CPClass::PolyShape, CPClass::Shape, shapeClass<"PolyShape">,
     CP_NO_CONSTRUCTOR(PolyShape), kNoMethods, kNoProperties},
    {CPClass::SegmentQueryInfo, CPClass::SegmentQueryInfo,
     &kClass<"SegmentQueryInfo", kSegmentQuery, &cp62::segmentQueryInfoFree>, nullptr, kNoMethods, kNoProperties},
    {CPClass::NearestPointQueryInfo, CPClass::NearestPointQueryInfo,
     &kClass<"NearestPointQueryInfo", kNearestPointQuery, &cp62::nearestPointQueryInfoFree>, nullptr, kNoMethods,
     kNoProperties},
    {CPClass::SplittingPlane, CPClass::SplittingPlane, &kClass<"SplittingPlane", kPlane, nullptr>,
     nullptr, kNoMethods, kNoProperties},
};
// clang-format on

static_assert(std::size(kRows) == kCPClassCount);
// newObjectOf uses a CPClass value directly as an index into this table, so a row out of place
// would give it another class's entry. The parent column is not checked: keep each parent above
// its children by hand, as Constraint (1) stands above PinJoint (5). A class without a parent
// names itself.
static_assert(
    [] {
        // Swapping Space (13) and Body (14), for instance, stops at i = 13, where the row's value
        // is 14, and the build fails.
        for (std::size_t i = 0; i < std::size(kRows); ++i)
            if (static_cast<std::size_t>(kRows[i].cls) != i) return false;
        // Together with the count asserted above, this means that no class is missing or listed
        // twice.
        return true;
    }(),
    "one row per class, in the order of CPClass");

}  // namespace

// The span covers a static table, so callers may keep it.
std::span<const CPClassRow> cpClassRows() { return kRows; }

// Makes the JS object without running the class's constructor. That is how classes whose
// constructor fails or is null, such as Arbiter and SegmentQueryInfo, can have objects at all. No
// C object is attached here; that is left to the caller. A null result means failure.
JSObject* cpb::newObjectOf(JSContext* cx, CPClass c) {
    // The record supplies the prototype and JS class, so the class must be registered before its
    // first object is made.
    const JSTypeRecord* record = cpClassRecord(c);
    if (!record) {
        // The name comes from the static table, as there is no record to ask: for CPClass::Body
        // the message is "cp.Body is not registered". Reporting matters, because a failure without
        // a pending exception would end the script uncatchably.
        JS_ReportErrorASCII(cx, "cp.%s is not registered", cpClassRows()[static_cast<int>(c)].jsClass->name);
        return nullptr;
    }
    // Rooted because the allocation below can trigger a collection, which could move or free the
    // prototype behind a bare pointer.
    JS::RootedObject proto(cx, record->prototype);
    // Passing the prototype explicitly gives the object its class's methods and, through the
    // chain, those of its parents.
    return JS_NewObjectWithGivenProto(cx, record->jsClass, proto);
}
