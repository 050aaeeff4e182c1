// The physics3d module's bindings as C++ sees them: descriptions read raw and
// holding their shape, the hit result both ways, the abstract object class,
// constraints reaching scripts as their own classes, and collision callbacks
// across restarts.
#include <gtest/gtest.h>

#include <string>

#include "game_fixture.h"
#include "jsb_cocos2dx_physics3d_auto.h"
#include "live_counts.h"
#include "physics3d/physics3d_conversions.h"

using namespace cocos2d;

namespace {

// Checks the conversions and bindings between scripts and the 3D physics objects. Values go in
// through evalValue or eval and are converted by calling the C++ functions directly; results go
// back through setGlobal so that a script can inspect them, and nativeOf finds the native object
// behind a script global. The last test ends and relaunches the runtime, so it has to give up the
// fixture's realm before and enter a new one after.
class Physics3DBindingsTest : public ScriptSceneTest {
protected:
    // Reads `source` as a description.
    void read(const std::string& source, jsb::physics3d::RigidBodyDescription* d) {
        // Rooted, because a value held in a plain C++ variable could be lost to a collection
        // between evaluation and conversion.
        JS::RootedValue v(cx());
        ASSERT_TRUE(evalValue(source, &v)) << source;
        ASSERT_TRUE(jsval_to_Physics3DRigidBodyDes(cx(), v, d)) << source;
    }
    // Sets the global `name` to `v`.
    void setGlobal(const char* name, JS::HandleValue v) {
        JS::RootedObject global(cx(), host()->mainGlobal());
        ASSERT_TRUE(JS_SetProperty(cx(), global, name, v)) << name;
    }
};

TEST_F(Physics3DBindingsTest, DescriptionsAreReadRawAndDefaultAsTheDefaultRecord) {
    // `counted` would turn into 3 if it were converted by the script rules, and would raise
    // `asked` in doing so. The table expects 0 for it.
    eval("var shape = jsb.Physics3DShape.createBox({x: 1, y: 1, z: 1}); var asked = 0;"
         "var counted = {valueOf: function () { asked++; return 3; }};");
    auto* shape = nativeOf<Physics3DShape>("shape");
    ASSERT_NE(shape, nullptr);
    // One reading and what it must give. Numbers and booleans count (true is 1, false is 0), while
    // strings, null and objects leave the default: '5' gives a mass of 0. For disableSleep any
    // non-zero number is true, so -3 sets it. A shape must be the script object of a native shape;
    // a node or a plain object gives null.
    struct Case {
        const char* description;
        float mass;
        bool disableSleep;
        bool hasShape;
    } cases[] = {
        {"({})", 0, false, false},
        {"5", 0, false, false},
        {"'a string'", 0, false, false},
        {"({mass: 5, shape: shape})", 5, false, true},
        {"({mass: 2.5})", 2.5f, false, false},
        {"({mass: '5'})", 0, false, false},
        {"({mass: true})", 1, false, false},
        {"({mass: false, disableSleep: false})", 0, false, false},
        {"({mass: null, disableSleep: null})", 0, false, false},
        {"({mass: counted, disableSleep: 0})", 0, false, false},
        {"({disableSleep: 1})", 0, true, false},
        {"({disableSleep: true})", 0, true, false},
        {"({disableSleep: -3})", 0, true, false},
        {"({shape: new cc.Node()})", 0, false, false},
        {"({shape: {}})", 0, false, false},
        {"({shape: 'shape'})", 0, false, false},
    };
    for (const Case& c : cases) {
        jsb::physics3d::RigidBodyDescription d;
        read(c.description, &d);
        EXPECT_EQ(d.des.mass, c.mass) << c.description;
        EXPECT_EQ(d.des.disableSleep, c.disableSleep) << c.description;
        EXPECT_EQ(d.des.shape, c.hasShape ? shape : nullptr) << c.description;
        EXPECT_EQ(d.des.localInertia, Vec3::ZERO) << c.description;
        EXPECT_EQ(d.des.originalTransform, Mat4::IDENTITY) << c.description;
    }
    EXPECT_EQ(eval("asked"), "0") << "no script runs for a raw reading";

    jsb::physics3d::RigidBodyDescription d;
    read("({localInertia: {x: 1, y: 2, z: 3}, originalTransform: [1,0,0,0, 0,1,0,0, 0,0,1,0, 4,5,6,1]})", &d);
    EXPECT_EQ(d.des.localInertia, Vec3(1, 2, 3));
    // The array is column by column, with the translation in elements 12 to 14, so 4, 5, 6 put y =
    // 5 in element 13.
    EXPECT_EQ(d.des.originalTransform.m[13], 5.0f);
    jsb::physics3d::RigidBodyDescription partial;
    // The vector lacks z and the transform is a string. The reading as a whole still succeeds, as
    // read() asserts.
    read("({localInertia: {x: 1, y: 2}, originalTransform: 'none'})", &partial);
    EXPECT_EQ(partial.des.localInertia, Vec3::ZERO) << "a vector that does not convert stays the default one";
    EXPECT_EQ(partial.des.originalTransform, Mat4::IDENTITY);
}

// What is read after the shape may drop the shape's last owner: the
// description holds it until it goes.
TEST_F(Physics3DBindingsTest, ADescriptionHoldsItsShape) {
    eval("var shape = jsb.Physics3DShape.createBox({x: 1, y: 1, z: 1});");
    auto* shape = nativeOf<Physics3DShape>("shape");
    ASSERT_NE(shape, nullptr);
    // A baseline, so that only differences count, whatever else holds the shape.
    const unsigned before = shape->getReferenceCount();
    {
        jsb::physics3d::RigidBodyDescription d;
        read("({shape: shape})", &d);
        EXPECT_EQ(shape->getReferenceCount(), before + 1);
        read("({shape: null})", &d);
        EXPECT_EQ(shape->getReferenceCount(), before) << "a later reading lets the first shape go";
        // Leaves the description holding the shape as the block ends, so the last check covers the
        // release made by its destructor.
        read("({shape: shape})", &d);
    }
    EXPECT_EQ(shape->getReferenceCount(), before);
}

TEST_F(Physics3DBindingsTest, HitResultsBothWays) {
    eval("var body = jsb.Physics3DRigidBody.create({mass: 1, shape: jsb.Physics3DShape.createSphere(1)});");
    auto* body = nativeOf<Physics3DRigidBody>("body");
    ASSERT_NE(body, nullptr);
    // The same body must come back as the script object it already has, hence the === comparison
    // below, rather than as a second object for one native.
    Physics3DWorld::HitResult hit{{1, 2, 3}, {0, 1, 0}, body};
    JS::RootedValue v(cx(), Physics3DWorld_HitResult_to_jsval(cx(), hit));
    ASSERT_TRUE(v.isObject());
    setGlobal("hit", v);
    EXPECT_EQ(eval("Object.keys(hit).join() + ',' + (hit.hitObj === body) + ',' + JSON.stringify(hit.hitPosition)"),
              "hitPosition,hitNormal,hitObj,true,{\"x\":1,\"y\":2,\"z\":3}");
    Physics3DWorld::HitResult back;
    ASSERT_TRUE(jsval_to_Physics3DWorld_HitResult(cx(), v, &back));
    EXPECT_EQ(back.hitPosition, Vec3(1, 2, 3));
    EXPECT_EQ(back.hitNormal, Vec3(0, 1, 0));
    EXPECT_EQ(back.hitObj, body);

    // A hit with no object keeps the key, with the value undefined, so scripts can test the
    // property on every result.
    Physics3DWorld::HitResult none;
    JS::RootedValue noObject(cx(), Physics3DWorld_HitResult_to_jsval(cx(), none));
    setGlobal("miss", noObject);
    EXPECT_EQ(eval("'hitObj' in miss && miss.hitObj === undefined"), "true");

    // A value that is no object, and one with a position only. Both must fail with a pending
    // exception.
    for (const char* bad : {"5", "({hitPosition: {x: 1, y: 2, z: 3}})"}) {
        JS::RootedValue in(cx());
        ASSERT_TRUE(evalValue(bad, &in));
        Physics3DWorld::HitResult out;
        EXPECT_FALSE(jsval_to_Physics3DWorld_HitResult(cx(), in, &out)) << bad;
        JS::RootedValue exception(cx());
        ASSERT_TRUE(JS_GetPendingException(cx(), &exception)) << bad;
        // The exception is fetched and cleared before the next eval, which would otherwise start
        // with an error pending.
        JS_ClearPendingException(cx());
        setGlobal("thrown", exception);
        EXPECT_EQ(eval("thrown.message"), "jsval_to_Physics3DWorld_HitResult : Error processing arguments") << bad;
    }
}

TEST_F(Physics3DBindingsTest, ThePhysicsObjectClassCannotBeMade) {
    // Constructing the class stops the script in a way its own catch block never sees, so `caught`
    // stays false. The next eval shows that the context still runs scripts.
    EXPECT_EQ(eval("var caught = false; try { new jsb.Physics3DObject(); } catch (e) { caught = true; }"),
              "<uncatchable>");
    EXPECT_EQ(eval("caught"), "false");
}

// Constraints reach scripts as objects of their own classes; a body's
// removeConstraint takes an index (null being 0) or a constraint.
TEST_F(Physics3DBindingsTest, ABodysConstraintsAreObjectsOfTheirOwnClasses) {
    eval("var shape = jsb.Physics3DShape.createBox({x: 1, y: 1, z: 1});"
         "var a = jsb.Physics3DRigidBody.create({mass: 1, shape: shape});");
    auto* a = nativeOf<Physics3DRigidBody>("a");
    ASSERT_NE(a, nullptr);
    // The constraints are made natively and held as plain Physics3DConstraint pointers, with no
    // script object yet. The class a script sees must therefore come from the object's real type.
    // The extra retain in `kept` lets them outlive their removal from the body.
    auto make = [&] {
        Physics3DConstraint* hinge = Physics3DHingeConstraint::create(a, Mat4::IDENTITY);
        Physics3DConstraint* point = Physics3DPointToPointConstraint::create(a, Vec3(0, 1, 0));
        Physics3DConstraint* cone = Physics3DConeTwistConstraint::create(a, Mat4::IDENTITY);
        for (Physics3DConstraint* c : {hinge, point, cone}) {
            ASSERT_NE(c, nullptr);
            c->retain();
            kept.push_back(c);
            a->addConstraint(c);
        }
    };
    make();
    // Index 3 is past the end and joins as an empty string, which is why the expected text ends in
    // a comma.
    EXPECT_EQ(eval("var c = a.getConstraint(0);"
                   "[c instanceof jsb.Physics3DHingeConstraint, Object.getPrototypeOf(c) === jsb.Physics3DHingeConstraint.prototype,"
                   " a.getConstraint(0) === c, a.getConstraint(1) instanceof jsb.Physics3DPointToPointConstraint,"
                   " a.getConstraint(2) instanceof jsb.Physics3DConeTwistConstraint, a.getConstraintCount(),"
                   " a.getConstraint(3)].join()"),
              "true,true,true,true,true,3,");
    // Removing the middle one moves the cone twist from index 2 to 1. The string '1' then removes
    // that, leaving the hinge, and null removes the hinge at 0.
    EXPECT_EQ(eval("a.removeConstraint(a.getConstraint(1));"
                   "[a.getConstraintCount(), a.getConstraint(1) instanceof jsb.Physics3DConeTwistConstraint].join()"),
              "2,true")
        << "a paired constraint removes itself";
    EXPECT_EQ(eval("a.removeConstraint('1'); [a.getConstraintCount(), a.getConstraint(0) === c].join()"), "1,true")
        << "a numeric string names an index";
    EXPECT_EQ(eval("a.removeConstraint(null); a.getConstraintCount()"), "0") << "null is index 0";
}

// Collision callbacks alive at a restart are disarmed: the engine's later
// collisions reach nothing, and round after round leaves no holders or
// pairings behind.
TEST_F(Physics3DBindingsTest, RestartsWithLiveCollisionCallbacks) {
    LiveCounts counts;
    for (int round = 0; round < 100; ++round) {
        // The ground's top is at y = 0.5 and the spheres of radius 0.5 start at 0.9, so they are
        // 0.1 deep in it and touch at once. They stand 2 apart with a diameter of 1, so none
        // touches another and exactly three callbacks run. Each one also forces a collection.
        eval("var heard = 0, infos = [];"
             "var scene = new cc.Scene(); scene.initWithPhysics(); var world = scene.getPhysics3DWorld();"
             "world.addPhysics3DObject(jsb.Physics3DRigidBody.create("
             "  {shape: jsb.Physics3DShape.createBox({x: 20, y: 1, z: 20})}));"
             "for (var i = 0; i < 3; ++i) {"
             "  var b = jsb.Physics3DRigidBody.create({mass: 1, shape: jsb.Physics3DShape.createSphere(0.5),"
             "    originalTransform: [1,0,0,0, 0,1,0,0, 0,0,1,0, i * 2,0.9,0,1], disableSleep: true});"
             "  b.setCollisionCallback(function (info) { heard++; infos.push(info); forceGC(); }, b);"
             "  world.addPhysics3DObject(b); }");
        auto* world = nativeOf<Physics3DWorld>("world");
        ASSERT_NE(world, nullptr);
        // Keeps the native world alive after the runtime whose script made it has ended.
        world->retain();
        world->stepSimulate(0.02f);
        world->collisionChecking();
        EXPECT_EQ(eval("heard"), "3") << round;
        // The realm must be left before its runtime is shut down, and a new one is entered only
        // once the next launch has made its global.
        realm.reset();
        host()->shutdownRuntime();
        host()->initRegistration();
        ASSERT_TRUE(app->launch());
        realm.emplace(cx(), host()->mainGlobal());
        // The old world still has its bodies in contact, so this pass would call into the ended
        // runtime if the callbacks were still armed.
        world->stepSimulate(0.02f);
        world->collisionChecking();
        EXPECT_EQ(eval("typeof heard"), "undefined");
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
        // Gives back the test's hold before the round is counted; otherwise every round would
        // leave one world behind.
        world->release();
        frame();
        counts.checkRound(round);
    }
}

}  // namespace
