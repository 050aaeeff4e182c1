// The 3D physics stand-in on Bullet: bodies of every shape kind falling on a
// ground and resting there, ray casts, the collision infos handed to
// callbacks (and callbacks that change the world), the five joint kinds
// holding their bodies, objects never initialised, and a physics sprite that
// falls in a running scene with its node following.
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "2d/Director.h"
#include "2d/Scene.h"
#include "base/AutoreleasePool.h"
#include "engine_fixture.h"
#include "math/FiniteFloats.h"
#include "physics3d/Physics3DComponent.h"
#include "physics3d/Physics3DConstraint.h"
#include "physics3d/Physics3DObject.h"
#include "physics3d/Physics3DShape.h"
#include "physics3d/Physics3DWorld.h"
#include "platform/GLViewImpl.h"

using namespace cocos2d;

namespace {

// Drives the engine's 3D physics classes and checks the outcome against figures worked out by
// hand: positions, contacts, hit points, limits and log lines. Most tests use a world with a
// static ground, add bodies through the fixture and advance both with step(), which simulates
// first and then reports collisions. The constraint tests also look at Bullet's own list of active
// joints, and the tests of bad numbers capture standard output to compare log lines. The last
// fixture replaces direct stepping with real director frames. This constant is the step the
// expected distances and times are based on.
constexpr float kFrameStep = 1.0f / 60.0f;

// A pure translation with no turn, which is the form a body's starting transform takes in most of
// these tests.
Mat4 at(const Vec3& position) {
    Mat4 m;
    Mat4::createTranslation(position, &m);
    return m;
}

// The translation part of the body's transform. For the symmetrical shapes used here that is the
// centre, so a sphere of radius 0.5 lying on a surface at 0.5 reads y = 1.0.
Vec3 positionOf(const Physics3DObject* obj) { return obj->getWorldTransform().getTranslation(); }

// A world with gravity -9.8 along Y and a static ground box whose top is at
// y = 0.5, 40 wide.
class Physics3DTest : public EngineTest {
protected:
    // The world comes first because body() adds to it. The retain is the test's own hold, which
    // some tests rely on when they clear the autorelease pool. The ground is not retained: it
    // lives as long as the world holds it or the pool has not been drained.
    void SetUp() override {
        world = Physics3DWorld::create(nullptr);
        world->retain();
        ground = body(Physics3DShape::createBox(Vec3(40, 1, 40)), 0, Vec3(0, 0, 0));
    }
    // The test's hold on the world goes before the base fixture takes the engine down.
    void TearDown() override {
        world->release();
        EngineTest::TearDown();
    }

    // A body of that shape and mass at `position`, in the world.
    Physics3DRigidBody* body(Physics3DShape* shape, float mass, const Vec3& position) {
        Physics3DRigidBodyDes des;
        des.mass = mass;
        des.shape = shape;
        des.originalTransform = at(position);
        Physics3DRigidBody* made = Physics3DRigidBody::create(&des);
        // A description that cannot make a body gives null, and then nothing is added. Callers see
        // the null and assert on it.
        if (made) world->addPhysics3DObject(made);
        return made;
    }

    // Steps as a scene does: simulation, then collision checking.
    void step(int steps) {
        // The order matters: collision checking reports the contacts found by the simulation step
        // just before it, so callbacks run once per step and with the positions of that step.
        for (int i = 0; i < steps; ++i) {
            world->stepSimulate(kFrameStep);
            world->collisionChecking();
        }
    }

    Physics3DWorld* world = nullptr;
    Physics3DRigidBody* ground = nullptr;
};

TEST_F(Physics3DTest, ASphereDroppedOnAStaticBoxComesToRestOnIt) {
    Physics3DRigidBody* ball = body(Physics3DShape::createSphere(0.5f), 1, Vec3(0, 5, 0));
    ASSERT_NE(ball, nullptr);
    step(30);
    EXPECT_LT(positionOf(ball).y, 4.5f) << "it falls";
    EXPECT_LT(ball->getLinearVelocity().y, -1.0f);
    step(270);
    EXPECT_NEAR(positionOf(ball).y, 1.0f, 0.03f) << "on the box's top, not in it";
    EXPECT_NEAR(positionOf(ball).x, 0.0f, 0.01f);
    EXPECT_LT(ball->getLinearVelocity().length(), 0.05f) << "at rest";
    EXPECT_EQ(positionOf(ground), Vec3(0, 0, 0)) << "a static body stays";
}

// Each shape kind meets another body: the convex kinds fall as dynamic bodies
// onto the ground; the mesh and the height field, which Bullet has static
// only, are the ground a sphere falls on.
TEST_F(Physics3DTest, ABodyOfEachShapeKindCollides) {
    const Vec3 cube[] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                         {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f}};
    // Two triangles: a 20 x 20 square at y = 0.5.
    const Vec3 square[] = {{-10, 0.5f, -10}, {-10, 0.5f, 10}, {10, 0.5f, 10},
                           {-10, 0.5f, -10}, {10, 0.5f, 10},  {10, 0.5f, -10}};
    // 11 x 11 heights of 0.5 between -1 and 1: Bullet centres the field on
    // the middle of its height range, so at y = 0 its surface is at 0.5.
    const std::vector<float> heights(121, 0.5f);
    // Each row builds its shape only when its turn comes, through `make`. `isGround` says whether
    // the shape is the static ground or the body that falls on it.
    struct Row {
        const char* kind;
        std::function<Physics3DShape*()> make;
        Physics3DShape::ShapeType type;
        bool isGround;
        // The resting height of the falling body's centre: between lying
        // and standing for the kinds that may topple.
        float restLow, restHigh;
    };
    // The box, sphere and cylinder all reach 0.5 from their centre, so on a top at 0.5 they rest
    // at 1.0. The capsule adds a radius of 0.5 at each end to its height of 1: lying it rests at
    // 1.0, standing at 0.5 + 1.0 = 1.5, hence its wider range.
    const std::vector<Row> rows = {
        {"box", [] { return Physics3DShape::createBox(Vec3(1, 1, 1)); }, Physics3DShape::ShapeType::BOX, false, 0.97f,
         1.03f},
        {"sphere", [] { return Physics3DShape::createSphere(0.5f); }, Physics3DShape::ShapeType::SPHERE, false, 0.97f,
         1.03f},
        {"cylinder", [] { return Physics3DShape::createCylinder(0.5f, 1); }, Physics3DShape::ShapeType::CYLINDER,
         false, 0.97f, 1.03f},
        {"capsule", [] { return Physics3DShape::createCapsule(0.5f, 1); }, Physics3DShape::ShapeType::CAPSULE, false,
         0.97f, 1.53f},
        {"convex hull", [&] { return Physics3DShape::createConvexHull(cube, 8); }, Physics3DShape::ShapeType::CONVEX,
         false, 0.95f, 1.05f},
        {"mesh", [&] { return Physics3DShape::createMesh(square, 6); }, Physics3DShape::ShapeType::MESH, true, 0.95f,
         1.05f},
        {"height field",
         [&] {
             return Physics3DShape::createHeightfield(11, 11, heights.data(), 1, -1, 1, true, false);
         },
         Physics3DShape::ShapeType::HEIGHT_FIELD, true, 0.95f, 1.05f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        world->removeAllPhysics3DObjects();
        Physics3DShape* shape = row.make();
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->getShapeType(), row.type);
        Physics3DRigidBody* other;
        Physics3DRigidBody* faller;
        if (row.isGround) {
            // The sphere falls slightly off the middle, at x = 0.3 and z = 0.2. That is off the
            // line x = z where the mesh's two triangles meet, and off the height field's grid
            // points.
            other = body(shape, 0, Vec3(0, 0, 0));
            faller = body(Physics3DShape::createSphere(0.5f), 1, Vec3(0.3f, 3, 0.2f));
        } else {
            // The clearing above took the fixture's ground out of the world as well. It can be
            // added again because the autorelease pool, not drained in this test, still holds it.
            world->addPhysics3DObject(ground);
            other = ground;
            faller = body(shape, 1, Vec3(0, 3, 0));
        }
        ASSERT_NE(faller, nullptr);
        // The callback refers to this local, which ends with the row. The next row clears the
        // world before it steps, so the old callback does not run again.
        int contacts = 0;
        faller->setCollisionCallback([&](const Physics3DCollisionInfo& info) {
            // Which body is A and which is B is not fixed, so both orders count.
            if ((info.objA == faller && info.objB == other) || (info.objA == other && info.objB == faller)) ++contacts;
        });
        // Four seconds, while the fall of 2 m takes about 0.64 s. The body is at rest when its
        // height is read.
        step(240);
        EXPECT_GT(contacts, 0) << "the collision was reported";
        EXPECT_GE(positionOf(faller).y, row.restLow) << "it did not pass through";
        EXPECT_LE(positionOf(faller).y, row.restHigh) << "it came down";
    }
}

TEST_F(Physics3DTest, ARayCastGivesTheNearestBodyWithItsPointAndNormal) {
    // Made with mass 0, so it is static and stays at (5, 3, 0). Its top is at y = 4 and its near
    // side, seen from x = 0, is at x = 4.
    Physics3DRigidBody* ball = body(Physics3DShape::createSphere(1), 0, Vec3(5, 3, 0));
    // Expected point and normal for one ray. The normal faces back towards where the ray came
    // from: a ray going up meets the ground's underside at y = -0.5 with a normal of -1 in y. The
    // ray beside both runs at z = 30, outside the ground's half width of 20.
    struct Row {
        const char* ray;
        Vec3 from, to;
        bool hits;
        Physics3DObject* hit;
        Vec3 position, normal;
    };
    const Row rows[] = {
        {"down onto the ground", {-5, 10, 0}, {-5, -10, 0}, true, ground, {-5, 0.5f, 0}, {0, 1, 0}},
        {"down onto the ball above the ground", {5, 10, 0}, {5, -10, 0}, true, ball, {5, 4, 0}, {0, 1, 0}},
        {"up from below the ground", {-5, -10, 0}, {-5, 10, 0}, true, ground, {-5, -0.5f, 0}, {0, -1, 0}},
        {"sideways into the ball", {0, 3, 0}, {10, 3, 0}, true, ball, {4, 3, 0}, {-1, 0, 0}},
        {"beside both", {-5, 10, 30}, {-5, -10, 30}, false, nullptr, {}, {}},
        {"stopping short of the ground", {-5, 10, 0}, {-5, 1, 0}, false, nullptr, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ray);
        // New for each row, so a miss can be told by the object still being null and not by what
        // an earlier ray left.
        Physics3DWorld::HitResult result;
        ASSERT_EQ(world->rayCast(row.from, row.to, &result), row.hits);
        if (!row.hits) {
            EXPECT_EQ(result.hitObj, nullptr) << "the result is left as it was";
            continue;
        }
        EXPECT_EQ(result.hitObj, row.hit);
        EXPECT_LT(result.hitPosition.distance(row.position), 1e-3f);
        EXPECT_LT(result.hitNormal.distance(row.normal), 1e-3f);
    }
    EXPECT_TRUE(world->rayCast(Vec3(-5, 10, 0), Vec3(-5, -10, 0), nullptr)) << "no result asked for";

    // A sphere swept down meets the ball first; a box hull meets the ground.
    Physics3DWorld::HitResult swept;
    // Swept along the same line as the second ray. The point reported is where the surfaces touch,
    // at the ball's top of y = 4, and not the swept sphere's centre, which is then at 4.5.
    EXPECT_TRUE(world->sweepShape(Physics3DShape::createSphere(0.5f), at(Vec3(5, 10, 0)), at(Vec3(5, -10, 0)), &swept));
    EXPECT_EQ(swept.hitObj, ball);
    EXPECT_NEAR(swept.hitPosition.y, 4, 1e-2f);
    const Vec3 triangle[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Bullet sweeps convex shapes only, so a triangle mesh must be turned down here before it gets
    // there.
    EXPECT_FALSE(world->sweepShape(Physics3DShape::createMesh(triangle, 3), at(Vec3(5, 10, 0)), at(Vec3(5, -10, 0)),
                                   &swept))
        << "a mesh does not sweep";
}

// A ball resting on the ground: every checking pass hands both objects'
// callbacks one info naming both, with points on their surfaces.
TEST_F(Physics3DTest, CollisionInfoNamesBothObjectsAndGivesPointsOnTheirSurfaces) {
    // Starts 0.1 deep in the ground, as 0.9 - 0.5 is 0.4 against a top of 0.5, so contact is
    // immediate. The 60 steps that follow let Bullet push it out and bring it to rest before
    // anything is measured.
    Physics3DRigidBody* ball = body(Physics3DShape::createSphere(0.5f), 1, Vec3(0, 0.9f, 0));
    std::vector<Physics3DCollisionInfo> seenByBall, seenByGround;
    ball->setCollisionCallback([&](const Physics3DCollisionInfo& info) { seenByBall.push_back(info); });
    ground->setCollisionCallback([&](const Physics3DCollisionInfo& info) { seenByGround.push_back(info); });
    EXPECT_TRUE(world->needCollisionChecking());
    step(60);
    // Thirty single steps in a row, with both lists emptied before each, so a pass that reports
    // twice or not at all is caught instead of being evened out over many steps.
    for (int pass = 0; pass < 30; ++pass) {
        SCOPED_TRACE(pass);
        seenByBall.clear();
        seenByGround.clear();
        step(1);
        ASSERT_EQ(seenByBall.size(), 1u) << "one info per pass while they touch";
        ASSERT_EQ(seenByGround.size(), 1u);
        const Physics3DCollisionInfo& info = seenByBall[0];
        EXPECT_EQ(seenByGround[0].objA, info.objA) << "the same info for both";
        // Bullet chooses which body is A. All later picks of a point or a sign go through this
        // flag, and the assertion after it makes sure the other object is the ground.
        const bool ballIsA = info.objA == ball;
        ASSERT_TRUE(ballIsA ? info.objB == ground : info.objA == ground && info.objB == ball);
        ASSERT_FALSE(info.collisionPointList.empty());
        // Read after the pass and before the next step, so it is the same transform the contact
        // points were computed for.
        const Mat4 ballAt = ball->getWorldTransform();
        const Vec3 centre = ballAt.getTranslation();
        for (const auto& point : info.collisionPointList) {
            const Vec3 onBall = ballIsA ? point.worldPositionOnA : point.worldPositionOnB;
            const Vec3 onGround = ballIsA ? point.worldPositionOnB : point.worldPositionOnA;
            const Vec3 localOnBall = ballIsA ? point.localPositionOnA : point.localPositionOnB;
            const Vec3 localOnGround = ballIsA ? point.localPositionOnB : point.localPositionOnA;
            EXPECT_NEAR(onBall.distance(centre), 0.5f, 0.02f) << "on the ball's surface";
            EXPECT_NEAR(onGround.y, 0.5f, 0.02f) << "on the ground's top";
            EXPECT_NEAR(localOnGround.y, 0.5f, 0.02f) << "the ground sits at the origin";
            Vec3 fromLocal;
            // Takes the point from the ball's own frame to the world. The ball may have turned
            // while settling, so adding its position alone would not be enough.
            ballAt.transformPoint(localOnBall, &fromLocal);
            EXPECT_LT(fromLocal.distance(onBall), 1e-3f) << "the local point is the world point in the body's frame";
            // Bullet's normal on B points from B towards A.
            EXPECT_NEAR(point.worldNormalOnB.y, ballIsA ? 1.0f : -1.0f, 1e-3f);
        }
    }

    // Apart, nobody hears of it; with no callback left, nothing is checked.
    ball->setLinearVelocity(Vec3(0, 0, 0));
    // With the ball out of the world the ground has no partner left, so its callback stays silent
    // even though it is still set.
    world->removePhysics3DObject(ball);
    seenByGround.clear();
    step(2);
    EXPECT_TRUE(seenByGround.empty());
    // The ball took its callback out with it, which makes the ground's the last one in the world.
    // Clearing it must turn checking off altogether.
    ground->setCollisionCallback(nullptr);
    EXPECT_FALSE(world->needCollisionChecking());
}

// Callbacks that change the world while it checks collisions: the objects
// of the pass are held to its end, an object taken out gets no more calls,
// and a callback replacing itself finishes its own run.
TEST_F(Physics3DTest, CallbacksMayRemoveObjectsAndReplaceThemselvesWhileTheWorldChecks) {
    std::vector<Physics3DRigidBody*> balls;
    // The balls stand at x = 0, 3, 6 and 9, too far apart for spheres of diameter 1 to meet each
    // other. At y = 0.95 they are 0.05 into the ground, so the very first step gives four pairs,
    // each with the ground.
    for (int i = 0; i < 4; ++i) balls.push_back(body(Physics3DShape::createSphere(0.5f), 1, Vec3(i * 3.0f, 0.95f, 0)));
    Physics3DRigidBody* keeper = balls[3];
    int groundCalls = 0, replacedCalls = 0, replacementCalls = 0;
    // The ground takes every partner but the keeper out of the world, which
    // held them alone.
    ground->setCollisionCallback([&](const Physics3DCollisionInfo& info) {
        ++groundCalls;
        Physics3DObject* partner = info.objA == ground ? info.objB : info.objA;
        // This drops the world's hold on the ball in the middle of a pass, and once the pool is
        // drained that is the only hold. The ball must still last until the pass is over, since
        // its pair is being worked on.
        if (partner != keeper) world->removePhysics3DObject(partner);
    });
    for (int i = 0; i < 3; ++i)
        balls[i]->setCollisionCallback([&, ball = balls[i]](const Physics3DCollisionInfo& info) {
            EXPECT_EQ(ball->getPhysicsWorld(), world) << "called only while in the world";
            EXPECT_TRUE(info.objA == ball || info.objB == ball);
        });
    // Assigning the new callback replaces the function that is running at that moment. The count
    // is raised before the swap, and the new function must not be called for the same contact.
    keeper->setCollisionCallback([&](const Physics3DCollisionInfo&) {
        ++replacedCalls;
        keeper->setCollisionCallback([&](const Physics3DCollisionInfo&) { ++replacementCalls; });
    });
    // The world alone holds the three balls; the test keeps the others.
    ground->retain();
    keeper->retain();
    // Drains the references left by creation. Without this the pool would keep removed balls
    // alive, and a use after their last release would go unnoticed.
    PoolManager::getInstance()->getCurrentPool()->clear();
    step(1);
    // All four pairs were gathered before the callbacks ran, so the ground hears of each one
    // although three partners leave during the pass. Of five objects, two remain.
    EXPECT_EQ(groundCalls, 4) << "one info per touching ball";
    EXPECT_EQ(world->getPhysicsObjects().size(), 2u) << "the ground and the keeper stay";
    step(3);
    EXPECT_EQ(replacedCalls, 1) << "replaced by its first run";
    // One pass ran the first callback, and each of the three later steps ran its replacement once.
    EXPECT_EQ(replacementCalls, 3);

    // The ground takes itself out: the keeper still hears of that pass.
    ground->setCollisionCallback([&](const Physics3DCollisionInfo&) { world->removePhysics3DObject(ground); });
    // The ground's callback removes the ground itself, yet the keeper's count still goes from 3 to
    // 4: removing one object of a pair must not cost the other its call.
    step(1);
    EXPECT_EQ(replacementCalls, 4);
    ASSERT_EQ(world->getPhysicsObjects().size(), 1u);
    EXPECT_EQ(ground->getPhysicsWorld(), nullptr);

    // Everything goes from inside a callback.
    ground->setCollisionCallback(nullptr);
    // The ground was taken out just above, so it is put back to give the keeper something to
    // touch. The first of the two steps empties the world from inside the callback, and the second
    // shows that an empty world still steps.
    world->addPhysics3DObject(ground);
    keeper->setCollisionCallback([&](const Physics3DCollisionInfo&) { world->removeAllPhysics3DObjects(); });
    step(2);
    EXPECT_TRUE(world->getPhysicsObjects().empty());
    EXPECT_EQ(keeper->getPhysicsWorld(), nullptr);
    // Balances the two retains made before the pool was drained.
    keeper->release();
    ground->release();
}

// Each joint kind between a static anchor at the origin and a dynamic box,
// over two seconds of gravity.
TEST_F(Physics3DTest, EachConstraintKindHoldsItsBodiesAsItsKindSays) {
    world->removeAllPhysics3DObjects();
    Mat4 xDown;  // a frame whose X axis points down
    // A turn of -90 degrees about Z takes the X axis (1, 0, 0) to (0, -1, 0). Sliders move along
    // their frame's X axis and cone twists turn about it, so both joints point straight down with
    // this frame.
    Mat4::createRotationZ(-static_cast<float>(M_PI) / 2, &xDown);
    // `make` joins the two bodies from their start positions and `check` gets the whole path,
    // since a joint that gave way for a moment and recovered would look right in the last
    // transform.
    struct Row {
        const char* kind;
        Physics3DConstraint::ConstraintType type;
        Vec3 start;
        std::function<Physics3DConstraint*(Physics3DRigidBody* anchor, Physics3DRigidBody* box)> make;
        // The box's transform after each step.
        std::function<void(const std::vector<Mat4>& trace)> check;
    };
    const std::vector<Row> rows = {
        {"hinge about Z through the anchor", Physics3DConstraint::ConstraintType::HINGE, {1, 0, 0},
         [](Physics3DRigidBody* a, Physics3DRigidBody* b) {
             // The pivot is (0, 0, 0) in the anchor and (-1, 0, 0) in the box. With the box at (1,
             // 0, 0) both are the world's origin, so the joint starts without strain and the box's
             // distance from the origin must stay 1.
             return Physics3DHingeConstraint::create(a, b, Vec3(0, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1),
                                                     Vec3(0, 0, 1));
         },
         [](const std::vector<Mat4>& trace) {
             float lowest = 0;
             for (const Mat4& at : trace) {
                 const Vec3 p = at.getTranslation();
                 lowest = std::min(lowest, p.y);
                 ASSERT_NEAR(p.length(), 1.0f, 0.02f) << "at its distance from the pivot";
                 ASSERT_NEAR(p.z, 0.0f, 0.01f) << "in the plane of the swing";
                 ASSERT_LT(at.getBackVector().distance(Vec3(0, 0, 1)), 1e-3f) << "turning about Z only";
             }
             EXPECT_LT(lowest, -0.95f) << "it swung down";
         }},
        {"slider along Y", Physics3DConstraint::ConstraintType::SLIDER, {0, 0, 0},
         [&](Physics3DRigidBody* a, Physics3DRigidBody* b) {
             // Both frames are the same and both bodies start at the origin, so the slider begins
             // at zero travel. Free fall over 2 s would be 19.6 m, so asking for more than 5 m
             // only shows that nothing holds the box along the axis.
             return Physics3DSliderConstraint::create(a, b, xDown, xDown, true);
         },
         [](const std::vector<Mat4>& trace) {
             for (const Mat4& at : trace) {
                 const Vec3 p = at.getTranslation();
                 ASSERT_NEAR(p.x, 0.0f, 0.01f) << "along the axis only";
                 ASSERT_NEAR(p.z, 0.0f, 0.01f);
                 ASSERT_LT(at.getRightVector().distance(Vec3(1, 0, 0)), 1e-3f) << "unturned";
             }
             EXPECT_LT(trace.back().getTranslation().y, -5.0f) << "it slid down";
         }},
        {"point to point", Physics3DConstraint::ConstraintType::POINT_TO_POINT, {1, 0, 0},
         [](Physics3DRigidBody* a, Physics3DRigidBody* b) {
             return Physics3DPointToPointConstraint::create(a, b, Vec3(0, 0, 0), Vec3(-1, 0, 0));
         },
         [](const std::vector<Mat4>& trace) {
             float lowest = 0;
             for (const Mat4& at : trace) {
                 Vec3 pivot;
                 // Carries the box's own pivot into the world. The anchor stays at the origin, so
                 // the length of the result is the gap between the two pivots.
                 at.transformPoint(Vec3(-1, 0, 0), &pivot);
                 ASSERT_LT(pivot.length(), 0.05f) << "the pivots stay together";
                 lowest = std::min(lowest, at.getTranslation().y);
             }
             EXPECT_LT(lowest, -0.95f) << "it swung down";
         }},
        {"cone twist of 0.3 rad hanging down", Physics3DConstraint::ConstraintType::CONE_TWIST, {0, -1, 0},
         [&](Physics3DRigidBody* a, Physics3DRigidBody* b) {
             Mat4 inB = xDown;
             inB.m[13] = 1;  // the pivot, 1 above the box
             auto* cone = Physics3DConeTwistConstraint::create(a, b, xDown, inB);
             cone->setLimit(0.3f, 0.3f, 0.3f);
             // An impulse of 3 on a mass of 1 gives 3 m/s. Without the cone the box would rise 9 /
             // 19.6 = 0.46 m on an arm of 1, and acos(1 - 0.46) is the 1 rad named in the check
             // below.
             b->applyCentralImpulse(Vec3(3, 0, 0));
             return cone;
         },
         [](const std::vector<Mat4>& trace) {
             float widest = 0;
             for (const Mat4& at : trace) {
                 const Vec3 p = at.getTranslation();
                 ASSERT_NEAR(p.length(), 1.0f, 0.05f) << "held at the pivot";
                 // The angle away from straight down. Rounding can take the quotient slightly
                 // outside -1 to 1, where acos gives NaN, hence the clamp.
                 widest = std::max(widest, std::acos(std::clamp(-p.y / p.length(), -1.0f, 1.0f)));
             }
             // Its push would swing it 1 rad out without the cone, whose
             // limit is soft.
             EXPECT_GT(widest, 0.25f) << "it swung";
             EXPECT_LT(widest, 0.7f) << "held by the cone";
         }},
        {"six degrees of freedom, free 2 down", Physics3DConstraint::ConstraintType::SIX_DOF, {0, 0, 0},
         [](Physics3DRigidBody* a, Physics3DRigidBody* b) {
             auto* dof = Physics3D6DofConstraint::create(a, b, Mat4(), Mat4(), true);
             // An axis whose lower and upper limits are equal is locked. X and Z are held at 0 in
             // this way, while Y may run from -2 to 0.
             dof->setLinearLowerLimit(Vec3(0, -2, 0));
             dof->setLinearUpperLimit(Vec3(0, 0, 0));
             // Indices 0 to 2 are the linear axes and 3 to 5 the angular ones, so 1 is Y and 3 the
             // first angle. Any other index, such as -1 or 6, answers false.
             EXPECT_TRUE(dof->isLimited(1));
             EXPECT_FALSE(dof->isLimited(3)) << "angles free until limited";
             dof->setAngularLowerLimit(Vec3(0, 0, 0));
             dof->setAngularUpperLimit(Vec3(0, 0, 0));
             EXPECT_TRUE(dof->isLimited(3));
             EXPECT_FALSE(dof->isLimited(-1));
             EXPECT_FALSE(dof->isLimited(6));
             return dof;
         },
         [](const std::vector<Mat4>& trace) {
             for (const Mat4& at : trace) {
                 const Vec3 p = at.getTranslation();
                 ASSERT_GT(p.y, -2.1f) << "never past its limit";
                 ASSERT_NEAR(p.x, 0.0f, 0.01f);
                 ASSERT_NEAR(p.z, 0.0f, 0.01f);
             }
             EXPECT_NEAR(trace.back().getTranslation().y, -2.0f, 0.05f) << "down to its limit";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        // Joints go before bodies, so no joint of the previous row is left waiting in the world
        // for bodies that are gone.
        world->removeAllPhysics3DConstraints();
        world->removeAllPhysics3DObjects();
        Physics3DRigidBody* anchor = body(Physics3DShape::createSphere(0.1f), 0, Vec3(0, 0, 0));
        Physics3DRigidBody* box = body(Physics3DShape::createBox(Vec3(0.6f, 0.6f, 0.6f)), 1, row.start);
        box->setActive(true);
        Physics3DConstraint* constraint = row.make(anchor, box);
        ASSERT_NE(constraint, nullptr);
        EXPECT_EQ(constraint->getConstraintType(), row.type);
        EXPECT_EQ(constraint->getBodyA(), anchor);
        EXPECT_EQ(constraint->getBodyB(), box);
        EXPECT_TRUE(constraint->isEnabled());
        // Adding the joint to the world also enters it in the lists of both bodies, which the next
        // lines read back from each side.
        world->addPhysics3DConstraint(constraint);
        EXPECT_EQ(box->getConstraintCount(), 1u);
        EXPECT_EQ(box->getConstraint(0), constraint);
        EXPECT_EQ(anchor->getConstraint(0), constraint);
        std::vector<Mat4> trace;
        // 120 steps are the two seconds. They are taken one at a time so that each transform is
        // recorded.
        for (int i = 0; i < 120; ++i) {
            step(1);
            trace.push_back(box->getWorldTransform());
        }
        // An ASSERT that fails inside the check leaves only that function, so the remaining joint
        // kinds are still tried.
        row.check(trace);
    }

    // Taken out of the world, a constraint leaves its bodies' lists.
    Physics3DConstraint* last = world->getPhysicsConstraints().at(0);
    Physics3DRigidBody* box = last->getBodyB();
    world->removePhysics3DConstraint(last);
    EXPECT_EQ(box->getConstraintCount(), 0u);
}

// One-body forms hold their body to the world: a hinge from a pivot and an
// axis keeps the box on its circle; its angle and limits are read back.
TEST_F(Physics3DTest, OneBodyJointsHoldTheirBodyToTheWorld) {
    world->removeAllPhysics3DObjects();
    Physics3DRigidBody* box = body(Physics3DShape::createBox(Vec3(0.2f, 0.2f, 0.2f)), 1, Vec3(1, 0, 0));
    // The pivot is given in the box's frame. With the box at (1, 0, 0) it lies at the world's
    // origin, where the one-body form pins it.
    auto* hinge = Physics3DHingeConstraint::create(box, Vec3(-1, 0, 0), Vec3(0, 0, 1));
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(hinge->getBodyA(), box);
    EXPECT_EQ(hinge->getBodyB(), nullptr);
    hinge->setLimit(-0.5f, 0.5f);
    EXPECT_FLOAT_EQ(hinge->getLowerLimit(), -0.5f);
    EXPECT_FLOAT_EQ(hinge->getLimitSoftness(), 0.9f);
    world->addPhysics3DConstraint(hinge);
    // The box swings down until the limit stops it at 0.5 rad, near (0.88, -0.48). The angle
    // worked out from that position, atan2(0.48, 0.88), must agree with the hinge's own, whose
    // sign is left open by taking the absolute value.
    step(120);
    const Vec3 p = positionOf(box);
    EXPECT_NEAR(p.length(), 1.0f, 0.02f);
    EXPECT_NEAR(std::fabs(hinge->getHingeAngle()), 0.5f, 0.1f) << "stopped at its limit";
    EXPECT_NEAR(std::atan2(-p.y, p.x), 0.5f, 0.1f);

    // Never added to the world, so only the storing and reading of its pivots is tested here.
    auto* p2p = Physics3DPointToPointConstraint::create(box, Vec3(0.1f, 0, 0));
    ASSERT_NE(p2p, nullptr);
    EXPECT_EQ(p2p->getPivotPointInA(), Vec3(0.1f, 0, 0));
    p2p->setPivotPointInB(Vec3(3, 3, 3));
    EXPECT_EQ(p2p->getPivotPointInB(), Vec3(3, 3, 3));
}

// Made by a default constructor and never initialised, or initialised with
// what cannot make one: every operation does nothing and gives a default.
TEST_F(Physics3DTest, ObjectsNeverInitialisedAreSafe) {
    // These live on the stack and not in the reference counting, so nothing may keep hold of them.
    // That is one reason the world has to turn `idle` down further on.
    Physics3DWorld bare;
    Physics3DRigidBody idle;
    Physics3DShape none;
    Physics3DWorld::HitResult result;
    bare.setGravity(Vec3(0, 1, 0));
    EXPECT_EQ(bare.getGravity(), Vec3());
    bare.stepSimulate(kFrameStep);
    // A world that cannot hold the body must not take it from the one it is in either.
    bare.addPhysics3DObject(ground);
    EXPECT_TRUE(bare.getPhysicsObjects().empty());
    EXPECT_EQ(ground->getPhysicsWorld(), world) << "it stayed where it was";
    EXPECT_FALSE(bare.rayCast(Vec3(0, 10, 0), Vec3(0, -10, 0), &result));
    EXPECT_FALSE(bare.sweepShape(&none, Mat4(), Mat4(), &result));
    bare.collisionChecking();
    bare.setGhostPairCallback();
    bare.removeAllPhysics3DConstraints();
    EXPECT_EQ(bare.getPhysicsObject(nullptr), nullptr);

    EXPECT_EQ(none.getShapeType(), Physics3DShape::ShapeType::UNKNOWN);
    EXPECT_EQ(none.getbtShape(), nullptr);
    EXPECT_EQ(idle.getRigidBody(), nullptr);
    EXPECT_EQ(idle.getWorldTransform(), Mat4());
    idle.applyCentralImpulse(Vec3(1, 1, 1));
    // Setters are followed by their getters, which must give the default: a value may not be
    // remembered for a Bullet body that does not exist.
    idle.setLinearVelocity(Vec3(1, 1, 1));
    EXPECT_EQ(idle.getLinearVelocity(), Vec3());
    idle.setKinematic(true);
    EXPECT_FALSE(idle.isKinematic());
    EXPECT_EQ(idle.getInvMass(), 0.0f);
    EXPECT_EQ(idle.getConstraint(0), nullptr);
    // The unsigned literal selects the overload that takes an index. Index 5 of an empty list must
    // be ignored.
    idle.removeConstraint(5u);
    world->addPhysics3DObject(&idle);
    EXPECT_EQ(idle.getPhysicsWorld(), nullptr) << "a body without a Bullet body is not added";

    // Inits that cannot make their object.
    Physics3DRigidBodyDes des;
    // Each of these inits fails and leaves `idle` without a Bullet body, which the joint checks
    // below depend on.
    EXPECT_FALSE(idle.init(nullptr));
    EXPECT_FALSE(idle.init(&des)) << "no shape";
    des.shape = &none;
    EXPECT_FALSE(idle.init(&des)) << "a shape of no kind";
    // Two points are too few for a triangle, and the four heights fill exactly a 2 by 2 field. The
    // refusals must come from the arguments, before more data than this is read.
    const Vec3 two[] = {{0, 0, 0}, {1, 0, 0}};
    const float heights[4] = {};
    struct Refused {
        const char* what;
        Physics3DShape* made;
    };
    // The array's initialiser makes every call, and the loop only compares. The size 1 << 16
    // squared is 2 to the power 32, which does not fit in 32 bits; multiplied as an int it could
    // wrap to 0 and pass for a small field, although only four heights are there.
    const Refused refused[] = {
        {"a hull of no points", Physics3DShape::createConvexHull(two, 0)},
        {"a hull from null", Physics3DShape::createConvexHull(nullptr, 3)},
        {"a mesh of no whole triangle", Physics3DShape::createMesh(two, 2)},
        {"a mesh from null", Physics3DShape::createMesh(nullptr, 3)},
        {"a height field of one row", Physics3DShape::createHeightfield(2, 1, heights, 1, 0, 1, true, false)},
        {"a height field from null", Physics3DShape::createHeightfield(2, 2, nullptr, 1, 0, 1, true, false)},
        {"a height field upside down", Physics3DShape::createHeightfield(2, 2, heights, 1, 1, 0, true, false)},
        {"a height field too large",
         Physics3DShape::createHeightfield(1 << 16, 1 << 16, heights, 1, 0, 1, true, false)},
    };
    for (const Refused& row : refused) EXPECT_EQ(row.made, nullptr) << row.what;
    Physics3DShape* sphere = Physics3DShape::createSphere(1);
    // A shape that already has a kind refuses another init and stays what it was. Bodies may be
    // using its Bullet shape.
    EXPECT_FALSE(sphere->initBox(Vec3(1, 1, 1))) << "a shape has one kind";
    EXPECT_EQ(sphere->getShapeType(), Physics3DShape::ShapeType::SPHERE);

    // Joints of bodies without Bullet bodies, or of a missing body, are not made.
    EXPECT_EQ(Physics3DHingeConstraint::create(&idle, Mat4()), nullptr);
    EXPECT_EQ(Physics3DHingeConstraint::create(ground, nullptr, Mat4(), Mat4()), nullptr);
    EXPECT_EQ(Physics3DSliderConstraint::create(nullptr, ground, Mat4(), Mat4(), true), nullptr);
    EXPECT_EQ(Physics3DConeTwistConstraint::create(nullptr, Mat4()), nullptr);
    EXPECT_EQ(Physics3D6DofConstraint::create(&idle, Mat4(), true), nullptr);
    EXPECT_EQ(Physics3DPointToPointConstraint::create(ground, &idle, Vec3(), Vec3()), nullptr);

    // Constraints made with their default constructors: their type, and no Bullet constraint.
    Physics3DPointToPointConstraint p2p;
    Physics3DHingeConstraint hinge;
    Physics3DSliderConstraint slider;
    Physics3DConeTwistConstraint cone;
    Physics3D6DofConstraint dof;
    // The numbers are the enum's values as scripts see them, so the order of the enum may not
    // change.
    const std::pair<Physics3DConstraint*, int> kinds[] = {{&p2p, 1}, {&hinge, 2}, {&slider, 3}, {&cone, 4}, {&dof, 5}};
    for (auto [constraint, type] : kinds) {
        SCOPED_TRACE(type);
        EXPECT_EQ(static_cast<int>(constraint->getConstraintType()), type);
        EXPECT_EQ(constraint->getbtContraint(), nullptr);
        // Without a Bullet constraint there is nothing to switch on or to store a value in, so
        // each setter does nothing and its getter gives the default.
        constraint->setEnabled(true);
        EXPECT_FALSE(constraint->isEnabled());
        constraint->setBreakingImpulse(3);
        EXPECT_EQ(constraint->getBreakingImpulse(), 0.0f);
        constraint->setOverrideNumSolverIterations(4);
        EXPECT_EQ(constraint->getOverrideNumSolverIterations(), 0);
        EXPECT_EQ(constraint->getBodyA(), nullptr);
        world->addPhysics3DConstraint(constraint);
        EXPECT_TRUE(world->getPhysicsConstraints().empty()) << "not added";
    }
    hinge.setLimit(0, 1);
    hinge.setAxis(Vec3(0, 1, 0));
    hinge.setMotorTarget(Quaternion(), 1);
    EXPECT_EQ(hinge.getHingeAngle(), 0.0f);
    EXPECT_EQ(hinge.getAFrame(), Mat4());
    slider.setLowerLinLimit(2);
    EXPECT_EQ(slider.getLowerLinLimit(), 0.0f);
    EXPECT_EQ(cone.GetPointForAngle(1, 1), Vec3());
    EXPECT_FALSE(dof.isLimited(0));
    EXPECT_EQ(dof.getLinearLowerLimit(), Vec3());
    EXPECT_EQ(p2p.getPivotPointInA(), Vec3());
    EXPECT_TRUE(p2p.init(ground, Vec3(1, 0, 0))) << "a point to point may still be initialised";
    EXPECT_FALSE(p2p.init(ground, Vec3(1, 0, 0))) << "once";
}

// A constraint acts only while all its bodies are in its world. One added
// while a body is elsewhere (in no world, in another) waits; a body that
// leaves (taken out, all taken out, moved, its component gone) takes it out
// of Bullet, whose island building would read the body, and it acts again
// when the body is back. Each row steps both worlds in between.
TEST_F(Physics3DTest, AConstraintActsOnlyWhileItsBodiesAreInItsWorld) {
    world->removeAllPhysics3DObjects();
    // A static anchor at (0, 10, 0) and a box 1 to its right, in no world,
    // the joint holding the box's centre 1 from the anchor's.
    struct Setting {
        // A second world, made anew for each row, for bodies to be in or to move to.
        Physics3DWorld* other;
        Physics3DRigidBody* anchor;
        Physics3DRigidBody* box;
        Physics3DComponent* component;
    };
    struct Row {
        const char* what;
        bool oneBody;
        // Whether the row starts with both bodies in the world (the box
        // through its component) and the joint acting; otherwise the joint
        // is added after `act`.
        bool startsIn;
        std::function<void(Setting&)> act;
        // The one log line it gives, if any.
        bool logs;
        // What brings the bodies back into the world.
        std::function<void(Setting&)> back;
    };
    // Used by the rows in which both bodies have left; `box` below serves those where only the box
    // has.
    auto both = [&](Setting& s) {
        world->addPhysics3DObject(s.anchor);
        world->addPhysics3DObject(s.box);
    };
    auto box = [&](Setting& s) { world->addPhysics3DObject(s.box); };
    // Only the act of adding a constraint while a body is in another world gives a log line. A
    // body that is in no world, or that leaves later, makes the constraint wait in silence.
    const std::vector<Row> rows = {
        {"a body never added", false, false, [&](Setting& s) { world->addPhysics3DObject(s.anchor); }, false, box},
        {"its bodies in another world", false, false,
         [&](Setting& s) {
             s.other->addPhysics3DObject(s.anchor);
             s.other->addPhysics3DObject(s.box);
         },
         true, both},
        {"a body taken out", false, true, [&](Setting& s) { world->removePhysics3DObject(s.box); }, false, box},
        {"the other body taken out", false, true, [&](Setting& s) { world->removePhysics3DObject(s.anchor); }, false,
         [&](Setting& s) { world->addPhysics3DObject(s.anchor); }},
        {"all bodies taken out", false, true, [&](Setting&) { world->removeAllPhysics3DObjects(); }, false, both},
        {"a body moved to another world", false, true, [&](Setting& s) { s.other->addPhysics3DObject(s.box); }, false, box},
        {"a body moved whose world pointer a script cleared", false, true,
         [&](Setting& s) {
             // Clears the body's pointer while this world still lists it. The move must therefore
             // find the body's old world by some other means than that pointer, or the body would
             // end up in two worlds.
             s.box->setPhysicsWorld(nullptr);
             s.other->addPhysics3DObject(s.box);
             EXPECT_EQ(world->getPhysicsObjects().size(), 1u) << "it left this world all the same";
         },
         false, box},
        {"its component leaves the world", false, true, [&](Setting& s) { s.component->addToPhysicsWorld(nullptr); },
         false, [&](Setting& s) { s.component->addToPhysicsWorld(world); }},
        {"its component takes another body", false, true,
         [&](Setting& s) {
             // The replacement body has no joint. Giving it to the component takes the box out of
             // the world, and giving the box back undoes that.
             Physics3DRigidBodyDes des;
             des.mass = 1;
             des.shape = Physics3DShape::createSphere(0.1f);
             s.component->setPhysics3DObject(Physics3DRigidBody::create(&des));
         },
         false, [&](Setting& s) { s.component->setPhysics3DObject(s.box); }},
        {"a one-body joint's body taken out", true, true, [&](Setting& s) { world->removePhysics3DObject(s.box); }, false,
         box},
        {"a world that goes while its constraint waits for bodies this one holds", false, true,
         [&](Setting& s) {
             // Made with new, so the single release below destroys it while its joint is still
             // waiting. The box's list must lose that joint, as the count of 1 checked later
             // includes only the row's own, and removing the box afterwards must not reach the
             // world that has gone.
             auto* passing = new Physics3DWorld();
             passing->init(nullptr);
             auto* joint = Physics3DPointToPointConstraint::create(s.anchor, s.box, Vec3(1, 0, 0), Vec3(0, 0, 0));
             passing->addPhysics3DConstraint(joint);
             passing->release();
             world->removePhysics3DObject(s.box);
         },
         true, box},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        world->removeAllPhysics3DConstraints();
        world->removeAllPhysics3DObjects();
        Setting s;
        s.other = Physics3DWorld::create(nullptr);
        Physics3DRigidBodyDes des;
        des.shape = Physics3DShape::createSphere(0.1f);
        des.originalTransform = at(Vec3(0, 10, 0));
        // Created while the description's mass is still at its default of 0, which makes the
        // anchor static. The same description is then changed and used for the box.
        s.anchor = Physics3DRigidBody::create(&des);
        des.mass = 1;
        des.shape = Physics3DShape::createBox(Vec3(0.2f, 0.2f, 0.2f));
        des.originalTransform = at(Vec3(1, 10, 0));
        des.disableSleep = true;
        s.box = Physics3DRigidBody::create(&des);
        s.component = Physics3DComponent::create(s.box);
        // The two-body form puts the pivot at the box's centre, which is (1, 0, 0) from the
        // anchor. The one-body form pins the box's own point (-1, 0, 0), which is the same (0, 10,
        // 0) in the world. In both the box keeps a distance of 1 from there.
        Physics3DConstraint* joint =
            row.oneBody ? static_cast<Physics3DConstraint*>(Physics3DPointToPointConstraint::create(s.box, Vec3(-1, 0, 0)))
                        : Physics3DPointToPointConstraint::create(s.anchor, s.box, Vec3(1, 0, 0), Vec3(0, 0, 0));
        ASSERT_TRUE(s.anchor && s.box && s.component && joint);
        if (row.startsIn) {
            world->addPhysics3DObject(s.anchor);
            s.component->addToPhysicsWorld(world);
            world->addPhysics3DConstraint(joint);
            ASSERT_EQ(world->getbtWorld()->getNumConstraints(), 1);
            // A few steps with the joint acting, so that Bullet has already worked with it before
            // a body leaves.
            step(5);
        }
        // Captures from here on, so that the log holds only what the act and the late adding of
        // the joint print.
        testing::internal::CaptureStdout();
        row.act(s);
        if (!row.startsIn) world->addPhysics3DConstraint(joint);
        const std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_EQ(logged.find("Physics3DWorld: the constraint joins a body of another world") != std::string::npos,
                  row.logs)
            << logged;
        // A waiting joint is absent from Bullet but still known to the world and to its bodies.
        // These three checks hold in every row, whatever made it wait.
        EXPECT_EQ(world->getbtWorld()->getNumConstraints(), 0) << "it waits";
        EXPECT_TRUE(world->getPhysicsConstraints().contains(joint)) << "the world still holds it";
        EXPECT_EQ(s.box->getConstraintCount(), 1u);
        // Steps the other world too, since in some rows the bodies are there. Simulating either
        // one must not reach a joint whose bodies it does not have.
        for (int i = 0; i < 30; ++i) {
            step(1);
            s.other->stepSimulate(kFrameStep);
        }
        for (const Physics3DObject* obj : {s.anchor, s.box}) {
            const Vec3 p = positionOf(obj);
            // One NaN or infinity in any coordinate makes the sum not finite, so a single check
            // covers all three.
            EXPECT_TRUE(std::isfinite(p.x + p.y + p.z));
        }

        // Back in the world, it acts again: the box swings about the anchor
        // instead of falling 5 m in the next second.
        row.back(s);
        ASSERT_EQ(world->getbtWorld()->getNumConstraints(), 1) << "it acts again";
        // The box may have fallen for half a second while the joint waited, about 1.2 m. It is put
        // back at the joint's length and at rest so that the swing begins without a correction.
        s.box->setWorldTransform(at(Vec3(1, 10, 0)));
        s.box->setLinearVelocity(Vec3());
        s.box->setAngularVelocity(Vec3());
        step(60);
        EXPECT_NEAR(positionOf(s.box).distance(Vec3(0, 10, 0)), 1.0f, 0.2f);

        // Taken out for good, it leaves its bodies' lists.
        world->removePhysics3DConstraint(joint);
        EXPECT_EQ(world->getbtWorld()->getNumConstraints(), 0);
        EXPECT_EQ(s.box->getConstraintCount(), 0u);
        // Takes the box out through its component, so the row's body does not stay in the
        // fixture's world.
        s.component->addToPhysicsWorld(nullptr);
    }
}

// A time step that is not finite, or is negative, is refused with one log
// line and does nothing; a finite one of any length is at most one fixed
// step. Either way the world's later steps simulate as before: a ball falls
// as far in the next 30 good steps as it would have without the bad one (one
// fixed step's speed more at most). The scene's own step goes the same way.
// A description whose mass is NaN, negative, infinite or too small to have a
// finite inverse as a float makes no body.
TEST_F(Physics3DTest, BadTimeStepsAndMassesLeaveTheWorldSimulating) {
    struct Row {
        float dt;
        bool refused;
    };
    const Row rows[] = {
        {1e9f, false},  {FLT_MAX, false}, {1e7f, false},  {1e6f, false}, {5.0f, false},
        {0.0f, false},  {INFINITY, true}, {-INFINITY, true}, {NAN, true}, {-1e30f, true},
        {-1.0f, true},  {-1e-6f, true},
    };
    // How far a ball falls from rest in 30 good steps.
    constexpr float kFall = 1.266f;
    // Every step length is tried on the world directly and through the scene, which must pass bad
    // values on to the same refusal.
    for (const bool throughScene : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::to_string(row.dt) + (throughScene ? " through the scene" : ""));
            Scene* scene = createAutoreleased<Scene>([](Scene* s) { return s->initWithPhysics(); });
            ASSERT_NE(scene, nullptr);
            Physics3DWorld* own = scene->getPhysics3DWorld();
            Physics3DRigidBodyDes des;
            des.mass = 1;
            des.shape = Physics3DShape::createSphere(0.5f);
            des.originalTransform = at(Vec3(0, 100, 0));
            // A sleeping body would stop falling and spoil the measured distance.
            des.disableSleep = true;
            Physics3DRigidBody* ball = Physics3DRigidBody::create(&des);
            own->addPhysics3DObject(ball);
            auto stepOnce = [&](float dt) {
                if (throughScene)
                    scene->stepPhysicsAndNavigation(dt);
                else
                    own->stepSimulate(dt);
            };
            testing::internal::CaptureStdout();
            stepOnce(row.dt);
            const std::string logged = testing::internal::GetCapturedStdout();
            if (row.refused) {
                // Position 0, so the refusal is the first thing printed, and the count of line
                // ends shows that it is the only line.
                EXPECT_EQ(logged.find("Physics3DWorld: the time step "), 0u) << logged;
                EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
                EXPECT_EQ(positionOf(ball).y, 100.0f) << "the step did nothing";
            } else {
                EXPECT_EQ(logged, "");
            }
            // Read again because an accepted step, however long it claimed to be, may have moved
            // the ball by one fixed step.
            const float start = positionOf(ball).y;
            for (int i = 0; i < 30; ++i) stepOnce(kFrameStep);
            const float fell = start - positionOf(ball).y;
            // Bullet changes the speed before the position, so n steps give 9.8 / 3600 * n(n + 1)
            // / 2, which is 9.8 / 3600 * 465 = 1.266 for 30. One extra fixed step adds at most 9.8
            // / 60 = 0.163 m/s, or 0.08 m over half a second, which the upper margin of 0.1
            // allows.
            EXPECT_GT(fell, kFall - 0.01f) << "later steps simulate";
            EXPECT_LT(fell, kFall + 0.1f);
        }
    }

    // 1e-40 can be held as a float, but its inverse of 1e40 is beyond the largest float, about
    // 3.4e38, so it counts as bad like the infinite ones.
    const float masses[] = {NAN, -1.0f, -INFINITY, -1e-30f, INFINITY, 1e-40f};
    for (float mass : masses) {
        SCOPED_TRACE(mass);
        Physics3DRigidBodyDes des;
        des.mass = mass;
        des.shape = Physics3DShape::createSphere(0.5f);
        EXPECT_EQ(Physics3DRigidBody::create(&des), nullptr);
        Physics3DRigidBody idle;
        EXPECT_FALSE(idle.init(&des));
        // Nor does a body's own mass become one.
        des.mass = 1;
        Physics3DRigidBody* ball = Physics3DRigidBody::create(&des);
        ball->setMassProps(mass, Vec3(1, 1, 1));
        // The ball was made with mass 1. An inverse mass still at 1 shows that the bad call
        // changed nothing.
        EXPECT_EQ(ball->getInvMass(), 1.0f);
    }
}

// A number that is not finite as a 32-bit float (1e39 from a script is
// infinite as one) given to a body, a joint or the world is refused with one
// log line: in Bullet it made NaN of the body and, through contacts and
// joints, of the whole stack it stood in.
TEST_F(Physics3DTest, NumbersNotFiniteAsFloatsLeaveAStackAtRest) {
    const float inf = INFINITY;
    const Vec3 far(inf, 0, 0);
    Mat4 farAway = at(Vec3(0, inf, 0));
    struct Stack {
        std::vector<Physics3DRigidBody*> boxes;  // bottom up, resting on the ground
        Physics3DPointToPointConstraint* p2p;    // boxes 0 and 1
        Physics3DHingeConstraint* hinge;         // boxes 1 and 2
        Physics3DSliderConstraint* slider;       // boxes 2 and 3
        Physics3DConeTwistConstraint* cone;      // boxes 0 and 2
        Physics3D6DofConstraint* sixDof;         // boxes 1 and 3
    };
    struct Row {
        const char* call;  // as the log line names it
        std::function<void(Stack&)> act;
    };
    // The second box from the bottom. It has a box on each side and takes part in three of the
    // five joints, so a NaN in it would reach the whole stack.
    auto box = [](Stack& s) { return s.boxes[1]; };
    // The label is compared with the log line as a whole, so it must match the name the engine
    // prints, including the class.
    const std::vector<Row> rows = {
        {"Physics3DRigidBody::applyForce", [&](Stack& s) { box(s)->applyForce(Vec3(1, 0, 0), far); }},
        {"Physics3DRigidBody::applyCentralForce", [&](Stack& s) { box(s)->applyCentralForce(far); }},
        {"Physics3DRigidBody::applyCentralImpulse", [&](Stack& s) { box(s)->applyCentralImpulse(far); }},
        {"Physics3DRigidBody::applyTorque", [&](Stack& s) { box(s)->applyTorque(far); }},
        {"Physics3DRigidBody::applyTorqueImpulse", [&](Stack& s) { box(s)->applyTorqueImpulse(far); }},
        {"Physics3DRigidBody::applyImpulse", [&](Stack& s) { box(s)->applyImpulse(Vec3(1, 0, 0), far); }},
        {"Physics3DRigidBody::applyDamping", [&](Stack& s) { box(s)->applyDamping(inf); }},
        {"Physics3DRigidBody::setLinearVelocity", [&](Stack& s) { box(s)->setLinearVelocity(far); }},
        {"Physics3DRigidBody::setAngularVelocity", [&](Stack& s) { box(s)->setAngularVelocity(far); }},
        {"Physics3DRigidBody::setLinearFactor", [&](Stack& s) { box(s)->setLinearFactor(far); }},
        {"Physics3DRigidBody::setAngularFactor", [&](Stack& s) { box(s)->setAngularFactor(inf); }},
        {"Physics3DRigidBody::setAngularFactor", [&](Stack& s) { box(s)->setAngularFactor(far); }},
        {"Physics3DRigidBody::setGravity", [&](Stack& s) { box(s)->setGravity(far); }},
        {"Physics3DRigidBody::setInvInertiaDiagLocal", [&](Stack& s) { box(s)->setInvInertiaDiagLocal(far); }},
        {"Physics3DRigidBody::setMassProps", [&](Stack& s) { box(s)->setMassProps(1, far); }},
        {"Physics3DRigidBody::setWorldTransform", [&](Stack& s) { box(s)->setWorldTransform(farAway); }},
        {"Physics3DRigidBody::setCenterOfMassTransform",
         [&](Stack& s) { box(s)->setCenterOfMassTransform(farAway); }},
        {"Physics3DRigidBody::setDamping", [&](Stack& s) { box(s)->setDamping(0, inf); }},
        {"Physics3DRigidBody::setRestitution", [&](Stack& s) { box(s)->setRestitution(inf); }},
        {"Physics3DRigidBody::setFriction", [&](Stack& s) { box(s)->setFriction(-inf); }},
        {"Physics3DRigidBody::setRollingFriction", [&](Stack& s) { box(s)->setRollingFriction(inf); }},
        {"Physics3DRigidBody::setHitFraction", [&](Stack& s) { box(s)->setHitFraction(inf); }},
        {"Physics3DRigidBody::setCcdMotionThreshold", [&](Stack& s) { box(s)->setCcdMotionThreshold(inf); }},
        {"Physics3DRigidBody::setCcdSweptSphereRadius", [&](Stack& s) { box(s)->setCcdSweptSphereRadius(inf); }},
        {"Physics3DWorld::setGravity", [&](Stack&) { world->setGravity(far); }},
        {"Physics3DPointToPointConstraint::setPivotPointInA", [&](Stack& s) { s.p2p->setPivotPointInA(far); }},
        {"Physics3DPointToPointConstraint::setBreakingImpulse", [&](Stack& s) { s.p2p->setBreakingImpulse(-inf); }},
        {"Physics3DHingeConstraint::enableAngularMotor",
         [&](Stack& s) { s.hinge->enableAngularMotor(true, inf, inf); }},
        {"Physics3DHingeConstraint::setFrames", [&](Stack& s) { s.hinge->setFrames(farAway, Mat4()); }},
        {"Physics3DHingeConstraint::setMotorTarget", [&](Stack& s) { s.hinge->setMotorTarget(inf, 0.1f); }},
        {"Physics3DSliderConstraint::setSoftnessDirLin", [&](Stack& s) { s.slider->setSoftnessDirLin(inf); }},
        {"Physics3DSliderConstraint::setMaxLinMotorForce", [&](Stack& s) {
             // The motor is first switched on with good values. If the force were taken, it would
             // act on the stack at the next step, so the boxes staying put does say something
             // about this call.
             s.slider->setPoweredLinMotor(true);
             s.slider->setTargetLinMotorVelocity(1);
             s.slider->setMaxLinMotorForce(-inf);
         }},
        {"Physics3DConeTwistConstraint::setLimit", [&](Stack& s) { s.cone->setLimit(-inf, inf, inf); }},
        {"Physics3DConeTwistConstraint::setFrames", [&](Stack& s) { s.cone->setFrames(Mat4(), farAway); }},
        {"Physics3D6DofConstraint::setLinearLowerLimit", [&](Stack& s) { s.sixDof->setLinearLowerLimit(far); }},
    };
    Mat4 xUp;  // the slider's frames: X, its axis, along Y
    // A turn of +90 degrees takes X to (0, 1, 0), so the slider between boxes 2 and 3 runs up the
    // stack.
    Mat4::createRotationZ(static_cast<float>(M_PI) / 2, &xUp);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        world->removeAllPhysics3DConstraints();
        world->removeAllPhysics3DObjects();
        // One row tries to change the world's gravity, so it is set again for each row along with
        // a new ground and new boxes.
        world->setGravity(Vec3(0, -9.8f, 0));
        ASSERT_NE(body(Physics3DShape::createBox(Vec3(40, 1, 40)), 0, Vec3(0, 0, 0)), nullptr);
        Stack s;
        for (int i = 0; i < 4; ++i)
            s.boxes.push_back(body(Physics3DShape::createBox(Vec3(1, 1, 1)), 1, Vec3(0, 1 + i, 0)));
        // Half the height of a box. The top of the box at y = 1 and the bottom of the one at y = 2
        // are both at 1.5, so the pivots coincide and no joint pulls at the stack when it starts.
        const Vec3 up(0, 0.5f, 0), down(0, -0.5f, 0);
        s.p2p = Physics3DPointToPointConstraint::create(s.boxes[0], s.boxes[1], up, down);
        s.hinge = Physics3DHingeConstraint::create(s.boxes[1], s.boxes[2], up, down, Vec3(0, 0, 1), Vec3(0, 0, 1));
        s.slider = Physics3DSliderConstraint::create(s.boxes[2], s.boxes[3], xUp, xUp, true);
        // Joins boxes two places apart, at y = 1 and y = 3, in the middle: 1 + 1 = 3 - 1 = 2. The
        // six-degree joint below does the same for 2 and 4, meeting at 3.
        s.cone = Physics3DConeTwistConstraint::create(s.boxes[0], s.boxes[2], at(Vec3(0, 1, 0)), at(Vec3(0, -1, 0)));
        s.sixDof =
            Physics3D6DofConstraint::create(s.boxes[1], s.boxes[3], at(Vec3(0, 1, 0)), at(Vec3(0, -1, 0)), true);
        for (Physics3DConstraint* joint :
             std::initializer_list<Physics3DConstraint*>{s.p2p, s.hinge, s.slider, s.cone, s.sixDof}) {
            ASSERT_NE(joint, nullptr);
            world->addPhysics3DConstraint(joint);
        }
        testing::internal::CaptureStdout();
        row.act(s);
        const std::string logged = testing::internal::GetCapturedStdout();
        // Compares the whole output, so it fails on a missing line, a second line or a different
        // name alike.
        EXPECT_EQ(logged,
                  std::string(row.call) + ": refused: a number it was given is not finite as a 32-bit float\n");
        // Two seconds are enough for a bad value kept anywhere in the stack to spread through
        // contacts and joints. Box i must still be at its starting height of 1 + i.
        step(120);
        for (int i = 0; i < 4; ++i) {
            const Vec3 p = positionOf(s.boxes[i]);
            EXPECT_NEAR(p.y, 1 + i, 0.05f) << "box " << i << " rests where it stood";
            EXPECT_NEAR(p.x, 0, 0.05f) << "box " << i;
        }
    }
}

// What a script or file makes from such numbers is no object: null (or
// false from an init), with one log line.
TEST_F(Physics3DTest, NumbersNotFiniteAsFloatsMakeNoObject) {
    const float inf = INFINITY;
    const Vec3 far(0, inf, 0);
    // Only the last entry is infinite here, as in the triangles and the heights, so a check that
    // stops early or looks only at the first element would let it through.
    const Vec3 hull[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, inf}};
    const Vec3 triangles[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, inf}};
    const float heights[] = {0, 0, 0, inf};
    // Good data: in the height field made from these bytes it is the height scale that is
    // infinite.
    const unsigned char bytes[] = {0, 1, 2, 3};
    Physics3DRigidBody* ball = body(Physics3DShape::createSphere(0.5f), 1, Vec3(0, 5, 0));
    Physics3DRigidBody* other = body(Physics3DShape::createSphere(0.5f), 1, Vec3(2, 5, 0));
    // The description is static so that the pointer stays valid after the return. Each call
    // overwrites it, so it must be used before the next one, as each row does.
    auto des = [](float mass, const Vec3& inertia, const Mat4& transform) {
        static Physics3DRigidBodyDes made;
        made.mass = mass;
        made.localInertia = inertia;
        made.originalTransform = transform;
        made.shape = Physics3DShape::createSphere(1);
        return &made;
    };
    // Most rows give the name that starts the refusal. Those beginning with "mass " are only a
    // mark for the loop, because their log line has another wording that includes the number.
    struct Row {
        const char* logged;  // the log line's start
        std::function<Ref*()> make;
    };
    const char* notFinite = ": refused: a number it was given is not finite as a 32-bit float\n";
    const std::string mass = "Physics3DRigidBody::init: refused: the mass ";
    const std::vector<Row> rows = {
        {"Physics3DShape::initBox", [&] { return Physics3DShape::createBox(far); }},
        {"Physics3DShape::initSphere", [&] { return Physics3DShape::createSphere(inf); }},
        {"Physics3DShape::initCylinder", [&] { return Physics3DShape::createCylinder(1, inf); }},
        {"Physics3DShape::initCapsule", [&] { return Physics3DShape::createCapsule(-inf, 1); }},
        {"Physics3DShape::initConvexHull", [&] { return Physics3DShape::createConvexHull(hull, 4); }},
        {"Physics3DShape::initMesh", [&] { return Physics3DShape::createMesh(triangles, 3); }},
        {"Physics3DShape::initHeightfield",
         [&] { return Physics3DShape::createHeightfield(2, 2, heights, 1, -1, 1, true, false); }},
        {"Physics3DShape::initHeightfield",
         [&] { return Physics3DShape::createHeightfield(2, 2, bytes, inf, 0, 1, false, false); }},
        {"Physics3DRigidBody::init", [&] { return Physics3DRigidBody::create(des(1, far, Mat4())); }},
        {"Physics3DRigidBody::init", [&] { return Physics3DRigidBody::create(des(1, Vec3(), at(far))); }},
        {"mass inf", [&] { return Physics3DRigidBody::create(des(inf, Vec3(), Mat4())); }},
        {"mass 1e-40", [&] { return Physics3DRigidBody::create(des(1e-40f, Vec3(), Mat4())); }},
        {"Physics3DPointToPointConstraint::init",
         [&] { return Physics3DPointToPointConstraint::create(ball, far); }},
        {"Physics3DPointToPointConstraint::init",
         [&] { return Physics3DPointToPointConstraint::create(ball, other, Vec3(), far); }},
        {"Physics3DHingeConstraint::create", [&] { return Physics3DHingeConstraint::create(ball, at(far)); }},
        {"Physics3DHingeConstraint::create",
         [&] { return Physics3DHingeConstraint::create(ball, Vec3(), far); }},
        {"Physics3DHingeConstraint::create",
         [&] { return Physics3DHingeConstraint::create(ball, other, Mat4(), at(far)); }},
        {"Physics3DHingeConstraint::create",
         [&] { return Physics3DHingeConstraint::create(ball, other, Vec3(), Vec3(), Vec3(0, 0, 1), far); }},
        {"Physics3DSliderConstraint::create",
         [&] { return Physics3DSliderConstraint::create(ball, other, at(far), Mat4(), true); }},
        {"Physics3DConeTwistConstraint::create",
         [&] { return Physics3DConeTwistConstraint::create(ball, at(far)); }},
        {"Physics3DConeTwistConstraint::create",
         [&] { return Physics3DConeTwistConstraint::create(ball, other, Mat4(), at(far)); }},
        {"Physics3D6DofConstraint::create", [&] { return Physics3D6DofConstraint::create(ball, at(far), true); }},
        {"Physics3D6DofConstraint::create",
         [&] { return Physics3D6DofConstraint::create(ball, other, at(far), Mat4(), true); }},
        {"Physics3DComponent::create", [&] { return Physics3DComponent::create(ball, far); }},
        {"Physics3DComponent::create",
         [&] { return Physics3DComponent::create(ball, Vec3(), Quaternion(0, 0, 0, inf)); }},
        {"Physics3DWorld::init", [&] {
             // The world's description is a local of the row; the world has to read it within
             // create.
             Physics3DWorldDes falling;
             falling.gravity = far;
             return Physics3DWorld::create(&falling);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.logged);
        testing::internal::CaptureStdout();
        EXPECT_EQ(row.make(), nullptr);
        const std::string logged = testing::internal::GetCapturedStdout();
        // A mass row is checked by the start of its line alone, since the printed number follows.
        // The other rows are compared in full.
        if (std::string(row.logged).rfind("mass ", 0) == 0)
            EXPECT_EQ(logged.rfind(mass, 0), 0u) << logged;
        else
            EXPECT_EQ(logged, row.logged + std::string(notFinite));
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    }

    // What a script's 1e-46 becomes, 0, is taken: sizes of 0, a static body.
    EXPECT_NE(Physics3DShape::createSphere(0), nullptr);
    EXPECT_NE(Physics3DShape::createBox(Vec3(0, 1, 1)), nullptr);
    // A mass of 0 is a valid way to ask for a static body, whose inverse mass is 0.
    Physics3DRigidBody* still = Physics3DRigidBody::create(des(0, Vec3(), Mat4()));
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->getInvMass(), 0.0f);
    // The world's other calls find nothing, and change nothing.
    Physics3DWorld::HitResult hit;
    testing::internal::CaptureStdout();
    // The start is good and only the end is infinite, so both ends of the ray and of the sweep
    // have to be checked. The two lines are then compared together, in the order of the calls.
    EXPECT_FALSE(world->rayCast(Vec3(0, 10, 0), far, &hit));
    EXPECT_FALSE(world->sweepShape(Physics3DShape::createSphere(0.5f), at(Vec3(0, 10, 0)), at(far), &hit));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("Physics3DWorld::rayCast") + notFinite + "Physics3DWorld::sweepShape" + notFinite);
    EXPECT_TRUE(world->rayCast(Vec3(0, 10, 0), Vec3(0, -10, 0), &hit)) << "the world still answers";
}

// A component's node at no finite place leaves its body where it is (one
// log line while it stays there): Bullet took the body out of the
// simulation for good. Back at a finite place, the body follows again.
TEST_F(Physics3DTest, ANodeAtNoFinitePlaceLeavesItsBodyWhereItIs) {
    Physics3DRigidBody* ball = body(Physics3DShape::createSphere(0.5f), 1, Vec3(0, 5, 0));
    Node* node = Node::create();
    node->setPosition3D(Vec3(0, 5, 0));
    Physics3DComponent* component = Physics3DComponent::create(ball);
    node->addComponent(component);
    component->addToPhysicsWorld(world);
    // The node now leads: with each step its transform is given to the body, which is how a bad
    // position could reach Bullet.
    component->setSyncFlag(Physics3DComponent::PhysicsSyncFlag::NODE_TO_PHYSICS);
    step(10);
    node->setPosition3D(Vec3(INFINITY, 5, 0));
    testing::internal::CaptureStdout();
    // Ten steps with the node at the bad place must print the message once and not ten times.
    step(10);
    const std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_EQ(logged,
              "Physics3DComponent: the node's transform is not finite as 32-bit floats: its body stays where it is "
              "until the node moves back\n");
    EXPECT_TRUE(finiteFloats(positionOf(ball)));
    // The transfer from the node is left out while it is not finite, but the body goes on being
    // simulated and falls below its 5 m.
    EXPECT_LT(positionOf(ball).y, 5.0f) << "it falls on its own";
    // A finite position ends the pause. One step later the body is at the node's place, give or
    // take what gravity does in that step.
    node->setPosition3D(Vec3(3, 8, 0));
    step(1);
    EXPECT_NEAR(positionOf(ball).x, 3, 1e-3f) << "it follows its node again";
    EXPECT_NEAR(positionOf(ball).y, 8, 0.1f);
    testing::internal::CaptureStdout();
    component->setTransformInPhysics(Vec3(), Quaternion(INFINITY, 0, 0, 1));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Physics3DComponent::setTransformInPhysics: refused: a number it was given is not finite as a 32-bit "
              "float\n");
    // The component leaves the world while its body and node are still there.
    component->addToPhysicsWorld(nullptr);
}

// Lifetimes: a world that goes clears the world pointers set to it; a
// constraint holds its bodies and leaves their lists as it goes; a body's
// lookup from a Bullet object only compares pointers.
TEST_F(Physics3DTest, PointersBetweenObjectsNeverOutliveWhatTheyName) {
    auto* other = Physics3DWorld::create(nullptr);
    // An extra hold besides the autorelease pool's, so the world goes only when both have been
    // given up below.
    other->retain();
    Physics3DRigidBody* ball = body(Physics3DShape::createSphere(1), 1, Vec3(0, 5, 0));
    ball->retain();
    Physics3DRigidBody* loose = Physics3DRigidBody::create(nullptr);
    EXPECT_EQ(loose, nullptr);
    other->addPhysics3DObject(ball);
    EXPECT_EQ(ball->getPhysicsWorld(), other) << "moved between worlds";
    EXPECT_EQ(world->getPhysicsObjects().size(), 1u);
    // Sets the pointer alone: the ground is not in the other world's list. That world must still
    // know about it in order to clear it.
    ground->setPhysicsWorld(other);
    other->release();
    // Gives up the creation references. The other world dies here, while the ball lives by the
    // test's retain and the ground by the world that holds it.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(ball->getPhysicsWorld(), nullptr);
    EXPECT_EQ(ground->getPhysicsWorld(), nullptr) << "even one that was only pointed at the world";

    world->addPhysics3DObject(ball);
    // The address is that of the engine's body and not of a Bullet object. The lookup may compare
    // it with those it knows but must not read through it.
    EXPECT_EQ(world->getPhysicsObject(reinterpret_cast<const btCollisionObject*>(ball)), nullptr)
        << "not a Bullet object of the world";
    EXPECT_EQ(world->getPhysicsObject(reinterpret_cast<const btCollisionObject*>(ball->getRigidBody())), ball);

    // Counts the test's hold and the world's. The joint adds one, and taking the ball out of the
    // world subtracts one.
    const unsigned held = ball->getReferenceCount();
    auto* joint = Physics3DPointToPointConstraint::create(ball, Vec3());
    joint->retain();
    EXPECT_EQ(ball->getReferenceCount(), held + 1);
    world->addPhysics3DConstraint(joint);
    world->removePhysics3DObject(ball);
    // The joint is already in the ball's list, and adding it again must not enter it twice.
    ball->addConstraint(joint);
    EXPECT_EQ(ball->getConstraintCount(), 1u);
    world->removeAllPhysics3DConstraints();
    ball->addConstraint(joint);
    PoolManager::getInstance()->getCurrentPool()->clear();
    // The last hold on the joint. Being in the ball's list does not keep it alive, so it goes here
    // and takes itself off that list. The ball's count then ends at `held` - 1, the world's hold
    // being the one that is missing.
    joint->release();
    EXPECT_EQ(ball->getConstraintCount(), 0u) << "the constraint left as it went";
    EXPECT_EQ(ball->getReferenceCount(), held - 1) << "and let its body go";
    ball->release();
}

// A physics sprite in a running scene made with physics: the scene steps its
// world every frame, the sprite falls and its node follows its body.
class PhysicsSceneTest : public EngineTest {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillomar-physics3d-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable string, and that string is the
        // folder's name only after the call. The folder is new for each test.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // A cube of side 1 from eight corners and six faces, centred on the origin, which matches
        // the box shape given to the body.
        std::ofstream(folder / "cube.obj") << "v -0.5 -0.5 -0.5\nv 0.5 -0.5 -0.5\nv 0.5 0.5 -0.5\nv -0.5 0.5 -0.5\n"
                                              "v -0.5 -0.5 0.5\nv 0.5 -0.5 0.5\nv 0.5 0.5 0.5\nv -0.5 0.5 0.5\n"
                                              "f 1 2 3 4\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n";
        director = Director::getInstance();
        // The director needs a view before it can run the frames these tests depend on.
        director->setOpenGLView(GLViewImpl::createWithRect("physics test", Rect(0, 0, 960, 540)));
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        EngineTest::TearDown();
    }
    // One frame, about 1/60 s after the last.
    void frame() {
        // Slightly more than the 16.67 ms of a sixtieth, so that each frame has a full physics
        // step to take.
        std::this_thread::sleep_for(std::chrono::milliseconds(17));
        director->mainLoop();
    }

    std::filesystem::path folder;
    Director* director = nullptr;
};

TEST_F(PhysicsSceneTest, APhysicsSpriteFallsOverFramesAndItsNodeFollows) {
    Physics3DRigidBodyDes des;
    des.mass = 1;
    des.shape = Physics3DShape::createBox(Vec3(1, 1, 1));
    // Both refusals use one good and one bad part, so each shows its own reason: here the
    // description is fine and the model is missing, below it is the other way round.
    EXPECT_EQ(PhysicsSprite3D::create((folder / "missing.obj").string(), &des), nullptr) << "no model, no sprite";
    Physics3DRigidBodyDes noShape;
    EXPECT_EQ(PhysicsSprite3D::create((folder / "cube.obj").string(), &noShape), nullptr) << "no body, no sprite";

    des.originalTransform = at(Vec3(0, 8, 0));
    PhysicsSprite3D* sprite = PhysicsSprite3D::create((folder / "cube.obj").string(), &des);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getPosition3D(), Vec3(0, 8, 0)) << "the node starts where the body is";
    Physics3DObject* body = sprite->getPhysicsObj();
    ASSERT_NE(body, nullptr);
    // The component is stored under its own name, and the lookup must find the very one the sprite
    // keeps.
    EXPECT_EQ(sprite->getComponent(Physics3DComponent::getPhysics3DComponentName()),
              sprite->getPhysicsComponent());

    Scene* scene = createAutoreleased<Scene>([](Scene* s) { return s->initWithPhysics(); });
    ASSERT_NE(scene, nullptr);
    Physics3DWorld* world = scene->getPhysics3DWorld();
    ASSERT_NE(world, nullptr);
    // A node moved by its owner carries its body with it.
    sprite->setPosition3D(Vec3(2, 10, 0));
    // The body joins the scene's world when the sprite enters the running scene, which is why its
    // world is checked only after a frame.
    scene->addChild(sprite);
    director->runWithScene(scene);
    frame();
    EXPECT_EQ(body->getPhysicsWorld(), world) << "in the scene's world while in the scene";
    float lastY = 10;
    // Twenty frames of at least 17 ms are 0.34 s, a fall of about half a metre, so the 0.05 asked
    // for holds with room to spare.
    for (int i = 0; i < 20; ++i) frame();
    const Vec3 node = sprite->getPosition3D();
    EXPECT_LT(node.y, lastY - 0.05f) << "it fell";
    EXPECT_NEAR(node.x, 2, 1e-3f);
    EXPECT_LT(node.distance(body->getWorldTransform().getTranslation()), 1e-3f) << "its node follows";

    // Only from the body to the node: the node's own moves are undone.
    sprite->setSyncFlag(Physics3DComponent::PhysicsSyncFlag::PHYSICS_TO_NODE);
    // The body is still at x = 2. With the flow going only from body to node, the next frame must
    // bring the node back there and not carry the body to -4.
    sprite->setPosition3D(Vec3(-4, 10, 0));
    frame();
    EXPECT_NEAR(sprite->getPosition3D().x, 2, 1e-3f);
    // Taken after the frame, so it is the last height the physics gave to the node.
    lastY = sprite->getPosition3D().y;

    // Out of the scene, out of its world.
    sprite->retain();
    // The retain above keeps the sprite and its body readable after the scene has let them go.
    sprite->removeFromParent();
    EXPECT_EQ(body->getPhysicsWorld(), nullptr);
    EXPECT_TRUE(world->getPhysicsObjects().empty());
    frame();
    // Compared exactly, as a node that is no longer driven by physics should not change by even
    // one rounding.
    EXPECT_EQ(sprite->getPosition3D().y, lastY) << "no longer stepped";
    sprite->release();
}

}  // namespace
