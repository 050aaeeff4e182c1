// The 6.2 layer over Chipmunk 7: each mapping against what Chipmunk 6.2
// gives, and the preconditions it refuses instead of letting Chipmunk stop
// the process.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chipmunk/chipmunk62.h"

namespace {

using cp62::cpBool;
using cp62::cpCollisionType;
using cp62::cpGroup;
using cp62::cpLayers;
using cp62::cpNearestPointQueryInfo;
using cp62::cpSegmentQueryInfo;
using cp62::cpSplittingPlane;
using cp62::kAllLayers;

constexpr double kInf = INFINITY;
constexpr double kNaN = NAN;

// A space with no gravity and the objects made for one test, all freed after it.
struct World {
    cpSpace* space = cp62::cpSpaceNew();
    std::vector<cpBody*> bodies;
    std::vector<cpShape*> shapes;
    std::vector<cpConstraint*> constraints;
    // The space goes first and takes its members out; then constraints go before the shapes and
    // bodies, and shapes before bodies, so that whatever refers to an object is freed ahead of it.
    ~World() {
        cp62::cpSpaceFree(space);
        for (cpConstraint* c : constraints) cp62::cpConstraintFree(c);
        for (cpShape* s : shapes) cp62::cpShapeFree(s);
        for (cpBody* b : bodies) cp62::cpBodyFree(b);
    }
    // Makes an owned body, dynamic by default, and places it before it enters the space. The
    // result is that of cpSpaceAddBody, so it is null for a body the space refuses, such as one of
    // infinite mass and moment; the body itself stays in the list and is still freed.
    cpBody* body(cpFloat m = 1, cpFloat i = 1, cpVect pos = {0, 0}) {
        cpBody* b = own(cp62::cpBodyNew(m, i));
        cp62::cpBodySetPos(b, pos);
        return cp62::cpSpaceAddBody(space, b);
    }
    cpShape* circle(cpBody* b, cpFloat r = 1) { return cp62::cpSpaceAddShape(space, own(cp62::cpCircleShapeNew(b, r, cpvzero))); }
    // The comma operator records the object and then yields it, so a creation call can be wrapped
    // in place inside the call that adds it to the space.
    cpBody* own(cpBody* b) { return bodies.push_back(b), b; }
    cpShape* own(cpShape* s) { return shapes.push_back(s), s; }
    cpConstraint* own(cpConstraint* c) { return constraints.push_back(c), c; }
};

// Each test starts with no refusal left from another.
class Chipmunk62 : public testing::Test {
protected:
    void SetUp() override { cp62::clearRefusal(); }
};

// Turns a missing refusal into an empty string. Tests can then compare the reason by content and
// use empty() to mean that nothing was refused.
std::string refusal() {
    const char* why = cp62::takeRefusal();
    return why ? why : "";
}

// The clockwise square 6.2's documentation draws: (0,0) (0,10) (10,10) (10,0).
const cpVect kClockwiseSquare[] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
// The same corners in the opposite order, which flips the sign of the area and makes the polygon
// invalid for a shape.
const cpVect kCounterClockwiseSquare[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST_F(Chipmunk62, PolygonAreaCentroidAndMoment) {
    EXPECT_DOUBLE_EQ(cp62::cpAreaForPoly(4, kClockwiseSquare), 100);
    // Area is signed by winding: 10 × 10 counts as positive clockwise and negative the other way
    // round.
    EXPECT_DOUBLE_EQ(cp62::cpAreaForPoly(4, kCounterClockwiseSquare), -100);
    cpVect c = cp62::cpCentroidForPoly(4, kClockwiseSquare);
    EXPECT_DOUBLE_EQ(c.x, 5);
    EXPECT_DOUBLE_EQ(c.y, 5);
    // A square of side 10 about its corner: m (w² + h²) / 12 plus m d², d² = 50.
    EXPECT_NEAR(cp62::cpMomentForPoly(1, 4, kClockwiseSquare, cpv(-5, -5)), 200.0 / 12, 1e-9);
    // With no offset the square turns about its corner at the origin. Its centre (5, 5) is then 5²
    // + 5² = 50 away squared, which adds 50 to the 200 / 12 about the centre.
    EXPECT_NEAR(cp62::cpMomentForPoly(1, 4, kClockwiseSquare, cpvzero), 200.0 / 12 + 50, 1e-9);
    // 12 × (1² + 2²) / 12 = 5.
    EXPECT_DOUBLE_EQ(cp62::cpMomentForBox(12, 1, 2), 5);
    // The segment is 2 long and centred on the origin, so 12 × 2² / 12 = 4.
    EXPECT_DOUBLE_EQ(cp62::cpMomentForSegment(12, cpv(-1, 0), cpv(1, 0)), 4);
}

TEST_F(Chipmunk62, PolygonRule) {
    // A valid polygon is convex, clockwise and has some area. The concave case is the square with
    // its top edge dented to (5, 5), and the line has three vertices but encloses nothing.
    const struct {
        const char* name;
        std::vector<cpVect> verts;
        bool valid;
    } cases[] = {
        {"clockwise square", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true},
        {"counter-clockwise square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false},
        {"clockwise triangle", {{0, 0}, {0, 1}, {1, 0}}, true},
        {"concave", {{0, 0}, {0, 10}, {5, 5}, {10, 10}, {10, 0}}, false},
        {"two vertices", {{0, 0}, {0, 1}}, false},
        {"a line", {{0, 0}, {1, 1}, {2, 2}}, false},
        {"NaN", {{0, 0}, {0, kNaN}, {1, 0}}, false},
    };
    cpBody* body = cp62::cpBodyNew(1, 1);
    for (const auto& c : cases) {
        // Three answers must agree for each case: the validator's, whether a shape was made, and
        // whether a refusal was recorded. The refusal is read right after the creation, before
        // another call can replace it.
        EXPECT_EQ(cp62::cpPolyValidate(c.verts.data(), static_cast<int>(c.verts.size())), c.valid) << c.name;
        cpShape* shape = cp62::cpPolyShapeNew(body, static_cast<int>(c.verts.size()), c.verts.data(), cpvzero);
        EXPECT_EQ(shape != nullptr, c.valid) << c.name;
        EXPECT_EQ(refusal().empty(), c.valid) << c.name;
        // In the refused cases this runs with a null shape. The clear after it keeps anything
        // recorded so far out of the next case.
        cp62::cpShapeFree(shape);
        cp62::clearRefusal();
    }
    cp62::cpBodyFree(body);
}

// 6.2 keeps a poly shape's vertices as given and plane i on the edge from
// vertex i to vertex i + 1, its normal outward, d its distance from the origin.
TEST_F(Chipmunk62, PolyShapeVertexAndPlaneOrder) {
    cpBody* body = cp62::cpBodyNew(1, 1);
    // The offset (1, 2) moves every vertex, so a plane distance computed from the unmoved vertices
    // would differ from the expected one.
    cpShape* shape = cp62::cpPolyShapeNew(body, 4, kClockwiseSquare, cpv(1, 2));
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(cp62::cpPolyShapeGetNumVerts(shape), 4);
    const cpSplittingPlane* planes = cp62::polyShapePlanes(shape);
    ASSERT_NE(planes, nullptr);
    for (int i = 0; i < 4; ++i) {
        // The expected values come from Chipmunk's own vector functions, called through the global
        // namespace, and not from the layer under test.
        cpVect a = ::cpvadd(kClockwiseSquare[i], cpv(1, 2));
        // The remainder wraps the last edge back to vertex 0.
        cpVect b = ::cpvadd(kClockwiseSquare[(i + 1) % 4], cpv(1, 2));
        cpVect v = cp62::cpPolyShapeGetVert(shape, i);
        EXPECT_DOUBLE_EQ(v.x, a.x) << i;
        EXPECT_DOUBLE_EQ(v.y, a.y) << i;
        // cpvperp turns a vector a quarter counter-clockwise, which points out of a clockwise
        // polygon: edge 0 is (0, 10), its perpendicular (-10, 0), its normal (-1, 0).
        cpVect n = ::cpvnormalize(::cpvperp(::cpvsub(b, a)));
        EXPECT_NEAR(planes[i].n.x, n.x, 1e-12) << i;
        EXPECT_NEAR(planes[i].n.y, n.y, 1e-12) << i;
        EXPECT_NEAR(planes[i].d, ::cpvdot(n, a), 1e-12) << i;
        EXPECT_EQ(cpHandles::kindOf(&planes[i]), CPKind::SplittingPlane) << i;
    }
    // The first plane, on the edge (0,0)-(0,10) moved by (1,2), faces left.
    EXPECT_NEAR(planes[0].n.x, -1, 1e-12);
    // The normal (-1, 0) dotted with the moved vertex (1, 2) gives -1.
    EXPECT_NEAR(planes[0].d, -1, 1e-12);
    // Valid indices run from 0 to 3. One past the end and one before the start both give a zero
    // vector and leave a refusal.
    EXPECT_EQ(cp62::cpPolyShapeGetVert(shape, 4).x, 0);
    EXPECT_EQ(refusal(), "no vertex of that index");
    EXPECT_EQ(cp62::cpPolyShapeGetVert(shape, -1).x, 0);
    EXPECT_EQ(refusal(), "no vertex of that index");

    // The box shapes are 6.2's clockwise boxes.
    cpShape* box = cp62::cpBoxShapeNew(body, 4, 2);
    // A 4 by 2 box reaches 2 and 1 from its centre. It starts at the lower left corner and goes up
    // the left side, which is the clockwise direction.
    cpVect first = cp62::cpPolyShapeGetVert(box, 0), second = cp62::cpPolyShapeGetVert(box, 1);
    EXPECT_EQ(first.x, -2);
    EXPECT_EQ(first.y, -1);
    EXPECT_EQ(second.x, -2);
    EXPECT_EQ(second.y, 1);
    cp62::cpShapeFree(box);
    cp62::cpShapeFree(shape);
    cp62::cpBodyFree(body);
}

// Counts the begin calls of a handler.
cpBool countBegin(cpArbiter*, cpSpace*, void* data) {
    ++*static_cast<int*>(data);
    // A non-zero result accepts the pair; zero would make the step ignore it.
    return 1;
}

// 6.2: two shapes meet unless they share a non-zero group or no layer.
TEST_F(Chipmunk62, LayersAndGroupReject) {
    // Layers are bit masks that must share a bit: 1 and 2 share none, 3 and 2 share bit 1. Equal
    // groups reject only when they are not zero, so 0 with 0 meets, 5 with 5 does not, and 5 with
    // 6 does. The top-bit row checks that the mask keeps its full 32 bits.
    const struct {
        cpLayers layersA;
        uint32_t groupA;
        cpLayers layersB;
        uint32_t groupB;
        bool meet;
    } cases[] = {
        {kAllLayers, 0, kAllLayers, 0, true},   {1, 0, 2, 0, false}, {3, 0, 2, 0, true},
        {kAllLayers, 5, kAllLayers, 5, false},  {kAllLayers, 5, kAllLayers, 6, true},
        {0x80000000u, 0, 0x80000000u, 0, true}, {0, 0, kAllLayers, 0, false},
    };
    for (const auto& c : cases) {
        // A new space for each case, so no contact remembered from the previous one can affect the
        // count.
        World w;
        // Two circles of radius 1 with centres 1 apart overlap clearly, so the filter alone
        // decides whether begin runs.
        cpShape* a = w.circle(w.body(1, 1, cpv(0, 0)));
        cpShape* b = w.circle(w.body(1, 1, cpv(1, 0)));
        cp62::cpShapeSetLayers(a, c.layersA);
        cp62::cpShapeSetGroup(a, cpGroup(c.groupA));
        cp62::cpShapeSetLayers(b, c.layersB);
        cp62::cpShapeSetGroup(b, cpGroup(c.groupB));
        int begins = 0;
        cp62::cpSpaceSetDefaultCollisionHandler(w.space, countBegin, nullptr, nullptr, nullptr, &begins);
        cp62::cpSpaceStep(w.space, 1.0 / 60);
        EXPECT_EQ(begins > 0, c.meet) << c.layersA << "/" << c.groupA << " against " << c.layersB << "/" << c.groupB;
        EXPECT_EQ(cp62::cpShapeGetLayers(a), c.layersA);
        EXPECT_EQ(static_cast<uint32_t>(cp62::cpShapeGetGroup(a)), c.groupA);

        // A query at the same layers and group sees the shape as 6.2's did.
        bool seen = cp62::cpSpacePointQueryFirst(w.space, cpv(-0.5, 0), c.layersB, cpGroup(c.groupB)) == a;
        // The point (-0.5, 0) lies inside the first circle but about 1.5 from the centre of the
        // second, so the second cannot be the one found. The query carries the second shape's
        // layers and group, and must therefore find the first exactly when the two shapes meet.
        EXPECT_EQ(seen, c.meet);
    }
}

TEST_F(Chipmunk62, ForcesPersistUntilReset) {
    World w;
    cpBody* body = w.body(2, 1);
    // Mass 2 under force 4 gains 2 of speed per second, and moment 1 under torque 1 gains 1 of
    // spin. Chipmunk 7 clears a body's forces once they are integrated, so the second step shows
    // that the layer keeps them.
    cp62::cpBodySetForce(body, cpv(4, 0));
    cp62::cpBodySetTorque(body, 1);
    cp62::cpSpaceStep(w.space, 1);
    EXPECT_DOUBLE_EQ(cp62::cpBodyGetVel(body).x, 2);
    cp62::cpSpaceStep(w.space, 1);
    EXPECT_DOUBLE_EQ(cp62::cpBodyGetVel(body).x, 4) << "the force still acts in the second step";
    EXPECT_DOUBLE_EQ(cp62::cpBodyGetAngVel(body), 2);
    EXPECT_DOUBLE_EQ(cp62::cpBodyGetForce(body).x, 4);
    // The reset covers the torque as well: in the third step neither the speed nor the spin grows.
    cp62::cpBodyResetForces(body);
    cp62::cpSpaceStep(w.space, 1);
    EXPECT_DOUBLE_EQ(cp62::cpBodyGetVel(body).x, 4);
    EXPECT_DOUBLE_EQ(cp62::cpBodyGetAngVel(body), 2);

    // An offset force turns the body: torque r × f, at the body's position
    // plus r, however the body is turned.
    cpBody* turned = cp62::cpBodyNew(1, 1);
    cp62::cpBodySetPos(turned, cpv(5, 5));
    // The angle is there to show that the offset is not turned with the body. With r = (2, 0) and
    // f = (0, 3) the torque is 2 × 3 - 0 × 0 = 6; rotating r by 1 radian first would give another
    // number.
    cp62::cpBodySetAngle(turned, 1);
    cp62::cpBodyApplyForce(turned, cpv(0, 3), cpv(2, 0));
    EXPECT_DOUBLE_EQ(cp62::cpBodyGetTorque(turned), 6);
    // Unlike the force, an impulse acts at once and needs no step: mass 1 gives a speed of 1, and
    // 2 × 1 over moment 1 gives a spin of 2.
    cp62::cpBodyApplyImpulse(turned, cpv(0, 1), cpv(2, 0));
    EXPECT_DOUBLE_EQ(cp62::cpBodyGetVel(turned).y, 1);
    EXPECT_DOUBLE_EQ(cp62::cpBodyGetAngVel(turned), 2);
    cp62::cpBodyFree(turned);
}

TEST_F(Chipmunk62, VelocityLimitsClamp) {
    World w;
    cp62::cpSpaceSetGravity(w.space, cpv(0, -100));
    cpBody* body = w.body();
    // Unlimited, each step of 0.1 would add 100 × 0.1 = 10 to both the speed and the spin, far
    // over the limits of 5 and 0.5, so both values sit at their limits after the loop.
    cp62::cpBodySetVelLimit(body, 5);
    cp62::cpBodySetAngVelLimit(body, 0.5);
    cp62::cpBodySetTorque(body, 100);
    EXPECT_EQ(cp62::cpBodyGetVelLimit(body), 5);
    for (int i = 0; i < 10; ++i) cp62::cpSpaceStep(w.space, 1.0 / 10);
    EXPECT_NEAR(cp62::cpvlength(cp62::cpBodyGetVel(body)), 5, 1e-9);
    EXPECT_NEAR(cp62::cpBodyGetAngVel(body), 0.5, 1e-9);
    // The flat integrator clamps the same way.
    cp62::cpBodyUpdateVelocity(body, cpv(0, -1000), 1, 1);
    EXPECT_NEAR(cp62::cpvlength(cp62::cpBodyGetVel(body)), 5, 1e-9);
}

TEST_F(Chipmunk62, BodyKindsByMassAndMoment) {
    enum Kind { Dynamic, Kinematic, Static, Refused };
    // Infinite mass takes a body out of the simulation: static when the moment is infinite too,
    // kinematic when it is finite. An infinite moment alone leaves a dynamic body that does not
    // turn. Zero, negative and NaN values are refused in either place, even beside a valid
    // infinite one.
    const struct {
        double m, i;
        Kind kind;
    } cases[] = {
        {1, 1, Dynamic},      {1, kInf, Dynamic},    {kInf, kInf, Static},     {kInf, 1, Kinematic},
        {kNaN, 1, Refused},   {1, kNaN, Refused},    {0, 1, Refused},          {1, 0, Refused},
        {-1, 1, Refused},     {1, -1, Refused},      {-kInf, -kInf, Refused},  {kInf, -1, Refused},
    };
    for (const auto& c : cases) {
        cpBody* body = cp62::cpBodyNew(c.m, c.i);
        // Taken at once, so that the reason belongs to this creation and to no later call.
        std::string why = refusal();
        ASSERT_EQ(body == nullptr, c.kind == Refused) << c.m << ", " << c.i;
        if (!body) {
            EXPECT_EQ(why, "a mass and a moment are positive numbers");
            continue;
        }
        EXPECT_EQ(cp62::cpBodyIsStatic(body), c.kind == Static) << c.m << ", " << c.i;
        // Asks Chipmunk itself for the body type, since the layer's static check does not tell a
        // kinematic body from a dynamic one.
        EXPECT_EQ(::cpBodyGetType(body) == CP_BODY_TYPE_KINEMATIC, c.kind == Kinematic) << c.m << ", " << c.i;
        // Rogue means that the body is in no space, which holds for one just created.
        EXPECT_EQ(cp62::cpBodyIsRogue(body), 1);
        EXPECT_EQ(cpHandles::kindOf(body), CPKind::Body);
        cp62::cpBodyFree(body);
    }
    // A kinematic body moves by its velocity alone; 6.2 never simulates a
    // static body, so a space refuses one.
    World w;
    // Gravity of -10 would move a dynamic body down within the one-second step. This one keeps y
    // at 0 and travels 1 along x at its own velocity.
    cpBody* kinematic = w.body(kInf, 1);
    cp62::cpSpaceSetGravity(w.space, cpv(0, -10));
    cp62::cpBodySetVel(kinematic, cpv(1, 0));
    cp62::cpSpaceStep(w.space, 1);
    EXPECT_DOUBLE_EQ(cp62::cpBodyGetPos(kinematic).x, 1);
    EXPECT_DOUBLE_EQ(cp62::cpBodyGetPos(kinematic).y, 0);
    // Made outside the World helper, so the test frees it itself at the end.
    cpBody* fixed = cp62::cpBodyNewStatic();
    EXPECT_EQ(cp62::cpSpaceAddBody(w.space, fixed), nullptr);
    EXPECT_EQ(refusal(), "static bodies are not simulated");
    // Masses and moments are for dynamic bodies, positive and finite.
    cpBody* body = w.body();
    cp62::cpBodySetMass(body, kInf);
    EXPECT_EQ(refusal(), "a mass is a positive finite number");
    cp62::cpBodySetMass(body, 3);
    EXPECT_EQ(cp62::cpBodyGetMass(body), 3);
    // The moment differs from the mass here: infinity is accepted and read back as given, which
    // stops the body from turning.
    cp62::cpBodySetMoment(body, kInf);
    EXPECT_EQ(cp62::cpBodyGetMoment(body), kInf);
    cp62::cpBodySetMass(fixed, 1);
    EXPECT_EQ(refusal(), "not a dynamic body");
    // Reinitialising a body in place would change its kind under the space that simulates it, so
    // it has to be out of a space first.
    EXPECT_EQ(cp62::cpBodyInitStatic(body), nullptr) << "the body is in a space";
    EXPECT_EQ(refusal(), "the body is in a space");
    // The static body is in no space, so it can be turned into a dynamic one in place; the same
    // pointer comes back with the new mass.
    EXPECT_EQ(cp62::cpBodyInit(fixed, 2, 3), fixed);
    EXPECT_EQ(cp62::cpBodyIsStatic(fixed), 0);
    EXPECT_EQ(cp62::cpBodyGetMass(fixed), 2);
    cp62::cpBodyFree(fixed);
}

// Records which of a handler's functions ran.
struct Calls {
    int begin = 0, pre = 0, post = 0, separate = 0;
    // Both begin and pre return this: 1 accepts the contact, 0 rejects it.
    cpBool verdict = 1;
};
cpBool recordBegin(cpArbiter*, cpSpace*, void* data) {
    auto* calls = static_cast<Calls*>(data);
    ++calls->begin;
    return calls->verdict;
}
cpBool recordPre(cpArbiter*, cpSpace*, void* data) {
    auto* calls = static_cast<Calls*>(data);
    ++calls->pre;
    return calls->verdict;
}
void recordPost(cpArbiter*, cpSpace*, void* data) { ++static_cast<Calls*>(data)->post; }
void recordSeparate(cpArbiter*, cpSpace*, void* data) { ++static_cast<Calls*>(data)->separate; }

TEST_F(Chipmunk62, CollisionHandlerDefaults) {
    World w;
    cpShape* a = w.circle(w.body(1, 1, cpv(0, 0)));
    // Radii of 1 and centres 1.5 apart give an overlap of 0.5, which the solver needs several
    // steps to remove.
    cpShape* b = w.circle(w.body(1, 1, cpv(1.5, 0)));
    cp62::cpShapeSetCollisionType(a, cpCollisionType(1));
    cp62::cpShapeSetCollisionType(b, cpCollisionType(2));
    // Separate counts, so that each check can tell which of the two handlers was called.
    Calls pair, fallback;
    cp62::cpSpaceSetDefaultCollisionHandler(w.space, recordBegin, recordPre, recordPost, recordSeparate, &fallback);

    // Only begin given: the absent ones are Chipmunk's defaults (collide, do
    // nothing) and the contact is solved.
    cp62::cpSpaceAddCollisionHandler(w.space, cpCollisionType(1), cpCollisionType(2), recordBegin, nullptr, nullptr,
                                     nullptr, &pair);
    cp62::cpSpaceStep(w.space, 1.0 / 60);
    cp62::cpSpaceStep(w.space, 1.0 / 60);
    // Two steps but one begin: it runs when the shapes first touch, not in each step of a lasting
    // contact.
    EXPECT_EQ(pair.begin, 1);
    EXPECT_EQ(fallback.begin + fallback.pre + fallback.post, 0);
    EXPECT_GT(cp62::cpBodyGetPos(cp62::cpShapeGetBody(b)).x, 1.5) << "the contact pushed the shapes apart";

    // Removed: the pair goes back to the space's default handler.
    cp62::cpSpaceRemoveCollisionHandler(w.space, cpCollisionType(2), cpCollisionType(1));
    cp62::cpSpaceStep(w.space, 1.0 / 60);
    EXPECT_EQ(pair.begin, 1);
    // The shapes were touching before the handler was removed, so the checks look at pre and post,
    // which run in each step of a contact, and not at begin.
    EXPECT_GT(fallback.pre, 0);
    EXPECT_GT(fallback.post, 0);

    // The default handler's functions given as null: nothing is called.
    cp62::cpSpaceSetDefaultCollisionHandler(w.space, nullptr, nullptr, nullptr, nullptr, nullptr);
    // A copy of the counts made before the step; the same count afterwards shows that the old
    // functions are no longer called.
    Calls none = fallback;
    cp62::cpSpaceStep(w.space, 1.0 / 60);
    EXPECT_EQ(fallback.pre, none.pre);

    // A begin that says no: the pair is ignored until it separates.
    World v;
    cpShape* c = v.circle(v.body(1, 1, cpv(0, 0)));
    cpShape* d = v.circle(v.body(1, 1, cpv(1.5, 0)));
    Calls veto;
    veto.verdict = 0;
    // The two shapes were given no collision type and so have type 0, which makes this handler
    // apply to them.
    cp62::cpSpaceAddCollisionHandler(v.space, cpCollisionType(0), cpCollisionType(0), recordBegin, recordPre,
                                     recordPost, recordSeparate, &veto);
    cp62::cpSpaceStep(v.space, 1.0 / 60);
    cp62::cpSpaceStep(v.space, 1.0 / 60);
    // The refusal lasts beyond the step that made it: over two steps begin runs once, pre not at
    // all, and the zero velocity shows that the contact was not solved.
    EXPECT_EQ(veto.begin, 1);
    EXPECT_EQ(veto.pre, 0);
    EXPECT_EQ(cp62::cpBodyGetVel(cp62::cpShapeGetBody(d)).x, 0);
    // Moving one body to x = -10 ends the overlap. The next step reports the separation even
    // though begin had rejected the pair.
    cp62::cpBodySetPos(cp62::cpShapeGetBody(c), cpv(-10, 0));
    cp62::cpSpaceStep(v.space, 1.0 / 60);
    EXPECT_EQ(veto.separate, 1);
}

// Seen from a handler for (2, 1), the shape of type 2 comes first, whichever
// order Chipmunk met the pair in.
TEST_F(Chipmunk62, ArbiterOrderFollowsTheHandler) {
    // The second round first registers an empty handler for (1, 2), so the pair is already known
    // in the other order when the (2, 1) handler is added.
    for (int reversed = 0; reversed < 2; ++reversed) {
        World w;
        cpShape* one = w.circle(w.body(1, 1, cpv(0, 0)));
        cpShape* two = w.circle(w.body(1, 1, cpv(1.5, 0)));
        cp62::cpShapeSetCollisionType(one, cpCollisionType(1));
        cp62::cpShapeSetCollisionType(two, cpCollisionType(2));
        struct Seen {
            cpShape* first = nullptr;
            cpVect normal{};
            int count = 0;
            cpVect point{};
            int lock = 0;
        } seen;
        // The lambda captures nothing, because a handler is a plain function pointer; what it sees
        // goes out through the data pointer.
        auto begin = [](cpArbiter* arb, cpSpace* space, void* data) -> cpBool {
            auto* seen = static_cast<Seen*>(data);
            cpShape* second;
            cp62::cpArbiterGetShapes(arb, &seen->first, &second);
            seen->count = cp62::cpArbiterGetCount(arb);
            seen->normal = cp62::cpArbiterGetNormal(arb, 0);
            seen->point = cp62::cpArbiterGetPoint(arb, 0);
            seen->lock = cp62::cpSpaceIsLocked(space);
            // Valid contact indices end at count - 1, so this one is refused. The reason is read
            // after the step.
            cp62::cpArbiterGetNormal(arb, seen->count);
            return 1;
        };
        if (reversed) {
            cp62::cpSpaceAddCollisionHandler(w.space, cpCollisionType(1), cpCollisionType(2), nullptr, nullptr,
                                             nullptr, nullptr, nullptr);
        }
        cp62::cpSpaceAddCollisionHandler(w.space, cpCollisionType(2), cpCollisionType(1), begin, nullptr, nullptr,
                                         nullptr, &seen);
        cp62::cpSpaceStep(w.space, 1.0 / 60);
        EXPECT_EQ(seen.first, two) << reversed;
        EXPECT_EQ(seen.count, 1);
        // From the type-2 shape (at x 1.5) towards the type-1 shape.
        EXPECT_NEAR(seen.normal.x, -1, 1e-9) << reversed;
        // One circle ends at x = 1 and the other starts at 1.5 - 1 = 0.5; halfway between them is
        // 0.75.
        EXPECT_NEAR(seen.point.x, 0.75, 1e-9) << "the middle of the overlap";
        EXPECT_GT(seen.lock, 0) << "locked while stepping";
        EXPECT_EQ(refusal(), "no contact of that index");
        // Chipmunk's own getter is used on purpose: the space it returns must be the one
        // registered as a handle.
        EXPECT_EQ(cpHandles::kindOf(::cpBodyGetSpace(cp62::cpShapeGetBody(one))), CPKind::Space);
    }
}

TEST_F(Chipmunk62, ScalarsKeptAs62HadThem) {
    World w;
    cpShape* shape = w.circle(w.body());
    // The largest 32-bit value must come back unchanged, with no sign extension or truncation.
    cp62::cpShapeSetCollisionType(shape, cpCollisionType(0xFFFFFFFFu));
    EXPECT_EQ(static_cast<uint32_t>(cp62::cpShapeGetCollisionType(shape)), 0xFFFFFFFFu);
    // The layer gives back the integer it was given, 7, while Chipmunk holds it as plain true.
    cp62::cpShapeSetSensor(shape, 7);
    EXPECT_EQ(cp62::cpShapeGetSensor(shape), 7);
    EXPECT_TRUE(::cpShapeGetSensor(shape));
    cp62::cpSpaceSetEnableContactGraph(w.space, 3);
    EXPECT_EQ(cp62::cpSpaceGetEnableContactGraph(w.space), 3);
    EXPECT_EQ(cp62::cpSpaceIsLocked(w.space), 0);
    cp62::cpSpaceSetCollisionPersistence(w.space, 4294967295u);
    EXPECT_EQ(cp62::cpSpaceGetCollisionPersistence(w.space), 4294967295u);
    cp62::cpShapeSetFriction(shape, -1);
    EXPECT_EQ(refusal(), "a friction is not negative");
    // NaN fails the same check as a negative number and gets the same reason.
    cp62::cpShapeSetElasticity(shape, kNaN);
    EXPECT_EQ(refusal(), "an elasticity is not negative");
    cp62::cpSpaceSetIterations(w.space, 0);
    EXPECT_EQ(refusal(), "iterations are a positive number");
    // 1 << 30 is 1073741824, far above the greatest accepted count.
    cp62::cpSpaceUseSpatialHash(w.space, 10, 1 << 30);
    EXPECT_EQ(refusal(), "a cell count is between 1 and 1048576");
    // 6.2's normalize divides by the length; the safe form does not.
    EXPECT_TRUE(std::isnan(cp62::cpvnormalize(cpvzero).x));
    EXPECT_EQ(cp62::cpvnormalize_safe(cpvzero).x, 0);
    // NaN is passed on, as 6.2 did, without stopping the process.
    cp62::cpBodySetVel(cp62::cpShapeGetBody(shape), cpv(kNaN, 0));
    // The velocity is already NaN here, so neither this setter nor the step may stop on a check of
    // the body's state. The step then carries the NaN into the position.
    cp62::cpBodySetMass(cp62::cpShapeGetBody(shape), 2);
    cp62::cpSpaceStep(w.space, 1.0 / 60);
    EXPECT_TRUE(std::isnan(cp62::cpBodyGetPos(cp62::cpShapeGetBody(shape)).x));
}

// The calls Chipmunk 7 would stop the process on are refused.
TEST_F(Chipmunk62, SpaceMembershipPreconditions) {
    World w, other;
    cpBody* body = w.body();
    cpShape* shape = w.circle(body);
    EXPECT_EQ(cp62::cpSpaceAddBody(w.space, body), nullptr);
    EXPECT_EQ(refusal(), "the body is in the space already");
    // Both spaces refuse the body, but with different reasons: the one that holds it says so, the
    // other names another space.
    EXPECT_EQ(cp62::cpSpaceAddBody(other.space, body), nullptr);
    EXPECT_EQ(refusal(), "the body is in another space");
    EXPECT_EQ(cp62::cpSpaceAddShape(w.space, shape), nullptr);
    EXPECT_EQ(refusal(), "the shape is in the space already");
    cp62::cpSpaceRemoveBody(other.space, body);
    EXPECT_EQ(refusal(), "not in the space");
    cp62::cpSpaceRemoveBody(w.space, cp62::cpSpaceGetStaticBody(w.space));
    EXPECT_EQ(refusal(), "a space's own static body stays in it");
    cp62::cpShapeSetBody(shape, cp62::cpSpaceGetStaticBody(w.space));
    EXPECT_EQ(refusal(), "the body of a shape in a space cannot change");
    EXPECT_EQ(cp62::cpPinJointNew(body, body, cpvzero, cpvzero), nullptr);
    EXPECT_EQ(refusal(), "a constraint joins two different bodies");
    // The two static bodies belong to different spaces, so the check for different bodies passes
    // and the one for a dynamic body is reached.
    EXPECT_EQ(cp62::cpPinJointNew(cp62::cpSpaceGetStaticBody(w.space), cp62::cpSpaceGetStaticBody(other.space), cpvzero,
                                  cpvzero),
              nullptr);
    EXPECT_EQ(refusal(), "a constraint needs a dynamic body");
    cpConstraint* pin = cp62::cpSpaceAddConstraint(
        w.space, w.own(cp62::cpPinJointNew(body, cp62::cpSpaceGetStaticBody(w.space), cpvzero, cpv(0, 5))));
    ASSERT_NE(pin, nullptr);
    // The getter's result does not matter here; what counts is that a joint of the wrong kind is
    // refused before its fields are read as a pivot joint's.
    cp62::cpPivotJointGetAnchr1(pin);
    EXPECT_EQ(refusal(), "not a pivot joint");
    // The box is owned by the World so that it gets freed, but it is not added to the space.
    cp62::cpCircleShapeGetRadius(w.own(cp62::cpBoxShapeNew(body, 1, 1)));
    EXPECT_EQ(refusal(), "not a circle shape");
    cp62::cpBodySleep(body);
    EXPECT_EQ(refusal(), "sleeping is not enabled on the space");

    // Inside a step the space is locked: changes wait for a post-step callback.
    struct During {
        cpBody* body;
        std::string why;
        bool ranAfter = false;
    } during{body};
    cp62::cpSpaceSetDefaultCollisionHandler(
        w.space,
        [](cpArbiter*, cpSpace* space, void* data) -> cpBool {
            auto* d = static_cast<During*>(data);
            // Tried while the step is running, where the removal is refused. The reason is taken
            // at once, before the nested step below can record its own.
            cp62::cpSpaceRemoveBody(space, d->body);
            d->why = refusal();
            cp62::cpSpaceStep(space, 1);
            // Queues the same removal for the end of the step, when the space is unlocked. The
            // pointer serves both as the key and as the callback's data, and the flag turns true
            // only if the body is really gone.
            cp62::cpSpaceAddPostStepCallback(
                space, [](cpSpace* s, void*, void* data) {
                    auto* d = static_cast<During*>(data);
                    cp62::cpSpaceRemoveBody(s, d->body);
                    d->ranAfter = cp62::cpSpaceContainsBody(s, d->body) == 0;
                }, d, d);
            return 1;
        },
        nullptr, nullptr, nullptr, &during);
    // Placed at the origin like the first circle, so the step finds a contact and calls the
    // handler.
    w.circle(w.body());
    cp62::cpSpaceStep(w.space, 1.0 / 60);
    EXPECT_EQ(during.why, "the space is locked (stepping, queried or iterated)");
    EXPECT_TRUE(during.ranAfter);
}

// Freeing takes the id at once; the memory goes once nothing uses it.
TEST_F(Chipmunk62, FreeingNeverLeavesADanglingPointer) {
    cpSpace* space = cp62::cpSpaceNew();
    // The ids are read before anything is freed, since a freed object's id reads as 0 and could no
    // longer be used to look it up.
    int32_t spaceId = cpHandles::idOf(space);
    cpBody* staticBody = cp62::cpSpaceGetStaticBody(space);
    int32_t staticId = cpHandles::idOf(staticBody);
    EXPECT_GT(spaceId, 0);
    EXPECT_GT(staticId, 0);
    cpBody* body = cp62::cpSpaceAddBody(space, cp62::cpBodyNew(1, 1));
    cpShape* shape = cp62::cpSpaceAddShape(space, cp62::cpCircleShapeNew(body, 1, cpvzero));
    cpShape* ground = cp62::cpSpaceAddShape(space, cp62::cpSegmentShapeNew(staticBody, cpv(-5, -1), cpv(5, -1), 0));
    // Attached to the space's static body but not added to the space, so it can show that the body
    // outlives the space on its account.
    cpShape* kept = cp62::cpSegmentShapeNew(staticBody, cpv(-5, -2), cpv(5, -2), 0);
    int32_t bodyId = cpHandles::idOf(body);

    // A freed body that shapes still hold: gone as a handle, still there for them.
    cp62::cpBodyFree(body);
    EXPECT_EQ(cpHandles::idOf(body), 0);
    EXPECT_EQ(cpHandles::find<cpBody>(bodyId), nullptr);
    EXPECT_EQ(cp62::cpShapeGetBody(shape), body);
    EXPECT_EQ(cp62::cpBodyIsRogue(body), 1) << "taken out of its space";
    // The shape is still in the space while its body is not; both the step and the bounding box
    // read that body, so its memory must still be there.
    cp62::cpSpaceStep(space, 1.0 / 60);
    cp62::cpShapeCacheBB(shape);

    // A freed space takes its members out and lets go of their handles'
    // objects; its static body lives while a shape holds it.
    cp62::cpSpaceFree(space);
    EXPECT_EQ(cpHandles::find<cpSpace>(spaceId), nullptr);
    EXPECT_EQ(cpHandles::find<cpBody>(staticId), nullptr);
    EXPECT_EQ(cp62::cpShapeGetSpace(shape), nullptr);
    EXPECT_EQ(cp62::cpShapeGetSpace(ground), nullptr);
    // Reads the static body after its space was freed, which works because this shape still holds
    // it.
    cp62::cpShapeCacheBB(kept);
    cp62::cpShapeFree(ground);
    cp62::cpShapeFree(shape);  // and with it the body
    cp62::cpShapeFree(kept);   // and with it the space
    EXPECT_EQ(refusal(), "");

    // Freed while the space steps: taken out after the step.
    cpSpace* stepping = cp62::cpSpaceNew();
    cpBody* bodies[2];
    cpShape* shapes[2];
    for (int i = 0; i < 2; ++i) {
        bodies[i] = cp62::cpSpaceAddBody(stepping, cp62::cpBodyNew(1, 1));
        // Centres 1 apart with radii of 1 overlap, so the handler runs in the first step.
        cp62::cpBodySetPos(bodies[i], cpv(i, 0));
        shapes[i] = cp62::cpSpaceAddShape(stepping, cp62::cpCircleShapeNew(bodies[i], 1, cpvzero));
    }
    cp62::cpSpaceSetDefaultCollisionHandler(
        stepping,
        [](cpArbiter* arb, cpSpace*, void*) -> cpBool {
            cpBody *a, *b;
            cp62::cpArbiterGetBodies(arb, &a, &b);
            // Frees a body and a shape from inside the step, while the space is locked. They must
            // stay usable until the step ends, which is when the space drops them.
            cp62::cpBodyFree(a);
            cp62::cpShapeFree(cp62::arbiterShapeA(arb));
            return 1;
        },
        nullptr, nullptr, nullptr, nullptr);
    cp62::cpSpaceStep(stepping, 1.0 / 60);
    int left = 0;
    cp62::cpSpaceEachBody(stepping, [](cpBody*, void* n) { ++*static_cast<int*>(n); }, &left);
    // Two bodies were added and the handler freed one.
    EXPECT_EQ(left, 1);
    cp62::cpSpaceFree(stepping);
    EXPECT_EQ(refusal(), "");
    // The one the handler freed is whichever it met first.
    for (int i = 0; i < 2; ++i) {
        // An id of 0 marks what the handler freed already; the check avoids freeing it a second
        // time.
        if (cpHandles::idOf(shapes[i])) cp62::cpShapeFree(shapes[i]);
        if (cpHandles::idOf(bodies[i])) cp62::cpBodyFree(bodies[i]);
    }
}

TEST_F(Chipmunk62, QueriesTake62sArguments) {
    World w;
    cpShape* circle = w.circle(w.body(), 5);
    // Same size and place as the solid circle, so a query that counted it would hit both at the
    // same point.
    cpShape* sensor =
        cp62::cpSpaceAddShape(w.space, w.own(cp62::cpCircleShapeNew(cp62::cpSpaceGetStaticBody(w.space), 5, cpvzero)));
    cp62::cpShapeSetSensor(sensor, 1);
    // No step runs in this test, so the static shapes and the circle's bounding box are brought up
    // to date by hand before the queries.
    cp62::cpSpaceReindexStatic(w.space);
    cp62::cpShapeCacheBB(circle);

    cpSegmentQueryInfo first{};
    EXPECT_EQ(cp62::cpSpaceSegmentQueryFirst(w.space, cpv(-10, 0), cpv(10, 0), kAllLayers, cpGroup(0), &first), circle)
        << "sensors are not hit";
    // The segment is 20 long and meets the circle at x = -5, after 5 units: 5 / 20 = 0.25. The
    // normal faces back towards the start.
    EXPECT_DOUBLE_EQ(first.t, 0.25);
    EXPECT_DOUBLE_EQ(first.n.x, -1);
    EXPECT_DOUBLE_EQ(cp62::cpSegmentQueryHitPoint(cpv(-10, 0), cpv(10, 0), first).x, -5);
    EXPECT_DOUBLE_EQ(cp62::cpSegmentQueryHitDist(cpv(-10, 0), cpv(10, 0), first), 5);
    int hits = 0;
    cp62::cpSpaceSegmentQuery(
        w.space, cpv(-10, 0), cpv(10, 0), kAllLayers, cpGroup(0),
        [](cpShape*, cpFloat t, cpVect n, void* data) {
            EXPECT_DOUBLE_EQ(t, 0.25);
            EXPECT_DOUBLE_EQ(n.x, -1);
            ++*static_cast<int*>(data);
        },
        &hits);
    // The query that reports each hit includes the sensor, unlike the first-hit query above, so
    // both circles are counted.
    EXPECT_EQ(hits, 2);

    cpNearestPointQueryInfo nearest{};
    EXPECT_EQ(cp62::cpSpaceNearestPointQueryNearest(w.space, cpv(10, 0), 20, kAllLayers, cpGroup(0), &nearest), circle);
    // From (10, 0) the nearest point of the circle is (5, 0), 5 away and within the limit of 20.
    EXPECT_DOUBLE_EQ(nearest.d, 5);
    EXPECT_DOUBLE_EQ(nearest.p.x, 5);
    EXPECT_EQ(cp62::cpSpaceNearestPointQueryNearest(w.space, cpv(100, 0), 20, kAllLayers, cpGroup(0), &nearest),
              nullptr);
    // The circle's edge is 95 away, beyond the limit. With nothing found, the distance holds the
    // limit itself and not the value of the earlier query.
    EXPECT_EQ(nearest.d, 20);
    EXPECT_EQ(cp62::cpShapePointQuery(circle, cpv(5, 0)), 0) << "on the edge is not inside";
    EXPECT_EQ(cp62::cpShapePointQuery(circle, cpv(4.9, 0)), 1);
    cpSegmentQueryInfo miss{};
    // The segment runs along y = 10, above a circle that reaches only to 5. A miss returns 0 and
    // leaves the shape null.
    EXPECT_EQ(cp62::cpShapeSegmentQuery(circle, cpv(-10, 10), cpv(10, 10), &miss), 0);
    EXPECT_EQ(miss.shape, nullptr);
}

}  // namespace
