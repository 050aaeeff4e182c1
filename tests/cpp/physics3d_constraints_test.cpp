// Constraints made by scripts in the real host, read back from the engine
// and from Bullet: the limits' defaults as the engine receives them, and the
// flag each hinge candidate passes when the script gives none.
#include <gtest/gtest.h>

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>

#include <string>

#include "bridge/object_bridge.h"
#include "game_fixture.h"
#include "physics3d/Physics3DConstraint.h"
#include "physics3d/Physics3DObject.h"
#include "physics3d/Physics3DShape.h"

using namespace cocos2d;

namespace {

// A launched host whose globals `a` and `b` are two box bodies, made here.
class ConstraintScriptTest : public ScriptSceneTest {
protected:
    // The base is set up first because publishing needs its context and global. The globals `f`
    // (an identity frame), `p` and `axis` are the arguments the tests' script calls are put
    // together from.
    void SetUp() override {
        ScriptSceneTest::SetUp();
        publish("a", Vec3(0, 0, 0));
        publish("b", Vec3(2, 0, 0));
        eval("var f = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];"
             "var p = {x: 1, y: 0, z: 0}, axis = {x: 0, y: 0, z: 1};");
    }

    void publish(const char* name, const Vec3& at) {
        Physics3DRigidBodyDes des;
        des.mass = 1;
        des.shape = Physics3DShape::createBox(Vec3(1, 1, 1));
        // Written into the description before the body is created from it. The bodies end up 2
        // apart along X.
        Mat4::createTranslation(at, &des.originalTransform);
        Physics3DRigidBody* body = Physics3DRigidBody::create(&des);
        ASSERT_NE(body, nullptr);
        // The test's own hold, kept in the fixture's list, so a body does not depend on its script
        // object for its life.
        body->retain();
        kept.push_back(body);
        // Converting the native body makes or finds its script object. It is rooted until the
        // global refers to it.
        JS::RootedValue value(cx(), native_to_jsval(cx(), body));
        ASSERT_TRUE(value.isObject()) << "a body has a script object";
        JS::RootedObject global(cx(), host()->mainGlobal());
        ASSERT_TRUE(JS_SetProperty(cx(), global, name, value));
    }

    // The constraint of class C that `script` leaves in the global `c`.
    template <class C>
    C* made(const std::string& script) {
        // Declares `c` again on each call, so the constraint of the previous row is no longer
        // reachable from it. The instanceof check comes first, since nativeOf is given the
        // expected class by the caller.
        EXPECT_EQ(eval("var c = " + script + "; c instanceof jsb.Physics3DConstraint"), "true") << script;
        return nativeOf<C>("c");
    }
};

// Each row leaves out fewer trailing arguments, so each default is seen both used and replaced.
// Comparing exactly with 0.9f and 0.3f matters: a default carried as a double would differ from
// the float in its last digits.
TEST_F(ConstraintScriptTest, HingeLimitsTakeTheEngineDefaultsAsSinglePrecisionFloats) {
    struct Row {
        const char* call;
        float softness, bias, relaxation;
    };
    const Row rows[] = {
        {"c.setLimit(-0.5, 0.5)", 0.9f, 0.3f, 1.0f},
        {"c.setLimit(-0.5, 0.5, 0.5)", 0.5f, 0.3f, 1.0f},
        {"c.setLimit(-0.5, 0.5, 0.5, 0.25)", 0.5f, 0.25f, 1.0f},
        {"c.setLimit(-0.5, 0.5, 0.5, 0.25, 0.75)", 0.5f, 0.25f, 0.75f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        // A new hinge for every row, so that no value set by the row before can pass for a
        // default.
        auto* hinge = made<Physics3DHingeConstraint>("jsb.Physics3DHingeConstraint.create(a, p, axis)");
        ASSERT_NE(hinge, nullptr);
        EXPECT_EQ(eval(row.call), "undefined");
        // -0.5, 0.5 and 0.25 are exact in binary, so they survive the way from script number to
        // float unchanged and can be compared with ==.
        EXPECT_EQ(hinge->getLowerLimit(), -0.5f);
        EXPECT_EQ(hinge->getUpperLimit(), 0.5f);
        EXPECT_EQ(hinge->getLimitSoftness(), row.softness);
        EXPECT_EQ(hinge->getLimitBiasFactor(), row.bias);
        EXPECT_EQ(hinge->getLimitRelaxationFactor(), row.relaxation);
    }
}

// The same scheme with three spans ahead of the optional arguments. The default softness here is
// 1.0, not the hinge's 0.9, so the two calls must not share their defaults.
TEST_F(ConstraintScriptTest, ConeTwistLimitsTakeTheEngineDefaultsAsSinglePrecisionFloats) {
    struct Row {
        const char* call;
        float softness, bias, relaxation;
    };
    const Row rows[] = {
        {"c.setLimit(0.25, 0.5, 0.75)", 1.0f, 0.3f, 1.0f},
        {"c.setLimit(0.25, 0.5, 0.75, 0.5)", 0.5f, 0.3f, 1.0f},
        {"c.setLimit(0.25, 0.5, 0.75, 0.5, 0.25)", 0.5f, 0.25f, 1.0f},
        {"c.setLimit(0.25, 0.5, 0.75, 0.5, 0.25, 0.75)", 0.5f, 0.25f, 0.75f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        auto* cone = made<Physics3DConeTwistConstraint>("jsb.Physics3DConeTwistConstraint.create(a, f)");
        ASSERT_NE(cone, nullptr);
        EXPECT_EQ(eval(row.call), "undefined");
        EXPECT_EQ(cone->getSwingSpan1(), 0.25f);
        EXPECT_EQ(cone->getSwingSpan2(), 0.5f);
        EXPECT_EQ(cone->getTwistSpan(), 0.75f);
        EXPECT_EQ(cone->getLimitSoftness(), row.softness);
        EXPECT_EQ(cone->getBiasFactor(), row.bias);
        EXPECT_EQ(cone->getRelaxationFactor(), row.relaxation);
    }
    // A failed call leaves the limit as it was.
    EXPECT_EQ(eval("try { c.setLimit(1, 1, 1, NaN); } catch (e) { e.message }"),
              "js_cocos2dx_physics3d_Physics3DConeTwistConstraint_setLimit : Error processing arguments");
    // `c` is still the cone of the last row. Its twist span of 0.75 shows that the refused call,
    // whose first three arguments were good, wrote none of them.
    EXPECT_EQ(nativeOf<Physics3DConeTwistConstraint>("c")->getTwistSpan(), 0.75f);
}

// Each hinge candidate, with the flag it passes: false where the script gives
// none, the flag's truth otherwise.
TEST_F(ConstraintScriptTest, HingeCandidatesPassFalseWhereTheScriptGivesNoFlag) {
    // The flag is the last argument and counts by its truth: 1, 'yes' and an empty object are
    // true, 0 is false. The candidates differ by argument count and types, so `a, f, 1` must not
    // be taken for the form with a pivot and an axis.
    struct Row {
        const char* args;
        bool useReferenceFrameA;
        bool twoBodies;
    };
    const Row rows[] = {
        {"a, f", false, false},
        {"a, f, 1", true, false},
        {"a, f, 0", false, false},
        {"a, p, axis", false, false},
        {"a, p, axis, 'yes'", true, false},
        {"a, b, f, f", false, true},
        {"a, b, f, f, true", true, true},
        {"a, b, p, p, axis, axis", false, true},
        {"a, b, p, p, axis, axis, {}", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        auto* hinge = made<Physics3DHingeConstraint>(std::string("jsb.Physics3DHingeConstraint.create(") + row.args +
                                                     ")");
        ASSERT_NE(hinge, nullptr);
        // Reads the flag from Bullet itself, as the engine's hinge may only be passing it on. The
        // static cast relies on the object being a hinge, which made() was asked for.
        auto* bt = static_cast<btHingeConstraint*>(hinge->getbtContraint());
        ASSERT_NE(bt, nullptr);
        EXPECT_EQ(bt->getUseReferenceFrameA(), row.useReferenceFrameA);
        // Tells the one-body forms from the two-body ones: with a single body there is no second
        // one to report.
        EXPECT_EQ(hinge->getBodyB() != nullptr, row.twoBodies);
        EXPECT_EQ(eval("c.getbtContraint()"), "null") << "never handed to scripts";
    }
}

}  // namespace
