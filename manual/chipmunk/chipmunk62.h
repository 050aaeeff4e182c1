#pragma once

// Chipmunk 6.2's API, names and meanings, over Chipmunk 7: the only way the
// cp bindings reach the physics library.
//
// Each function carries the 6.2 name and signature, so that a binding row
// names it once and its conversions follow from its parameter types. What 7
// renamed is renamed back; what 7 changed is mapped (layers and group are a
// shape filter, polygons wind the other way, forces persist across steps, an
// arbiter has one normal); what 7 dropped is emulated.
//
// Refusals. Chipmunk 7 stops the process when a precondition fails (adding
// an object twice, changing a locked space, a contact index out of range, a
// joint accessor on another kind of joint ...). Every function here checks
// those preconditions first; one that fails refuses the call: Chipmunk is not
// called, the function returns a zero value, and takeRefusal() then gives the
// reason. A caller clears the refusal (clearRefusal) before a call whose
// outcome it reports.
//
// Handles and freeing. Every object made here gets its id in cpHandles
// (chipmunk_handles.h) of its kind, and a space its static body's too;
// arbiters get theirs when they are first handed to a callback. Freeing takes
// the id away at once; the memory itself goes only when nothing refers to it
// any more (a freed body still carrying shapes or joints, a freed space whose
// static body still does, an object freed while its space is stepping), so no
// pointer Chipmunk keeps ever dangles. Objects are taken out of their space
// when they are freed.
//
// Main thread only.

#include <chipmunk/chipmunk.h>

#include <cstddef>
#include <cstdint>

#include "chipmunk_handles.h"

namespace cp62 {

using ::cpArbiter;
using ::cpBB;
using ::cpBody;
using ::cpConstraint;
using ::cpFloat;
using ::cpShape;
using ::cpSpace;
using ::cpVect;

// 6.2's scalar types as a 32-bit host had them. The collision type and the
// group are their own types: scripts convert them unlike the layers.
using cpBool = int;
enum cpCollisionType : uint32_t {};
enum cpGroup : uint32_t {};
using cpLayers = uint32_t;
using cpTimestamp = uint32_t;
using cpHashValue = uint32_t;

constexpr cpLayers kAllLayers = ~cpLayers{0};

// 6.2's query records and splitting plane, field for field.
struct cpSegmentQueryInfo {
    cpShape* shape;
    cpFloat t;
    cpVect n;
};
struct cpNearestPointQueryInfo {
    cpShape* shape;
    cpVect p;
    cpFloat d;
    cpVect g;
};
struct cpSplittingPlane {
    cpVect n;
    cpFloat d;
};

// --- refusals ---------------------------------------------------------------

void clearRefusal();
// The reason the last call was refused, then cleared; null when none was.
const char* takeRefusal();
// Leaves the refusal as it found it, whatever the calls in its scope refuse:
// for calls made in the middle of another (a finalizer's free during a
// collection).
class KeepRefusal {
public:
    KeepRefusal();
    ~KeepRefusal();
    KeepRefusal(const KeepRefusal&) = delete;
    KeepRefusal& operator=(const KeepRefusal&) = delete;

private:
    const char* _kept;
};

// Told of every call of a free function (cpBodyFree, cpShapeFree,
// cpConstraintFree, cpSpaceFree and the query records'), with its object,
// before anything is checked: tests count them. None by default.
extern void (*freeCallObserver)(const void* object);

// --- library ---------------------------------------------------------------

void cpInitChipmunk();
void cpResetShapeIdCounter();

// --- math --------------------------------------------------------------------

inline cpFloat cpfabs(cpFloat f) { return ::cpfabs(f); }
inline cpFloat cpfclamp(cpFloat f, cpFloat min, cpFloat max) { return ::cpfclamp(f, min, max); }
inline cpFloat cpfclamp01(cpFloat f) { return ::cpfclamp01(f); }
inline cpFloat cpflerp(cpFloat a, cpFloat b, cpFloat t) { return ::cpflerp(a, b, t); }
inline cpFloat cpflerpconst(cpFloat a, cpFloat b, cpFloat d) { return ::cpflerpconst(a, b, d); }
inline cpFloat cpfmax(cpFloat a, cpFloat b) { return ::cpfmax(a, b); }
inline cpFloat cpfmin(cpFloat a, cpFloat b) { return ::cpfmin(a, b); }

inline cpVect cpvadd(cpVect a, cpVect b) { return ::cpvadd(a, b); }
inline cpVect cpvclamp(cpVect v, cpFloat len) { return ::cpvclamp(v, len); }
inline cpFloat cpvcross(cpVect a, cpVect b) { return ::cpvcross(a, b); }
inline cpFloat cpvdist(cpVect a, cpVect b) { return ::cpvdist(a, b); }
inline cpFloat cpvdistsq(cpVect a, cpVect b) { return ::cpvdistsq(a, b); }
inline cpFloat cpvdot(cpVect a, cpVect b) { return ::cpvdot(a, b); }
inline cpBool cpveql(cpVect a, cpVect b) { return ::cpveql(a, b); }
inline cpVect cpvforangle(cpFloat a) { return ::cpvforangle(a); }
inline cpFloat cpvlength(cpVect v) { return ::cpvlength(v); }
inline cpFloat cpvlengthsq(cpVect v) { return ::cpvlengthsq(v); }
inline cpVect cpvlerp(cpVect a, cpVect b, cpFloat t) { return ::cpvlerp(a, b, t); }
inline cpVect cpvlerpconst(cpVect a, cpVect b, cpFloat d) { return ::cpvlerpconst(a, b, d); }
inline cpVect cpvmult(cpVect v, cpFloat s) { return ::cpvmult(v, s); }
inline cpBool cpvnear(cpVect a, cpVect b, cpFloat dist) { return ::cpvnear(a, b, dist); }
inline cpVect cpvneg(cpVect v) { return ::cpvneg(v); }
// 6.2 divides by the length: the zero vector gives NaNs; the safe form gives
// the zero vector for it.
inline cpVect cpvnormalize(cpVect v) { return ::cpvmult(v, 1.0 / ::cpvlength(v)); }
inline cpVect cpvnormalize_safe(cpVect v) { return v.x == 0.0 && v.y == 0.0 ? ::cpvzero : cp62::cpvnormalize(v); }
inline cpVect cpvperp(cpVect v) { return ::cpvperp(v); }
inline cpVect cpvproject(cpVect a, cpVect b) { return ::cpvproject(a, b); }
inline cpVect cpvrotate(cpVect a, cpVect b) { return ::cpvrotate(a, b); }
inline cpVect cpvrperp(cpVect v) { return ::cpvrperp(v); }
inline cpVect cpvslerp(cpVect a, cpVect b, cpFloat t) { return ::cpvslerp(a, b, t); }
inline cpVect cpvslerpconst(cpVect a, cpVect b, cpFloat angle) { return ::cpvslerpconst(a, b, angle); }
inline cpVect cpvsub(cpVect a, cpVect b) { return ::cpvsub(a, b); }
inline cpFloat cpvtoangle(cpVect v) { return ::cpvtoangle(v); }
inline cpVect cpvunrotate(cpVect a, cpVect b) { return ::cpvunrotate(a, b); }

inline cpFloat cpBBArea(cpBB bb) { return ::cpBBArea(bb); }
inline cpVect cpBBClampVect(cpBB bb, cpVect v) { return ::cpBBClampVect(bb, v); }
inline cpBool cpBBContainsBB(cpBB bb, cpBB other) { return ::cpBBContainsBB(bb, other); }
inline cpBool cpBBContainsVect(cpBB bb, cpVect v) { return ::cpBBContainsVect(bb, v); }
inline cpBB cpBBExpand(cpBB bb, cpVect v) { return ::cpBBExpand(bb, v); }
inline cpBool cpBBIntersects(cpBB a, cpBB b) { return ::cpBBIntersects(a, b); }
inline cpBool cpBBIntersectsSegment(cpBB bb, cpVect a, cpVect b) { return ::cpBBIntersectsSegment(bb, a, b); }
inline cpBB cpBBMerge(cpBB a, cpBB b) { return ::cpBBMerge(a, b); }
inline cpFloat cpBBMergedArea(cpBB a, cpBB b) { return ::cpBBMergedArea(a, b); }
inline cpBB cpBBNew(cpFloat l, cpFloat b, cpFloat r, cpFloat t) { return ::cpBBNew(l, b, r, t); }
inline cpBB cpBBNewForCircle(cpVect p, cpFloat r) { return ::cpBBNewForCircle(p, r); }
inline cpFloat cpBBSegmentQuery(cpBB bb, cpVect a, cpVect b) { return ::cpBBSegmentQuery(bb, a, b); }
inline cpVect cpBBWrapVect(cpBB bb, cpVect v) { return ::cpBBWrapVect(bb, v); }

// --- areas and moments --------------------------------------------------------

cpFloat cpAreaForCircle(cpFloat r1, cpFloat r2);
cpFloat cpAreaForSegment(cpVect a, cpVect b, cpFloat radius);
// Positive for a clockwise polygon, 6.2's convention.
cpFloat cpAreaForPoly(int numVerts, const cpVect* verts);
cpVect cpCentroidForPoly(int numVerts, const cpVect* verts);
cpFloat cpMomentForBox(cpFloat m, cpFloat width, cpFloat height);
cpFloat cpMomentForBox2(cpFloat m, cpBB box);
cpFloat cpMomentForCircle(cpFloat m, cpFloat r1, cpFloat r2, cpVect offset);
cpFloat cpMomentForPoly(cpFloat m, int numVerts, const cpVect* verts, cpVect offset);
cpFloat cpMomentForSegment(cpFloat m, cpVect a, cpVect b);
// 6.2's polygon rule: convex with a clockwise winding (each turn clockwise
// or straight), at least three vertices and some area.
bool cpPolyValidate(const cpVect* verts, int numVerts);

// --- bodies ---------------------------------------------------------------

// Mass and moment +Infinity make a static body, an infinite mass with a
// finite moment a kinematic one; a NaN, zero or negative mass or moment is
// refused.
cpBody* cpBodyNew(cpFloat m, cpFloat i);
cpBody* cpBodyNewStatic();
cpBody* cpBodyInit(cpBody* body, cpFloat m, cpFloat i);
cpBody* cpBodyInitStatic(cpBody* body);
// Releases nothing (the memory goes with the free call) but marks the body
// destroyed (cpHandles::isDestroyed): the bindings refuse it from then on,
// as 6.2 could not use it any more.
void cpBodyDestroy(cpBody* body);
void cpBodyFree(cpBody* body);

void cpBodyActivate(cpBody* body);
void cpBodyActivateStatic(cpBody* body, cpShape* filter);
void cpBodySleep(cpBody* body);
void cpBodySleepWithGroup(cpBody* body, cpBody* group);
cpBool cpBodyIsSleeping(const cpBody* body);
cpBool cpBodyIsStatic(const cpBody* body);
// In no space.
cpBool cpBodyIsRogue(const cpBody* body);

cpSpace* cpBodyGetSpace(const cpBody* body);
cpFloat cpBodyGetMass(const cpBody* body);
void cpBodySetMass(cpBody* body, cpFloat m);
cpFloat cpBodyGetMoment(const cpBody* body);
void cpBodySetMoment(cpBody* body, cpFloat i);
cpVect cpBodyGetPos(const cpBody* body);
void cpBodySetPos(cpBody* body, cpVect pos);
cpVect cpBodyGetVel(const cpBody* body);
void cpBodySetVel(cpBody* body, cpVect vel);
cpVect cpBodyGetForce(const cpBody* body);
void cpBodySetForce(cpBody* body, cpVect force);
cpFloat cpBodyGetAngle(const cpBody* body);
void cpBodySetAngle(cpBody* body, cpFloat angle);
cpFloat cpBodyGetAngVel(const cpBody* body);
void cpBodySetAngVel(cpBody* body, cpFloat angVel);
cpFloat cpBodyGetTorque(const cpBody* body);
void cpBodySetTorque(cpBody* body, cpFloat torque);
cpVect cpBodyGetRot(const cpBody* body);
cpFloat cpBodyGetVelLimit(const cpBody* body);
void cpBodySetVelLimit(cpBody* body, cpFloat limit);
cpFloat cpBodyGetAngVelLimit(const cpBody* body);
void cpBodySetAngVelLimit(cpBody* body, cpFloat limit);
void* cpBodyGetUserData(const cpBody* body);
void cpBodySetUserData(cpBody* body, void* data);

// 6.2's integration: velocity clamped to the body's limits, force and
// torque kept (until cpBodyResetForces).
void cpBodyUpdateVelocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt);
void cpBodyUpdatePosition(cpBody* body, cpFloat dt);

cpVect cpBodyLocal2World(const cpBody* body, cpVect v);
cpVect cpBodyWorld2Local(const cpBody* body, cpVect v);
// Force and impulse applied at the offset r (world orientation) from the
// body's position.
void cpBodyApplyForce(cpBody* body, cpVect force, cpVect r);
void cpBodyApplyImpulse(cpBody* body, cpVect impulse, cpVect r);
void cpBodyResetForces(cpBody* body);
cpVect cpBodyGetVelAtWorldPoint(const cpBody* body, cpVect point);
cpVect cpBodyGetVelAtLocalPoint(const cpBody* body, cpVect point);
cpFloat cpBodyKineticEnergy(const cpBody* body);

typedef void (*cpBodyShapeIteratorFunc)(cpBody* body, cpShape* shape, void* data);
typedef void (*cpBodyConstraintIteratorFunc)(cpBody* body, cpConstraint* constraint, void* data);
typedef void (*cpBodyArbiterIteratorFunc)(cpBody* body, cpArbiter* arbiter, void* data);
// The walks lock the body's space while they run, as the space's own do.
void cpBodyEachShape(cpBody* body, cpBodyShapeIteratorFunc func, void* data);
void cpBodyEachConstraint(cpBody* body, cpBodyConstraintIteratorFunc func, void* data);
void cpBodyEachArbiter(cpBody* body, cpBodyArbiterIteratorFunc func, void* data);

// The body's fields that 6.2 scripts read directly.
cpFloat bodyMassInverse(const cpBody* body);
cpFloat bodyMomentInverse(const cpBody* body);
// How many shapes and constraints are attached to the body (in a space or
// not): while any is, freeing the body only lets its owner go.
int bodyAttachmentCount(const cpBody* body);

// A body that goes by itself: from this call on, it is freed (as cpBodyFree
// frees it) as soon as nothing uses it any more: no shape or constraint is
// attached, it is in no space, and `heldByScript` says no script object
// stands for it. This is checked whenever one of them lets go of it;
// bodyLetGo is the call for a script object that stopped standing for it.
// Without a `heldByScript` (no bindings) such a body stays.
void bodyFreeWhenUnused(cpBody* body);
void bodyLetGo(cpBody* body);
extern bool (*heldByScript)(const void* object);

// --- shapes -----------------------------------------------------------------

cpShape* cpCircleShapeNew(cpBody* body, cpFloat radius, cpVect offset);
cpShape* cpSegmentShapeNew(cpBody* body, cpVect a, cpVect b, cpFloat radius);
// Vertices as 6.2 takes them (convex, clockwise), offset added; refused
// otherwise.
cpShape* cpPolyShapeNew(cpBody* body, int numVerts, const cpVect* verts, cpVect offset);
cpShape* cpBoxShapeNew(cpBody* body, cpFloat width, cpFloat height);
cpShape* cpBoxShapeNew2(cpBody* body, cpBB box);
// Releases nothing (the memory goes with the free call) but marks the shape
// destroyed (cpHandles::isDestroyed): the bindings refuse it from then on,
// as 6.2 could not use it any more.
void cpShapeDestroy(cpShape* shape);
void cpShapeFree(cpShape* shape);

cpBB cpShapeCacheBB(cpShape* shape);
cpBB cpShapeUpdate(cpShape* shape, cpVect pos, cpVect rot);
cpBB cpShapeGetBB(const cpShape* shape);
// In a space's index.
cpBool cpShapeActive(const cpShape* shape);
// Whether the point is inside the shape.
cpBool cpShapePointQuery(cpShape* shape, cpVect p);
// The distance from the point to the shape (negative inside); `out` gets
// the nearest point and the gradient.
cpFloat cpShapeNearestPointQuery(cpShape* shape, cpVect p, cpNearestPointQueryInfo* out);
cpBool cpShapeSegmentQuery(cpShape* shape, cpVect a, cpVect b, cpSegmentQueryInfo* info);

cpSpace* cpShapeGetSpace(const cpShape* shape);
cpBody* cpShapeGetBody(const cpShape* shape);
void cpShapeSetBody(cpShape* shape, cpBody* body);
cpCollisionType cpShapeGetCollisionType(const cpShape* shape);
void cpShapeSetCollisionType(cpShape* shape, cpCollisionType type);
cpFloat cpShapeGetElasticity(const cpShape* shape);
void cpShapeSetElasticity(cpShape* shape, cpFloat e);
cpFloat cpShapeGetFriction(const cpShape* shape);
void cpShapeSetFriction(cpShape* shape, cpFloat u);
cpGroup cpShapeGetGroup(const cpShape* shape);
void cpShapeSetGroup(cpShape* shape, cpGroup group);
cpLayers cpShapeGetLayers(const cpShape* shape);
void cpShapeSetLayers(cpShape* shape, cpLayers layers);
cpBool cpShapeGetSensor(const cpShape* shape);
void cpShapeSetSensor(cpShape* shape, cpBool sensor);
cpVect cpShapeGetSurfaceVelocity(const cpShape* shape);
void cpShapeSetSurfaceVelocity(cpShape* shape, cpVect v);

cpVect cpCircleShapeGetOffset(const cpShape* shape);
cpFloat cpCircleShapeGetRadius(const cpShape* shape);
cpVect cpSegmentShapeGetA(const cpShape* shape);
cpVect cpSegmentShapeGetB(const cpShape* shape);
cpVect cpSegmentShapeGetNormal(const cpShape* shape);
cpFloat cpSegmentShapeGetRadius(const cpShape* shape);
void cpSegmentShapeSetNeighbors(cpShape* shape, cpVect prev, cpVect next);
int cpPolyShapeGetNumVerts(const cpShape* shape);
// The vertex as it was given (untransformed), in 6.2's order.
cpVect cpPolyShapeGetVert(const cpShape* shape, int index);

// The fields of shapes that 6.2 scripts read and write directly: the cached
// box, a segment's tangents, a poly shape's untransformed planes in 6.2's
// order (as many as its vertices; each has an id of kind SplittingPlane).
void shapeSetCachedBB(cpShape* shape, cpBB bb);
cpVect segmentShapeTangentA(const cpShape* shape);
cpVect segmentShapeTangentB(const cpShape* shape);
const cpSplittingPlane* polyShapePlanes(const cpShape* shape);

// The memory an object made here takes: Chipmunk's own struct and what this
// layer keeps beside it (a poly shape's planes included; not what a space's
// indexes and arrays hold, which grows with its members). 0 for a pointer
// without an id, an arbiter (Chipmunk's) and a splitting plane (its shape's).
std::size_t objectBytes(const void* object);

// Query records for the bindings, each with an id of its kind until freed.
// Freeing a shape clears it from every such record that holds it.
cpSegmentQueryInfo* segmentQueryInfoNew();
void segmentQueryInfoFree(cpSegmentQueryInfo* info);
cpNearestPointQueryInfo* nearestPointQueryInfoNew();
void nearestPointQueryInfoFree(cpNearestPointQueryInfo* info);
inline cpVect cpSegmentQueryHitPoint(cpVect start, cpVect end, cpSegmentQueryInfo info) {
    return ::cpvlerp(start, end, info.t);
}
inline cpFloat cpSegmentQueryHitDist(cpVect start, cpVect end, cpSegmentQueryInfo info) {
    return ::cpvdist(start, end) * info.t;
}

// --- arbiters -----------------------------------------------------------------

int cpArbiterGetCount(const cpArbiter* arb);
// The collision normal (the same for every contact), from the first shape
// to the second.
cpVect cpArbiterGetNormal(const cpArbiter* arb, int i);
// The middle of the contact's points on the two shapes.
cpVect cpArbiterGetPoint(const cpArbiter* arb, int i);
cpFloat cpArbiterGetDepth(const cpArbiter* arb, int i);
cpFloat cpArbiterGetElasticity(const cpArbiter* arb);
void cpArbiterSetElasticity(cpArbiter* arb, cpFloat e);
cpFloat cpArbiterGetFriction(const cpArbiter* arb);
void cpArbiterSetFriction(cpArbiter* arb, cpFloat u);
cpVect cpArbiterGetSurfaceVelocity(cpArbiter* arb);
void cpArbiterSetSurfaceVelocity(cpArbiter* arb, cpVect vr);
void cpArbiterIgnore(cpArbiter* arb);
cpBool cpArbiterIsFirstContact(const cpArbiter* arb);
// The normal impulses only, as 6.2 sums them.
cpVect cpArbiterTotalImpulse(const cpArbiter* arb);
cpVect cpArbiterTotalImpulseWithFriction(const cpArbiter* arb);
cpFloat cpArbiterTotalKE(const cpArbiter* arb);
// In the order of the collision types of the handler being called.
void cpArbiterGetShapes(const cpArbiter* arb, cpShape** a, cpShape** b);
void cpArbiterGetBodies(const cpArbiter* arb, cpBody** a, cpBody** b);
// The arbiter's own fields: its shapes and bodies in the order the
// collision found them.
cpShape* arbiterShapeA(const cpArbiter* arb);
cpShape* arbiterShapeB(const cpArbiter* arb);
cpBody* arbiterBodyA(const cpArbiter* arb);
cpBody* arbiterBodyB(const cpArbiter* arb);

// --- constraints --------------------------------------------------------------

cpConstraint* cpDampedRotarySpringNew(cpBody* a, cpBody* b, cpFloat restAngle, cpFloat stiffness, cpFloat damping);
cpConstraint* cpDampedSpringNew(cpBody* a, cpBody* b, cpVect anchr1, cpVect anchr2, cpFloat restLength,
                                cpFloat stiffness, cpFloat damping);
cpConstraint* cpGearJointNew(cpBody* a, cpBody* b, cpFloat phase, cpFloat ratio);
cpConstraint* cpGrooveJointNew(cpBody* a, cpBody* b, cpVect grooveA, cpVect grooveB, cpVect anchr2);
cpConstraint* cpPinJointNew(cpBody* a, cpBody* b, cpVect anchr1, cpVect anchr2);
cpConstraint* cpPivotJointNew(cpBody* a, cpBody* b, cpVect pivot);
cpConstraint* cpPivotJointNew2(cpBody* a, cpBody* b, cpVect anchr1, cpVect anchr2);
cpConstraint* cpRatchetJointNew(cpBody* a, cpBody* b, cpFloat phase, cpFloat ratchet);
cpConstraint* cpRotaryLimitJointNew(cpBody* a, cpBody* b, cpFloat min, cpFloat max);
cpConstraint* cpSimpleMotorNew(cpBody* a, cpBody* b, cpFloat rate);
cpConstraint* cpSlideJointNew(cpBody* a, cpBody* b, cpVect anchr1, cpVect anchr2, cpFloat min, cpFloat max);
// Releases nothing (the memory goes with the free call) but marks the constraint
// destroyed (cpHandles::isDestroyed): the bindings refuse it from then on,
// as 6.2 could not use it any more.
void cpConstraintDestroy(cpConstraint* constraint);
void cpConstraintFree(cpConstraint* constraint);

void cpConstraintActivateBodies(cpConstraint* constraint);
cpBody* cpConstraintGetA(const cpConstraint* constraint);
cpBody* cpConstraintGetB(const cpConstraint* constraint);
cpSpace* cpConstraintGetSpace(const cpConstraint* constraint);
cpFloat cpConstraintGetImpulse(cpConstraint* constraint);
cpFloat cpConstraintGetMaxForce(const cpConstraint* constraint);
void cpConstraintSetMaxForce(cpConstraint* constraint, cpFloat maxForce);
cpFloat cpConstraintGetErrorBias(const cpConstraint* constraint);
void cpConstraintSetErrorBias(cpConstraint* constraint, cpFloat errorBias);
cpFloat cpConstraintGetMaxBias(const cpConstraint* constraint);
void cpConstraintSetMaxBias(cpConstraint* constraint, cpFloat maxBias);

cpFloat cpDampedRotarySpringGetRestAngle(const cpConstraint* c);
void cpDampedRotarySpringSetRestAngle(cpConstraint* c, cpFloat value);
cpFloat cpDampedRotarySpringGetStiffness(const cpConstraint* c);
void cpDampedRotarySpringSetStiffness(cpConstraint* c, cpFloat value);
cpFloat cpDampedRotarySpringGetDamping(const cpConstraint* c);
void cpDampedRotarySpringSetDamping(cpConstraint* c, cpFloat value);
cpVect cpDampedSpringGetAnchr1(const cpConstraint* c);
void cpDampedSpringSetAnchr1(cpConstraint* c, cpVect value);
cpVect cpDampedSpringGetAnchr2(const cpConstraint* c);
void cpDampedSpringSetAnchr2(cpConstraint* c, cpVect value);
cpFloat cpDampedSpringGetRestLength(const cpConstraint* c);
void cpDampedSpringSetRestLength(cpConstraint* c, cpFloat value);
cpFloat cpDampedSpringGetStiffness(const cpConstraint* c);
void cpDampedSpringSetStiffness(cpConstraint* c, cpFloat value);
cpFloat cpDampedSpringGetDamping(const cpConstraint* c);
void cpDampedSpringSetDamping(cpConstraint* c, cpFloat value);
cpFloat cpGearJointGetPhase(const cpConstraint* c);
void cpGearJointSetPhase(cpConstraint* c, cpFloat value);
cpFloat cpGearJointGetRatio(const cpConstraint* c);
void cpGearJointSetRatio(cpConstraint* c, cpFloat value);
cpVect cpGrooveJointGetGrooveA(const cpConstraint* c);
void cpGrooveJointSetGrooveA(cpConstraint* c, cpVect value);
cpVect cpGrooveJointGetGrooveB(const cpConstraint* c);
void cpGrooveJointSetGrooveB(cpConstraint* c, cpVect value);
cpVect cpGrooveJointGetAnchr2(const cpConstraint* c);
void cpGrooveJointSetAnchr2(cpConstraint* c, cpVect value);
cpVect cpPinJointGetAnchr1(const cpConstraint* c);
void cpPinJointSetAnchr1(cpConstraint* c, cpVect value);
cpVect cpPinJointGetAnchr2(const cpConstraint* c);
void cpPinJointSetAnchr2(cpConstraint* c, cpVect value);
cpFloat cpPinJointGetDist(const cpConstraint* c);
void cpPinJointSetDist(cpConstraint* c, cpFloat value);
cpVect cpPivotJointGetAnchr1(const cpConstraint* c);
void cpPivotJointSetAnchr1(cpConstraint* c, cpVect value);
cpVect cpPivotJointGetAnchr2(const cpConstraint* c);
void cpPivotJointSetAnchr2(cpConstraint* c, cpVect value);
cpFloat cpRatchetJointGetAngle(const cpConstraint* c);
void cpRatchetJointSetAngle(cpConstraint* c, cpFloat value);
cpFloat cpRatchetJointGetPhase(const cpConstraint* c);
void cpRatchetJointSetPhase(cpConstraint* c, cpFloat value);
cpFloat cpRatchetJointGetRatchet(const cpConstraint* c);
void cpRatchetJointSetRatchet(cpConstraint* c, cpFloat value);
cpFloat cpRotaryLimitJointGetMin(const cpConstraint* c);
void cpRotaryLimitJointSetMin(cpConstraint* c, cpFloat value);
cpFloat cpRotaryLimitJointGetMax(const cpConstraint* c);
void cpRotaryLimitJointSetMax(cpConstraint* c, cpFloat value);
cpFloat cpSimpleMotorGetRate(const cpConstraint* c);
void cpSimpleMotorSetRate(cpConstraint* c, cpFloat value);
cpVect cpSlideJointGetAnchr1(const cpConstraint* c);
void cpSlideJointSetAnchr1(cpConstraint* c, cpVect value);
cpVect cpSlideJointGetAnchr2(const cpConstraint* c);
void cpSlideJointSetAnchr2(cpConstraint* c, cpVect value);
cpFloat cpSlideJointGetMin(const cpConstraint* c);
void cpSlideJointSetMin(cpConstraint* c, cpFloat value);
cpFloat cpSlideJointGetMax(const cpConstraint* c);
void cpSlideJointSetMax(cpConstraint* c, cpFloat value);

// --- spaces -----------------------------------------------------------------

cpSpace* cpSpaceNew();
// Sets an empty space back to its state when new; refused while it holds
// objects or steps.
cpSpace* cpSpaceInit(cpSpace* space);
// Releases nothing (the memory goes with the free call) but marks the space
// destroyed (cpHandles::isDestroyed): the bindings refuse it from then on,
// as 6.2 could not use it any more.
void cpSpaceDestroy(cpSpace* space);
// Takes every object out of the space, then frees it; refused while the
// space steps or is queried.
void cpSpaceFree(cpSpace* space);

int cpSpaceGetIterations(const cpSpace* space);
void cpSpaceSetIterations(cpSpace* space, int iterations);
cpVect cpSpaceGetGravity(const cpSpace* space);
void cpSpaceSetGravity(cpSpace* space, cpVect gravity);
cpFloat cpSpaceGetDamping(const cpSpace* space);
void cpSpaceSetDamping(cpSpace* space, cpFloat damping);
cpFloat cpSpaceGetIdleSpeedThreshold(const cpSpace* space);
void cpSpaceSetIdleSpeedThreshold(cpSpace* space, cpFloat value);
cpFloat cpSpaceGetSleepTimeThreshold(const cpSpace* space);
void cpSpaceSetSleepTimeThreshold(cpSpace* space, cpFloat value);
cpFloat cpSpaceGetCollisionSlop(const cpSpace* space);
void cpSpaceSetCollisionSlop(cpSpace* space, cpFloat value);
cpFloat cpSpaceGetCollisionBias(const cpSpace* space);
void cpSpaceSetCollisionBias(cpSpace* space, cpFloat value);
cpTimestamp cpSpaceGetCollisionPersistence(const cpSpace* space);
void cpSpaceSetCollisionPersistence(cpSpace* space, cpTimestamp value);
// 6.2's flag, kept as the int it was set to (7 always builds the graph).
cpBool cpSpaceGetEnableContactGraph(const cpSpace* space);
void cpSpaceSetEnableContactGraph(cpSpace* space, cpBool value);
cpBody* cpSpaceGetStaticBody(const cpSpace* space);
cpFloat cpSpaceGetCurrentTimeStep(const cpSpace* space);
// The lock depth: 0 unless the space steps, is queried or iterated.
cpBool cpSpaceIsLocked(const cpSpace* space);

cpShape* cpSpaceAddShape(cpSpace* space, cpShape* shape);
// A shape on a static body or on a body in no space.
cpShape* cpSpaceAddStaticShape(cpSpace* space, cpShape* shape);
// Not a static body: 6.2 never simulates those.
cpBody* cpSpaceAddBody(cpSpace* space, cpBody* body);
cpConstraint* cpSpaceAddConstraint(cpSpace* space, cpConstraint* constraint);
void cpSpaceRemoveShape(cpSpace* space, cpShape* shape);
void cpSpaceRemoveStaticShape(cpSpace* space, cpShape* shape);
void cpSpaceRemoveBody(cpSpace* space, cpBody* body);
void cpSpaceRemoveConstraint(cpSpace* space, cpConstraint* constraint);
cpBool cpSpaceContainsShape(cpSpace* space, cpShape* shape);
cpBool cpSpaceContainsBody(cpSpace* space, cpBody* body);
cpBool cpSpaceContainsConstraint(cpSpace* space, cpConstraint* constraint);

// The spatial hash. Chipmunk's hash visits, one by one, every cell a box
// covers when it files a shape and when it is queried, and numbers cells in
// int: a shape 2000 wide in cells of 0.001 is 4e12 visits. So in a space that
// uses a hash, every box Chipmunk would walk must be within its reach: each
// side at most 2^30 cells from the origin, and at most as many cells as the
// hash has (the count given here), or 65,536 for a smaller hash. What would
// file a shape beyond that is refused before Chipmunk sees it, the space left
// as it was: adding it, reindexing it (the static shapes, a body's shapes),
// a move of its body (setting the position or angle, updating the
// position), setting or recomputing its cached box, taking up a hash the
// shapes already in the space do not fit, and a step that would carry a
// moving body's shape beyond it (its whole step is refused). So are queries
// whose box (or segment) does not fit.
void cpSpaceReindexStatic(cpSpace* space);
void cpSpaceReindexShape(cpSpace* space, cpShape* shape);
void cpSpaceReindexShapesForBody(cpSpace* space, cpBody* body);
void cpSpaceUseSpatialHash(cpSpace* space, cpFloat dim, int count);
void cpSpaceActivateShapesTouchingShape(cpSpace* space, cpShape* shape);
void cpSpaceStep(cpSpace* space, cpFloat dt);

typedef cpBool (*cpCollisionBeginFunc)(cpArbiter* arb, cpSpace* space, void* data);
typedef cpBool (*cpCollisionPreSolveFunc)(cpArbiter* arb, cpSpace* space, void* data);
typedef void (*cpCollisionPostSolveFunc)(cpArbiter* arb, cpSpace* space, void* data);
typedef void (*cpCollisionSeparateFunc)(cpArbiter* arb, cpSpace* space, void* data);
// A null function keeps Chipmunk's default for it (collide; do nothing).
void cpSpaceAddCollisionHandler(cpSpace* space, cpCollisionType a, cpCollisionType b, cpCollisionBeginFunc begin,
                                cpCollisionPreSolveFunc preSolve, cpCollisionPostSolveFunc postSolve,
                                cpCollisionSeparateFunc separate, void* data);
// The pair goes back to the space's default handler.
void cpSpaceRemoveCollisionHandler(cpSpace* space, cpCollisionType a, cpCollisionType b);
void cpSpaceSetDefaultCollisionHandler(cpSpace* space, cpCollisionBeginFunc begin, cpCollisionPreSolveFunc preSolve,
                                       cpCollisionPostSolveFunc postSolve, cpCollisionSeparateFunc separate,
                                       void* data);

// Hands every collision handler of the space (pairs and default) back to
// Chipmunk's own functions, dropping their data: what Chipmunk calls from
// then on (the separate calls of removals included) reaches no caller's
// record. Refused while the space is locked.
void spaceResetCollisionHandlers(cpSpace* space);
// Whether Chipmunk is working on the space: stepping, queried, iterated, or
// running its post-step callbacks. A busy space cannot be freed.
bool spaceIsBusy(const cpSpace* space);

typedef void (*cpPostStepFunc)(cpSpace* space, void* key, void* data);
cpBool cpSpaceAddPostStepCallback(cpSpace* space, cpPostStepFunc func, void* key, void* data);

typedef void (*cpSpacePointQueryFunc)(cpShape* shape, void* data);
void cpSpacePointQuery(cpSpace* space, cpVect point, cpLayers layers, cpGroup group, cpSpacePointQueryFunc func,
                       void* data);
// A shape (not a sensor) containing the point, or null.
cpShape* cpSpacePointQueryFirst(cpSpace* space, cpVect point, cpLayers layers, cpGroup group);
typedef void (*cpSpaceNearestPointQueryFunc)(cpShape* shape, cpFloat distance, cpVect point, void* data);
void cpSpaceNearestPointQuery(cpSpace* space, cpVect point, cpFloat maxDistance, cpLayers layers, cpGroup group,
                              cpSpaceNearestPointQueryFunc func, void* data);
cpShape* cpSpaceNearestPointQueryNearest(cpSpace* space, cpVect point, cpFloat maxDistance, cpLayers layers,
                                         cpGroup group, cpNearestPointQueryInfo* out);
typedef void (*cpSpaceSegmentQueryFunc)(cpShape* shape, cpFloat t, cpVect n, void* data);
void cpSpaceSegmentQuery(cpSpace* space, cpVect start, cpVect end, cpLayers layers, cpGroup group,
                         cpSpaceSegmentQueryFunc func, void* data);
cpShape* cpSpaceSegmentQueryFirst(cpSpace* space, cpVect start, cpVect end, cpLayers layers, cpGroup group,
                                  cpSegmentQueryInfo* out);
typedef void (*cpSpaceBBQueryFunc)(cpShape* shape, void* data);
void cpSpaceBBQuery(cpSpace* space, cpBB bb, cpLayers layers, cpGroup group, cpSpaceBBQueryFunc func, void* data);

typedef void (*cpSpaceBodyIteratorFunc)(cpBody* body, void* data);
typedef void (*cpSpaceShapeIteratorFunc)(cpShape* shape, void* data);
typedef void (*cpSpaceConstraintIteratorFunc)(cpConstraint* constraint, void* data);
void cpSpaceEachBody(cpSpace* space, cpSpaceBodyIteratorFunc func, void* data);
// Static shapes included.
void cpSpaceEachShape(cpSpace* space, cpSpaceShapeIteratorFunc func, void* data);
void cpSpaceEachConstraint(cpSpace* space, cpSpaceConstraintIteratorFunc func, void* data);

}  // namespace cp62
