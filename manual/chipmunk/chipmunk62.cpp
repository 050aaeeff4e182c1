/*
 * Offers the Chipmunk 6.2 interface, in namespace cp62, on top of Chipmunk 7: a name with :: in
 * front is the library's own, one without is the function here. Objects made here carry a record
 * in Chipmunk's user-data pointer, whose flags and reference counts decide when their memory goes,
 * since a free may have to wait for a locked space or for shapes and joints still attached. Public
 * functions check their arguments before they call Chipmunk; a failed check leaves a reason in one
 * shared variable. Collision callbacks reach the 6.2 functions through a Handler that Chipmunk's
 * handler points to. While a space uses the spatial hash, moves, steps and queries are first
 * measured against the cells they would walk.
 */
#include "chipmunk62.h"

#include <chipmunk/chipmunk_private.h>
#include <chipmunk/chipmunk_structs.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace cp62 {

namespace {

// The reason of the latest refusal, shared by all functions here; null when there is none. A later
// refusal replaces an earlier one, and a call that succeeds does not clear it.
const char* gRefusal = nullptr;

// Records the refusal when `failed`; for `if (refused(...)) return {};`.
bool refused(bool failed, const char* why) {
    // A passed check leaves the variable alone, so in a chain such as refused(x) || refused(y) the
    // first failing check names the reason and the rest are not evaluated.
    if (failed) gRefusal = why;
    return failed;
}

// Also used where a callback or another argument that must be given is null.
constexpr const char* kNull = "no object";
// Chipmunk locks a space during a step, a query or a walk over its members, and its lists must not
// change then.
constexpr const char* kLocked = "the space is locked (stepping, queried or iterated)";

// --- what the shim keeps beside each object -----------------------------------
//
// Chipmunk's user-data pointer of every object made here points to its
// record below; 6.2's own user data of a body lives in the record.

struct BodyExtra {
    // 6.2's user data, given back as it was set; the shim itself does not look at it.
    void* userData = nullptr;
    // INFINITY means no limit: the clamp in updateVelocity then leaves the speed as it is.
    cpFloat velLimit = INFINITY;
    cpFloat angVelLimit = INFINITY;
    // Shapes and constraints attached to the body, in a space or not.
    int refs = 0;
    // Its owner is done with it: it goes once nothing refers to it.
    bool released = false;
    // The space whose static body this is (it lives and goes with it).
    cpSpace* ownerSpace = nullptr;
    // It goes once nothing uses it (bodyFreeWhenUnused).
    bool freeWhenUnused = false;
};

// What a shape needs beyond Chipmunk 7's own fields. Made by adoptShape and deleted by
// freeShapeNow, just before the shape itself.
struct ShapeExtra {
    // The number the caller gave, not just true or false: after setting 2 the getter answers 2.
    int sensor = 0;
    bool released = false;
    // A polygon's planes in 6.2's vertex order, empty for other shapes. Handles are registered on
    // the addresses of the elements, so the vector must not change size once cpPolyShapeNew has
    // filled it.
    std::vector<cpSplittingPlane> planes;
};

// A constraint's record only tells that its owner freed it. While the space is locked the
// constraint stays in it with this flag set, and removeConstraintNow finishes the job.
struct ConstraintExtra {
    bool released = false;
};

// The query records made for the bindings: a record keeps its shape only
// while the shape lives (a freed shape's address may be a new shape's).
template <class Info>
std::unordered_set<Info*> liveQueryInfos;

// Called as soon as a shape is freed, even if its memory stays until the space unlocks, so that no
// query record hands out a shape its owner is done with.
void forgetShapeInQueryInfos(const cpShape* shape) {
    // Walks all live records of each kind: the cost grows with the records held, not with the
    // shapes.
    for (cpSegmentQueryInfo* info : liveQueryInfos<cpSegmentQueryInfo>)
        if (info->shape == shape) info->shape = nullptr;
    for (cpNearestPointQueryInfo* info : liveQueryInfos<cpNearestPointQueryInfo>)
        if (info->shape == shape) info->shape = nullptr;
}

// One 6.2 collision handler: the functions, in the order of types the
// caller gave, and Chipmunk 7's own functions of the handler it sits in.
struct Handler {
    // The types in the order of the latest registration, which may be the reverse of native->typeA
    // and typeB; swappedFor compares them.
    cpCollisionType a{}, b{};
    cpCollisionBeginFunc begin = nullptr;
    cpCollisionPreSolveFunc preSolve = nullptr;
    cpCollisionPostSolveFunc postSolve = nullptr;
    cpCollisionSeparateFunc separate = nullptr;
    // Handed to each of the four functions as their last argument.
    void* data = nullptr;
    // False once removed: the pair then follows the space's default handler.
    bool set = false;
    // Chipmunk's handler, owned by the space. Its userData points back to this record, so the
    // record must stay at its address while the space may call it.
    cpCollisionHandler* native = nullptr;
    ::cpCollisionBeginFunc nativeBegin = nullptr;
    ::cpCollisionPreSolveFunc nativePreSolve = nullptr;
    ::cpCollisionPostSolveFunc nativePostSolve = nullptr;
    ::cpCollisionSeparateFunc nativeSeparate = nullptr;
};

// A space's record. Besides the freeing flag it holds the handlers, the arbiters that must lose
// their ids with the space, and the hash size that the reach checks read.
struct SpaceExtra {
    // Only stored for the getter: nothing else here reads it.
    int contactGraph = 0;
    bool released = false;
    // Keyed by pairKey, lower type first. An entry stays after its handler is removed, because
    // Chipmunk keeps the pair's handler and its original functions are remembered here.
    std::map<std::pair<uint32_t, uint32_t>, std::unique_ptr<Handler>> pairs;
    // In use when its `set` is true; its `native` stays null until a default handler is first
    // asked for.
    Handler defaultHandler;
    // The arbiters that have been given ids.
    std::vector<cpArbiter*> arbiters;
    // The spatial hash in use (cpSpaceUseSpatialHash): its cell size and the
    // cell count asked for; 0 while Chipmunk's tree is in use.
    cpFloat hashCellSize = 0.0;
    // 0 doubles as the sign that no hash is in use, which switches off the reach checks.
    int hashCells = 0;
};

// The four overloads trust that the object was made here, or is a space's static body, since the
// pointer is cast unchecked. The freeing functions set it to null when the record goes.
BodyExtra* extra(const cpBody* body) { return static_cast<BodyExtra*>(body->userData); }
ShapeExtra* extra(const cpShape* shape) { return static_cast<ShapeExtra*>(shape->userData); }
ConstraintExtra* extra(const cpConstraint* constraint) { return static_cast<ConstraintExtra*>(constraint->userData); }
SpaceExtra* extra(const cpSpace* space) { return static_cast<SpaceExtra*>(space->userData); }

// Chipmunk 7's getter takes a non-const body but changes nothing, hence the cast.
bool isDynamic(const cpBody* body) { return ::cpBodyGetType(const_cast<cpBody*>(body)) == CP_BODY_TYPE_DYNAMIC; }
// `locked` is a count, as walks and queries nest; any value but 0 means locked.
bool isLocked(const cpSpace* space) { return space->locked != 0; }
// A null shape is of no type, so callers need no null check of their own.
bool isShapeOfType(const cpShape* shape, cpShapeType type) { return shape && shape->klass->type == type; }

// --- 6.2's integration ------------------------------------------------------

// Bodies carry no centre-of-gravity offset: the position is the centre.
cpTransform transformAt(cpVect p, cpFloat a) {
    // The unit vector (cos a, sin a) gives both columns of the rotation. For a quarter turn it is
    // (0, 1), and the local point (1, 0) lands at p + (0, 1).
    cpVect rot = ::cpvforangle(a);
    return cpTransformNewTranspose(rot.x, -rot.y, p.x, rot.y, rot.x, p.y);
}

// Must follow every change of p or a: Chipmunk places shapes by the transform, and cpBodyGetRot
// answers from it.
void setTransform(cpBody* body) { body->transform = transformAt(body->p, body->a); }

// The velocity function installed on every adopted body, and what cpBodyUpdateVelocity calls. It
// leaves f and t as they are, so a force set once acts in each step until it is changed or reset.
void updateVelocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt) {
    // Kinematic bodies move by their velocity alone.
    if (!isDynamic(body)) return;
    BodyExtra* x = extra(body);
    // A body without a record counts as unlimited.
    cpFloat velLimit = x ? x->velLimit : INFINITY;
    cpFloat angVelLimit = x ? x->angVelLimit : INFINITY;
    // Old velocity is damped, then gravity and force are added over dt. With v (10, 0), damping
    // 0.9, gravity (0, -100), no force and dt 0.1 the result is (9, -10). The clamp shortens the
    // whole vector, so its direction stays.
    body->v = ::cpvclamp(
        ::cpvadd(::cpvmult(body->v, damping), ::cpvmult(::cpvadd(gravity, ::cpvmult(body->f, body->m_inv)), dt)),
        velLimit);
    // The same for rotation, clamped on both sides so that the limit holds for either direction of
    // spin.
    body->w = ::cpfclamp(body->w * damping + body->t * body->i_inv * dt, -angVelLimit, angVelLimit);
}

// Where a step of `dt` takes the body.
cpVect integratedPosition(const cpBody* body, cpFloat dt) {
    // v_bias is the solver's push to part overlapping shapes: it moves the body without becoming
    // part of its velocity. stepFits and cpBodyUpdatePosition use this same sum to foresee the
    // place, so it must stay the one updatePosition uses.
    return ::cpvadd(body->p, ::cpvmult(::cpvadd(body->v, body->v_bias), dt));
}
cpFloat integratedAngle(const cpBody* body, cpFloat dt) { return body->a + (body->w + body->w_bias) * dt; }

// The position function installed on every adopted body. The hash check is the caller's task, done
// before this runs.
void updatePosition(cpBody* body, cpFloat dt) {
    body->p = integratedPosition(body, dt);
    body->a = integratedAngle(body, dt);
    setTransform(body);
    // The corrections count for one step only and are cleared after they were used; left in place
    // they would push the body again next time.
    body->v_bias = ::cpvzero;
    body->w_bias = 0.0;
}

// Ties a body to its record and puts 6.2's integration in place of Chipmunk 7's. Also run again
// when a body or a space's static body is initialised anew.
cpBody* adoptBody(cpBody* body, BodyExtra* x) {
    body->userData = x;
    ::cpBodySetVelocityUpdateFunc(body, updateVelocity);
    ::cpBodySetPositionUpdateFunc(body, updatePosition);
    return body;
}

// --- freeing --------------------------------------------------------------------

void maybeFreeSpace(cpSpace* space);

// Chipmunk's lists may not change under a lock, so the removal then waits as a post-step callback
// with the object as its key. The object must stay allocated until it has run, which is why the
// callers only mark it released.
void removeFromSpaceWhenUnlocked(cpSpace* space, void* object, cpPostStepFunc remove) {
    if (isLocked(space))
        ::cpSpaceAddPostStepCallback(space, remove, object, nullptr);
    else
        remove(space, object, nullptr);
}

// Frees a body once three things hold: its owner released it, nothing is attached, and it is in no
// space. Each place that makes one of these true calls it, directly or through letGo, so the last
// one to happen does the freeing.
void maybeFreeBody(cpBody* body) {
    BodyExtra* x = extra(body);
    // A space's static body goes with its space.
    if (x->ownerSpace) {
        // The static body has no memory of its own to free. But the last shape or joint leaving it
        // may be what a released space was waiting for.
        maybeFreeSpace(x->ownerSpace);
        return;
    }
    // The body must not be touched after this call by anyone who does not know that one of these
    // still holds.
    if (!x->released || x->refs > 0 || body->space) return;
    delete x;
    body->userData = nullptr;
    ::cpBodyFree(body);
}

// A body left to go by itself that nothing uses any more.
bool unused(const cpBody* body) {
    // Needs heldByScript to be set: without that hook nobody can say that scripts are done with
    // the body, so it stays.
    const BodyExtra* x = extra(body);
    return x && x->freeWhenUnused && !x->released && !x->ownerSpace && x->refs == 0 && !body->space &&
           heldByScript && !heldByScript(body);
}

// A user of the body let go of it: it goes when it was the last one.
void letGo(cpBody* body) {
    // An unused body takes the full public path, so its handle goes and the observer hears of it.
    // Otherwise the body may already be released and just have lost its last user. Either way it
    // may be gone on return.
    if (unused(body))
        cp62::cpBodyFree(body);
    else
        maybeFreeBody(body);
}

// Undoes the count taken by adoptShape, adoptConstraint or cpShapeSetBody.
void dropBodyRef(cpBody* body) {
    if (!body) return;
    // Lowered before letGo, which tests for a count of 0.
    --extra(body)->refs;
    letGo(body);
}

// Has the signature of a post-step callback, but is also called directly when the space is not
// locked.
void removeBodyNow(cpSpace* space, void* object, void*) {
    auto* body = static_cast<cpBody*>(object);
    // Checked again here because the body may have left the space between the request and the
    // callback.
    if (body->space == space) ::cpSpaceRemoveBody(space, body);
    letGo(body);
}

// The shape must be out of its space by now. Its body may go with it, when this was the last thing
// attached.
void freeShapeNow(cpShape* shape) {
    ShapeExtra* x = extra(shape);
    // Read before the shape's memory goes, as the reference is dropped after that.
    cpBody* body = shape->body;
    delete x;
    shape->userData = nullptr;
    ::cpShapeFree(shape);
    // Last, because this may free the body, and no shape may be left pointing to it then.
    dropBodyRef(body);
}

// Takes a shape out of the space, and frees it only if its owner asked for that.
void removeShapeNow(cpSpace* space, void* object, void*) {
    auto* shape = static_cast<cpShape*>(object);
    if (shape->space == space) ::cpSpaceRemoveShape(space, shape);
    // cpSpaceFree also sends shapes here that are still owned by someone: those live on outside
    // any space.
    if (extra(shape)->released) freeShapeNow(shape);
}

// Both bodies are noted first and let go after the joint is freed. They are two different bodies
// (badJointBodies), so dropping the first does not take the second along.
void freeConstraintNow(cpConstraint* constraint) {
    cpBody* a = constraint->a;
    cpBody* b = constraint->b;
    delete extra(constraint);
    constraint->userData = nullptr;
    ::cpConstraintFree(constraint);
    dropBodyRef(a);
    dropBodyRef(b);
}

// The counterpart of removeShapeNow: a constraint that was not released merely leaves the space.
void removeConstraintNow(cpSpace* space, void* object, void*) {
    auto* constraint = static_cast<cpConstraint*>(object);
    if (constraint->space == space) ::cpSpaceRemoveConstraint(space, constraint);
    if (extra(constraint)->released) freeConstraintNow(constraint);
}

// The arbiters lie in memory that belongs to the space, so their ids must go before that memory
// does.
void forgetArbiters(SpaceExtra* x) {
    for (cpArbiter* arb : x->arbiters) cpHandles::remove(arb);
    x->arbiters.clear();
}

// A released space stays while shapes or constraints are attached to its static body, since that
// body is part of the space's memory. Dropping the last of them leads here again through
// maybeFreeBody.
void maybeFreeSpace(cpSpace* space) {
    SpaceExtra* x = extra(space);
    BodyExtra* staticExtra = extra(space->staticBody);
    if (!x->released || staticExtra->refs > 0) return;
    // Both records are reached through the space, so they go before ::cpSpaceFree takes it.
    delete staticExtra;
    delete x;
    space->staticBody->userData = nullptr;
    space->userData = nullptr;
    ::cpSpaceFree(space);
}

// An iterator function for Chipmunk's walks, with a vector as its data. The walk locks the space,
// so members are gathered first and removed afterwards.
template <class T>
void collect(T* object, void* list) {
    static_cast<std::vector<T*>*>(list)->push_back(object);
}

// --- handlers -------------------------------------------------------------

void noteArbiter(cpSpace* space, cpArbiter* arb) {
    // Without a space there is no list to put the arbiter in, so it gets no id.
    if (!space) return;
    // Comparing the size before and after shows whether the arbiter was new, so one seen in many
    // callbacks is listed once.
    std::size_t before = cpHandles::size();
    cpHandles::add(arb, CPKind::Arbiter);
    if (cpHandles::size() > before)
        if (SpaceExtra* x = extra(space)) x->arbiters.push_back(arb);
}

// Presents the arbiter's shapes in the order `first` names (or as found when
// null) while a function runs.
class ArbiterOrder {
public:
    // The flag must go back when the function returns, because swappedFor derives the order from
    // it each time. If a reversed pair turned 0 into 1 and left it there, the next callback would
    // turn 1 into 0 and show the shapes the wrong way round.
    ArbiterOrder(cpArbiter* arb, bool swapped) : _arb(arb), _was(arb->swapped) { arb->swapped = swapped; }
    ~ArbiterOrder() { _arb->swapped = _was; }

private:
    cpArbiter* _arb;
    cpBool _was;
};

// Tells whether to present the arbiter's shapes swapped, so that the first one has the type the
// caller named first.
bool swappedFor(const cpArbiter* arb, const Handler* h) {
    // Chipmunk 7 keeps one handler per pair in the order it was first added.
    bool reversed = h->native && static_cast<uint32_t>(h->native->typeA) != static_cast<uint32_t>(h->a);
    // After registering (1, 2) and later (2, 1), Chipmunk's handler still has typeA 1 while h->a
    // is 2: the flag is inverted. With a pair of equal types it is never reversed.
    return reversed ? !arb->swapped : arb->swapped;
}

::cpBool callBegin(cpArbiter* arb, cpSpace* space, Handler* h, bool swapped) {
    // The arbiter is registered before the function runs, so that the function can already refer
    // to it by id.
    noteArbiter(space, arb);
    ArbiterOrder order(arb, swapped);
    // Any nonzero answer becomes cpTrue: Chipmunk 7's cpBool is one byte, where a 256 would be cut
    // to 0.
    return h->begin(arb, space, h->data) ? cpTrue : cpFalse;
}
::cpBool callPreSolve(cpArbiter* arb, cpSpace* space, Handler* h, bool swapped) {
    noteArbiter(space, arb);
    ArbiterOrder order(arb, swapped);
    return h->preSolve(arb, space, h->data) ? cpTrue : cpFalse;
}
// The caller makes sure that postSolve is not null; install and defaultPostSolve both do.
void callPostSolve(cpArbiter* arb, cpSpace* space, Handler* h, bool swapped) {
    noteArbiter(space, arb);
    ArbiterOrder order(arb, swapped);
    h->postSolve(arb, space, h->data);
}
// Also reached when a shape leaves its space while touching another, not only from a step.
void callSeparate(cpArbiter* arb, cpSpace* space, Handler* h, bool swapped) {
    noteArbiter(space, arb);
    ArbiterOrder order(arb, swapped);
    h->separate(arb, space, h->data);
}

::cpBool pairBegin(cpArbiter* arb, cpSpace* space, void* data) {
    // The data is the Handler that install stored in the native handler's userData, not the
    // caller's own data, which is h->data.
    auto* h = static_cast<Handler*>(data);
    return callBegin(arb, space, h, swappedFor(arb, h));
}
::cpBool pairPreSolve(cpArbiter* arb, cpSpace* space, void* data) {
    auto* h = static_cast<Handler*>(data);
    return callPreSolve(arb, space, h, swappedFor(arb, h));
}
void pairPostSolve(cpArbiter* arb, cpSpace* space, void* data) {
    auto* h = static_cast<Handler*>(data);
    callPostSolve(arb, space, h, swappedFor(arb, h));
}
void pairSeparate(cpArbiter* arb, cpSpace* space, void* data) {
    auto* h = static_cast<Handler*>(data);
    callSeparate(arb, space, h, swappedFor(arb, h));
}

// The space's default handler; also what a pair whose handler was removed
// calls. Shapes come in the order they were found.
Handler* defaultOf(cpSpace* space) {
    // Null when no default handler is set. It is looked up at each call, so a default set later
    // also serves the pairs whose own handler was removed before.
    SpaceExtra* x = extra(space);
    return x && x->defaultHandler.set ? &x->defaultHandler : nullptr;
}
::cpBool defaultBegin(cpArbiter* arb, cpSpace* space, void*) {
    Handler* h = defaultOf(space);
    // With nothing to ask, the answer is to let the shapes collide.
    return h && h->begin ? callBegin(arb, space, h, false) : cpTrue;
}
::cpBool defaultPreSolve(cpArbiter* arb, cpSpace* space, void*) {
    Handler* h = defaultOf(space);
    return h && h->preSolve ? callPreSolve(arb, space, h, false) : cpTrue;
}
void defaultPostSolve(cpArbiter* arb, cpSpace* space, void*) {
    Handler* h = defaultOf(space);
    if (h && h->postSolve) callPostSolve(arb, space, h, false);
}
void defaultSeparate(cpArbiter* arb, cpSpace* space, void*) {
    Handler* h = defaultOf(space);
    if (h && h->separate) callSeparate(arb, space, h, false);
}

// To be called once, directly after Chipmunk hands out the handler: after install its fields hold
// the shim's functions, and the originals could not be read any more.
void keepNativeFunctions(Handler& h, cpCollisionHandler* native) {
    h.native = native;
    h.nativeBegin = native->beginFunc;
    h.nativePreSolve = native->preSolveFunc;
    h.nativePostSolve = native->postSolveFunc;
    h.nativeSeparate = native->separateFunc;
}

// Chipmunk 7 calls each function unchecked: an absent one is its own default.
void install(Handler& h, ::cpCollisionBeginFunc begin, ::cpCollisionPreSolveFunc preSolve,
             ::cpCollisionPostSolveFunc postSolve, ::cpCollisionSeparateFunc separate) {
    // Chooses for each of the four slots. With only begin given, beginFunc becomes the shim's
    // function and the other three are Chipmunk's originals.
    cpCollisionHandler* n = h.native;
    n->beginFunc = h.begin ? begin : h.nativeBegin;
    n->preSolveFunc = h.preSolve ? preSolve : h.nativePreSolve;
    n->postSolveFunc = h.postSolve ? postSolve : h.nativePostSolve;
    n->separateFunc = h.separate ? separate : h.nativeSeparate;
    // The record itself, not a copy: later changes to its functions or data take effect at the
    // next call.
    n->userData = &h;
}

// Puts Chipmunk's own functions back everywhere, also in pairs whose handler was removed and that
// now call the default.
void resetHandlers(SpaceExtra* x) {
    for (auto& [types, h] : x->pairs) {
        h->set = false;
        h->begin = nullptr, h->preSolve = nullptr, h->postSolve = nullptr, h->separate = nullptr;
        // With all four functions null, install picks the saved originals, so the null arguments
        // are never used.
        install(*h, nullptr, nullptr, nullptr, nullptr);
    }
    // Without a native handler no default was ever installed, and there is nothing to put back.
    if (x->defaultHandler.native) {
        Handler& d = x->defaultHandler;
        d.set = false;
        d.begin = nullptr, d.preSolve = nullptr, d.postSolve = nullptr, d.separate = nullptr;
        install(d, nullptr, nullptr, nullptr, nullptr);
    }
}

// Makes the key independent of order: (5, 2) and (2, 5) both give (2, 5), since 6.2 and Chipmunk 7
// alike have one handler for a pair.
std::pair<uint32_t, uint32_t> pairKey(cpCollisionType a, cpCollisionType b) {
    return a < b ? std::pair<uint32_t, uint32_t>(a, b) : std::pair<uint32_t, uint32_t>(b, a);
}

::cpShapeFilter filterOf(cpLayers layers, cpGroup group) {
    // Using the layers both as categories and as mask turns Chipmunk 7's two-way test into 6.2's:
    // layers 3 and 6 share bit 2 and meet, 1 and 6 share none and do not.
    return ::cpShapeFilterNew(static_cast<::cpGroup>(static_cast<uint32_t>(group)), layers, layers);
}

// --- shapes and constraints: what they share --------------------------------

cpShape* adoptShape(cpShape* shape, CPKind kind) {
    // Takes over a shape just made by Chipmunk: gives it a record, counts it on its body and
    // registers its handle. The body must have a record already.
    shape->userData = new ShapeExtra;
    ++extra(shape->body)->refs;
    cpHandles::add(shape, kind);
    return shape;
}

// Bodies a constraint may join: two different bodies, one of them dynamic
// (Chipmunk cannot solve a constraint between bodies that never move).
bool badJointBodies(const cpBody* a, const cpBody* b) {
    // The null checks come first because the later ones read the bodies.
    return refused(!a || !b, kNull) || refused(a == b, "a constraint joins two different bodies") ||
           refused(!isDynamic(a) && !isDynamic(b), "a constraint needs a dynamic body");
}

cpConstraint* adoptConstraint(cpConstraint* constraint, CPKind kind) {
    // Both bodies are counted, so neither can be freed while the joint still points to it;
    // freeConstraintNow undoes this.
    constraint->userData = new ConstraintExtra;
    ++extra(constraint->a)->refs;
    ++extra(constraint->b)->refs;
    cpHandles::add(constraint, kind);
    return constraint;
}

// Checks a constraint before a joint accessor reads fields that only its kind has. With a null
// isKind, any kind passes.
bool badConstraint(const cpConstraint* c, ::cpBool (*isKind)(const cpConstraint*), const char* why) {
    return refused(!c, kNull) || refused(isKind && !isKind(c), why);
}

// Written as a negation so that NaN is bad too. INFINITY passes: it stands for a body that does
// not move or does not turn.
bool badMass(cpFloat m) { return !(m > 0.0); }

// --- the spatial hash's reach ---------------------------------------------------
//
// Chipmunk's hash numbers the cell of a coordinate v floor(v / cell size) in
// int, and visits every cell of a box, or of a segment's path, one by one
// (chipmunk62.h says what is refused for that).

constexpr const char* kBeyondHash = "the box is beyond what the spatial hash may walk";
// How far from the origin, in cells, a box's sides may lie: well within int.
constexpr double kHashReach = 1 << 30;
// The cells a box may always cover, however few the hash has.
constexpr double kLeastCellBound = 1 << 16;

// A copy of the two numbers, so that a size can be tested before the space adopts it, as
// cpSpaceUseSpatialHash does.
struct HashSize {
    cpFloat cellSize = 0.0;
    int cells = 0;  // 0: Chipmunk's tree, which walks no cells
};

// Without a space or a record the result is the empty size, and everything fits.
HashSize hashOf(const cpSpace* space) {
    const SpaceExtra* x = space ? extra(space) : nullptr;
    return x ? HashSize{x->hashCellSize, x->hashCells} : HashSize{};
}

// The cell of coordinate v; NaN beyond the reach (or for NaN).
double cellOf(cpFloat v, const HashSize& hash) {
    // With a cell size of 50 the coordinate -10 lies in cell floor(-0.2) = -1. A NaN fails the
    // comparison below and so comes out as NaN.
    double cell = std::floor(v / hash.cellSize);
    return std::fabs(cell) <= kHashReach ? cell : NAN;
}

// A hash of 1000 cells still allows 65536 cells per box, one of 100000 cells allows 100000.
bool fewEnough(double cells, const HashSize& hash) {
    return !std::isnan(cells) && cells <= std::max(static_cast<double>(hash.cells), kLeastCellBound);
}

// Counts the cells a box covers. With a cell size of 100, a box from 0 to 250 across and 0 to 50
// up spans columns 0 to 2 and row 0: three cells.
bool boxFits(const HashSize& hash, cpBB bb) {
    if (!hash.cells) return true;
    double l = cellOf(bb.l, hash), b = cellOf(bb.b, hash), r = cellOf(bb.r, hash), t = cellOf(bb.t, hash);
    // One NaN among the four makes the sum NaN, so one test covers them all. It must come before
    // std::max, which could hide a NaN.
    if (std::isnan(l + b + r + t)) return false;
    // An upside-down box covers no cell.
    return fewEnough(std::max(0.0, r - l + 1) * std::max(0.0, t - b + 1), hash);
}

// A segment query walks the cells along the segment.
bool segmentFits(const HashSize& hash, cpVect a, cpVect b) {
    if (!hash.cells) return true;
    // One cell to start with and one for each border crossed. With a cell size of 10, a segment
    // from (0, 0) to (35, 12) gives 3 + 1 + 1 = 5. An end out of reach makes the sum NaN, which
    // does not fit.
    return fewEnough(std::fabs(cellOf(b.x, hash) - cellOf(a.x, hash)) +
                         std::fabs(cellOf(b.y, hash) - cellOf(a.y, hash)) + 1,
                     hash);
}

// The box of some points grown by a radius; NaN when any of them is.
class Box {
public:
    void add(cpVect p) {
        // Noted separately because std::min and std::max would keep the old bound here and the NaN
        // would be lost.
        if (std::isnan(p.x) || std::isnan(p.y)) _nan = true;
        _l = std::min(_l, p.x), _b = std::min(_b, p.y), _r = std::max(_r, p.x), _t = std::max(_t, p.y);
    }
    // The points (0, 0) and (10, 5) with radius 2 give the box from (-2, -2) to (12, 7). At least
    // one point must have been added.
    cpBB grown(cpFloat radius) const {
        // A box of NaN fails boxFits, so a shape at an undefined place is refused where a hash is
        // in use.
        if (_nan) return {NAN, NAN, NAN, NAN};
        return ::cpBBNew(_l - radius, _b - radius, _r + radius, _t + radius);
    }

private:
    // Starts inside out, so that the first point sets all four sides.
    cpFloat _l = INFINITY, _b = INFINITY, _r = -INFINITY, _t = -INFINITY;
    bool _nan = false;
};

// The box Chipmunk caches for the shape on a body at `t`.
cpBB boxAt(const cpShape* shape, cpTransform t) {
    // Only computes: the box stored in the shape stays as it is. It has to match what Chipmunk
    // would cache, or the checks built on it would let through a box they should refuse.
    Box box;
    switch (shape->klass->type) {
        case CP_CIRCLE_SHAPE:
            box.add(::cpTransformPoint(t, ::cpCircleShapeGetOffset(shape)));
            return box.grown(::cpCircleShapeGetRadius(shape));
        case CP_SEGMENT_SHAPE:
            box.add(::cpTransformPoint(t, ::cpSegmentShapeGetA(shape)));
            box.add(::cpTransformPoint(t, ::cpSegmentShapeGetB(shape)));
            return box.grown(::cpSegmentShapeGetRadius(shape));
        default:
            // All other shapes are polygons here, so their vertices decide.
            for (int i = 0, count = ::cpPolyShapeGetCount(shape); i < count; ++i)
                box.add(::cpTransformPoint(t, ::cpPolyShapeGetVert(shape, i)));
            return box.grown(::cpPolyShapeGetRadius(shape));
    }
}

// Whether the shape, on a body at `t`, fits the hash of the space it is in.
bool fitsAt(const cpShape* shape, cpTransform t) {
    // A shape in no space fits anywhere. The box is not even computed unless a hash is in use.
    HashSize hash = hashOf(shape->space);
    return !hash.cells || boxFits(hash, boxAt(shape, t));
}

// Whether every shape of the body fits with the body moved to (p, a).
bool moveFits(const cpBody* body, cpVect p, cpFloat a) {
    // Asked before anything is written, so a refused move leaves the body where it was.
    cpTransform t = transformAt(p, a);
    for (const cpShape* shape = body->shapeList; shape; shape = shape->next)
        if (!fitsAt(shape, t)) return false;
    return true;
}

// Whether every shape in the index fits `hash`: at its body's place, or
// as its cached box says.
bool indexFits(cpSpatialIndex* index, const HashSize& hash, bool cachedBoxes) {
    // Chipmunk's walk takes a plain function and one data pointer, so what the function needs
    // travels in this struct.
    struct Walk {
        const HashSize& hash;
        bool cachedBoxes;
        bool fits = true;
    } walk{hash, cachedBoxes};
    ::cpSpatialIndexEach(
        index,
        [](void* object, void* data) {
            auto* w = static_cast<Walk*>(data);
            auto* shape = static_cast<const cpShape*>(object);
            // The walk cannot be stopped early; after the first misfit the remaining shapes are
            // passed over without computing their boxes.
            if (w->fits) w->fits = boxFits(w->hash, w->cachedBoxes ? shape->bb : boxAt(shape, shape->body->transform));
        },
        &walk);
    return walk.fits;
}

// Whether a step of `dt` keeps every moving shape within the space's hash:
// the shapes of the bodies it moves where the step takes them, the others
// where their bodies are.
bool stepFits(cpSpace* space, cpFloat dt) {
    // Looks ahead without moving anything, so that cpSpaceStep can be refused as a whole.
    struct Walk {
        const cpSpace* space;
        cpFloat dt;
        HashSize hash;
        bool fits = true;
    } walk{space, dt, hashOf(space)};
    // Chipmunk's step of 0 does nothing.
    if (!walk.hash.cells || dt == 0.0) return true;
    ::cpSpatialIndexEach(
        space->dynamicShapes,
        [](void* object, void* data) {
            auto* w = static_cast<Walk*>(data);
            auto* shape = static_cast<const cpShape*>(object);
            const cpBody* body = shape->body;
            // A body in no space, or asleep, is not moved by the step; its shapes can still be in
            // the space and are tested where they are.
            bool moves = body->space == w->space && !::cpBodyIsSleeping(body);
            // Chipmunk's step moves the bodies before it changes their velocities, so the present
            // velocities decide where this step puts them.
            cpTransform t = moves ? transformAt(integratedPosition(body, w->dt), integratedAngle(body, w->dt))
                                  : body->transform;
            if (w->fits) w->fits = boxFits(w->hash, boxAt(shape, t));
        },
        &walk);
    return walk.fits;
}

}  // namespace

// --- refusals ---------------------------------------------------------------

void clearRefusal() { gRefusal = nullptr; }

// Reads and clears in one go, so the same refusal is not reported twice. Null when nothing was
// refused.
const char* takeRefusal() { return std::exchange(gRefusal, nullptr); }

// An optional hook that hears of each free call before it is checked: the object may be null or
// already released.
void (*freeCallObserver)(const void* object) = nullptr;

namespace {
// The object is passed only as an address; its state at this point is not promised.
void noteFreeCall(const void* object) {
    if (freeCallObserver) freeCallObserver(object);
}
}  // namespace

// Remembers the reason at construction and puts it back at the end of the scope, so that calls
// made in between neither add a refusal nor lose an earlier one.
KeepRefusal::KeepRefusal() : _kept(gRefusal) {}
KeepRefusal::~KeepRefusal() { gRefusal = _kept; }

// --- library ---------------------------------------------------------------

void cpInitChipmunk() {}
// Nothing to do for either: Chipmunk 7 needs no start-up call and numbers shapes per space.
void cpResetShapeIdCounter() {}

// --- areas and moments --------------------------------------------------------

cpFloat cpAreaForCircle(cpFloat r1, cpFloat r2) { return ::cpAreaForCircle(r1, r2); }
cpFloat cpAreaForSegment(cpVect a, cpVect b, cpFloat radius) { return ::cpAreaForSegment(a, b, radius); }
// For the clockwise unit square (0, 0), (0, 1), (1, 1), (1, 0) Chipmunk 7 gives -1, and the result
// here is 1, as 6.2 counts it.
cpFloat cpAreaForPoly(int numVerts, const cpVect* verts) {
    // No vertices at all is accepted, even with a null pointer; a count without an array is not.
    if (refused(numVerts < 0 || (numVerts && !verts), "no vertices")) return 0;
    // Chipmunk 7 counts the other winding as positive.
    return -::cpAreaForPoly(numVerts, verts, 0.0);
}
cpVect cpCentroidForPoly(int numVerts, const cpVect* verts) {
    if (refused(numVerts < 0 || (numVerts && !verts), "no vertices")) return {};
    return ::cpCentroidForPoly(numVerts, verts);
}
cpFloat cpMomentForBox(cpFloat m, cpFloat width, cpFloat height) { return ::cpMomentForBox(m, width, height); }
cpFloat cpMomentForBox2(cpFloat m, cpBB box) { return ::cpMomentForBox2(m, box); }
cpFloat cpMomentForCircle(cpFloat m, cpFloat r1, cpFloat r2, cpVect offset) {
    return ::cpMomentForCircle(m, r1, r2, offset);
}
cpFloat cpMomentForPoly(cpFloat m, int numVerts, const cpVect* verts, cpVect offset) {
    if (refused(numVerts < 0 || (numVerts && !verts), "no vertices")) return 0;
    // The last argument is the corner radius that Chipmunk 7 added; 6.2's call has none, so it is
    // 0.
    return ::cpMomentForPoly(m, numVerts, verts, offset, 0.0);
}
cpFloat cpMomentForSegment(cpFloat m, cpVect a, cpVect b) { return ::cpMomentForSegment(m, a, b, 0.0); }

// Checks that every three neighbouring vertices turn clockwise or run straight. Records no refusal
// itself: cpPolyShapeNew does that with its result.
bool cpPolyValidate(const cpVect* verts, int numVerts) {
    if (numVerts < 3 || !verts) return false;
    for (int i = 0; i < numVerts; ++i) {
        cpVect a = verts[i];
        // The index wraps around, so the corners at the end of the list are tested too.
        cpVect b = verts[(i + 1) % numVerts];
        cpVect c = verts[(i + 2) % numVerts];
        // A counter-clockwise turn (or NaN) breaks the rule.
        if (!(::cpvcross(::cpvsub(b, a), ::cpvsub(c, a)) <= 0.0)) return false;
    }
    // Points on one line pass every turn test with a cross product of 0; only the missing area
    // gives them away.
    return ::cpAreaForPoly(numVerts, verts, 0.0) != 0.0;
}

// --- bodies ---------------------------------------------------------------

cpBody* cpBodyNew(cpFloat m, cpFloat i) {
    if (refused(badMass(m) || badMass(i), "a mass and a moment are positive numbers")) return nullptr;
    cpBody* body;
    if (m == INFINITY)
        body = i == INFINITY ? ::cpBodyNewStatic() : ::cpBodyNewKinematic();
    else
        body = ::cpBodyNew(m, i);
    // The record exists before the handle is registered, as every function here that takes a body
    // reads it.
    adoptBody(body, new BodyExtra);
    cpHandles::add(body, CPKind::Body);
    return body;
}

cpBody* cpBodyNewStatic() { return cp62::cpBodyNew(INFINITY, INFINITY); }

// Makes an existing body as new, keeping its address, handle and user data. Refused as long as
// something depends on its present state.
cpBody* cpBodyInit(cpBody* body, cpFloat m, cpFloat i) {
    if (refused(!body, kNull) || refused(badMass(m) || badMass(i), "a mass and a moment are positive numbers"))
        return nullptr;
    BodyExtra* x = extra(body);
    if (refused(x->ownerSpace != nullptr, "a space's own static body") ||
        refused(body->space != nullptr, "the body is in a space") ||
        refused(x->refs > 0, "shapes or constraints are attached to the body"))
        return nullptr;
    // A body in no space and with nothing attached: its fields start again.
    // (Chipmunk 7's own init would check the mass against the body's old kind.)
    body->p = body->v = body->f = body->v_bias = body->cog = ::cpvzero;
    // Force and torque go too; they would otherwise act on the body in its next step.
    body->a = body->w = body->t = body->w_bias = 0.0;
    body->sleeping.root = body->sleeping.next = nullptr;
    // Chipmunk 7 derives a body's kind from its fields: an infinite idle time means static,
    // otherwise an infinite mass means kinematic. So (INFINITY, 5) gives a kinematic body, and its
    // moment becomes infinite as well.
    if (m == INFINITY) {
        body->m = body->i = INFINITY;
        body->m_inv = body->i_inv = 0.0;
        body->sleeping.idleTime = i == INFINITY ? INFINITY : 0.0;
    } else {
        body->m = m, body->m_inv = 1.0 / m;
        body->i = i, body->i_inv = 1.0 / i;
        body->sleeping.idleTime = 0.0;
    }
    // After p and a were cleared above, this gives the transform of an unturned body at the
    // origin.
    setTransform(body);
    x->velLimit = INFINITY;
    x->angVelLimit = INFINITY;
    return adoptBody(body, x);
}

cpBody* cpBodyInitStatic(cpBody* body) { return cp62::cpBodyInit(body, INFINITY, INFINITY); }

void cpBodyDestroy(cpBody* body) {
    // Only marks the handle. The body keeps its memory and its attachments until cpBodyFree.
    if (!refused(!body, kNull)) cpHandles::markDestroyed(body);
}

// Ends the owner's claim at once, but the memory goes only when no shape, constraint or space
// needs it any more.
void cpBodyFree(cpBody* body) {
    noteFreeCall(body);
    if (refused(!body, kNull)) return;
    BodyExtra* x = extra(body);
    // A second free is ignored without a reason being recorded; trying to free a space's static
    // body is a refusal.
    if (refused(x->ownerSpace != nullptr, "a space's own static body goes with its space") || x->released) return;
    x->released = true;
    // Scripts can no longer reach the body from here on, even if it lives on for its shapes.
    cpHandles::remove(body);
    if (body->space)
        removeFromSpaceWhenUnlocked(body->space, body, removeBodyNow);
    else
        maybeFreeBody(body);
}

void cpBodyActivate(cpBody* body) {
    if (!refused(!body, kNull)) ::cpBodyActivate(body);
}

void cpBodyActivateStatic(cpBody* body, cpShape* filter) {
    // Chipmunk asserts that the body is static and would end the process otherwise.
    if (refused(!body, kNull) || refused(::cpBodyGetType(body) != CP_BODY_TYPE_STATIC, "not a static body")) return;
    ::cpBodyActivateStatic(body, filter);
}

// Without a group the body starts one of its own.
void cpBodySleep(cpBody* body) { cp62::cpBodySleepWithGroup(body, nullptr); }

void cpBodySleepWithGroup(cpBody* body, cpBody* group) {
    // The order matters: the space is read only after it is known to exist, and the group only if
    // one was given.
    if (refused(!body, kNull) || refused(!isDynamic(body), "only dynamic bodies sleep") ||
        refused(!body->space, "the body is in no space") || refused(isLocked(body->space), kLocked) ||
        refused(body->space->sleepTimeThreshold == INFINITY, "sleeping is not enabled on the space") ||
        refused(group && (!::cpBodyIsSleeping(group) || group->space != body->space),
                "the group is no sleeping body of the space"))
        return;
    // Nothing is left to do for a sleeping body, but the request is a refusal unless it names the
    // group the body sleeps in.
    if (::cpBodyIsSleeping(body)) {
        // Already asleep: only in the group it is in.
        refused(!group || group->sleeping.root != body->sleeping.root, "the body sleeps in another group");
        return;
    }
    ::cpBodySleepWithGroup(body, group);
}

cpBool cpBodyIsSleeping(const cpBody* body) {
    return refused(!body, kNull) ? 0 : ::cpBodyIsSleeping(body) ? 1 : 0;
}
cpBool cpBodyIsStatic(const cpBody* body) {
    // Answers 1 for static bodies only: a kinematic body, with its infinite mass too, gives 0.
    return refused(!body, kNull) ? 0 : ::cpBodyGetType(const_cast<cpBody*>(body)) == CP_BODY_TYPE_STATIC;
}
// A rogue body is one that was not added to a space, so the space's step does not move it.
cpBool cpBodyIsRogue(const cpBody* body) { return refused(!body, kNull) ? 0 : body->space == nullptr; }

cpSpace* cpBodyGetSpace(const cpBody* body) { return refused(!body, kNull) ? nullptr : body->space; }
cpFloat cpBodyGetMass(const cpBody* body) { return refused(!body, kNull) ? 0 : body->m; }
void cpBodySetMass(cpBody* body, cpFloat m) {
    // Infinity is refused as well as NaN, since an infinite mass would change the body's kind in
    // Chipmunk 7.
    if (refused(!body, kNull) || refused(!isDynamic(body), "not a dynamic body") ||
        refused(!(m > 0.0 && m < INFINITY), "a mass is a positive finite number"))
        return;
    ::cpBodyActivate(body);
    body->m = m;
    // The integration and the solver work with the inverse, so the two must change together: mass
    // 4 gives 0.25.
    body->m_inv = 1.0 / m;
}
cpFloat cpBodyGetMoment(const cpBody* body) { return refused(!body, kNull) ? 0 : body->i; }
void cpBodySetMoment(cpBody* body, cpFloat i) {
    // Unlike a mass, a moment may be infinite here: its inverse is then 0 and torque no longer
    // turns the body.
    if (refused(!body, kNull) || refused(!isDynamic(body), "not a dynamic body") ||
        refused(badMass(i), "a moment is a positive number"))
        return;
    ::cpBodyActivate(body);
    body->i = i;
    body->i_inv = 1.0 / i;
}

// The setters write the fields as Chipmunk's own do, waking the body first,
// without its check for finite values: 6.2 takes any number.
cpVect cpBodyGetPos(const cpBody* body) { return refused(!body, kNull) ? cpVect{} : body->p; }
void cpBodySetPos(cpBody* body, cpVect pos) {
    // Tested before the body is woken, so a refused position changes nothing at all.
    if (refused(!body, kNull) || refused(!moveFits(body, pos, body->a), kBeyondHash)) return;
    ::cpBodyActivate(body);
    body->p = pos;
    // Without this the body would report its new position while its shapes stayed at the old one.
    setTransform(body);
}
cpVect cpBodyGetVel(const cpBody* body) { return refused(!body, kNull) ? cpVect{} : body->v; }
void cpBodySetVel(cpBody* body, cpVect vel) {
    if (refused(!body, kNull)) return;
    ::cpBodyActivate(body);
    body->v = vel;
}
cpVect cpBodyGetForce(const cpBody* body) { return refused(!body, kNull) ? cpVect{} : body->f; }
void cpBodySetForce(cpBody* body, cpVect force) {
    if (refused(!body, kNull)) return;
    ::cpBodyActivate(body);
    body->f = force;
}
cpFloat cpBodyGetAngle(const cpBody* body) { return refused(!body, kNull) ? 0 : body->a; }
void cpBodySetAngle(cpBody* body, cpFloat angle) {
    // Turning a body can also push a long shape out of the hash's reach, so it is checked like a
    // move.
    if (refused(!body, kNull) || refused(!moveFits(body, body->p, angle), kBeyondHash)) return;
    ::cpBodyActivate(body);
    body->a = angle;
    setTransform(body);
}
cpFloat cpBodyGetAngVel(const cpBody* body) { return refused(!body, kNull) ? 0 : body->w; }
void cpBodySetAngVel(cpBody* body, cpFloat angVel) {
    if (refused(!body, kNull)) return;
    ::cpBodyActivate(body);
    body->w = angVel;
}
cpFloat cpBodyGetTorque(const cpBody* body) { return refused(!body, kNull) ? 0 : body->t; }
void cpBodySetTorque(cpBody* body, cpFloat torque) {
    if (refused(!body, kNull)) return;
    ::cpBodyActivate(body);
    body->t = torque;
}
cpVect cpBodyGetRot(const cpBody* body) {
    // The first column of the transform, which is (cos a, sin a).
    return refused(!body, kNull) ? cpVect{} : cpVect{body->transform.a, body->transform.b};
}
cpFloat cpBodyGetVelLimit(const cpBody* body) { return refused(!body, kNull) ? 0 : extra(body)->velLimit; }
// Takes effect at the next velocity update; the present speed is not cut down here.
void cpBodySetVelLimit(cpBody* body, cpFloat limit) {
    if (refused(!body, kNull)) return;
    ::cpBodyActivate(body);
    extra(body)->velLimit = limit;
}
cpFloat cpBodyGetAngVelLimit(const cpBody* body) { return refused(!body, kNull) ? 0 : extra(body)->angVelLimit; }
void cpBodySetAngVelLimit(cpBody* body, cpFloat limit) {
    if (refused(!body, kNull)) return;
    ::cpBodyActivate(body);
    extra(body)->angVelLimit = limit;
}
void* cpBodyGetUserData(const cpBody* body) { return refused(!body, kNull) ? nullptr : extra(body)->userData; }
void cpBodySetUserData(cpBody* body, void* data) {
    if (refused(!body, kNull)) return;
    ::cpBodyActivate(body);
    extra(body)->userData = data;
}

void cpBodyUpdateVelocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt) {
    // Runs the same function as the space's step. For static and kinematic bodies it does nothing.
    if (!refused(!body, kNull)) updateVelocity(body, gravity, damping, dt);
}
void cpBodyUpdatePosition(cpBody* body, cpFloat dt) {
    // Uses the very sums that updatePosition uses, so the place tested is the place the body gets.
    if (refused(!body, kNull) ||
        refused(!moveFits(body, integratedPosition(body, dt), integratedAngle(body, dt)), kBeyondHash))
        return;
    updatePosition(body, dt);
}

cpVect cpBodyLocal2World(const cpBody* body, cpVect v) {
    return refused(!body, kNull) ? cpVect{} : ::cpBodyLocalToWorld(body, v);
}
cpVect cpBodyWorld2Local(const cpBody* body, cpVect v) {
    return refused(!body, kNull) ? cpVect{} : ::cpBodyWorldToLocal(body, v);
}
// `r` runs from the body's centre to the point where the force acts, in world axes.
void cpBodyApplyForce(cpBody* body, cpVect force, cpVect r) {
    if (refused(!body, kNull)) return;
    ::cpBodyActivate(body);
    body->f = ::cpvadd(body->f, force);
    // A force of (0, 3) at r (2, 0) adds a torque of 2 * 3 = 6. Both sums stay until
    // cpBodyResetForces or a setter changes them.
    body->t += ::cpvcross(r, force);
}
void cpBodyApplyImpulse(cpBody* body, cpVect impulse, cpVect r) {
    if (refused(!body, kNull)) return;
    ::cpBodyActivate(body);
    // Changes the velocity at once, without waiting for a step: an impulse of (4, 0) on a mass of
    // 2 adds (2, 0). Where the inverse mass is 0, nothing changes.
    body->v = ::cpvadd(body->v, ::cpvmult(impulse, body->m_inv));
    body->w += body->i_inv * ::cpvcross(r, impulse);
}
void cpBodyResetForces(cpBody* body) {
    if (refused(!body, kNull)) return;
    ::cpBodyActivate(body);
    body->f = ::cpvzero;
    body->t = 0.0;
}
cpVect cpBodyGetVelAtWorldPoint(const cpBody* body, cpVect point) {
    return refused(!body, kNull) ? cpVect{} : ::cpBodyGetVelocityAtWorldPoint(body, point);
}
cpVect cpBodyGetVelAtLocalPoint(const cpBody* body, cpVect point) {
    return refused(!body, kNull) ? cpVect{} : ::cpBodyGetVelocityAtLocalPoint(body, point);
}
cpFloat cpBodyKineticEnergy(const cpBody* body) { return refused(!body, kNull) ? 0 : ::cpBodyKineticEnergy(body); }

// Chipmunk's own lock, declared by chipmunk_private.h without C linkage.
void lockSpace(cpSpace* space) __asm__("cpSpaceLock");
// The label ties this declaration to the library's C symbol. The linker compares only the name, so
// the parameters must be kept equal to Chipmunk's by hand. When asked to, the last unlock runs the
// waiting post-step callbacks.
void unlockSpace(cpSpace* space, ::cpBool runPostStep) __asm__("cpSpaceUnlock");

// A body's lists change only with its space: locked for the walk, as the
// space's own walks lock it, the space keeps them (and what is on them)
// whole whatever the walk's function does; post-step callbacks run after.
class BodyWalk {
public:
    // Keeps the space rather than the body, since the destructor must unlock the same space that
    // was locked here.
    explicit BodyWalk(cpBody* body) : _space(body->space) {
        if (_space) lockSpace(_space);
    }
    // The callbacks run from here may free the body or what was on its lists, so nothing may use
    // them once the walk has ended.
    ~BodyWalk() {
        if (_space) unlockSpace(_space, cpTrue);
    }
    // A copy would unlock a second time for a single lock.
    BodyWalk(const BodyWalk&) = delete;
    BodyWalk& operator=(const BodyWalk&) = delete;

private:
    cpSpace* _space;
};

void cpBodyEachShape(cpBody* body, cpBodyShapeIteratorFunc func, void* data) {
    if (refused(!body || !func, kNull)) return;
    // Lives until the function returns, so the lock covers the whole walk. Objects freed by `func`
    // leave only when it ends.
    BodyWalk walk(body);
    ::cpBodyEachShape(body, func, data);
}
void cpBodyEachConstraint(cpBody* body, cpBodyConstraintIteratorFunc func, void* data) {
    if (refused(!body || !func, kNull)) return;
    BodyWalk walk(body);
    ::cpBodyEachConstraint(body, func, data);
}
void cpBodyEachArbiter(cpBody* body, cpBodyArbiterIteratorFunc func, void* data) {
    if (refused(!body || !func, kNull)) return;
    // Carries the caller's function and data through Chipmunk's single data pointer. It may lie on
    // the stack because the walk ends before this function does.
    struct Context {
        cpBodyArbiterIteratorFunc func;
        void* data;
    } context{func, data};
    BodyWalk walk(body);
    ::cpBodyEachArbiter(
        body,
        [](cpBody* b, cpArbiter* arb, void* c) {
            auto* context = static_cast<Context*>(c);
            // An arbiter may be met here for the first time, without any handler having seen it,
            // so it is registered before the caller gets it.
            noteArbiter(b->space, arb);
            context->func(b, arb, context->data);
        },
        &context);
}

// 0 for bodies of infinite mass.
cpFloat bodyMassInverse(const cpBody* body) { return refused(!body, kNull) ? 0 : body->m_inv; }
cpFloat bodyMomentInverse(const cpBody* body) { return refused(!body, kNull) ? 0 : body->i_inv; }
// Shapes and constraints that hold the body, whether or not they are in a space.
int bodyAttachmentCount(const cpBody* body) { return refused(!body, kNull) ? 0 : extra(body)->refs; }

// A hook that tells whether scripts still hold an object. While it is null, no body goes by
// itself.
bool (*heldByScript)(const void* object) = nullptr;

// Only marks the body: even one that nothing uses stays until the next time a user lets go of it.
void bodyFreeWhenUnused(cpBody* body) {
    if (!refused(!body, kNull) && !refused(extra(body)->ownerSpace != nullptr, "a space's own static body"))
        extra(body)->freeWhenUnused = true;
}

// For a user outside the shim's own counts, such as a script. The body may be freed by this call.
void bodyLetGo(cpBody* body) {
    if (!refused(!body, kNull)) letGo(body);
}

// --- shapes -----------------------------------------------------------------

cpShape* cpCircleShapeNew(cpBody* body, cpFloat radius, cpVect offset) {
    // The body reference is taken in adoptShape, so a refused call leaves nothing to undo.
    if (refused(!body, kNull)) return nullptr;
    return adoptShape(::cpCircleShapeNew(body, radius, offset), CPKind::CircleShape);
}

cpShape* cpSegmentShapeNew(cpBody* body, cpVect a, cpVect b, cpFloat radius) {
    if (refused(!body, kNull)) return nullptr;
    return adoptShape(::cpSegmentShapeNew(body, a, b, radius), CPKind::SegmentShape);
}

cpShape* cpPolyShapeNew(cpBody* body, int numVerts, const cpVect* verts, cpVect offset) {
    if (refused(!body, kNull) ||
        refused(!cpPolyValidate(verts, numVerts), "the polygon is not convex and wound clockwise"))
        return nullptr;
    // Chipmunk 7 takes the other winding: the same vertices, reversed.
    std::vector<cpVect> reversed(static_cast<std::size_t>(numVerts));
    // With four vertices, vertex 0 goes to place 3 and vertex 3 to place 0. The offset is added to
    // the coordinates, so the stored shape knows no offset of its own.
    for (int i = 0; i < numVerts; ++i) reversed[static_cast<std::size_t>(numVerts - 1 - i)] = ::cpvadd(verts[i], offset);
    // The raw constructor keeps count and order of the vertices. The one that builds a hull could
    // drop some, and the index arithmetic below would no longer fit.
    cpShape* shape = adoptShape(::cpPolyShapeNewRaw(body, numVerts, reversed.data(), 0.0), CPKind::PolyShape);
    // 6.2's plane i runs from vertex i to vertex i + 1: Chipmunk 7's plane
    // n - 1 - i, which holds the same normal and the vertex it starts from.
    const auto* poly = reinterpret_cast<const cpPolyShape*>(shape);
    std::vector<cpSplittingPlane>& planes = extra(shape)->planes;
    // Brought to its final size before any element's address is registered.
    planes.resize(static_cast<std::size_t>(numVerts));
    for (int i = 0; i < numVerts; ++i) {
        // Chipmunk stores the planes moved with the body first and the original ones behind them,
        // hence the added count. For four vertices, 6.2's plane 0 is entry 4 + 3 = 7.
        const ::cpSplittingPlane& p = poly->planes[poly->count + (numVerts - 1 - i)];
        // The distance of the plane from the body's centre along its normal; any point on the edge
        // would give the same number.
        planes[static_cast<std::size_t>(i)] = {p.n, ::cpvdot(p.n, p.v0)};
    }
    for (cpSplittingPlane& plane : planes) cpHandles::add(&plane, CPKind::SplittingPlane);
    return shape;
}

cpShape* cpBoxShapeNew(cpBody* body, cpFloat width, cpFloat height) {
    return cpBoxShapeNew2(body, ::cpBBNew(-width / 2, -height / 2, width / 2, height / 2));
}

cpShape* cpBoxShapeNew2(cpBody* body, cpBB box) {
    // Clockwise from the lower left, as cpPolyValidate demands. A box without area, or with just
    // one pair of sides exchanged, is therefore refused.
    const cpVect verts[] = {{box.l, box.b}, {box.l, box.t}, {box.r, box.t}, {box.r, box.b}};
    return cpPolyShapeNew(body, 4, verts, ::cpvzero);
}

void cpShapeDestroy(cpShape* shape) {
    // Only marks the handle; the shape stays attached to its body until it is freed.
    if (!refused(!shape, kNull)) cpHandles::markDestroyed(shape);
}

// Everything by which others find the shape goes now, and the memory when its space is not locked.
void cpShapeFree(cpShape* shape) {
    noteFreeCall(shape);
    if (refused(!shape, kNull)) return;
    ShapeExtra* x = extra(shape);
    if (x->released) return;
    x->released = true;
    // The planes have handles of their own, which must go while the vector they point into still
    // exists.
    for (cpSplittingPlane& plane : x->planes) cpHandles::remove(&plane);
    cpHandles::remove(shape);
    forgetShapeInQueryInfos(shape);
    if (shape->space)
        removeFromSpaceWhenUnlocked(shape->space, shape, removeShapeNow);
    else
        freeShapeNow(shape);
}

// A shape in a space keeps a box its space's hash can take: Chipmunk files
// it with that box when its body sleeps or wakes.
cpBB cpShapeCacheBB(cpShape* shape) {
    if (refused(!shape, kNull) || refused(!fitsAt(shape, shape->body->transform), kBeyondHash)) return {};
    return ::cpShapeCacheBB(shape);
}
cpBB cpShapeUpdate(cpShape* shape, cpVect pos, cpVect rot) {
    if (refused(!shape, kNull)) return {};
    // Builds the matrix from the rotation as given, without making its length 1: a vector of
    // another length would also scale the shape.
    cpTransform t = cpTransformNewTranspose(rot.x, -rot.y, pos.x, rot.y, rot.x, pos.y);
    if (refused(!fitsAt(shape, t), kBeyondHash)) return {};
    return ::cpShapeUpdate(shape, t);
}
cpBB cpShapeGetBB(const cpShape* shape) { return refused(!shape, kNull) ? cpBB{} : shape->bb; }
cpBool cpShapeActive(const cpShape* shape) {
    return refused(!shape, kNull) ? 0 : ::cpShapeActive(const_cast<cpShape*>(shape)) ? 1 : 0;
}
cpBool cpShapePointQuery(cpShape* shape, cpVect p) {
    if (refused(!shape, kNull)) return 0;
    cpPointQueryInfo info;
    // The distance is negative inside the shape, so a point exactly on the edge does not count as
    // a hit.
    return ::cpShapePointQuery(shape, p, &info) < 0.0 ? 1 : 0;
}
cpFloat cpShapeNearestPointQuery(cpShape* shape, cpVect p, cpNearestPointQueryInfo* out) {
    if (refused(!shape, kNull)) return 0;
    cpPointQueryInfo info;
    cpFloat d = ::cpShapePointQuery(shape, p, &info);
    // Copied field by field into 6.2's record. The distance is negative when the point lies
    // inside.
    if (out) *out = {const_cast<cpShape*>(info.shape), info.point, info.distance, info.gradient};
    return d;
}
cpBool cpShapeSegmentQuery(cpShape* shape, cpVect a, cpVect b, cpSegmentQueryInfo* out) {
    if (refused(!shape, kNull)) return 0;
    ::cpSegmentQueryInfo info;
    bool hit = ::cpShapeSegmentQuery(shape, a, b, 0.0, &info);
    // On a miss the record has no shape and a fraction of 1, the end of the segment, so no field
    // is left undefined.
    if (out) *out = hit ? cpSegmentQueryInfo{shape, info.alpha, info.normal} : cpSegmentQueryInfo{nullptr, 1.0, {}};
    return hit ? 1 : 0;
}

cpSpace* cpShapeGetSpace(const cpShape* shape) { return refused(!shape, kNull) ? nullptr : shape->space; }
cpBody* cpShapeGetBody(const cpShape* shape) { return refused(!shape, kNull) ? nullptr : shape->body; }
// Only for a shape outside any space, since Chipmunk files shapes in a space by way of their body.
void cpShapeSetBody(cpShape* shape, cpBody* body) {
    if (refused(!shape || !body, kNull) ||
        refused(::cpShapeActive(shape), "the body of a shape in a space cannot change"))
        return;
    cpBody* old = shape->body;
    // Without this, setting the same body again would take and drop a reference, and the drop
    // could count as its last user letting go.
    if (old == body) return;
    // The new body is counted first, and the old one let go only after the shape points away from
    // it, as that may free it.
    ++extra(body)->refs;
    ::cpShapeSetBody(shape, body);
    dropBodyRef(old);
}
cpCollisionType cpShapeGetCollisionType(const cpShape* shape) {
    // Chipmunk 7 stores types as wide as a pointer; only the 32 bits that the setter wrote are
    // handed back.
    return cpCollisionType(refused(!shape, kNull) ? 0 : static_cast<uint32_t>(shape->type));
}
void cpShapeSetCollisionType(cpShape* shape, cpCollisionType type) {
    if (refused(!shape, kNull)) return;
    ::cpShapeSetCollisionType(shape, static_cast<uint32_t>(type));
}
cpFloat cpShapeGetElasticity(const cpShape* shape) { return refused(!shape, kNull) ? 0 : shape->e; }
void cpShapeSetElasticity(cpShape* shape, cpFloat e) {
    // The negated comparison refuses NaN along with negative numbers; the friction setter does the
    // same.
    if (refused(!shape, kNull) || refused(!(e >= 0.0), "an elasticity is not negative")) return;
    ::cpShapeSetElasticity(shape, e);
}
cpFloat cpShapeGetFriction(const cpShape* shape) { return refused(!shape, kNull) ? 0 : shape->u; }
void cpShapeSetFriction(cpShape* shape, cpFloat u) {
    if (refused(!shape, kNull) || refused(!(u >= 0.0), "a friction is not negative")) return;
    ::cpShapeSetFriction(shape, u);
}
cpGroup cpShapeGetGroup(const cpShape* shape) {
    return cpGroup(refused(!shape, kNull) ? 0 : static_cast<uint32_t>(shape->filter.group));
}
void cpShapeSetGroup(cpShape* shape, cpGroup group) {
    if (refused(!shape, kNull)) return;
    ::cpShapeFilter filter = shape->filter;
    // Only the group changes: the filter is copied first so that the shape keeps its layers.
    filter.group = static_cast<uint32_t>(group);
    ::cpShapeSetFilter(shape, filter);
}
// Categories and mask are set to the same value, so either could answer.
cpLayers cpShapeGetLayers(const cpShape* shape) { return refused(!shape, kNull) ? 0 : shape->filter.categories; }
void cpShapeSetLayers(cpShape* shape, cpLayers layers) {
    if (refused(!shape, kNull)) return;
    // 6.2 lets two shapes touch when their layers share a bit: a shape is in
    // its layers and meets those same layers.
    ::cpShapeFilter filter = shape->filter;
    filter.categories = layers;
    filter.mask = layers;
    ::cpShapeSetFilter(shape, filter);
}
cpBool cpShapeGetSensor(const cpShape* shape) { return refused(!shape, kNull) ? 0 : extra(shape)->sensor; }
void cpShapeSetSensor(cpShape* shape, cpBool sensor) {
    if (refused(!shape, kNull)) return;
    ::cpShapeSetSensor(shape, sensor != 0);
    // Chipmunk keeps only yes or no, so the caller's number is stored here for the getter.
    extra(shape)->sensor = sensor;
}
cpVect cpShapeGetSurfaceVelocity(const cpShape* shape) { return refused(!shape, kNull) ? cpVect{} : shape->surfaceV; }
void cpShapeSetSurfaceVelocity(cpShape* shape, cpVect v) {
    if (!refused(!shape, kNull)) ::cpShapeSetSurfaceVelocity(shape, v);
}

cpVect cpCircleShapeGetOffset(const cpShape* shape) {
    // A null shape is refused with the same reason, as it is of no type.
    return refused(!isShapeOfType(shape, CP_CIRCLE_SHAPE), "not a circle shape") ? cpVect{}
                                                                                  : ::cpCircleShapeGetOffset(shape);
}
cpFloat cpCircleShapeGetRadius(const cpShape* shape) {
    return refused(!isShapeOfType(shape, CP_CIRCLE_SHAPE), "not a circle shape") ? 0 : ::cpCircleShapeGetRadius(shape);
}
cpVect cpSegmentShapeGetA(const cpShape* shape) {
    return refused(!isShapeOfType(shape, CP_SEGMENT_SHAPE), "not a segment shape") ? cpVect{}
                                                                                    : ::cpSegmentShapeGetA(shape);
}
cpVect cpSegmentShapeGetB(const cpShape* shape) {
    return refused(!isShapeOfType(shape, CP_SEGMENT_SHAPE), "not a segment shape") ? cpVect{}
                                                                                    : ::cpSegmentShapeGetB(shape);
}
cpVect cpSegmentShapeGetNormal(const cpShape* shape) {
    return refused(!isShapeOfType(shape, CP_SEGMENT_SHAPE), "not a segment shape") ? cpVect{}
                                                                                    : ::cpSegmentShapeGetNormal(shape);
}
cpFloat cpSegmentShapeGetRadius(const cpShape* shape) {
    return refused(!isShapeOfType(shape, CP_SEGMENT_SHAPE), "not a segment shape") ? 0
                                                                                    : ::cpSegmentShapeGetRadius(shape);
}
void cpSegmentShapeSetNeighbors(cpShape* shape, cpVect prev, cpVect next) {
    if (!refused(!isShapeOfType(shape, CP_SEGMENT_SHAPE), "not a segment shape"))
        ::cpSegmentShapeSetNeighbors(shape, prev, next);
}
int cpPolyShapeGetNumVerts(const cpShape* shape) {
    return refused(!isShapeOfType(shape, CP_POLY_SHAPE), "not a poly shape") ? 0 : ::cpPolyShapeGetCount(shape);
}
// Vertices come back with the offset given at creation already added.
cpVect cpPolyShapeGetVert(const cpShape* shape, int index) {
    if (refused(!isShapeOfType(shape, CP_POLY_SHAPE), "not a poly shape")) return {};
    int count = ::cpPolyShapeGetCount(shape);
    if (refused(index < 0 || index >= count, "no vertex of that index")) return {};
    // Undoes the reversal made in cpPolyShapeNew: of four vertices, index 0 is Chipmunk's vertex
    // 3.
    return ::cpPolyShapeGetVert(shape, count - 1 - index);
}

// Writes the box without filing the shape anew. It stands until Chipmunk next works the box out
// from the body.
void shapeSetCachedBB(cpShape* shape, cpBB bb) {
    if (!refused(!shape, kNull) && !refused(!boxFits(hashOf(shape->space), bb), kBeyondHash)) shape->bb = bb;
}
cpVect segmentShapeTangentA(const cpShape* shape) {
    if (refused(!isShapeOfType(shape, CP_SEGMENT_SHAPE), "not a segment shape")) return {};
    // The cast holds because the common cpShape part is the first member of a segment shape.
    return reinterpret_cast<const cpSegmentShape*>(shape)->a_tangent;
}
cpVect segmentShapeTangentB(const cpShape* shape) {
    if (refused(!isShapeOfType(shape, CP_SEGMENT_SHAPE), "not a segment shape")) return {};
    return reinterpret_cast<const cpSegmentShape*>(shape)->b_tangent;
}
// Points to one plane per vertex, cpPolyShapeGetNumVerts in number. The shape's record owns them,
// so the pointer ends with the shape.
const cpSplittingPlane* polyShapePlanes(const cpShape* shape) {
    if (refused(!isShapeOfType(shape, CP_POLY_SHAPE), "not a poly shape")) return nullptr;
    return extra(shape)->planes.data();
}

// The native memory behind an object, chosen by its registered kind and not by reading the object
// first. It counts the main structures, not what Chipmunk allocates inside a space.
std::size_t objectBytes(const void* object) {
    constexpr std::size_t kShape = sizeof(ShapeExtra), kJoint = sizeof(ConstraintExtra);
    switch (cpHandles::kindOf(object)) {
        // Its static body is part of it, with a record beside.
        case CPKind::Space: return sizeof(cpSpace) + sizeof(SpaceExtra) + sizeof(BodyExtra);
        case CPKind::Body: return sizeof(cpBody) + sizeof(BodyExtra);
        case CPKind::CircleShape: return sizeof(cpCircleShape) + kShape;
        case CPKind::SegmentShape: return sizeof(cpSegmentShape) + kShape;
        case CPKind::PolyShape: {
            const auto* poly = static_cast<const cpPolyShape*>(object);
            // Chipmunk keeps two planes a vertex, inline up to a few vertices.
            const std::size_t chipmunkPlanes =
                poly->count > CP_POLY_SHAPE_INLINE_ALLOC ? 2 * poly->count * sizeof(::cpSplittingPlane) : 0;
            // Uses the capacity, which is what the vector really occupies, not its size.
            const std::size_t ownPlanes = extra(&poly->shape)->planes.capacity() * sizeof(cpSplittingPlane);
            return sizeof(cpPolyShape) + chipmunkPlanes + kShape + ownPlanes;
        }
        case CPKind::PinJoint: return sizeof(cpPinJoint) + kJoint;
        case CPKind::SlideJoint: return sizeof(cpSlideJoint) + kJoint;
        case CPKind::PivotJoint: return sizeof(cpPivotJoint) + kJoint;
        case CPKind::GrooveJoint: return sizeof(cpGrooveJoint) + kJoint;
        case CPKind::DampedSpring: return sizeof(cpDampedSpring) + kJoint;
        case CPKind::DampedRotarySpring: return sizeof(cpDampedRotarySpring) + kJoint;
        case CPKind::RotaryLimitJoint: return sizeof(cpRotaryLimitJoint) + kJoint;
        case CPKind::RatchetJoint: return sizeof(cpRatchetJoint) + kJoint;
        case CPKind::GearJoint: return sizeof(cpGearJoint) + kJoint;
        case CPKind::SimpleMotor: return sizeof(cpSimpleMotor) + kJoint;
        case CPKind::SegmentQueryInfo: return sizeof(cpSegmentQueryInfo);
        case CPKind::NearestPointQueryInfo: return sizeof(cpNearestPointQueryInfo);
        case CPKind::None:
        // Arbiters belong to their space, and planes were counted with their shape, so neither
        // adds anything.
        case CPKind::Arbiter:
        case CPKind::SplittingPlane: return 0;
    }
    return 0;
}

template <class Info, CPKind kind>
Info* newQueryInfo() {
    // Zeroed, so its shape is null until a query fills it. `Info` and `kind` must name the same
    // record type, or objectBytes would answer for the wrong one.
    auto* info = new Info{};
    cpHandles::add(info, kind);
    liveQueryInfos<Info>.insert(info);
    return info;
}

template <class Info>
void freeQueryInfo(Info* info) {
    noteFreeCall(info);
    cpHandles::remove(info);
    // Taken off the list before the delete, as forgetShapeInQueryInfos writes to every record on
    // it.
    liveQueryInfos<Info>.erase(info);
    delete info;
}

cpSegmentQueryInfo* segmentQueryInfoNew() {
    return newQueryInfo<cpSegmentQueryInfo, CPKind::SegmentQueryInfo>();
}
void segmentQueryInfoFree(cpSegmentQueryInfo* info) { freeQueryInfo(info); }
cpNearestPointQueryInfo* nearestPointQueryInfoNew() {
    return newQueryInfo<cpNearestPointQueryInfo, CPKind::NearestPointQueryInfo>();
}
void nearestPointQueryInfoFree(cpNearestPointQueryInfo* info) { freeQueryInfo(info); }

// --- arbiters -----------------------------------------------------------------

namespace {
bool badContact(const cpArbiter* arb, int i) {
    // The count is read only after the arbiter is known to exist.
    return refused(!arb, kNull) || refused(i < 0 || i >= ::cpArbiterGetCount(arb), "no contact of that index");
}

// The sum over the contacts of each one's impulse in the normal's frame,
// as the second shape receives it.
cpVect sumImpulses(const cpArbiter* arb, bool withFriction) {
    // Stays at zero when the arbiter has no contacts.
    cpVect sum = ::cpvzero;
    for (int i = 0, count = ::cpArbiterGetCount(arb); i < count; ++i) {
        const cpContact& con = arb->contacts[i];
        // Turns (normal part, friction part) from the normal's frame into world axes. With normal
        // (0, 1), 5 along it and 2 of friction this adds (-2, 5); without friction (0, 5).
        sum = ::cpvadd(sum, ::cpvrotate(arb->n, ::cpv(con.jnAcc, withFriction ? con.jtAcc : 0.0)));
    }
    // When the shapes are presented swapped, the second one is the other shape, which receives the
    // opposite impulse.
    return arb->swapped ? ::cpvneg(sum) : sum;
}
}  // namespace

int cpArbiterGetCount(const cpArbiter* arb) { return refused(!arb, kNull) ? 0 : ::cpArbiterGetCount(arb); }
// Chipmunk 7 has one normal for all contacts, so the index is checked but does not change the
// answer.
cpVect cpArbiterGetNormal(const cpArbiter* arb, int i) {
    return badContact(arb, i) ? cpVect{} : ::cpArbiterGetNormal(arb);
}
cpVect cpArbiterGetPoint(const cpArbiter* arb, int i) {
    if (badContact(arb, i)) return {};
    // Chipmunk 7 gives a point on each shape's surface and 6.2 a single one: the middle. From (10,
    // 0) and (8, 0) it makes (9, 0).
    return ::cpvlerp(::cpArbiterGetPointA(arb, i), ::cpArbiterGetPointB(arb, i), 0.5);
}
cpFloat cpArbiterGetDepth(const cpArbiter* arb, int i) { return badContact(arb, i) ? 0 : ::cpArbiterGetDepth(arb, i); }
cpFloat cpArbiterGetElasticity(const cpArbiter* arb) { return refused(!arb, kNull) ? 0 : arb->e; }
void cpArbiterSetElasticity(cpArbiter* arb, cpFloat e) {
    if (!refused(!arb, kNull)) ::cpArbiterSetRestitution(arb, e);
}
cpFloat cpArbiterGetFriction(const cpArbiter* arb) { return refused(!arb, kNull) ? 0 : arb->u; }
void cpArbiterSetFriction(cpArbiter* arb, cpFloat u) {
    if (!refused(!arb, kNull)) ::cpArbiterSetFriction(arb, u);
}
cpVect cpArbiterGetSurfaceVelocity(cpArbiter* arb) {
    return refused(!arb, kNull) ? cpVect{} : ::cpArbiterGetSurfaceVelocity(arb);
}
void cpArbiterSetSurfaceVelocity(cpArbiter* arb, cpVect vr) {
    if (!refused(!arb, kNull)) ::cpArbiterSetSurfaceVelocity(arb, vr);
}
void cpArbiterIgnore(cpArbiter* arb) {
    if (!refused(!arb, kNull)) ::cpArbiterIgnore(arb);
}
cpBool cpArbiterIsFirstContact(const cpArbiter* arb) {
    return refused(!arb, kNull) ? 0 : ::cpArbiterIsFirstContact(arb) ? 1 : 0;
}
cpVect cpArbiterTotalImpulse(const cpArbiter* arb) { return refused(!arb, kNull) ? cpVect{} : sumImpulses(arb, false); }
cpVect cpArbiterTotalImpulseWithFriction(const cpArbiter* arb) {
    return refused(!arb, kNull) ? cpVect{} : sumImpulses(arb, true);
}
cpFloat cpArbiterTotalKE(const cpArbiter* arb) { return refused(!arb, kNull) ? 0 : ::cpArbiterTotalKE(arb); }
void cpArbiterGetShapes(const cpArbiter* arb, cpShape** a, cpShape** b) {
    // Start as null, so that a refused call still writes something defined to the caller's
    // pointers. Either pointer may be null if it is not wanted.
    cpShape *first = nullptr, *second = nullptr;
    if (!refused(!arb, kNull)) ::cpArbiterGetShapes(arb, &first, &second);
    if (a) *a = first;
    if (b) *b = second;
}
void cpArbiterGetBodies(const cpArbiter* arb, cpBody** a, cpBody** b) {
    cpBody *first = nullptr, *second = nullptr;
    if (!refused(!arb, kNull)) ::cpArbiterGetBodies(arb, &first, &second);
    if (a) *a = first;
    if (b) *b = second;
}
// The shape as Chipmunk stores it, whatever order is being presented; cpArbiterGetShapes follows
// the swapped flag instead.
cpShape* arbiterShapeA(const cpArbiter* arb) { return refused(!arb, kNull) ? nullptr : const_cast<cpShape*>(arb->a); }
cpShape* arbiterShapeB(const cpArbiter* arb) { return refused(!arb, kNull) ? nullptr : const_cast<cpShape*>(arb->b); }
cpBody* arbiterBodyA(const cpArbiter* arb) { return refused(!arb, kNull) ? nullptr : arb->body_a; }
cpBody* arbiterBodyB(const cpArbiter* arb) { return refused(!arb, kNull) ? nullptr : arb->body_b; }

// --- constraints --------------------------------------------------------------

cpConstraint* cpDampedRotarySpringNew(cpBody* a, cpBody* b, cpFloat restAngle, cpFloat stiffness, cpFloat damping) {
    if (badJointBodies(a, b)) return nullptr;
    return adoptConstraint(::cpDampedRotarySpringNew(a, b, restAngle, stiffness, damping), CPKind::DampedRotarySpring);
}
cpConstraint* cpDampedSpringNew(cpBody* a, cpBody* b, cpVect anchr1, cpVect anchr2, cpFloat restLength,
                                cpFloat stiffness, cpFloat damping) {
    if (badJointBodies(a, b)) return nullptr;
    return adoptConstraint(::cpDampedSpringNew(a, b, anchr1, anchr2, restLength, stiffness, damping),
                           CPKind::DampedSpring);
}
cpConstraint* cpGearJointNew(cpBody* a, cpBody* b, cpFloat phase, cpFloat ratio) {
    if (badJointBodies(a, b)) return nullptr;
    return adoptConstraint(::cpGearJointNew(a, b, phase, ratio), CPKind::GearJoint);
}
cpConstraint* cpGrooveJointNew(cpBody* a, cpBody* b, cpVect grooveA, cpVect grooveB, cpVect anchr2) {
    if (badJointBodies(a, b)) return nullptr;
    return adoptConstraint(::cpGrooveJointNew(a, b, grooveA, grooveB, anchr2), CPKind::GrooveJoint);
}
cpConstraint* cpPinJointNew(cpBody* a, cpBody* b, cpVect anchr1, cpVect anchr2) {
    if (badJointBodies(a, b)) return nullptr;
    return adoptConstraint(::cpPinJointNew(a, b, anchr1, anchr2), CPKind::PinJoint);
}
// The pivot is one point in world coordinates, which Chipmunk turns into an anchor on each body
// from where the bodies are now. Place them first.
cpConstraint* cpPivotJointNew(cpBody* a, cpBody* b, cpVect pivot) {
    if (badJointBodies(a, b)) return nullptr;
    return adoptConstraint(::cpPivotJointNew(a, b, pivot), CPKind::PivotJoint);
}
// Takes the two anchors directly, each in its own body's coordinates.
cpConstraint* cpPivotJointNew2(cpBody* a, cpBody* b, cpVect anchr1, cpVect anchr2) {
    if (badJointBodies(a, b)) return nullptr;
    return adoptConstraint(::cpPivotJointNew2(a, b, anchr1, anchr2), CPKind::PivotJoint);
}
cpConstraint* cpRatchetJointNew(cpBody* a, cpBody* b, cpFloat phase, cpFloat ratchet) {
    if (badJointBodies(a, b)) return nullptr;
    return adoptConstraint(::cpRatchetJointNew(a, b, phase, ratchet), CPKind::RatchetJoint);
}
cpConstraint* cpRotaryLimitJointNew(cpBody* a, cpBody* b, cpFloat min, cpFloat max) {
    if (badJointBodies(a, b)) return nullptr;
    return adoptConstraint(::cpRotaryLimitJointNew(a, b, min, max), CPKind::RotaryLimitJoint);
}
cpConstraint* cpSimpleMotorNew(cpBody* a, cpBody* b, cpFloat rate) {
    if (badJointBodies(a, b)) return nullptr;
    return adoptConstraint(::cpSimpleMotorNew(a, b, rate), CPKind::SimpleMotor);
}
cpConstraint* cpSlideJointNew(cpBody* a, cpBody* b, cpVect anchr1, cpVect anchr2, cpFloat min, cpFloat max) {
    if (badJointBodies(a, b)) return nullptr;
    return adoptConstraint(::cpSlideJointNew(a, b, anchr1, anchr2, min, max), CPKind::SlideJoint);
}

void cpConstraintDestroy(cpConstraint* constraint) {
    // Only marks the handle; the joint goes on holding its bodies until it is freed.
    if (!refused(!constraint, kNull)) cpHandles::markDestroyed(constraint);
}

// The handle goes at once. The joint itself waits for a locked space, and its references on both
// bodies last as long.
void cpConstraintFree(cpConstraint* constraint) {
    noteFreeCall(constraint);
    if (refused(!constraint, kNull)) return;
    ConstraintExtra* x = extra(constraint);
    if (x->released) return;
    x->released = true;
    cpHandles::remove(constraint);
    if (constraint->space)
        removeFromSpaceWhenUnlocked(constraint->space, constraint, removeConstraintNow);
    else
        freeConstraintNow(constraint);
}

void cpConstraintActivateBodies(cpConstraint* constraint) {
    if (!refused(!constraint, kNull)) ::cpConstraintActivateBodies(constraint);
}
cpBody* cpConstraintGetA(const cpConstraint* c) { return refused(!c, kNull) ? nullptr : c->a; }
cpBody* cpConstraintGetB(const cpConstraint* c) { return refused(!c, kNull) ? nullptr : c->b; }
cpSpace* cpConstraintGetSpace(const cpConstraint* c) { return refused(!c, kNull) ? nullptr : c->space; }
cpFloat cpConstraintGetImpulse(cpConstraint* c) { return refused(!c, kNull) ? 0 : ::cpConstraintGetImpulse(c); }
cpFloat cpConstraintGetMaxForce(const cpConstraint* c) { return refused(!c, kNull) ? 0 : c->maxForce; }
void cpConstraintSetMaxForce(cpConstraint* c, cpFloat value) {
    // INFINITY is accepted and means no limit; NaN fails the comparison and is refused, here and
    // in the two setters below.
    if (!refused(!c, kNull) && !refused(!(value >= 0.0), "a maximum force is not negative"))
        ::cpConstraintSetMaxForce(c, value);
}
cpFloat cpConstraintGetErrorBias(const cpConstraint* c) { return refused(!c, kNull) ? 0 : c->errorBias; }
void cpConstraintSetErrorBias(cpConstraint* c, cpFloat value) {
    if (!refused(!c, kNull) && !refused(!(value >= 0.0), "an error bias is not negative"))
        ::cpConstraintSetErrorBias(c, value);
}
cpFloat cpConstraintGetMaxBias(const cpConstraint* c) { return refused(!c, kNull) ? 0 : c->maxBias; }
void cpConstraintSetMaxBias(cpConstraint* c, cpFloat value) {
    if (!refused(!c, kNull) && !refused(!(value >= 0.0), "a maximum bias is not negative"))
        ::cpConstraintSetMaxBias(c, value);
}

// Each joint accessor answers for its own kind of joint only.
#define CP62_JOINT_VALUE(Type, Joint, Name, NativeName, Kind, Why)                               \
    Type cp##Joint##Get##Name(const cpConstraint* c) {                                           \
        return badConstraint(c, ::cpConstraintIs##Kind, Why) ? Type{} : ::cp##Joint##Get##NativeName(c); \
    }                                                                                            \
    void cp##Joint##Set##Name(cpConstraint* c, Type value) {                                     \
        if (!badConstraint(c, ::cpConstraintIs##Kind, Why)) ::cp##Joint##Set##NativeName(c, value);      \
    }

// Each row makes a getter and a setter, the first name being 6.2's and the second Chipmunk 7's:
// the Anchr1 row of DampedSpring makes cpDampedSpringGetAnchr1, which asks
// ::cpDampedSpringGetAnchorA. For a joint of another kind the getter gives zero and the setter
// does nothing, with the row's text as the reason.
CP62_JOINT_VALUE(cpFloat, DampedRotarySpring, RestAngle, RestAngle, DampedRotarySpring, "not a damped rotary spring")
CP62_JOINT_VALUE(cpFloat, DampedRotarySpring, Stiffness, Stiffness, DampedRotarySpring, "not a damped rotary spring")
CP62_JOINT_VALUE(cpFloat, DampedRotarySpring, Damping, Damping, DampedRotarySpring, "not a damped rotary spring")
CP62_JOINT_VALUE(cpVect, DampedSpring, Anchr1, AnchorA, DampedSpring, "not a damped spring")
CP62_JOINT_VALUE(cpVect, DampedSpring, Anchr2, AnchorB, DampedSpring, "not a damped spring")
CP62_JOINT_VALUE(cpFloat, DampedSpring, RestLength, RestLength, DampedSpring, "not a damped spring")
CP62_JOINT_VALUE(cpFloat, DampedSpring, Stiffness, Stiffness, DampedSpring, "not a damped spring")
CP62_JOINT_VALUE(cpFloat, DampedSpring, Damping, Damping, DampedSpring, "not a damped spring")
CP62_JOINT_VALUE(cpFloat, GearJoint, Phase, Phase, GearJoint, "not a gear joint")
CP62_JOINT_VALUE(cpFloat, GearJoint, Ratio, Ratio, GearJoint, "not a gear joint")
CP62_JOINT_VALUE(cpVect, GrooveJoint, GrooveA, GrooveA, GrooveJoint, "not a groove joint")
CP62_JOINT_VALUE(cpVect, GrooveJoint, GrooveB, GrooveB, GrooveJoint, "not a groove joint")
CP62_JOINT_VALUE(cpVect, GrooveJoint, Anchr2, AnchorB, GrooveJoint, "not a groove joint")
CP62_JOINT_VALUE(cpVect, PinJoint, Anchr1, AnchorA, PinJoint, "not a pin joint")
CP62_JOINT_VALUE(cpVect, PinJoint, Anchr2, AnchorB, PinJoint, "not a pin joint")
CP62_JOINT_VALUE(cpFloat, PinJoint, Dist, Dist, PinJoint, "not a pin joint")
CP62_JOINT_VALUE(cpVect, PivotJoint, Anchr1, AnchorA, PivotJoint, "not a pivot joint")
CP62_JOINT_VALUE(cpVect, PivotJoint, Anchr2, AnchorB, PivotJoint, "not a pivot joint")
CP62_JOINT_VALUE(cpFloat, RatchetJoint, Angle, Angle, RatchetJoint, "not a ratchet joint")
CP62_JOINT_VALUE(cpFloat, RatchetJoint, Phase, Phase, RatchetJoint, "not a ratchet joint")
CP62_JOINT_VALUE(cpFloat, RatchetJoint, Ratchet, Ratchet, RatchetJoint, "not a ratchet joint")
CP62_JOINT_VALUE(cpFloat, RotaryLimitJoint, Min, Min, RotaryLimitJoint, "not a rotary limit joint")
CP62_JOINT_VALUE(cpFloat, RotaryLimitJoint, Max, Max, RotaryLimitJoint, "not a rotary limit joint")
CP62_JOINT_VALUE(cpFloat, SimpleMotor, Rate, Rate, SimpleMotor, "not a simple motor")
CP62_JOINT_VALUE(cpVect, SlideJoint, Anchr1, AnchorA, SlideJoint, "not a slide joint")
CP62_JOINT_VALUE(cpVect, SlideJoint, Anchr2, AnchorB, SlideJoint, "not a slide joint")
CP62_JOINT_VALUE(cpFloat, SlideJoint, Min, Min, SlideJoint, "not a slide joint")
CP62_JOINT_VALUE(cpFloat, SlideJoint, Max, Max, SlideJoint, "not a slide joint")
#undef CP62_JOINT_VALUE

// --- spaces -----------------------------------------------------------------

namespace {
// Registers two objects, the space and its static body, which scripts can reach on its own.
// cpSpaceFree takes both handles back.
cpSpace* adoptSpace(cpSpace* space, SpaceExtra* x, BodyExtra* staticExtra) {
    space->userData = x;
    // Marks the body as part of the space, by which cpBodyFree and cpBodyInit refuse it and
    // maybeFreeBody turns to the space.
    staticExtra->ownerSpace = space;
    adoptBody(space->staticBody, staticExtra);
    cpHandles::add(space, CPKind::Space);
    cpHandles::add(space->staticBody, CPKind::Body);
    return space;
}

bool badSpace(const cpSpace* space) { return refused(!space, kNull); }
// For calls that change the space's lists, which a step, query or walk in progress is still using.
bool badUnlockedSpace(const cpSpace* space) { return badSpace(space) || refused(isLocked(space), kLocked); }
// Chipmunk runs post-step callbacks with the space unlocked, walking its own
// list of them: the space must outlive that walk.
bool badSpaceToRebuild(const cpSpace* space) {
    // Being unlocked is not enough here, so the flag that Chipmunk sets during that walk is tested
    // as well.
    return badUnlockedSpace(space) || refused(space->skipPostStep, "the space runs its post-step callbacks");
}

// The space's static body is not among the bodies walked, so a new space counts 0.
int countMembers(cpSpace* space) {
    int count = 0;
    ::cpSpaceEachBody(space, [](cpBody*, void* n) { ++*static_cast<int*>(n); }, &count);
    ::cpSpaceEachShape(space, [](cpShape*, void* n) { ++*static_cast<int*>(n); }, &count);
    ::cpSpaceEachConstraint(space, [](cpConstraint*, void* n) { ++*static_cast<int*>(n); }, &count);
    return count;
}
}  // namespace

cpSpace* cpSpaceNew() { return adoptSpace(::cpSpaceNew(), new SpaceExtra, new BodyExtra); }

// Gives an empty space its starting values again. The space and its static body keep their
// addresses, and so their handles.
cpSpace* cpSpaceInit(cpSpace* space) {
    if (badSpaceToRebuild(space) || refused(countMembers(space) != 0, "the space holds objects")) return nullptr;
    SpaceExtra* x = extra(space);
    BodyExtra* staticExtra = extra(space->staticBody);
    // Before ::cpSpaceDestroy, which frees the memory the arbiters are in.
    forgetArbiters(x);
    ::cpSpaceDestroy(space);
    // Chipmunk's init sets the static body's mass before its kind: a body
    // still static from before would stop the process there.
    space->staticBody->m = 0.0;
    ::cpSpaceInit(space);
    // Only now, as Chipmunk's handlers with their pointers to these records went with the old
    // state.
    x->pairs.clear();
    // This also clears `native`, so the next default handler asks the new space for its handler
    // and does not write to the old one.
    x->defaultHandler = {};
    x->contactGraph = 0;
    x->hashCellSize = 0.0;
    x->hashCells = 0;
    staticExtra->velLimit = INFINITY;
    staticExtra->angVelLimit = INFINITY;
    space->userData = x;
    // Chipmunk's init started the static body over, with its own update functions and without a
    // record, so both are put back.
    adoptBody(space->staticBody, staticExtra);
    return space;
}

void cpSpaceDestroy(cpSpace* space) {
    if (!badSpace(space)) cpHandles::markDestroyed(space);
}

// Empties the space and frees it. Members that their owners have not freed live on outside any
// space.
void cpSpaceFree(cpSpace* space) {
    noteFreeCall(space);
    if (badSpaceToRebuild(space)) return;
    SpaceExtra* x = extra(space);
    if (x->released) return;
    x->released = true;
    // The ids of the space and its static body go now, even if attached shapes keep the memory a
    // little longer.
    cpHandles::remove(space);
    cpHandles::remove(space->staticBody);
    forgetArbiters(x);
    // Its members leave without calling a handler, then are free of it.
    resetHandlers(x);
    // Gathered into lists first, because removing members during Chipmunk's walk is not allowed.
    std::vector<cpConstraint*> constraints;
    std::vector<cpShape*> shapes;
    std::vector<cpBody*> bodies;
    ::cpSpaceEachConstraint(space, collect<cpConstraint>, &constraints);
    ::cpSpaceEachShape(space, collect<cpShape>, &shapes);
    ::cpSpaceEachBody(space, collect<cpBody>, &bodies);
    // Attachments leave before bodies. A body still in the space is not freed when something lets
    // go of it, so the pointers gathered above hold until their turn comes.
    for (cpConstraint* c : constraints) removeConstraintNow(space, c, nullptr);
    for (cpShape* s : shapes) removeShapeNow(space, s, nullptr);
    for (cpBody* b : bodies) removeBodyNow(space, b, nullptr);
    // Does nothing yet if shapes or joints still hang on the static body; the last of them to go
    // frees the space.
    maybeFreeSpace(space);
}

int cpSpaceGetIterations(const cpSpace* space) { return badSpace(space) ? 0 : space->iterations; }
void cpSpaceSetIterations(cpSpace* space, int iterations) {
    if (!badSpace(space) && !refused(iterations <= 0, "iterations are a positive number"))
        ::cpSpaceSetIterations(space, iterations);
}
cpVect cpSpaceGetGravity(const cpSpace* space) { return badSpace(space) ? cpVect{} : space->gravity; }
void cpSpaceSetGravity(cpSpace* space, cpVect gravity) {
    if (!badSpace(space)) ::cpSpaceSetGravity(space, gravity);
}
cpFloat cpSpaceGetDamping(const cpSpace* space) { return badSpace(space) ? 0 : space->damping; }
void cpSpaceSetDamping(cpSpace* space, cpFloat damping) {
    // 6.2 stores a NaN as it stores any number; Chipmunk 7's setter would stop.
    if (!badSpace(space) && !refused(damping < 0.0, "a damping is not negative")) space->damping = damping;
}
cpFloat cpSpaceGetIdleSpeedThreshold(const cpSpace* space) { return badSpace(space) ? 0 : space->idleSpeedThreshold; }
void cpSpaceSetIdleSpeedThreshold(cpSpace* space, cpFloat value) {
    if (!badSpace(space)) ::cpSpaceSetIdleSpeedThreshold(space, value);
}
cpFloat cpSpaceGetSleepTimeThreshold(const cpSpace* space) { return badSpace(space) ? 0 : space->sleepTimeThreshold; }
// INFINITY switches sleeping off, which cpBodySleepWithGroup and
// cpSpaceActivateShapesTouchingShape test for.
void cpSpaceSetSleepTimeThreshold(cpSpace* space, cpFloat value) {
    if (!badSpace(space)) ::cpSpaceSetSleepTimeThreshold(space, value);
}
cpFloat cpSpaceGetCollisionSlop(const cpSpace* space) { return badSpace(space) ? 0 : space->collisionSlop; }
void cpSpaceSetCollisionSlop(cpSpace* space, cpFloat value) {
    if (!badSpace(space)) ::cpSpaceSetCollisionSlop(space, value);
}
cpFloat cpSpaceGetCollisionBias(const cpSpace* space) { return badSpace(space) ? 0 : space->collisionBias; }
void cpSpaceSetCollisionBias(cpSpace* space, cpFloat value) {
    if (!badSpace(space)) ::cpSpaceSetCollisionBias(space, value);
}
cpTimestamp cpSpaceGetCollisionPersistence(const cpSpace* space) {
    return badSpace(space) ? 0 : space->collisionPersistence;
}
void cpSpaceSetCollisionPersistence(cpSpace* space, cpTimestamp value) {
    if (!badSpace(space)) ::cpSpaceSetCollisionPersistence(space, value);
}
cpBool cpSpaceGetEnableContactGraph(const cpSpace* space) { return badSpace(space) ? 0 : extra(space)->contactGraph; }
void cpSpaceSetEnableContactGraph(cpSpace* space, cpBool value) {
    // Has no effect on the simulation; the value is kept for the getter until cpSpaceInit sets it
    // back to 0.
    if (!badSpace(space)) extra(space)->contactGraph = value;
}
cpBody* cpSpaceGetStaticBody(const cpSpace* space) { return badSpace(space) ? nullptr : space->staticBody; }
cpFloat cpSpaceGetCurrentTimeStep(const cpSpace* space) { return badSpace(space) ? 0 : space->curr_dt; }
// Passes on the lock count, which can be above 1 when walks are nested.
cpBool cpSpaceIsLocked(const cpSpace* space) { return badSpace(space) ? 0 : static_cast<cpBool>(space->locked); }

cpShape* cpSpaceAddShape(cpSpace* space, cpShape* shape) {
    // The shape's body may be in no space, but not in a different one. The box is tested against
    // this space's hash, as the shape is not in it yet.
    if (badUnlockedSpace(space) || refused(!shape, kNull) ||
        refused(shape->space == space, "the shape is in the space already") ||
        refused(shape->space != nullptr, "the shape is in another space") ||
        refused(shape->body->space && shape->body->space != space, "the shape's body is in another space") ||
        refused(!boxFits(hashOf(space), boxAt(shape, shape->body->transform)), kBeyondHash))
        return nullptr;
    return ::cpSpaceAddShape(space, shape);
}

cpShape* cpSpaceAddStaticShape(cpSpace* space, cpShape* shape) {
    if (badSpace(space) || refused(!shape, kNull)) return nullptr;
    const cpBody* body = shape->body;
    // Its body must be one that this space does not move: either in no space, or the space's own
    // static body.
    if (refused(body->space && body != space->staticBody, "a static shape's body is in no space")) return nullptr;
    return cp62::cpSpaceAddShape(space, shape);
}

cpBody* cpSpaceAddBody(cpSpace* space, cpBody* body) {
    // The two checks on the body's space differ only in the reason they give.
    if (badUnlockedSpace(space) || refused(!body, kNull) ||
        refused(body->space == space, "the body is in the space already") ||
        refused(body->space != nullptr, "the body is in another space") ||
        refused(::cpBodyGetType(body) == CP_BODY_TYPE_STATIC, "static bodies are not simulated"))
        return nullptr;
    return ::cpSpaceAddBody(space, body);
}

cpConstraint* cpSpaceAddConstraint(cpSpace* space, cpConstraint* constraint) {
    // Nothing is asked here about the spaces of the two joined bodies.
    if (badUnlockedSpace(space) || refused(!constraint, kNull) ||
        refused(constraint->space == space, "the constraint is in the space already") ||
        refused(constraint->space != nullptr, "the constraint is in another space"))
        return nullptr;
    return ::cpSpaceAddConstraint(space, constraint);
}

void cpSpaceRemoveShape(cpSpace* space, cpShape* shape) {
    if (badUnlockedSpace(space) || refused(!shape, kNull) || refused(shape->space != space, "not in the space"))
        return;
    ::cpSpaceRemoveShape(space, shape);
}
void cpSpaceRemoveStaticShape(cpSpace* space, cpShape* shape) { cp62::cpSpaceRemoveShape(space, shape); }
void cpSpaceRemoveBody(cpSpace* space, cpBody* body) {
    // Chipmunk sets the static body's space field without it ever having been added, so the space
    // check alone would let it pass.
    if (badUnlockedSpace(space) || refused(!body, kNull) || refused(body->space != space, "not in the space") ||
        refused(body == space->staticBody, "a space's own static body stays in it"))
        return;
    ::cpSpaceRemoveBody(space, body);
    // Leaving the space may have removed the body's last user, in which case it is freed here. The
    // caller must not rely on it afterwards if it was marked with bodyFreeWhenUnused.
    letGo(body);
}
void cpSpaceRemoveConstraint(cpSpace* space, cpConstraint* constraint) {
    if (badUnlockedSpace(space) || refused(!constraint, kNull) ||
        refused(constraint->space != space, "not in the space"))
        return;
    ::cpSpaceRemoveConstraint(space, constraint);
}
cpBool cpSpaceContainsShape(cpSpace* space, cpShape* shape) {
    return badSpace(space) || refused(!shape, kNull) ? 0 : shape->space == space;
}
cpBool cpSpaceContainsBody(cpSpace* space, cpBody* body) {
    // The static body names this space as its own but was never added to it, so it does not count
    // as contained.
    return badSpace(space) || refused(!body, kNull) ? 0 : body->space == space && body != space->staticBody;
}
cpBool cpSpaceContainsConstraint(cpSpace* space, cpConstraint* constraint) {
    return badSpace(space) || refused(!constraint, kNull) ? 0 : constraint->space == space;
}

// Reindexing updates each shape's box from its body first.
void cpSpaceReindexStatic(cpSpace* space) {
    if (!badUnlockedSpace(space) && !refused(!indexFits(space->staticShapes, hashOf(space), false), kBeyondHash))
        ::cpSpaceReindexStatic(space);
}
void cpSpaceReindexShape(cpSpace* space, cpShape* shape) {
    // The box tested is the one at the body's present place, since that is where the shape will be
    // filed.
    if (badUnlockedSpace(space) || refused(!shape, kNull) || refused(shape->space != space, "not in the space") ||
        refused(!fitsAt(shape, shape->body->transform), kBeyondHash))
        return;
    ::cpSpaceReindexShape(space, shape);
}
void cpSpaceReindexShapesForBody(cpSpace* space, cpBody* body) {
    if (badUnlockedSpace(space) || refused(!body, kNull)) return;
    // All shapes are checked before any is filed anew, so a refusal leaves the index untouched.
    for (cpShape* shape = body->shapeList; shape; shape = shape->next)
        if (refused(shape->space != space, "the body's shapes are in another space") ||
            refused(!fitsAt(shape, body->transform), kBeyondHash))
            return;
    ::cpSpaceReindexShapesForBody(space, body);
}
void cpSpaceUseSpatialHash(cpSpace* space, cpFloat dim, int count) {
    // A million cells is already far more than a screenful of shapes needs.
    if (badUnlockedSpace(space) || refused(!(dim > 0.0 && dim < INFINITY), "a cell size is a positive number") ||
        refused(count <= 0 || count > (1 << 20), "a cell count is between 1 and 1048576"))
        return;
    // Chipmunk files the shapes already there by their cached boxes.
    HashSize hash{dim, count};
    // Static and dynamic shapes lie in two separate indexes, and both are moved to the new kind.
    if (refused(!indexFits(space->staticShapes, hash, true) || !indexFits(space->dynamicShapes, hash, true),
                kBeyondHash))
        return;
    ::cpSpaceUseSpatialHash(space, dim, count);
    // Recorded only after the change went through: from now on hashOf returns it and the reach
    // checks apply. Only cpSpaceInit goes back to the tree.
    extra(space)->hashCellSize = dim;
    extra(space)->hashCells = count;
}
void cpSpaceActivateShapesTouchingShape(cpSpace* space, cpShape* shape) {
    if (badSpace(space) || refused(!shape, kNull)) return;
    // With sleeping switched off there is nobody to wake, and the query is saved.
    if (space->sleepTimeThreshold == INFINITY) return;
    // Chipmunk queries with the shape's box at its body, which it caches.
    cpBB bb = boxAt(shape, shape->body->transform);
    // Two hashes are concerned: the queried space walks the box now, and the shape's own space may
    // later file it by the box cached here.
    if (refused(!boxFits(hashOf(space), bb) || !boxFits(hashOf(shape->space), bb), kBeyondHash)) return;
    ::cpSpaceShapeQuery(
        space, shape, [](cpShape* touching, cpContactPointSet*, void*) { ::cpBodyActivate(touching->body); }, nullptr);
}
void cpSpaceStep(cpSpace* space, cpFloat dt) {
    // One shape that would leave the hash's reach refuses the whole step: nothing moves and no
    // callback runs.
    if (!badUnlockedSpace(space) && !refused(!stepFits(space, dt), kBeyondHash)) ::cpSpaceStep(space, dt);
}

void cpSpaceAddCollisionHandler(cpSpace* space, cpCollisionType a, cpCollisionType b, cpCollisionBeginFunc begin,
                                cpCollisionPreSolveFunc preSolve, cpCollisionPostSolveFunc postSolve,
                                cpCollisionSeparateFunc separate, void* data) {
    if (badUnlockedSpace(space)) return;
    // Makes an empty entry for a new pair; either order of the types finds the same entry.
    std::unique_ptr<Handler>& h = extra(space)->pairs[pairKey(a, b)];
    if (!h) {
        // Chipmunk is asked only the first time a pair is named. Later calls reuse the entry, or
        // keepNativeFunctions would take the shim's functions for Chipmunk's originals.
        h = std::make_unique<Handler>();
        keepNativeFunctions(*h, ::cpSpaceAddCollisionHandler(space, static_cast<uint32_t>(a), static_cast<uint32_t>(b)));
    }
    // May be the reverse of the order Chipmunk has; swappedFor makes up for that at each call.
    h->a = a, h->b = b;
    h->begin = begin, h->preSolve = preSolve, h->postSolve = postSolve, h->separate = separate;
    h->data = data;
    h->set = true;
    // A function left null falls back to Chipmunk's original, not to the space's default handler.
    install(*h, pairBegin, pairPreSolve, pairPostSolve, pairSeparate);
}

void cpSpaceRemoveCollisionHandler(cpSpace* space, cpCollisionType a, cpCollisionType b) {
    if (badUnlockedSpace(space)) return;
    auto& pairs = extra(space)->pairs;
    auto found = pairs.find(pairKey(a, b));
    // Removing a handler that was never added is no refusal.
    if (found == pairs.end()) return;
    Handler& h = *found->second;
    // The entry itself stays, with the saved originals, so that the pair can be given a handler
    // again.
    h.set = false;
    h.data = nullptr;
    // Chipmunk 7 keeps the pair's handler: it now calls the space's default.
    cpCollisionHandler* n = h.native;
    n->beginFunc = defaultBegin;
    n->preSolveFunc = defaultPreSolve;
    n->postSolveFunc = defaultPostSolve;
    n->separateFunc = defaultSeparate;
    // The default functions find their handler through the space and need no data.
    n->userData = nullptr;
}

void cpSpaceSetDefaultCollisionHandler(cpSpace* space, cpCollisionBeginFunc begin, cpCollisionPreSolveFunc preSolve,
                                       cpCollisionPostSolveFunc postSolve, cpCollisionSeparateFunc separate,
                                       void* data) {
    if (badUnlockedSpace(space)) return;
    Handler& d = extra(space)->defaultHandler;
    // Asked for only once, for the reason that pairs are: after install the originals could not be
    // read back.
    if (!d.native) keepNativeFunctions(d, ::cpSpaceAddDefaultCollisionHandler(space));
    d.begin = begin, d.preSolve = preSolve, d.postSolve = postSolve, d.separate = separate;
    d.data = data;
    d.set = true;
    // Absent functions fall back to Chipmunk's originals here too.
    install(d, defaultBegin, defaultPreSolve, defaultPostSolve, defaultSeparate);
}

void spaceResetCollisionHandlers(cpSpace* space) {
    if (!badUnlockedSpace(space)) resetHandlers(extra(space));
}

// A question, not a check: it records no refusal, and a null space is not busy.
bool spaceIsBusy(const cpSpace* space) { return space && (isLocked(space) || space->skipPostStep); }

cpBool cpSpaceAddPostStepCallback(cpSpace* space, cpPostStepFunc func, void* key, void* data) {
    if (badSpace(space) || refused(!func, kNull)) return 0;
    // Also 0 when the key already has a callback waiting: Chipmunk keeps one for each key, the
    // first.
    return ::cpSpaceAddPostStepCallback(space, func, key, data) ? 1 : 0;
}

namespace {
// Takes the caller's function and data through Chipmunk's one data pointer to a lambda, which may
// capture nothing. It can lie on the stack, as a query calls back only while it runs.
template <class F>
struct QueryContext {
    F func;
    void* data;
};

// The closest shape so far, with its query result; the shape stays null until one is nearer than
// the limit.
struct NearestContext {
    cpShape* shape = nullptr;
    cpPointQueryInfo info{};
};

// The earliest hit so far. A fraction of 1 is the far end of the segment, which is also what a
// miss reports.
struct FirstSegmentContext {
    cpShape* shape = nullptr;
    cpFloat alpha = 1.0;
    cpVect normal{};
};

// A query walks the cells of its box (or segment) in the space's hash.
bool badQuery(const cpSpace* space, cpBB bb) {
    // A null space stops at the first check, so hashOf is not what reports it.
    return badSpace(space) || refused(!boxFits(hashOf(space), bb), kBeyondHash);
}
bool badSegmentQuery(const cpSpace* space, cpVect a, cpVect b) {
    return badSpace(space) || refused(!segmentFits(hashOf(space), a, b), kBeyondHash);
}
// A nearest-point query's box, as Chipmunk makes it.
cpBB nearestBox(cpVect point, cpFloat maxDistance) { return ::cpBBNewForCircle(point, ::cpfmax(maxDistance, 0.0)); }
}  // namespace

void cpSpacePointQuery(cpSpace* space, cpVect point, cpLayers layers, cpGroup group, cpSpacePointQueryFunc func,
                       void* data) {
    // With a distance of 0 only shapes that contain the point are reported, sensors among them.
    if (badQuery(space, ::cpBBNewForCircle(point, 0.0)) || refused(!func, kNull)) return;
    QueryContext<cpSpacePointQueryFunc> context{func, data};
    ::cpSpacePointQuery(
        space, point, 0.0, filterOf(layers, group),
        [](cpShape* shape, cpVect, cpFloat, cpVect, void* c) {
            auto* context = static_cast<QueryContext<cpSpacePointQueryFunc>*>(c);
            context->func(shape, context->data);
        },
        &context);
}

cpShape* cpSpacePointQueryFirst(cpSpace* space, cpVect point, cpLayers layers, cpGroup group) {
    if (badQuery(space, ::cpBBNewForCircle(point, 0.0))) return nullptr;
    cpShape* found = nullptr;
    ::cpSpacePointQuery(
        space, point, 0.0, filterOf(layers, group),
        [](cpShape* shape, cpVect, cpFloat, cpVect, void* c) {
            auto** found = static_cast<cpShape**>(c);
            // Keeps the first shape met that is no sensor and ignores the rest, since the walk
            // cannot be ended. Which one comes first depends on the index, not on distance.
            if (!*found && !shape->sensor) *found = shape;
        },
        &found);
    return found;
}

void cpSpaceNearestPointQuery(cpSpace* space, cpVect point, cpFloat maxDistance, cpLayers layers, cpGroup group,
                              cpSpaceNearestPointQueryFunc func, void* data) {
    if (badQuery(space, nearestBox(point, maxDistance)) || refused(!func, kNull)) return;
    QueryContext<cpSpaceNearestPointQueryFunc> context{func, data};
    ::cpSpacePointQuery(
        space, point, maxDistance, filterOf(layers, group),
        [](cpShape* shape, cpVect nearest, cpFloat distance, cpVect, void* c) {
            auto* context = static_cast<QueryContext<cpSpaceNearestPointQueryFunc>*>(c);
            // 6.2's function takes the distance before the point, the other way round from
            // Chipmunk 7.
            context->func(shape, distance, nearest, context->data);
        },
        &context);
}

cpShape* cpSpaceNearestPointQueryNearest(cpSpace* space, cpVect point, cpFloat maxDistance, cpLayers layers,
                                         cpGroup group, cpNearestPointQueryInfo* out) {
    if (badQuery(space, nearestBox(point, maxDistance))) return nullptr;
    NearestContext nearest;
    // Starting at the limit makes one comparison do both jobs: with 10 as the limit, shapes at 7
    // and then 4 leave 4, and one at 12 is never taken.
    nearest.info.distance = maxDistance;
    ::cpSpacePointQuery(
        space, point, maxDistance, filterOf(layers, group),
        [](cpShape* shape, cpVect p, cpFloat d, cpVect g, void* c) {
            auto* nearest = static_cast<NearestContext*>(c);
            // The negated form also passes over a NaN distance. Of two shapes equally near, the
            // one met first stays.
            if (shape->sensor || !(d < nearest->info.distance)) return;
            nearest->shape = shape;
            nearest->info = {shape, p, d, g};
        },
        &nearest);
    // When nothing was found the shape is null, the point zero and the distance the limit that was
    // given.
    if (out) *out = {nearest.shape, nearest.info.point, nearest.info.distance, nearest.info.gradient};
    return nearest.shape;
}

void cpSpaceSegmentQuery(cpSpace* space, cpVect start, cpVect end, cpLayers layers, cpGroup group,
                         cpSpaceSegmentQueryFunc func, void* data) {
    if (badSegmentQuery(space, start, end) || refused(!func, kNull)) return;
    QueryContext<cpSpaceSegmentQueryFunc> context{func, data};
    ::cpSpaceSegmentQuery(
        space, start, end, 0.0, filterOf(layers, group),
        [](cpShape* shape, cpVect, cpVect normal, cpFloat alpha, void* c) {
            auto* context = static_cast<QueryContext<cpSpaceSegmentQueryFunc>*>(c);
            // The fraction comes before the normal in 6.2's function; the hit point that Chipmunk
            // 7 adds is dropped.
            context->func(shape, alpha, normal, context->data);
        },
        &context);
}

cpShape* cpSpaceSegmentQueryFirst(cpSpace* space, cpVect start, cpVect end, cpLayers layers, cpGroup group,
                                  cpSegmentQueryInfo* out) {
    if (badSegmentQuery(space, start, end)) return nullptr;
    FirstSegmentContext first;
    ::cpSpaceSegmentQuery(
        space, start, end, 0.0, filterOf(layers, group),
        [](cpShape* shape, cpVect, cpVect normal, cpFloat alpha, void* c) {
            auto* first = static_cast<FirstSegmentContext*>(c);
            // The first hit is taken whatever its fraction, even 1; after that only a smaller one
            // replaces it. Hits at 0.6 and then 0.3 leave 0.3.
            if (shape->sensor || (first->shape && !(alpha < first->alpha))) return;
            *first = {shape, alpha, normal};
        },
        &first);
    // On a miss this is null, 1 and a zero normal, the same as cpShapeSegmentQuery reports.
    if (out) *out = {first.shape, first.alpha, first.normal};
    return first.shape;
}

void cpSpaceBBQuery(cpSpace* space, cpBB bb, cpLayers layers, cpGroup group, cpSpaceBBQueryFunc func, void* data) {
    // The caller's function already has the form Chipmunk 7 calls, so it is passed on without a
    // context.
    if (badQuery(space, bb) || refused(!func, kNull)) return;
    ::cpSpaceBBQuery(space, bb, filterOf(layers, group), func, data);
}

void cpSpaceEachBody(cpSpace* space, cpSpaceBodyIteratorFunc func, void* data) {
    // Chipmunk locks the space for the walk: adding or removing members from `func` is refused,
    // and objects freed there go once the space is unlocked. The two walks below work alike.
    if (!badSpace(space) && !refused(!func, kNull)) ::cpSpaceEachBody(space, func, data);
}
void cpSpaceEachShape(cpSpace* space, cpSpaceShapeIteratorFunc func, void* data) {
    if (!badSpace(space) && !refused(!func, kNull)) ::cpSpaceEachShape(space, func, data);
}
void cpSpaceEachConstraint(cpSpace* space, cpSpaceConstraintIteratorFunc func, void* data) {
    if (!badSpace(space) && !refused(!func, kNull)) ::cpSpaceEachConstraint(space, func, data);
}

}  // namespace cp62
