// The engine stand-in's movement actions without a script runtime: what their
// copies and reverses are, that By actions add to what else moves the node
// while To actions measure from the start, and that nothing happens without a
// target.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "2d/Director.h"
#include "2d/Node.h"
#include "actions/ActionInterval.h"
#include "base/Scheduler.h"
#include "engine_fixture.h"

using namespace cocos2d;

namespace {

class MovementActionsTest : public EngineTest {
protected:
    static void tick(float dt) { Director::getInstance()->getScheduler()->update(dt); }
    static Node* runningNode() {
        Node* node = Node::create();
        node->onEnter();
        return node;
    }
};

// Each action's clone is of its class; By actions reverse to a By of the
// same class that undoes them, To actions to null.
TEST_F(MovementActionsTest, ClonesAndReverses) {
    struct Row {
        const char* name;
        ActionInterval* action;
        bool reverses;
        // The node's state the test compares.
        std::function<float(const Node*)> state;
    };
    auto x = [](const Node* n) { return n->getPositionX(); };
    auto z = [](const Node* n) { return n->getPositionZ(); };
    const Row rows[] = {
        {"MoveBy", MoveBy::create(1, Vec2(10, 0)), true, x},
        {"MoveBy 3D", MoveBy::create(1, Vec3(0, 0, 10)), true, z},
        {"MoveTo", MoveTo::create(1, Vec2(10, 0)), false, x},
        {"JumpBy", JumpBy::create(1, Vec2(10, 0), 5, 3), true, x},
        {"JumpTo", JumpTo::create(1, Vec2(10, 0), 5, 3), false, x},
        {"RotateBy", RotateBy::create(1, 30, 60), true, [](const Node* n) { return n->getRotationSkewY(); }},
        {"RotateBy 3D", RotateBy::create(1, Vec3(30, 0, 0)), true, [](const Node* n) { return n->getRotation3D().x; }},
        {"RotateTo", RotateTo::create(1, 45), false, [](const Node* n) { return n->getRotation(); }},
        {"ScaleBy", ScaleBy::create(1, 2, 4, 8), true, [](const Node* n) { return n->getScaleZ(); }},
        {"ScaleTo", ScaleTo::create(1, 2), false, [](const Node* n) { return n->getScaleY(); }},
        {"SkewBy", SkewBy::create(1, 10, 20), true, [](const Node* n) { return n->getSkewY(); }},
        {"SkewTo", SkewTo::create(1, 10, 20), false, [](const Node* n) { return n->getSkewX(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ActionInterval* copy = row.action->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(typeid(*copy), typeid(*row.action));
        EXPECT_EQ(copy->getDuration(), 1.0f);
        ActionInterval* back = row.action->reverse();
        if (!row.reverses) {
            EXPECT_EQ(back, nullptr);
            continue;
        }
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(typeid(*back), typeid(*row.action));
        // The copy then the reverse: back where it started.
        Node* node = runningNode();
        const float start = row.state(node);
        node->runAction(copy);
        tick(0);
        tick(1);
        EXPECT_NE(row.state(node), start) << "the copy ran";
        node->runAction(back);
        tick(0);
        tick(1);
        EXPECT_NEAR(row.state(node), start, kTolerance);
    }
}

// By actions add to what else moves the node meanwhile; a To action measures
// from the node's state at its start and ends there whatever moved it.
TEST_F(MovementActionsTest, ByActionsAddUp) {
    Node* node = runningNode();
    node->runAction(MoveBy::create(1, Vec2(10, 0)));
    node->runAction(JumpBy::create(1, Vec2(0, 10), 4, 1));
    tick(0);
    tick(0.5f);
    EXPECT_NEAR(node->getPositionX(), 5, kTolerance);
    EXPECT_NEAR(node->getPositionY(), 9, kTolerance) << "half the rise and the top of the arc";
    node->setPositionX(node->getPositionX() + 100);  // moved by hand
    tick(0.5f);
    EXPECT_NEAR(node->getPositionX(), 110, kTolerance);
    EXPECT_NEAR(node->getPositionY(), 10, kTolerance);

    node->runAction(ScaleTo::create(1, 3));
    node->runAction(ScaleBy::create(1, 2));
    tick(0);
    tick(1);
    EXPECT_NEAR(node->getScaleX(), 2, kTolerance) << "the later action's last word";
}

// Without a target, stepping, updating and stopping do nothing; a start on
// null leaves the action without one.
TEST_F(MovementActionsTest, NothingHappensWithoutATarget) {
    ActionInterval* actions[] = {MoveTo::create(1, Vec3(1, 2, 3)), JumpTo::create(1, Vec2(1, 2), 3, 4),
                                 RotateTo::create(1, Vec3(1, 2, 3)), ScaleBy::create(1, 2), SkewBy::create(1, 1, 2)};
    for (ActionInterval* action : actions) {
        action->startWithTarget(nullptr);
        action->step(0);
        action->step(0.5f);
        action->update(1);
        action->stop();
        EXPECT_EQ(action->getTarget(), nullptr);
        EXPECT_FLOAT_EQ(action->getElapsed(), 0.5f);
    }
}

}  // namespace
