// The engine's physics nodes, driven directly over the 6.2 layer: a sprite
// follows its body through steps and writes back what it is given; a debug
// node records its space's shapes in world coordinates; and neither reaches
// a body or space once it is freed (a sanitized run would see the read).

#include "chipmunk/physics_nodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "base/AutoreleasePool.h"
#include "engine_fixture.h"

using namespace cocos2d;
using cocos2d::extension::PhysicsDebugNode;
using cocos2d::extension::PhysicsSprite;

namespace {

float degreesOf(cpFloat radians) { return static_cast<float>(-radians * 180.0 / M_PI); }

// A space with gravity and the objects made for one test; what is still
// there is freed after it.
struct World {
    cpSpace* space = cp62::cpSpaceNew();
    std::vector<cpBody*> bodies;
    std::vector<cpShape*> shapes;
    World() { cp62::cpSpaceSetGravity(space, cpv(0, -100)); }
    ~World() {
        if (space) cp62::cpSpaceFree(space);
        for (cpShape* s : shapes) cp62::cpShapeFree(s);
        for (cpBody* b : bodies) cp62::cpBodyFree(b);
    }
    // A spinning ball, in the space.
    cpBody* ball(cpVect pos) {
        cpBody* b = cp62::cpSpaceAddBody(space, cp62::cpBodyNew(1, 1));
        bodies.push_back(b);
        cp62::cpBodySetPos(b, pos);
        cp62::cpBodySetAngVel(b, 2);
        shapes.push_back(cp62::cpSpaceAddShape(space, cp62::cpCircleShapeNew(b, 4, cpv(0, 0))));
        return b;
    }
    void step(int times) {
        for (int i = 0; i < times; ++i) cp62::cpSpaceStep(space, 1.0 / 60);
    }
    void freeSpace() {
        cp62::cpSpaceFree(space);
        space = nullptr;
    }
};

// The nodes made here are autoreleased, and go after each test.
class PhysicsNodes : public ::testing::Test {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

PhysicsSprite* spriteOn(cpBody* body, bool ignoreRotation = false) {
    auto* sprite = new PhysicsSprite();
    sprite->autorelease();
    sprite->setIgnoreBodyRotation(ignoreRotation);
    sprite->setCPBody(body);
    return sprite;
}

}  // namespace

// Whichever way it is read, a sprite's place is its body's after each step,
// and its rotation too unless it ignores it (then it keeps its own).
TEST_F(PhysicsNodes, SpriteFollowsItsBodyThroughSteps) {
    World world;
    cpBody* body = world.ball(cpv(10, 200));
    for (bool ignore : {false, true}) {
        PhysicsSprite* sprite = spriteOn(body, ignore);
        if (ignore) sprite->Sprite::setRotation(30);
        for (int round = 0; round < 3; ++round) {
            world.step(5);
            cpVect p = cp62::cpBodyGetPos(body);
            float x = 0, y = 0;
            sprite->getPosition(&x, &y);
            EXPECT_NEAR(sprite->getPosition().x, p.x, kTolerance) << ignore;
            EXPECT_NEAR(sprite->getPositionY(), p.y, kTolerance) << ignore;
            EXPECT_EQ(x, sprite->getPositionX());
            EXPECT_EQ(y, sprite->getPositionY());
            EXPECT_NEAR(sprite->getRotation(), ignore ? 30 : degreesOf(cp62::cpBodyGetAngle(body)), kTolerance);
            // What is drawn: the transform takes the body's place too.
            const Mat4& m = sprite->getNodeToParentTransform();
            EXPECT_NEAR(m.m[12], p.x, kTolerance);
            EXPECT_NEAR(m.m[13], p.y, kTolerance);
        }
        EXPECT_LT(cp62::cpBodyGetPos(body).y, 200) << "the body fell";
        EXPECT_NE(cp62::cpBodyGetAngle(body), 0) << "and turned";
        EXPECT_TRUE(sprite->isDirty());
    }
}

// Setting the place or the rotation moves the body; a rotation the sprite
// ignores stays the sprite's own.
TEST_F(PhysicsNodes, SpriteWritesPlaceAndRotationToItsBody) {
    World world;
    cpBody* body = world.ball(cpv(0, 0));
    PhysicsSprite* sprite = spriteOn(body);
    sprite->setPosition(Vec2(7, -3));
    sprite->setRotation(90);
    EXPECT_EQ(cp62::cpBodyGetPos(body).x, 7);
    EXPECT_EQ(cp62::cpBodyGetPos(body).y, -3);
    EXPECT_NEAR(cp62::cpBodyGetAngle(body), -M_PI / 2, 1e-6);
    sprite->setIgnoreBodyRotation(true);
    sprite->setRotation(45);
    EXPECT_NEAR(cp62::cpBodyGetAngle(body), -M_PI / 2, 1e-6);
    EXPECT_EQ(sprite->getRotation(), 45);
}

// Without a body, or with something that is no live body, a physics sprite
// is a plain sprite: its own place, and dirty only when it is.
TEST_F(PhysicsNodes, SpriteWithoutABodyIsAPlainSprite) {
    World world;
    cpBody* body = world.ball(cpv(50, 50));
    cpBody* unregistered = cpBodyNew(1, 1);  // Chipmunk's own: no handle
    const std::vector<std::pair<const char*, cpBody*>> cases = {
        {"null", nullptr},
        {"a space", reinterpret_cast<cpBody*>(world.space)},
        {"a body without a handle", unregistered},
    };
    for (const auto& [name, notABody] : cases) {
        PhysicsSprite* sprite = spriteOn(body);
        sprite->setCPBody(notABody);
        EXPECT_EQ(sprite->getCPBody(), nullptr) << name;
        sprite->setPosition(Vec2(1, 2));
        sprite->setRotation(10);
        world.step(2);
        EXPECT_EQ(sprite->getPosition(), Vec2(1, 2)) << name;
        EXPECT_EQ(sprite->getRotation(), 10) << name;
        sprite->setDirty(false);
        EXPECT_FALSE(sprite->isDirty()) << name;
    }
    cpBodyFree(unregistered);
}

// A freed body is let go: the sprite keeps the last place it had, and the
// memory the body had is never read again.
TEST_F(PhysicsNodes, SpriteKeepsItsLastPlaceOnceTheBodyIsFreed) {
    World world;
    cpBody* body = world.ball(cpv(0, 100));
    PhysicsSprite* sprite = spriteOn(body);
    world.step(10);
    Vec2 last = sprite->getPosition();
    float turned = sprite->getRotation();
    world.freeSpace();
    for (cpShape* s : world.shapes) cp62::cpShapeFree(s);
    for (cpBody* b : world.bodies) cp62::cpBodyFree(b);
    world.shapes.clear();
    world.bodies.clear();
    EXPECT_EQ(sprite->getCPBody(), nullptr);
    EXPECT_EQ(sprite->getPosition(), last);
    EXPECT_EQ(sprite->getRotation(), turned);
    // A body made now, perhaps at the same address, is not the sprite's.
    cpBody* next = cp62::cpBodyNew(1, 1);
    EXPECT_EQ(sprite->getCPBody(), nullptr);
    cp62::cpBodyFree(next);
}

// Each kind of shape becomes its primitive, in world coordinates: a dot of
// the circle's radius at its centre, a segment between the ends, a polygon
// through the corners.
TEST_F(PhysicsNodes, DebugNodeRecordsEachShapeInWorldCoordinates) {
    World world;
    cp62::cpSpaceSetGravity(world.space, cpv(0, 0));
    cpBody* body = cp62::cpSpaceAddBody(world.space, cp62::cpBodyNew(1, 1));
    world.bodies.push_back(body);
    cp62::cpBodySetPos(body, cpv(10, 20));
    cp62::cpBodySetAngle(body, M_PI / 2);  // local x is world y
    struct Case {
        const char* name;
        std::function<cpShape*()> make;
        DrawNode::Kind kind;
        std::vector<Vec2> points;
        float size;
    };
    const std::vector<Case> cases = {
        {"circle", [&] { return cp62::cpCircleShapeNew(body, 3, cpv(2, 0)); }, DrawNode::Kind::Dot, {Vec2(10, 22)},
         3},
        {"segment", [&] { return cp62::cpSegmentShapeNew(body, cpv(0, 0), cpv(5, 0), 2); }, DrawNode::Kind::Segment,
         {Vec2(10, 20), Vec2(10, 25)}, 2},
        {"segment without a radius", [&] { return cp62::cpSegmentShapeNew(body, cpv(0, 0), cpv(5, 0), 0); },
         DrawNode::Kind::Segment, {Vec2(10, 20), Vec2(10, 25)}, 0.5f},
        {"box", [&] { return cp62::cpBoxShapeNew(body, 4, 2); }, DrawNode::Kind::Polygon,
         {Vec2(11, 18), Vec2(9, 18), Vec2(9, 22), Vec2(11, 22)}, 1},
    };
    for (const Case& c : cases) {
        cpShape* shape = cp62::cpSpaceAddShape(world.space, c.make());
        auto* node = PhysicsDebugNode::create(world.space);
        ASSERT_NE(node, nullptr);
        node->refill();
        ASSERT_EQ(node->getPrimitives().size(), 1u) << c.name;
        const DrawNode::Primitive& p = node->getPrimitives()[0];
        EXPECT_EQ(p.kind, c.kind) << c.name;
        EXPECT_FLOAT_EQ(p.size, c.size) << c.name;
        ASSERT_EQ(p.count, c.points.size()) << c.name;
        // A polygon may start at any corner.
        for (const Vec2& want : c.points) {
            bool found = false;
            for (std::size_t i = 0; i < p.count; ++i)
                found |= node->getPoints()[p.first + i].distance(want) < kTolerance;
            EXPECT_TRUE(found) << c.name << ": no point at " << want.x << "," << want.y;
        }
        cp62::cpSpaceRemoveShape(world.space, shape);
        cp62::cpShapeFree(shape);
    }
}

// Refilled, not added to: the record is what the space holds now, static
// shapes included, and nothing once the space is freed.
TEST_F(PhysicsNodes, DebugNodeRefillsFromTheSpaceAsItIsNow) {
    World world;
    cpBody* ground = cp62::cpBodyNewStatic();
    world.bodies.push_back(ground);
    world.shapes.push_back(
        cp62::cpSpaceAddStaticShape(world.space, cp62::cpSegmentShapeNew(ground, cpv(-50, 0), cpv(50, 0), 1)));
    auto* node = PhysicsDebugNode::create(world.space);
    EXPECT_EQ(node->getSpace(), world.space);
    node->refill();
    node->refill();
    EXPECT_EQ(node->getPrimitives().size(), 1u) << "the floor, once";
    world.ball(cpv(0, 10));
    node->refill();
    EXPECT_EQ(node->getPrimitives().size(), 2u) << "the floor and the ball";
    world.freeSpace();
    EXPECT_EQ(node->getSpace(), nullptr);
    node->refill();
    EXPECT_TRUE(node->getPrimitives().empty());
    // A new space is not the freed one's successor.
    cpSpace* next = cp62::cpSpaceNew();
    EXPECT_EQ(node->getSpace(), nullptr);
    cp62::cpSpaceFree(next);
    EXPECT_EQ(PhysicsDebugNode::create(nullptr), nullptr);
}
