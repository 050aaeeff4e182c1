// The engine stand-in's actions, driven without a script runtime: the action
// manager ticked by the director's scheduler, the timing of intervals and
// composites, instant and callback actions, the curves, and the manager's
// soundness when actions change it while they run.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "2d/Director.h"
#include "2d/Node.h"
#include "actions/ActionCatmullRom.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "base/Scheduler.h"
#include "base/ScriptSupport.h"
#include "engine_fixture.h"

using namespace cocos2d;

namespace {

// Compares each coordinate by itself within the fixture's tolerance, and goes on after a mismatch,
// so one run shows every frame that is off.
void expectAt(const Node* node, const Vec2& expected, const std::string& what) {
    EXPECT_NEAR(node->getPosition().x, expected.x, kTolerance) << what;
    EXPECT_NEAR(node->getPosition().y, expected.y, kTolerance) << what;
}

// A Bezier curve whose control points lie on the line: a straight move by
// `by`, at even speed.
BezierBy* line(float duration, Vec2 by) {
    // The config takes the end point first, then the two control points. With these at one and two
    // thirds, the cubic reduces to `by * t`: a move by 10 stands at 2.5 after a quarter of its
    // time. The timing tests rely on this to read elapsed time straight from the position.
    return BezierBy::create(duration, ccBezierConfig{by, by * (1.0f / 3.0f), by * (2.0f / 3.0f)});
}
BezierBy* lineX(float duration, float by) { return line(duration, Vec2(by, 0.0f)); }

// Counts its calls and the targets it was given.
CallFuncN* counter(int* calls, std::vector<Node*>* targets = nullptr) {
    // The closure keeps the raw pointers, so the counter and the vector have to outlive every run
    // of the action.
    return CallFuncN::create([calls, targets](Node* target) {
        ++*calls;
        if (targets) targets->push_back(target);
    });
}

PointArray* points(std::initializer_list<Vec2> list) {
    PointArray* array = PointArray::create(static_cast<std::ptrdiff_t>(list.size()));
    for (const Vec2& p : list) array->addControlPoint(p);
    return array;
}

// Drives actions through the director's scheduler as the engine does, but with frame times the
// test chooses. An action's first step counts as time 0 whatever its length, so most tests spend a
// tick(0.0f) on it before they measure.
class ActionsTest : public EngineTest {
protected:
    // One frame of the director's scheduler, which updates the action manager.
    static void tick(float dt) { Director::getInstance()->getScheduler()->update(dt); }
    // Asked from the director each time and not kept, because a test may give the director another
    // manager.
    static ActionManager* manager() { return Director::getInstance()->getActionManager(); }

    // A node that is running, as on the stage, so that its actions run.
    static Node* runningNode() {
        // Entering by hand marks the node as running without a scene. The node is autoreleased, so
        // a test that clears the pool has to retain it or keep it in a tree.
        Node* node = Node::create();
        node->onEnter();
        return node;
    }
};

// --- the manager and the node -------------------------------------------------

TEST_F(ActionsTest, TheDirectorsSchedulerStepsTheNodesActions) {
    // Follows one action from start to removal. The frames add up to 0, then 0.5, then 1.1 seconds
    // of a one second move; the last one is cut off at the end, so x stops at 10 and not at 11.
    Node* node = runningNode();
    Action* move = lineX(1.0f, 10.0f);
    EXPECT_EQ(node->runAction(move), move);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    EXPECT_EQ(move->getTarget(), node);
    EXPECT_EQ(move->getOriginalTarget(), node);

    tick(0.5f);  // the first step of a run counts as time 0
    expectAt(node, Vec2(0, 0), "first step");
    tick(0.5f);
    expectAt(node, Vec2(5, 0), "half way");
    tick(0.6f);
    expectAt(node, Vec2(10, 0), "the end, not beyond");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0) << "done: removed";
    EXPECT_EQ(move->getTarget(), nullptr) << "and stopped";

    tick(0.5f);
    expectAt(node, Vec2(10, 0), "no more steps");
    // Null is passed back and starts nothing.
    EXPECT_EQ(node->runAction(nullptr), nullptr);
}

TEST_F(ActionsTest, ActionsFollowTheNodesLifeCycle) {
    Node* parent = runningNode();
    // Not entered yet, so its action is added in a paused state. It takes not even its first step,
    // which is why the clock still starts at 0 after the node joins its parent.
    Node* node = Node::create();
    node->runAction(lineX(1.0f, 10.0f));
    tick(0.0f);
    tick(0.5f);
    expectAt(node, Vec2(0, 0), "run on a node off the stage: paused");

    parent->addChild(node);
    tick(0.0f);
    tick(0.5f);
    expectAt(node, Vec2(5, 0), "entering resumes");

    // Without cleanup the action stays with its node and keeps its elapsed time, so it can go on
    // from x = 5 later.
    parent->removeChild(node, false);
    tick(0.25f);
    expectAt(node, Vec2(5, 0), "leaving pauses");
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);

    parent->addChild(node);
    // Only the quarter second after resume() counts: x goes from 5 to 7.5, and the quarter before
    // it is lost rather than caught up.
    node->pause();
    tick(0.25f);
    node->resume();
    tick(0.25f);
    expectAt(node, Vec2(7.5f, 0), "pause and resume");

    // The parent drops its reference on removal, so the test holds one of its own while it asks
    // the node for its count.
    node->retain();
    parent->removeChild(node, true);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0) << "cleanup removes";
    node->release();
}

TEST_F(ActionsTest, TheManagerKeepsTargetsAndActionsWhileTheyRun) {
    Node* node = runningNode();
    node->retain();
    Action* move = lineX(1.0f, 10.0f);
    move->retain();
    // Drops the creation references first. Otherwise a later clear would take them too, and the
    // counts before and after would not be comparable.
    PoolManager::getInstance()->getCurrentPool()->clear();
    const unsigned nodeRefs = node->getReferenceCount();
    const unsigned moveRefs = move->getReferenceCount();

    // Running costs exactly one reference on the node and one on the action, both owned by the
    // manager.
    node->runAction(move);
    EXPECT_EQ(node->getReferenceCount(), nodeRefs + 1);
    EXPECT_EQ(move->getReferenceCount(), moveRefs + 1);
    node->stopAction(move);
    EXPECT_EQ(move->getTarget(), nullptr) << "a removed action is stopped";
    // The manager hands its references to the pool on removal, so the counts are back to their old
    // values only after the pool is cleared.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(node->getReferenceCount(), nodeRefs) << "let go through the pool";
    EXPECT_EQ(move->getReferenceCount(), moveRefs);
    move->release();
    node->release();
}

TEST_F(ActionsTest, TagsFlagsAndCounts) {
    Node* node = runningNode();
    Node* other = runningNode();
    // Makes a move with the given tag and flags. The flags are a bit set: 0x6 below shares a bit
    // with 0x2 and another with 0x4.
    auto tagged = [](int tag, unsigned flags) {
        Action* a = lineX(1.0f, 1.0f);
        a->setTag(tag);
        a->setFlags(flags);
        return a;
    };
    Action* a = node->runAction(tagged(1, 0x1));
    Action* b = node->runAction(tagged(1, 0x2));
    Action* c = node->runAction(tagged(2, 0x6));
    Action* untagged = node->runAction(tagged(Action::INVALID_TAG, 0));
    Action* elsewhere = other->runAction(tagged(1, 0x1));
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 5);

    EXPECT_EQ(node->getActionByTag(1), a) << "the first with the tag";
    EXPECT_EQ(node->getActionByTag(Action::INVALID_TAG), nullptr) << "the invalid tag names nothing";
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    // Two actions carry tag 1, and this stops just the first, so `b` becomes the one found.
    node->stopActionByTag(1);
    EXPECT_EQ(node->getActionByTag(1), b) << "one at a time";
    node->stopActionsByFlags(0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3) << "no flags, nothing";
    // Matches one shared bit, not the whole value: `c` with 0x6 has the bit 0x4 and goes, while
    // `b` with 0x2 stays. That leaves `b` and the untagged action.
    node->stopActionsByFlags(0x4);
    EXPECT_EQ(node->getActionByTag(2), nullptr) << "any shared flag";
    node->stopActionByTag(Action::INVALID_TAG);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2);
    node->runAction(tagged(1, 0));
    // Takes `b` and the newly added action together, unlike the single stop above. Only the
    // untagged one is left, which no lookup by tag can find.
    node->stopAllActionsByTag(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    EXPECT_EQ(node->getActionByTag(Action::INVALID_TAG), nullptr);
    EXPECT_EQ(other->getActionByTag(1), elsewhere) << "other targets are left alone";
    (void)c;
    (void)untagged;

    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 1);
}

TEST_F(ActionsTest, RefusedAdditions) {
    Node* node = runningNode();
    Node* other = runningNode();
    Action* move = lineX(1.0f, 10.0f);
    // A missing action or target makes the call do nothing, rather than leave a half-filled entry.
    manager()->addAction(nullptr, node, false);
    manager()->addAction(move, nullptr, false);
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0);
    node->runAction(move);
    // An action has one target and one elapsed time, so running it again is refused while it runs.
    // The first run goes on undisturbed on `node`.
    node->runAction(move);
    other->runAction(move);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1) << "an action runs once";
    EXPECT_EQ(other->getNumberOfRunningActions(), 0) << "and on one target";
    EXPECT_EQ(move->getTarget(), node);
    // Removals and queries accept null as well: they change nothing and answer with null or 0.
    manager()->removeAction(nullptr);
    manager()->removeAllActionsFromTarget(nullptr);
    EXPECT_EQ(manager()->getActionByTag(1, nullptr), nullptr);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(nullptr), 0);
}

TEST_F(ActionsTest, PauseAllRunningActionsReturnsWhatItPaused) {
    Node *a = runningNode(), *b = runningNode(), *c = runningNode(), *idle = runningNode();
    for (Node* n : {a, b, c}) n->runAction(lineX(1.0f, 10.0f));
    manager()->pauseTarget(b);
    manager()->pauseTarget(idle);  // no actions: nothing to pause
    // Returns only the targets this call paused itself. `b` was paused before and `idle` has no
    // actions, so the list is `a` and `c`, in the order in which they started.
    Vector<Node*> paused = manager()->pauseAllRunningActions();
    EXPECT_EQ(std::vector<Node*>(paused.begin(), paused.end()), (std::vector<Node*>{a, c}));
    tick(0.0f);
    tick(0.5f);
    for (Node* n : {a, b, c}) expectAt(n, Vec2(0, 0), "paused");
    // Resuming that list leaves `b` paused, so a pause-all and resume pair does not wake a node
    // that someone had paused on purpose.
    manager()->resumeTargets(paused);
    tick(0.0f);
    tick(0.5f);
    expectAt(a, Vec2(5, 0), "resumed");
    expectAt(b, Vec2(0, 0), "paused before: still paused");
    // `a` and `c` run again and are paused a second time; `b` still does not count.
    EXPECT_TRUE(manager()->pauseAllRunningActions().size() == 2);
}

TEST_F(ActionsTest, TheManagerFollowsTheDirectorsServices) {
    Director* director = Director::getInstance();
    Node* node = runningNode();
    // The new manager starts with one reference owned by the test. The director takes its own when
    // it is set, so the release below does not free it.
    auto* own = new ActionManager();
    director->setActionManager(own);
    own->release();
    Node* late = runningNode();
    // A node gets the manager that is current when it is created. `late` therefore uses the new
    // one, while `node`, made earlier, stays with the old one.
    EXPECT_EQ(late->getActionManager(), own);
    late->runAction(lineX(1.0f, 10.0f));
    node->runAction(lineX(1.0f, 10.0f));  // on the old manager, which nothing ticks now
    auto* scheduler = new Scheduler();
    // Swapping the scheduler has to carry the manager's update over to the new one; otherwise
    // `late` would stand still.
    director->setScheduler(scheduler);
    scheduler->release();
    scheduler->update(0.0f);
    scheduler->update(0.5f);
    expectAt(late, Vec2(5, 0), "the new manager on the new scheduler");
    expectAt(node, Vec2(0, 0), "the old manager is not ticked");

    // A script may call this to clear its own timers. The action manager's update must survive it:
    // `late` covers its second half second and reaches 10.
    scheduler->unscheduleAll();
    scheduler->update(0.5f);
    expectAt(late, Vec2(10, 0), "unscheduleAll keeps the engine's own schedule");

    // A manager a script makes runs only when something updates it.
    auto* mine = new ActionManager();
    Node* hand = runningNode();
    // Set before any action runs, so that the action is added to `mine`. The director does not
    // know this manager and never ticks it.
    hand->setActionManager(mine);
    hand->runAction(lineX(1.0f, 10.0f));
    tick(0.5f);
    expectAt(hand, Vec2(0, 0), "not ticked");
    mine->update(0.0f);
    mine->update(0.5f);
    expectAt(hand, Vec2(5, 0), "updated by hand");
    // Changing a node's manager removes its actions from the previous one, so that no node is
    // driven by two managers.
    hand->setActionManager(own);
    EXPECT_EQ(mine->getNumberOfRunningActions(), 0) << "a new manager takes over, the old one lets go";
    mine->release();
    // The old manager and its target hold each other until the action goes.
    node->stopAllActions();
}

TEST_F(ActionsTest, ARestartStopsEveryActionAndTheManagerKeepsTicking) {
    Director* director = Director::getInstance();
    Node* loose = runningNode();
    // The main loop below may drain the pool, and nothing else keeps a node that is in no scene.
    loose->retain();
    Action* move = loose->runAction(lineX(1.0f, 10.0f));
    move->retain();
    director->restart();
    // restart() only asks for it; the work is done in the next main loop.
    director->mainLoop();
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0) << "also off the stage";
    EXPECT_EQ(move->getTarget(), nullptr);
    move->release();
    // A new action proves that the manager was scheduled again after the restart and was not just
    // emptied.
    loose->runAction(lineX(1.0f, 10.0f));
    tick(0.0f);
    tick(0.5f);
    expectAt(loose, Vec2(5, 0), "still scheduled");
    loose->release();
}

// --- timing -------------------------------------------------------------------

struct TimingCase {
    const char* name;
    // A factory rather than an action, so that each one is created right before it runs on its own
    // node.
    std::function<Action*()> make;
    // The frame times after the first step, which counts as 0.
    std::vector<float> frames;
    // The node's x after each of those frames.
    std::vector<float> xs;
    // False for actions that never finish by themselves, which here are the speed 0 and the
    // endless repeat.
    bool doneAtTheEnd;
};

// Runs each action on a fresh node and reads the time it has reached from x. The `By` moves add up
// on one node: the spawn is at 2.5 + 2 = 4.5 after a quarter second, and at 7.5 + 4 = 11.5 after
// three quarters, when its shorter move is already over.
TEST_F(ActionsTest, IntervalAndCompositeTiming) {
    // Time left over at a boundary goes to what comes next. In the summed sequence, 1.25 s is the
    // whole first move plus half of the second: 10 + 2.5 = 12.5. A frame of 0.35 s through rounds
    // of 0.1 s gives three rounds and a half, 3.5. The eased move at speed 0.5 is half way through
    // its time after one second, and 0.5 squared makes that 2.5.
    const TimingCase cases[] = {
        {"interval", [] { return lineX(1.0f, 10.0f); }, {0.25f, 0.5f, 0.3f}, {2.5f, 7.5f, 10}, true},
        {"zero duration: the first step ends it", [] { return lineX(0.0f, 10.0f); }, {}, {}, true},
        {"NaN duration counts as zero", [] { return lineX(NAN, 10.0f); }, {}, {}, true},
        {"sequence: in order, durations summed",
         [] { return Sequence::create({lineX(1.0f, 10.0f), lineX(0.5f, 5.0f)}); },
         {0.5f, 0.75f, 0.2f, 0.05f},
         {5, 12.5f, 14.5f, 15},
         true},
        {"sequence of one",
         [] { return Sequence::create({lineX(0.5f, 4.0f)}); },
         {0.25f, 0.25f},
         {2, 4},
         true},
        {"sequence whose first action is over in one frame",
         [] { return Sequence::create({lineX(0.2f, 10.0f), lineX(1.0f, 10.0f)}); },
         {0.7f, 0.5f},
         {15, 20},
         true},
        {"sequence whose first action takes no time: it runs whole at the start",
         [] { return Sequence::create({lineX(0.0f, 10.0f), lineX(1.0f, 10.0f)}); },
         {0.5f, 0.5f},
         {15, 20},
         true},
        {"spawn: together, the longer duration",
         [] { return Spawn::create({lineX(1.0f, 10.0f), lineX(0.5f, 4.0f)}); },
         {0.25f, 0.25f, 0.25f, 0.25f},
         {4.5f, 9, 11.5f, 14},
         true},
        {"repeat 3 of 0.5 s",
         [] { return Repeat::create(lineX(0.5f, 2.0f), 3); },
         {0.25f, 0.5f, 0.5f, 0.25f},
         {1, 3, 5, 6},
         true},
        {"repeat through several rounds in one frame",
         [] { return Repeat::create(lineX(0.1f, 1.0f), 5); },
         {0.35f, 1.0f},
         {3.5f, 5},
         true},
        {"speed 2 halves the time", [] { return Speed::create(lineX(1.0f, 10.0f), 2.0f); }, {0.25f, 0.25f}, {5, 10}, true},
        {"speed 0 stands still", [] { return Speed::create(lineX(1.0f, 10.0f), 0.0f); }, {5.0f}, {0}, false},
        {"speed of an eased move",
         [] { return Speed::create(EaseIn::create(lineX(1.0f, 10.0f), 2.0f), 0.5f); },
         {1.0f, 1.0f},
         {2.5f, 10},
         true},
        {"repeat forever keeps the rounds' pace",
         [] { return RepeatForever::create(lineX(0.5f, 2.0f)); },
         {0.4f, 0.4f, 0.4f, 0.3f},
         {1.6f, 3.2f, 4.8f, 6},
         false},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are read with one index, so a row with unequal lengths stops here.
        ASSERT_EQ(c.frames.size(), c.xs.size());
        Node* node = runningNode();
        Action* action = c.make();
        ASSERT_NE(action, nullptr);
        node->runAction(action);
        // The first step; its 0.3 s is not counted. It does finish actions of zero or NaN
        // duration, which is why rows without frames expect x = 10 right after it.
        tick(0.3f);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            tick(c.frames[i]);
            expectAt(node, Vec2(c.xs[i], 0), "after frame " + std::to_string(i + 1));
        }
        if (c.frames.empty()) expectAt(node, Vec2(10, 0), "ended on the first step");
        EXPECT_EQ(node->getNumberOfRunningActions(), c.doneAtTheEnd ? 0 : 1);
        // Removes what is still running, so that the ticks of the next case do not drive it as
        // well.
        node->stopAllActions();
    }
}

TEST_F(ActionsTest, RepeatForeverOverManyRoundsDoesNotDrift) {
    Node* node = runningNode();
    // Seventy frames of 1/14 s make 5 s, which is ten rounds of 0.5 s with a step of 1 each. Time
    // lost or gained whenever a round changes would add up over the ten and move x away from 10.
    node->runAction(RepeatForever::create(lineX(0.5f, 1.0f)));
    tick(0.0f);
    // Ten rounds in frames that never meet a round's end.
    for (int i = 0; i < 70; ++i) tick(1.0f / 14.0f);
    expectAt(node, Vec2(10, 0), "ten whole rounds");
}

TEST_F(ActionsTest, ReversesReturnToTheStart) {
    // Only relative moves and composites made of them are listed, since a move to a fixed place
    // has no reverse.
    const std::vector<std::pair<const char*, std::function<FiniteTimeAction*()>>> cases = {
        {"bezier", [] { return BezierBy::create(1.0f, ccBezierConfig{Vec2(10, 4), Vec2(0, 20), Vec2(10, -20)}); }},
        {"sequence", [] { return Sequence::create({lineX(0.5f, 3.0f), line(0.5f, Vec2(0, 7))}); }},
        {"spawn", [] { return Spawn::create({lineX(0.5f, 3.0f), line(1.0f, Vec2(0, 7))}); }},
        {"repeat", [] { return Repeat::create(line(0.25f, Vec2(1, 2)), 3); }},
        {"eased", [] { return EaseBackOut::create(line(1.0f, Vec2(5, 5))); }},
        {"cardinal spline by", [] {
             return CardinalSplineBy::create(1.0f, points({Vec2(0, 0), Vec2(4, 8), Vec2(9, 1)}), 0.2f);
         }},
        {"catmull-rom by", [] { return CatmullRomBy::create(1.0f, points({Vec2(0, 0), Vec2(-4, 8), Vec2(3, 3)})); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        Node* node = runningNode();
        // A start away from the origin shows that the way back is relative too, and does not
        // simply lead to zero.
        node->setPosition(Vec2(100, 50));
        FiniteTimeAction* forth = make();
        FiniteTimeAction* back = forth->reverse();
        ASSERT_NE(back, nullptr);
        EXPECT_FLOAT_EQ(back->getDuration(), forth->getDuration());
        // Forth and back run as one sequence, so the reverse starts exactly where the original
        // ended.
        node->runAction(Sequence::create({forth, back}));
        tick(0.0f);
        // Three seconds in all, more than the longest pair, which takes two.
        for (int i = 0; i < 30; ++i) tick(0.1f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
        expectAt(node, Vec2(100, 50), "back at the start");
    }
}

// --- instant and callback actions ----------------------------------------------

TEST_F(ActionsTest, InstantActionsRunOncePerRun) {
    int calls = 0;
    // The factories capture `calls` by reference and run inside the loop, after the counter has
    // been reset.
    const std::vector<std::pair<const char*, std::function<Action*()>>> cases = {
        {"alone", [&] { return counter(&calls); }},
        {"at both ends of a sequence",
         [&] { return Sequence::create({counter(&calls), lineX(0.5f, 1.0f), counter(&calls)}); }},
        {"in a spawn with a longer action", [&] { return Spawn::create({counter(&calls), lineX(0.5f, 1.0f)}); }},
        {"repeated", [&] { return Repeat::create(counter(&calls), 3); }},
        {"repeated within a sequence",
         [&] { return Repeat::create(Sequence::create({lineX(0.2f, 1.0f), counter(&calls)}), 3); }},
    };
    // Matched to the cases by position, so a new case needs its number here at the same place. The
    // loop runs over this array, not over the cases.
    const int expected[] = {1, 2, 1, 3, 3};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(cases[i].first);
        calls = 0;
        Node* node = runningNode();
        node->runAction(cases[i].second());
        // Twenty frames of 0.05 s, the first counting as 0, give 0.95 s. The longest case, three
        // rounds of 0.2 s, is over by then, and the frames after it would reveal a second call.
        for (int frame = 0; frame < 20; ++frame) tick(0.05f);
        EXPECT_EQ(calls, expected[i]);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    }
}

TEST_F(ActionsTest, CallFuncNCallsItsFunctionWithTheTarget) {
    int calls = 0;
    std::vector<Node*> targets;
    Node* node = runningNode();
    node->runAction(counter(&calls, &targets));
    tick(0.1f);
    EXPECT_EQ(targets, std::vector<Node*>{node});

    // Never run on a node, so it has no target when execute() calls its function directly.
    CallFuncN* bare = counter(&calls, &targets);
    bare->execute();
    EXPECT_EQ(targets.back(), nullptr) << "without a target it gets null";
    // An empty function is accepted and skipped. The total stays at 2: one call from the node's
    // run and one from the direct execute().
    CallFuncN* empty = CallFuncN::create(nullptr);
    node->runAction(empty);
    tick(0.1f);
    empty->execute();
    EXPECT_EQ(calls, 2) << "an empty function is not called";
}

TEST_F(ActionsTest, CallFuncNHoldsItsClosureAsLongAsACopyLives) {
    // The use count shows how many closures are alive. It is 3 with the test's own pointer, the
    // action's closure and the copy's.
    auto held = std::make_shared<int>(0);
    CallFuncN* call = CallFuncN::create([held](Node*) { ++*held; });
    call->retain();
    CallFuncN* copy = call->clone();
    copy->retain();
    EXPECT_EQ(held.use_count(), 3);
    copy->execute();
    EXPECT_EQ(*held, 1) << "the copy calls the same function";

    call->initWithFunction(nullptr);
    EXPECT_EQ(held.use_count(), 2) << "replacing drops the old closure";
    // The pool still has a reference to each action from its creation, so the closures go only
    // when it is cleared below.
    call->release();
    copy->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(held.use_count(), 1) << "the last copy went";

    // A function that replaces itself while it runs finishes its call.
    auto self = std::make_shared<int>(0);
    CallFuncN* replacing = CallFuncN::create(nullptr);
    // Reads the captured `self` after dropping its own closure from the action. The closure being
    // called must therefore outlive its removal, or this would touch a destroyed capture.
    replacing->initWithFunction([replacing, self](Node*) {
        replacing->initWithFunction(nullptr);
        ++*self;
    });
    replacing->execute();
    // The function is empty by now, so the second call adds nothing.
    replacing->execute();
    EXPECT_EQ(*self, 1);
}

// --- soundness while actions change things ---------------------------------------

TEST_F(ActionsTest, ActionsMayChangeTheManagerWhileTheyRun) {
    // One change made from inside a running step, and the number of actions the node should have
    // afterwards. The manager must get through its step although the list it is walking changes
    // under it.
    struct Case {
        const char* name;
        // Run by a callback at the end of a sequence `self` on `node`
        // during a step; `other` is a second action on the same node.
        std::function<void(Node* node, Action* self, Action* other)> during;
        // The sequence always ends, so an untouched `other` alone gives 1. Stopping it gives 0,
        // and one added action makes 2.
        std::ptrdiff_t runningAfter;
    };
    Action* added = nullptr;
    const Case cases[] = {
        {"removes itself", [](Node* n, Action* self, Action*) { n->stopAction(self); }, 1},
        {"removes the other action", [](Node* n, Action*, Action* other) { n->stopAction(other); }, 0},
        {"stops all of its target's actions", [](Node* n, Action*, Action*) { n->stopAllActions(); }, 0},
        {"removes its target from the tree", [](Node* n, Action*, Action*) { n->removeFromParentAndCleanup(true); },
         0},
        {"adds an action",
         [&](Node* n, Action*, Action*) { added = n->runAction(lineX(1.0f, 1.0f)); },
         2},
        {"stops everything everywhere", [](Node*, Action*, Action*) { manager()->removeAllActions(); }, 0},
        {"updates the manager again", [](Node*, Action*, Action*) { manager()->update(1.0f); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = runningNode();
        // The pool is cleared further down, and the parent is in no scene that would keep it.
        parent->retain();
        Node* node = Node::create();
        parent->addChild(node);
        Action* other = nullptr;
        Action* self = nullptr;
        // Captures by reference on purpose: `self` and `other` are filled in below, after the
        // callback is built but before the first tick can call it.
        auto* call = CallFuncN::create([&](Node* target) { c.during(target, self, other); });
        self = node->runAction(Sequence::create({lineX(0.1f, 1.0f), call}));
        other = node->runAction(lineX(10.0f, 1.0f));
        // From here on, no creation reference in the pool props anything up. An action or node
        // removed during the step depends on the manager alone to stay alive until the step is
        // through.
        PoolManager::getInstance()->getCurrentPool()->clear();  // the manager and the tree hold what lives
        tick(0.0f);
        // The move takes 0.1 s, so this frame reaches the callback. The next one steps the manager
        // once more, to show that its list is still sound after the change.
        tick(0.2f);
        tick(0.2f);
        EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), c.runningAfter);
        manager()->removeAllActions();
        PoolManager::getInstance()->getCurrentPool()->clear();
        parent->release();
    }
    (void)added;
}

// A callback that stops the actions around it ends them there: no further
// round, no next action.
TEST_F(ActionsTest, AStoppedCompositeRunsNothingMore) {
    int stops = 0, after = 0;
    // Makes a callback that counts itself and then stops all actions of its target, including the
    // composite that is running it at that moment.
    auto stopper = [&stops] {
        return CallFuncN::create([&stops](Node* target) {
            ++stops;
            // The target is null if the callback is called without one.
            if (target) target->stopAllActions();
        });
    };
    // Each composite has more to do after the stop: four rounds, a next action, a second child, or
    // endless rounds.
    const std::vector<std::pair<const char*, std::function<Action*()>>> cases = {
        {"repeat", [&] { return Repeat::create(stopper(), 5); }},
        {"sequence", [&] { return Sequence::create({stopper(), counter(&after)}); }},
        {"spawn", [&] { return Spawn::create({stopper(), counter(&after)}); }},
        {"repeat forever", [&] { return RepeatForever::create(Sequence::create({DelayTime::create(0.1f), stopper()})); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        stops = after = 0;
        Node* node = runningNode();
        node->runAction(make());
        // Long enough for several of the endless repeat's 0.1 s rounds, so a composite that went
        // on would show in `stops`.
        for (int i = 0; i < 10; ++i) tick(0.1f);
        EXPECT_EQ(stops, 1);
        EXPECT_EQ(after, 0);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    }
}

// An action does not own its target, so it must notice when the node dies, or it would keep a
// dangling pointer.
TEST_F(ActionsTest, AnActionsTargetIsForgottenWhenTheNodeGoes) {
    Action* move = lineX(1.0f, 10.0f);
    move->retain();
    Node* node = Node::create();
    // Started directly and not through a manager, which would hold a reference to the node and
    // keep it alive.
    move->startWithTarget(node);
    EXPECT_EQ(move->getTarget(), node);
    // Frees the node, whose only reference was the pool's. The action survives through the test's
    // retain.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(move->getTarget(), nullptr);
    EXPECT_EQ(move->getOriginalTarget(), nullptr);
    // Stepping, updating and stopping without a target must be harmless, because the owner of an
    // action may not know that the node is gone.
    move->step(0.5f);
    move->update(0.5f);
    move->stop();
    move->release();
}

TEST_F(ActionsTest, WrappersRefuseNullAndActionsThatRunThem) {
    // A wrapper around nothing is never created: the factories return null, and callers have to
    // check for it.
    EXPECT_EQ(Sequence::createWithTwoActions(lineX(1, 1), nullptr), nullptr);
    EXPECT_EQ(Sequence::create(Vector<FiniteTimeAction*>()), nullptr);
    EXPECT_EQ(Spawn::createWithTwoActions(nullptr, lineX(1, 1)), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(Speed::create(nullptr, 1), nullptr);
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    EXPECT_EQ(lineX(1, 1)->reverse()->reverse()->getDuration(), 1.0f);
    EXPECT_EQ(BezierTo::create(1, ccBezierConfig{})->reverse(), nullptr) << "a To action has no reverse";
    // One child without a reverse makes the whole sequence irreversible; it is not reversed in
    // part.
    EXPECT_EQ(Sequence::create({lineX(1, 1), BezierTo::create(1, ccBezierConfig{})})->reverse(), nullptr);

    // The tree used below: the repeat holds the leaf, `forever` holds an ease around the repeat,
    // and both the speed and the sequence hold the repeat as well. Sharing a child is allowed;
    // only loops are refused.
    ActionInterval* leaf = lineX(1, 1);
    Repeat* repeat = Repeat::create(leaf, 2);
    Speed* speed = Speed::create(repeat, 2);
    RepeatForever* forever = RepeatForever::create(EaseSineIn::create(repeat));
    Sequence* sequence = Sequence::create({repeat, lineX(1, 1)});
    // runs() looks through every level, here from the sequence through the repeat to the leaf. It
    // looks downwards only, so the speed does not run the sequence that merely shares its repeat.
    EXPECT_TRUE(sequence->runs(leaf));
    EXPECT_FALSE(speed->runs(sequence));

    // Both would close a loop: the first directly, the second because `forever` reaches the repeat
    // through its ease. A loop would make every step recurse without end and the actions would
    // keep each other alive.
    repeat->setInnerAction(repeat);
    repeat->setInnerAction(forever);
    EXPECT_EQ(repeat->getInnerAction(), leaf) << "a loop is refused";
    speed->setInnerAction(nullptr);
    EXPECT_EQ(speed->getInnerAction(), repeat);
    // The init methods are guarded like the setters, and return false instead of null.
    EXPECT_FALSE(sequence->initWithTwoActions(sequence, leaf));
    RepeatForever* around = RepeatForever::create(sequence);
    EXPECT_FALSE(sequence->initWithTwoActions(leaf, around)) << "the loop would pass through the wrapper";
    EXPECT_FALSE(static_cast<ActionEase*>(forever->getInnerAction())->initWithAction(forever));
    EXPECT_TRUE(sequence->runs(leaf)) << "a refused init keeps what was there";

    // A tree that shares its parts is searched once per part, not per path.
    FiniteTimeAction* doubled = lineX(1, 1);
    // Every level holds the level below twice. That is 65 different actions but 2 to the power of
    // 64 paths to the bottom, so a search that did not remember what it had visited would never
    // finish.
    for (int i = 0; i < 64; ++i) doubled = Sequence::createWithTwoActions(doubled, doubled);
    RepeatForever* aroundDoubled = RepeatForever::create(static_cast<Sequence*>(doubled));
    ASSERT_NE(aroundDoubled, nullptr);
    EXPECT_FALSE(static_cast<Sequence*>(doubled)->initWithTwoActions(leaf, aroundDoubled));
    // This leaf is not in the tree, so the search has to cover all of it before it can say no.
    EXPECT_FALSE(aroundDoubled->runs(leaf));
}

TEST_F(ActionsTest, DeepAndHugeTreesCannotExhaustTheStackOrStallAFrame) {
    // A chain far deeper than anyone builds: the levels past the limit do
    // nothing, and letting the chain go does not recurse.
    ActionInterval* chain = lineX(1.0f, 10.0f);
    // The loop also ends if a create ever returns null, and the assertion after it then reports
    // that.
    for (int i = 0; i < 100000 && chain; ++i) chain = EaseSineIn::create(chain);
    ASSERT_NE(chain, nullptr);
    Node* node = runningNode();
    node->runAction(chain);
    // Stepping must return although the nesting is far deeper than the call stack could follow.
    tick(0.0f);
    tick(0.5f);
    // Copying would have to build every level, so it gives null as a whole instead of a shortened
    // chain.
    EXPECT_EQ(chain->clone(), nullptr) << "too deep to copy";
    node->stopAllActions();
    PoolManager::getInstance()->getCurrentPool()->clear();

    // A count of instant rounds no frame could run: each step runs a share.
    int calls = 0;
    node = runningNode();
    // An instant action takes no time, so all the rounds are due at once. Without a limit on each
    // step, the first frame would try more than four billion calls.
    node->runAction(Repeat::create(counter(&calls), UINT_MAX));
    tick(0.0f);
    // The first step already runs a full share and the next one another. The repeat stays active
    // in between, so the rest is put off and not dropped.
    EXPECT_EQ(calls, static_cast<int>(Repeat::kMaxRoundsPerUpdate));
    tick(0.0f);
    EXPECT_EQ(calls, 2 * static_cast<int>(Repeat::kMaxRoundsPerUpdate));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
}

// --- curves -----------------------------------------------------------------------

struct EaseCase {
    const char* name;
    // Builds the ease around a given move, so that the same move can be used for every curve.
    std::function<ActionEase*(ActionInterval*)> make;
    float atQuarter;  // the published value at t = 0.25
    // The type expected from reverse(): an In ease turns into its Out ease and the other way
    // round, while an InOut ease keeps its type.
    const std::type_info* mirror;
};

TEST_F(ActionsTest, EaseCurvesPassThroughTheirEndsAndPublishedValues) {
    const float pi = 3.14159265358979f;
    // The expected values are written out from the formulas and not taken from the eases. EaseIn 2
    // is 0.25² = 0.0625, while EaseOut 2 is 0.25 to the power 1/2 = 0.5. EaseInOut 3 doubles the
    // time to 0.5, cubes it and halves the result: 0.0625.
    const EaseCase cases[] = {
        {"EaseIn 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.0625f, &typeid(EaseOut)},
        {"EaseOut 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.5f, &typeid(EaseIn)},
        {"EaseInOut 3", [](ActionInterval* a) { return EaseInOut::create(a, 3); }, 0.0625f, &typeid(EaseInOut)},
        {"ExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, std::pow(2.0f, -7.5f),
         &typeid(EaseExponentialOut)},
        {"ExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, 1 - std::pow(2.0f, -2.5f),
         &typeid(EaseExponentialIn)},
        {"ExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); },
         0.5f * std::pow(2.0f, -5.0f), &typeid(EaseExponentialInOut)},
        {"SineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 1 - std::cos(pi / 8), &typeid(EaseSineOut)},
        {"SineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, std::sin(pi / 8), &typeid(EaseSineIn)},
        {"SineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.5f * (1 - std::cos(pi / 4)),
         &typeid(EaseSineInOut)},
        {"ElasticIn 0.3", [](ActionInterval* a) { return EaseElasticIn::create(a); },
         -std::pow(2.0f, -7.5f) * std::sin((-0.75f - 0.075f) * 2 * pi / 0.3f), &typeid(EaseElasticOut)},
        {"ElasticOut 0.4", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.4f); },
         std::pow(2.0f, -2.5f) * std::sin((0.25f - 0.1f) * 2 * pi / 0.4f) + 1, &typeid(EaseElasticIn)},
        {"ElasticInOut 0.3", [](ActionInterval* a) { return EaseElasticInOut::create(a, 0.3f); },
         -0.5f * std::pow(2.0f, -5.0f) * std::sin((-0.5f - 0.075f) * 2 * pi / 0.3f), &typeid(EaseElasticInOut)},
        {"BounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); },
         1 - (7.5625f * std::pow(0.75f - 2.25f / 2.75f, 2.0f) + 0.9375f), &typeid(EaseBounceOut)},
        {"BounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 7.5625f * 0.0625f,
         &typeid(EaseBounceIn)},
        {"BounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); },
         0.5f * (1 - (7.5625f * std::pow(0.5f - 1.5f / 2.75f, 2.0f) + 0.75f)), &typeid(EaseBounceInOut)},
        {"BackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, 0.0625f * (2.70158f * 0.25f - 1.70158f),
         &typeid(EaseBackOut)},
        {"BackOut", [](ActionInterval* a) { return EaseBackOut::create(a); },
         0.5625f * (2.70158f * -0.75f + 1.70158f) + 1, &typeid(EaseBackIn)},
        {"BackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); },
         0.5f * 0.25f * ((1.70158f * 1.525f + 1) * 0.5f - 1.70158f * 1.525f), &typeid(EaseBackInOut)},
        {"QuadraticIn", [](ActionInterval* a) { return EaseQuadraticActionIn::create(a); }, 0.0625f,
         &typeid(EaseQuadraticActionOut)},
        {"QuadraticOut", [](ActionInterval* a) { return EaseQuadraticActionOut::create(a); }, 0.4375f,
         &typeid(EaseQuadraticActionIn)},
        {"QuadraticInOut", [](ActionInterval* a) { return EaseQuadraticActionInOut::create(a); }, 0.125f,
         &typeid(EaseQuadraticActionInOut)},
        {"CubicIn", [](ActionInterval* a) { return EaseCubicActionIn::create(a); }, 0.015625f,
         &typeid(EaseCubicActionOut)},
        {"CubicOut", [](ActionInterval* a) { return EaseCubicActionOut::create(a); }, 1 - 0.421875f,
         &typeid(EaseCubicActionIn)},
        {"CubicInOut", [](ActionInterval* a) { return EaseCubicActionInOut::create(a); }, 0.0625f,
         &typeid(EaseCubicActionInOut)},
        {"QuarticIn", [](ActionInterval* a) { return EaseQuarticActionIn::create(a); }, 0.00390625f,
         &typeid(EaseQuarticActionOut)},
        {"QuarticOut", [](ActionInterval* a) { return EaseQuarticActionOut::create(a); }, 1 - 0.31640625f,
         &typeid(EaseQuarticActionIn)},
        {"QuarticInOut", [](ActionInterval* a) { return EaseQuarticActionInOut::create(a); }, 0.03125f,
         &typeid(EaseQuarticActionInOut)},
        {"QuinticIn", [](ActionInterval* a) { return EaseQuinticActionIn::create(a); }, 0.0009765625f,
         &typeid(EaseQuinticActionOut)},
        {"QuinticOut", [](ActionInterval* a) { return EaseQuinticActionOut::create(a); }, 1 - 0.2373046875f,
         &typeid(EaseQuinticActionIn)},
        {"QuinticInOut", [](ActionInterval* a) { return EaseQuinticActionInOut::create(a); }, 0.015625f,
         &typeid(EaseQuinticActionInOut)},
        {"CircleIn", [](ActionInterval* a) { return EaseCircleActionIn::create(a); }, 1 - std::sqrt(0.9375f),
         &typeid(EaseCircleActionOut)},
        {"CircleOut", [](ActionInterval* a) { return EaseCircleActionOut::create(a); }, std::sqrt(1 - 0.5625f),
         &typeid(EaseCircleActionIn)},
        {"CircleInOut", [](ActionInterval* a) { return EaseCircleActionInOut::create(a); },
         0.5f * (1 - std::sqrt(0.75f)), &typeid(EaseCircleActionInOut)},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The move has length 1, so the node's x is the eased time itself. It lasts 2 s, so the
        // 0.5 s frame below is the quarter the table speaks of.
        ActionEase* ease = c.make(lineX(2.0f, 1.0f));
        ASSERT_NE(ease, nullptr);
        EXPECT_FLOAT_EQ(ease->getDuration(), 2.0f) << "the inner action's";
        EXPECT_NEAR(ease->easeTime(0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(ease->easeTime(1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(ease->easeTime(0.25f), c.atQuarter, 1e-5f);

        // Run on a node, the inner move follows the curve.
        Node* node = runningNode();
        node->runAction(ease);
        // The first step, which starts the clock; the two frames after it make up the whole 2 s.
        tick(0.0f);
        tick(0.5f);
        EXPECT_NEAR(node->getPositionX(), c.atQuarter, 1e-5f);
        tick(1.5f);
        EXPECT_NEAR(node->getPositionX(), 1.0f, 1e-6f);

        // The reverse is the mirrored curve; a copy is the same curve.
        ActionEase* back = ease->reverse();
        ASSERT_NE(back, nullptr);
        // Only the type is compared here; the shape of the reverse is checked point by point
        // below.
        EXPECT_EQ(typeid(*back), *c.mirror);
        ActionEase* copy = ease->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(typeid(*copy), typeid(*ease));
        for (float t : {0.1f, 0.25f, 0.6f}) {
            EXPECT_FLOAT_EQ(copy->easeTime(t), ease->easeTime(t));
            // Leaves out the three rate eases, the only rows whose names begin with "Ease". Their
            // reverse keeps the rate and is not the exact mirror: EaseOut 2 gives 0.5 at 0.25,
            // while mirroring EaseIn 2 would give 1 - 0.75² = 0.4375. The names therefore decide
            // what is checked.
            if (back->getInnerAction() && std::string(c.name).find("Ease") != 0) {
                // Mirrored means running the same curve backwards from the far end.
                EXPECT_NEAR(back->easeTime(t), 1 - ease->easeTime(1 - t), 1e-5f) << t;
            }
        }
    }
}

TEST_F(ActionsTest, EaseParameters) {
    auto* elastic = EaseElasticOut::create(lineX(1, 1));
    EXPECT_FLOAT_EQ(elastic->getPeriod(), 0.3f) << "without a period";
    auto* longer = EaseElasticOut::create(lineX(1, 1), 0.6f);
    // Confirms first that the period changes the curve at this time, so that the equality after
    // setPeriod(0) means something.
    EXPECT_NE(longer->easeTime(0.2f), elastic->easeTime(0.2f));
    EXPECT_FLOAT_EQ(static_cast<EaseElastic*>(longer->clone())->getPeriod(), 0.6f);
    // The fallback applies when the curve is evaluated, not just on creation.
    longer->setPeriod(0.0f);
    EXPECT_FLOAT_EQ(longer->easeTime(0.2f), elastic->easeTime(0.2f)) << "a period not above 0 acts as 0.3";

    auto* rate = EaseRateAction::create(lineX(1, 1), 5.0f);
    EXPECT_FLOAT_EQ(rate->easeTime(0.3f), 0.3f) << "the bare rate ease passes the time through";
    EXPECT_FLOAT_EQ(rate->clone()->getRate(), 5.0f);
    auto* in = EaseIn::create(lineX(1, 1), 3.0f);
    // The reverse keeps the rate as it is, 3, and does not turn it into 1/3.
    EXPECT_FLOAT_EQ(static_cast<EaseRateAction*>(in->reverse())->getRate(), 3.0f);

    // The Bezier ease passes through its first and last values, and its
    // middle is (p0 + 3 p1 + 3 p2 + p3) / 8.
    auto* bezier = EaseBezierAction::create(lineX(1, 1));
    EXPECT_FLOAT_EQ(bezier->easeTime(0.3f), 0.3f) << "unset: the straight line";
    // The outer values 0.2 and 0.9 show that the curve is not forced to run from 0 to 1, and the
    // inner ones may lie outside that range.
    bezier->setBezierParamer(0.2f, 1.5f, -0.5f, 0.9f);
    EXPECT_FLOAT_EQ(bezier->easeTime(0.0f), 0.2f);
    EXPECT_FLOAT_EQ(bezier->easeTime(1.0f), 0.9f);
    // Comes to 4.1 / 8 = 0.5125.
    EXPECT_FLOAT_EQ(bezier->easeTime(0.5f), (0.2f + 4.5f - 1.5f + 0.9f) / 8);
    EXPECT_FLOAT_EQ(bezier->clone()->easeTime(0.4f), bezier->easeTime(0.4f));
    // The reverse at 0.4 is one minus the original at 0.6, here with ends that are not 0 and 1.
    EXPECT_FLOAT_EQ(bezier->reverse()->easeTime(0.4f), 1 - bezier->easeTime(0.6f));
}

TEST_F(ActionsTest, BezierActionsPassThroughTheirEndsAndShape) {
    // The order is end point, first control point, second control point.
    const ccBezierConfig config{Vec2(40, 0), Vec2(0, 40), Vec2(40, 40)};
    // B(1/2) = (3 c1 + 3 c2 + end) / 8 of the relative curve.
    const Vec2 middle = (config.controlPoint_1 * 3 + config.controlPoint_2 * 3 + config.endPosition) * 0.125f;
    struct Case {
        const char* name;
        ActionInterval* action;
        Vec2 start, atHalf, end;
    };
    // By measures all points from where the node starts, so a start at (10, 10) shifts the whole
    // curve. To takes them as absolute, so the start enters the formula by itself: from (40, 0)
    // the middle is (200, 240) / 8 = (25, 30).
    const Case cases[] = {
        {"BezierBy from the origin", BezierBy::create(2, config), Vec2(0, 0), middle, Vec2(40, 0)},
        {"BezierBy elsewhere", BezierBy::create(2, config), Vec2(10, 10), Vec2(10, 10) + middle, Vec2(50, 10)},
        {"BezierTo from the origin", BezierTo::create(2, config), Vec2(0, 0), middle, Vec2(40, 0)},
        {"BezierTo elsewhere: the points are where they are", BezierTo::create(2, config), Vec2(40, 0),
         (Vec2(40, 0) + Vec2(0, 40) * 3 + Vec2(40, 40) * 3 + Vec2(40, 0)) * 0.125f, Vec2(40, 0)},
        {"a copy", BezierBy::create(2, config)->clone(), Vec2(0, 0), middle, Vec2(40, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = runningNode();
        node->setPosition(c.start);
        node->runAction(c.action);
        tick(0.0f);
        expectAt(node, c.start, "start");
        // Half of the two seconds, where the curve has its t = 1/2.
        tick(1.0f);
        expectAt(node, c.atHalf, "half way");
        tick(1.0f);
        expectAt(node, c.end, "end");
    }
}

TEST_F(ActionsTest, SplinesPassThroughTheirControlPoints) {
    const std::vector<Vec2> path = {Vec2(0, 0), Vec2(30, 60), Vec2(90, 30), Vec2(120, 120)};
    // Builds a new array for every action, so that none of them shares its points with another.
    auto pathArray = [&] {
        PointArray* array = PointArray::create(4);
        for (const Vec2& p : path) array->addControlPoint(p);
        return array;
    };
    struct Case {
        const char* name;
        ActionInterval* action;
        // Zero for the To actions, whose points are absolute, and the node's start for the By
        // actions, which add the path to it.
        Vec2 origin;  // where the path is measured from
    };
    // Off the path on purpose: a To action has to jump to its first point on the first step, while
    // a By action begins where the node already is.
    const Vec2 start(5, 7);
    const Case cases[] = {
        {"CardinalSplineTo", CardinalSplineTo::create(3, pathArray(), 0.2f), Vec2()},
        {"CardinalSplineBy", CardinalSplineBy::create(3, pathArray(), 0.9f), start},
        {"CatmullRomTo", CatmullRomTo::create(3, pathArray()), Vec2()},
        {"CatmullRomBy", CatmullRomBy::create(3, pathArray()), start},
        {"a copy", CatmullRomBy::create(3, pathArray())->clone(), start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = runningNode();
        node->setPosition(start);
        node->runAction(c.action);
        tick(0.0f);
        // Each segment takes an equal share of the time.
        for (std::size_t i = 0; i < path.size(); ++i) {
            // Four points make three segments, so each takes one of the three seconds and every
            // whole second must meet the next point, whatever the tension.
            if (i > 0) tick(1.0f);
            expectAt(node, c.origin + path[i], "control point " + std::to_string(i));
        }
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    }
    // A Catmull-Rom spline is the cardinal spline with its tension fixed at one half.
    EXPECT_FLOAT_EQ(CatmullRomTo::create(1, pathArray())->getTension(), 0.5f);

    // The tension shapes the path between the points.
    Vec2 between[2];
    // The points themselves do not depend on the tension, so the two paths are compared in the
    // middle of the first segment, half a second in.
    for (int i = 0; i < 2; ++i) {
        Node* node = runningNode();
        node->runAction(CardinalSplineTo::create(3, pathArray(), i == 0 ? 0.0f : 1.0f));
        tick(0.0f);
        tick(0.5f);
        between[i] = node->getPosition();
    }
    EXPECT_GT(between[0].distance(between[1]), 1.0f);

    // Without points, or with one, nothing breaks.
    Node* node = runningNode();
    node->setPosition(start);
    // A null array and an empty one both leave the node where it is, for the To as well as for the
    // By action.
    node->runAction(CardinalSplineTo::create(1, nullptr, 0.5f));
    node->runAction(CatmullRomBy::create(1, PointArray::create(0)));
    tick(0.0f);
    tick(0.5f);
    expectAt(node, start, "no points");
    // With one point there is no segment to travel, and the node is simply put there. The two
    // actions from above are still running and must not disturb it.
    node->runAction(CatmullRomTo::create(1, points({Vec2(3, 4)})));
    tick(0.0f);
    tick(0.5f);
    expectAt(node, Vec2(3, 4), "a single point");
}

TEST_F(ActionsTest, PointArrayIsRangeChecked) {
    // Reserving this much would fail, so the capacity must not be taken at its word.
    PointArray* array = PointArray::create(PTRDIFF_MAX);
    EXPECT_EQ(array->count(), 0) << "an absurd capacity is only a hint";
    EXPECT_EQ(array->getControlPointAtIndex(0), Vec2()) << "empty: zero";
    array->addControlPoint(Vec2(1, 1));
    array->addControlPoint(Vec2(3, 3));
    struct Case {
        const char* name;
        std::function<void(PointArray*)> change;
        std::vector<Vec2> after;
    };
    // An insert may go one place past the last point, so index 2 of two points appends and 3 is
    // refused. Replacing and removing need a point that exists. An index out of range leaves the
    // array as it was.
    const Case cases[] = {
        {"insert at the end", [](PointArray* a) { a->insertControlPoint(Vec2(4, 4), 2); }, {{1, 1}, {3, 3}, {4, 4}}},
        {"insert at the start", [](PointArray* a) { a->insertControlPoint(Vec2(0, 0), 0); }, {{0, 0}, {1, 1}, {3, 3}}},
        {"insert beyond", [](PointArray* a) { a->insertControlPoint(Vec2(9, 9), 3); }, {{1, 1}, {3, 3}}},
        {"insert before", [](PointArray* a) { a->insertControlPoint(Vec2(9, 9), -1); }, {{1, 1}, {3, 3}}},
        {"replace", [](PointArray* a) { a->replaceControlPoint(Vec2(2, 2), 1); }, {{1, 1}, {2, 2}}},
        {"replace beyond", [](PointArray* a) { a->replaceControlPoint(Vec2(9, 9), 2); }, {{1, 1}, {3, 3}}},
        {"remove", [](PointArray* a) { a->removeControlPointAtIndex(0); }, {{3, 3}}},
        {"remove beyond", [](PointArray* a) { a->removeControlPointAtIndex(PTRDIFF_MIN); }, {{1, 1}, {3, 3}}},
        {"reverse", [](PointArray* a) { a->reverseInline(); }, {{3, 3}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case changes a copy of its own, so the cases do not depend on their order and the
        // original keeps its two points.
        PointArray* copy = array->clone();
        c.change(copy);
        EXPECT_EQ(copy->getControlPoints(), c.after);
        EXPECT_EQ(array->count(), 2) << "the copy is its own";
    }
    // Reading is more lenient than writing: an index below 0 gives the first point and one past
    // the end gives the last. Only an empty array answers with zero.
    EXPECT_EQ(array->getControlPointAtIndex(-5), Vec2(1, 1)) << "reads clamp to the ends";
    EXPECT_EQ(array->getControlPointAtIndex(7), Vec2(3, 3));
    // Returns an array with the points in the opposite order, where reverseInline above changes
    // the array it is called on.
    EXPECT_EQ(array->reverse()->getControlPointAtIndex(0), Vec2(3, 3));
}

}  // namespace
