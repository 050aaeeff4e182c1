// How long script schedules live: every way a schedule wrapper leaves the
// tables also takes it off the scheduler it runs on, a scheduler's natives
// touch only what runs on that scheduler, and what a node scheduled goes
// with the node however the node goes. Each case is a table of steps; after
// each step's frame the wrappers, the schedules the schedulers hold and the
// calls made so far are checked.
#include <js/Promise.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "game_fixture.h"
#include "bridge/callback_holders.h"

using namespace cocos2d;

namespace {

struct Step {
    const char* script;
    std::size_t wrappers;   // JSScheduleWrapper::wrapperCount()
    std::size_t schedules;  // held by the director's scheduler and the script's own ("other")
    int calls;              // of the case's function `f`
};

struct LifetimeCase {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const LifetimeCase& c, std::ostream* os) { *os << c.name; }

// Every case starts with a running node `n` whose update is `f`, and a
// scheduler `other` that the script made and keeps (not ticked).
const LifetimeCase kCases[] = {
    {"UnscheduleOfTheUpdateFunction",
     {{"n.scheduleUpdate()", 1, 1, 1}, {"n.unschedule(n.update)", 0, 0, 1}}},
    {"SchedulerUnscheduleOfTheUpdateFunction",
     {{"n.scheduleUpdate()", 1, 1, 1}, {"scheduler.unscheduleCallbackForTarget(n, n.update)", 0, 0, 1}}},
    {"AnotherSchedulersWholesaleUnschedulingLeavesTheNodesSchedules",
     {{"n.schedule(f); other.scheduleCallbackForTarget({}, function () {})", 2, 2, 1},
      {"new cc.Scheduler().unscheduleAllCallbacks()", 2, 2, 2},
      {"new cc.Scheduler().unscheduleAllCallbacksWithMinPriority(-1000)", 2, 2, 3},
      {"new cc.Scheduler().unscheduleAllForTarget(n)", 2, 2, 4},
      {"other.unscheduleAllCallbacks()", 1, 1, 5},
      {"scheduler.unscheduleAllForTarget(n)", 0, 0, 5}}},
    {"CleanupAfterSetSchedulerUnschedulesWhereTheScheduleRuns",
     {{"n.schedule(f, 0)", 1, 1, 1},
      {"n.setScheduler(other)", 1, 1, 2},
      {"n.removeFromParent()", 0, 0, 2}}},
    {"AWrapperKeepsThePriorityItRunsWith",
     {{"n.scheduleUpdateWithPriority(5)", 1, 1, 1},
      {"n.scheduleUpdate()", 1, 1, 2},
      {"scheduler.unscheduleAllCallbacksWithMinPriority(3)", 1, 1, 3},
      {"scheduler.unscheduleAllCallbacksWithMinPriority(0)", 0, 0, 3}}},
    {"ANodeNeverEnteredTakesItsSchedulesWithIt",
     {{"var m = new cc.Node(); m.schedule(f); m.update = function () {}; m.scheduleUpdate(); m = null;", 0, 0, 0}}},
    {"ANodeRemovedWithoutCleanupAndDroppedTakesItsSchedulesWithIt",
     {{"var m = new cc.Node(); scene.addChild(m); m.schedule(f);", 1, 1, 1},
      {"m.removeFromParent(false); m = null;", 0, 0, 1}}},
    {"ScriptCleanupOfTheNodeItself", {{"n.schedule(f)", 1, 1, 1}, {"n.cleanup()", 0, 0, 1}}},
    {"ScheduleOnceGoesOnceItFired", {{"n.scheduleOnce(f)", 0, 0, 1}, {"", 0, 0, 1}}},
    {"ARepeatCountedScheduleGoesAfterItsLastCall",
     {{"n.schedule(f, 0, 2)", 1, 1, 1}, {"", 1, 1, 2}, {"", 0, 0, 3}, {"", 0, 0, 3}}},
    {"AFunctionUnschedulingItselfInItsOwnCall",
     {{"n.schedule(function g() { calls++; n.unschedule(g); })", 0, 0, 1}, {"", 0, 0, 1}}},
    {"KeyedSchedulesStopOnlyByKey",
     {{"scheduler.schedule(f, n, 0, 4294967294, 0, false, 'k')", 0, 1, 1},
      {"n.unscheduleAllCallbacks(); scheduler.unscheduleAllForTarget(n)", 0, 1, 2},
      {"n.removeFromParent()", 0, 1, 3},
      {"scheduler.unschedule('k', n)", 0, 0, 3}}},
};

class ScheduleLifetimeTest : public ScriptSceneTest, public testing::WithParamInterface<LifetimeCase> {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        eval("var scene = new cc.Scene(); var scheduler = cc.director.getScheduler();"
             "var other = new cc.Scheduler(); other.retain();"
             "var calls = 0; var f = function () { calls++; };"
             "var n = new cc.Node(); n.update = f; scene.addChild(n);");
        runScene("scene");
        baseline = Director::getInstance()->getScheduler()->scheduleCount();
    }
    void TearDown() override {
        eval("other.release()");  // the retain above
        ScriptSceneTest::TearDown();
    }
    std::size_t schedules() {
        return Director::getInstance()->getScheduler()->scheduleCount() - baseline +
               nativeOf<Scheduler>("other")->scheduleCount();
    }
    std::size_t baseline = 0;
};

TEST_P(ScheduleLifetimeTest, CountsAfterEachStep) {
    const LifetimeCase& c = GetParam();
    for (const Step& step : c.steps) {
        SCOPED_TRACE(step.script);
        EXPECT_EQ(eval(std::string(step.script) + "; 'ok'"), "ok");
        frame();
        EXPECT_EQ(JSScheduleWrapper::wrapperCount(), step.wrappers);
        EXPECT_EQ(schedules(), step.schedules);
        EXPECT_EQ(eval("calls"), std::to_string(step.calls));
    }
    // Whatever is left goes with the runtime; none of it may be called then.
}

INSTANTIATE_TEST_SUITE_P(Cases, ScheduleLifetimeTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LifetimeCase>& info) { return std::string(info.param.name); });

// 40 000 callbacks scheduled once on one long-lived node leave nothing behind
// once they fired, and finding a node's wrapper stays cheap while it has many.
TEST_F(ScriptSceneTest, ManyScheduleOnceCallsOnOneNode) {
    eval("var scene = new cc.Scene(); var n = new cc.Node(); scene.addChild(n); var calls = 0;");
    runScene("scene");
    for (int round = 0; round < 4; ++round) {
        eval("for (var i = 0; i < 10000; ++i) n.scheduleOnce(function () { calls++; });");
        EXPECT_EQ(JSScheduleWrapper::wrapperCount(), 10000u);
        frame();
        EXPECT_EQ(JSScheduleWrapper::wrapperCount(), 0u);
    }
    EXPECT_EQ(eval("calls"), "40000");
}

// A scheduler made by a script and dropped goes once its wrappers went, and
// the wrappers it ran stop with it.
TEST_F(ScriptSceneTest, AScriptSchedulerLivesAsLongAsItsWrappers) {
    eval("var mine = new cc.Scheduler(); var calls = 0;"
         "mine.scheduleCallbackForTarget({}, function () { calls++; });");
    frame();  // the autorelease pool lets go of the scheduler
    EXPECT_EQ(JSScheduleWrapper::wrapperCount(), 1u);
    EXPECT_EQ(eval("mine.update(1); calls"), "1") << "still paired: its wrapper holds it";
    EXPECT_EQ(eval("mine.unscheduleAllCallbacks(); __isObjectValid(mine)"), "false") << "its last wrapper let it go";
    EXPECT_EQ(JSScheduleWrapper::wrapperCount(), 0u);
}

}  // namespace
