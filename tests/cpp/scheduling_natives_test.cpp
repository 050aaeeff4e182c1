// Scripts scheduling their functions on nodes and through the scheduler: one
// wrapper per function and target, paused until the node runs, keyed
// schedules without wrappers, and the count and object checks.
#include "cocos2d.h"
#include "game_fixture.h"
#include "bridge/callback_holders.h"

using namespace cocos2d;

namespace {

// Runs scheduling calls from script against a live scene and checks their effect frame by frame.
// SetUp puts a scene on the director, makeNode adds targets to it, and each test then evals a
// scheduling call, steps the game with frame() and reads script counters back as strings. Globals
// declared by one eval are used by the later ones in the same test, so the order of the evals
// matters. Wrapper counts come either per target from wrappersOf or across all targets from
// JSScheduleWrapper::wrapperCount().
class SchedulingTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        eval("var scene = new cc.Scene(); var scheduler = cc.director.getScheduler();");
        runScene("scene");
        // makeNode dereferences the running scene without a check. A fatal failure in SetUp keeps
        // the test body from running, so no test gets as far as a null scene.
        ASSERT_TRUE(Director::getInstance()->getRunningScene());
    }
    // Makes `name` a node (kept alive) and, when `running`, a child of the scene.
    Node* makeNode(const char* name, bool running) {
        // The name is pasted into the script as a variable, so it must be a valid identifier; a
        // second call with the same name rebinds the global to a new node.
        eval(std::string("var ") + name + " = new cc.Node();");
        // A node made with running false has no parent to hold it, so this is what lets the caller
        // use the returned raw pointer across frames.
        keep({name});
        Node* node = nativeOf<Node>(name);
        if (running) Director::getInstance()->getRunningScene()->addChild(node);
        return node;
    }
    // Takes the name of a script global and counts the wrappers entered for the object it holds. A
    // value that is not an object and an object with no wrapper list both give 0, so a 0 alone
    // does not tell them apart.
    std::size_t wrappersOf(const char* global) {
        JS::RootedValue v(cx());
        EXPECT_TRUE(evalValue(global, &v));
        const auto* wrappers = v.isObject() ? JSScheduleWrapper::getWrappersForJSObject(&v.toObject()) : nullptr;
        return wrappers ? wrappers->size() : 0;
    }
};

TEST_F(SchedulingTest, TheSameFunctionTwiceIsOneWrapperAndOneCallPerTick) {
    makeNode("n", true);
    // Both calls pass the same function object. Two live schedules would make the two frames below
    // count 4 instead of 2.
    eval("var ticks = 0; var f = function () { ticks++; }; n.schedule(f); n.schedule(f);");
    EXPECT_EQ(wrappersOf("n"), 1u);
    frame();
    frame();
    EXPECT_EQ(eval("ticks"), "2");
    // Each function literal makes a new object, and identity is what counts, so this one gets its
    // own wrapper.
    eval("n.schedule(function () {})");
    EXPECT_EQ(wrappersOf("n"), 2u) << "another function, another wrapper";
}

TEST_F(SchedulingTest, ANodeOutsideTheSceneStartsPausedAndBeginsWhenItEnters) {
    Node* n = makeNode("n", false);
    // The repeat count of 5 is finite, but the frames spent outside the scene run nothing: three
    // frames in all give one tick.
    eval("var ticks = 0; n.schedule(function () { ticks++; }, 0, 5, 0);");
    frame();
    frame();
    EXPECT_EQ(eval("ticks"), "0");
    EXPECT_EQ(eval("scheduler.isTargetPaused(n)"), "true");
    Director::getInstance()->getRunningScene()->addChild(n);
    frame();
    EXPECT_EQ(eval("ticks"), "1");
    EXPECT_EQ(eval("scheduler.isTargetPaused(n)"), "false");
}

TEST_F(SchedulingTest, ScheduleOnceCallsOnceWithTheNodeAsThis) {
    makeNode("n", true);
    // Each call pushes two entries, so a second call within the three frames would show as
    // true,number,true,number.
    eval("var calls = []; n.scheduleOnce(function (dt) { calls.push(this === n, typeof dt); });");
    frame();
    frame();
    frame();
    EXPECT_EQ(eval("calls.join()"), "true,number");
}

TEST_F(SchedulingTest, UnscheduleStopsOnlyThisNodesSchedule) {
    makeNode("a", true);
    makeNode("b", true);
    // The two nodes share one function, so only the target tells the schedules apart; `this`
    // records which of them fired.
    eval("var ticks = []; var f = function () { ticks.push(this === a ? 'a' : 'b'); };"
         "a.schedule(f); b.schedule(f); a.unschedule(f);");
    frame();
    EXPECT_EQ(eval("ticks.join()"), "b");
    EXPECT_EQ(wrappersOf("a"), 0u);
    EXPECT_EQ(wrappersOf("b"), 1u);
}

TEST_F(SchedulingTest, KeyedSchedulesHaveNoWrapperAndStopOnlyByKey) {
    eval("var ticks = 0; var target = {}; var f = function () { ticks++; };"
         "scheduler.schedule(f, target, 0, cc.REPEAT_FOREVER || 4294967294, 0, false, 'k');");
    EXPECT_EQ(wrappersOf("target"), 0u);
    frame();
    EXPECT_EQ(eval("ticks"), "1");
    // The schedule must outlive this call: the count goes from 1 to 2 in the next frame, and stays
    // at 2 only after the call with the key.
    eval("scheduler.unschedule(target, f)");
    frame();
    EXPECT_EQ(eval("ticks"), "2") << "the target and function form finds no wrapper";
    eval("scheduler.unschedule('k', target)");
    frame();
    EXPECT_EQ(eval("ticks"), "2");
}

// A keyed schedule belongs to its key and its JS target only: a node's own
// unscheduling leaves it, a frozen target takes one, the target gains no
// property, and the collector moving the target does not lose it.
TEST_F(SchedulingTest, KeyedSchedulesFollowTheirJSTargetOnly) {
    makeNode("n", true);
    eval("var ticks = { n: 0, frozen: 0 }; var frozen = Object.freeze({});"
         "scheduler.schedule(function () { ticks.n++; }, n, 0, 4294967294, 0, false, 'kn');"
         "scheduler.schedule(function () { ticks.frozen++; }, frozen, 0, 4294967294, 0, false, 'kf');"
         "n.unscheduleAllCallbacks();");
    frame();
    EXPECT_EQ(eval("ticks.n + ',' + ticks.frozen"), "1,1");
    // The two lengths are added, so 0 means that neither object carries a symbol property, which
    // is where a hidden tag could sit.
    EXPECT_EQ(eval("Object.getOwnPropertySymbols(frozen).length + Object.getOwnPropertySymbols(n).length"), "0");
    JS::PrepareForFullGC(cx());
    // A shrinking collection compacts the heap and may move both targets. A key stored with an
    // object's old address would then no longer match in the unschedule calls below.
    JS::NonIncrementalGC(cx(), JS::GCOptions::Shrink, JS::GCReason::API);
    eval("scheduler.unschedule('kn', n); scheduler.unschedule('kf', frozen);");
    frame();
    // Both counts stay at 1 through another frame. A key that missed its target would leave its
    // schedule running and show a 2.
    EXPECT_EQ(eval("ticks.n + ',' + ticks.frozen"), "1,1") << "each key found its target again";
}

TEST_F(SchedulingTest, AnUpdateTargetIsLetGoWhenItsUpdateIsUnscheduled) {
    eval("var target = { update: function () {} }; scheduler.scheduleUpdateForTarget(target, 0, false);");
    EXPECT_EQ(JSScheduleWrapper::wrapperCount(), 1u);
    // Once the global is null, wrappersOf has no object to look up, so the total wrapper count is
    // checked instead.
    eval("scheduler.unscheduleUpdate(target); target = null;");
    frame();
    EXPECT_EQ(JSScheduleWrapper::wrapperCount(), 0u);
}

TEST_F(SchedulingTest, AnUpdateTargetWithoutANativeObjectIsKeptAlive) {
    // The target is a literal that no script variable holds. A collection runs before each of the
    // two frames, so reaching 2 needs the object to survive both.
    eval("var updates = 0;"
         "scheduler.scheduleUpdateForTarget({ update: function () { updates++; } }, 0, false);");
    JS_GC(cx());
    frame();
    JS_GC(cx());
    frame();
    EXPECT_EQ(eval("updates"), "2") << "the collector left the only reference's object alone";
    EXPECT_EQ(JSScheduleWrapper::wrapperCount(), 1u);
}

TEST_F(SchedulingTest, UpdatesFollowScheduleUpdateAndItsPriority) {
    makeNode("n", true);
    eval("var order = [];"
         "n.update = function () { order.push('n'); };"
         "var m = new cc.Node(); m.update = function () { order.push('m'); };");
    keep({"m"});
    // Without a running parent m would stay paused and its update would not appear in the order.
    Director::getInstance()->getRunningScene()->addChild(nativeOf<Node>("m"));
    // n is scheduled first but with the higher number, so m,n shows that the lower priority value
    // runs first, not the earlier call.
    eval("n.scheduleUpdateWithPriority(5); m.scheduleUpdateWithPriority(-5);");
    frame();
    EXPECT_EQ(eval("order.join()"), "m,n");
    eval("n.unscheduleUpdate(); order = [];");
    frame();
    EXPECT_EQ(eval("order.join()"), "m");
    // Unscheduling all callbacks has to take the update schedule too, not only functions passed to
    // schedule.
    eval("m.unscheduleAllCallbacks(); order = [];");
    frame();
    EXPECT_EQ(eval("order.join()"), "");
}

TEST_F(SchedulingTest, PauseAndResumeHoldTheNodesSchedules) {
    makeNode("n", true);
    // Scheduling and pausing happen in one eval, so no frame can tick in between.
    eval("var ticks = 0; n.schedule(function () { ticks++; }); n.pause();");
    frame();
    EXPECT_EQ(eval("ticks"), "0");
    eval("n.resume()");
    frame();
    EXPECT_EQ(eval("ticks"), "1");
}

TEST_F(SchedulingTest, Messages) {
    makeNode("n", true);
    struct Case {
        const char* call;
        const char* message;
    };
    // Messages are compared whole. Rows with both a bad `this` and a bad count also fix which
    // check comes first: scheduleUpdate on a plain object with one argument reports the count,
    // while resume and the scheduler's unscheduleAllCallbacks report the object.
    const Case cases[] = {
        {"n.schedule()", "wrong number of arguments"},
        {"n.scheduleOnce()", "wrong number of arguments"},
        {"n.scheduleUpdateWithPriority(1, 2)", "wrong number of arguments: 2, was expecting 1"},
        {"n.unscheduleUpdate(1)", "wrong number of arguments: 1, was expecting 0"},
        {"n.unscheduleAllCallbacks(1)", "wrong number of arguments: 1, was expecting 0"},
        {"cc.Node.prototype.resume.call({}, 1)", "js_cocos2dx_Node_resume : Invalid Native Object"},
        {"cc.Node.prototype.unschedule.call({}, function () {})", "Invalid Native Object"},
        {"cc.Node.prototype.scheduleUpdate.call({}, 1)", "wrong number of arguments: 1, was expecting 0"},
        {"scheduler.scheduleCallbackForTarget(n)", "wrong number of arguments"},
        {"scheduler.scheduleUpdateForTarget()", "wrong number of arguments"},
        {"cc.Scheduler.prototype.unscheduleUpdate.call({})", "Invalid Native Object"},
        {"scheduler.unscheduleCallbackForTarget(n, function () {}, 3)", "wrong number of arguments: 3, was expecting 2"},
        {"cc.Scheduler.prototype.unschedule.call({}, 1)", "Invalid Native Object"},
        {"scheduler.resumeTarget(n, 2)", "wrong number of arguments: 2, was expecting 1"},
        {"scheduler.isTargetPaused()", "wrong number of arguments: 0, was expecting 1"},
        {"scheduler.unscheduleAllForTarget()", "wrong number of arguments: 0, was expecting 1"},
        {"cc.Scheduler.prototype.unscheduleAllForTarget.call({})", "Invalid Native Object"},
        {"cc.Scheduler.prototype.unscheduleAllCallbacks.call({}, 1)", "Invalid Native Object"},
        {"scheduler.unscheduleAllCallbacksWithMinPriority()", "wrong number of arguments: 0, was expecting 1"},
        {"n.scheduleUpdate(1)", "wrong number of arguments: 1, was expecting 0"},
        {"n.scheduleUpdateWithPriority()", "wrong number of arguments: 0, was expecting 1"},
        {"n.scheduleUpdateWithPriority({})", "Error processing arguments"},
        {"n.pause(1)", "js_cocos2dx_Node_pause : wrong number of arguments: 1, was expecting 0"},
        {"n.resume(1)", "js_cocos2dx_Node_resume : wrong number of arguments: 1, was expecting 0"},
        {"cc.Node.prototype.pause.call({})", "js_cocos2dx_Node_pause : Invalid Native Object"},
        {"cc.Node.prototype.schedule.call({}, function () {})", "Invalid Native Object"},
        {"scheduler.schedule(function () {})", "wrong number of arguments"},
        {"scheduler.schedule(1, 2)", "Error processing arguments"},
        {"scheduler.unscheduleUpdate()", "wrong number of arguments: 0, was expecting 1"},
        {"scheduler.unschedule(1)", "wrong number of arguments: 1, was expecting 2"},
        {"scheduler.pauseTarget()", "wrong number of arguments: 0, was expecting 1"},
        {"scheduler.unscheduleAllCallbacks(1)", "wrong number of arguments: 1, was expecting 0"},
        {"scheduler.unscheduleAllCallbacksWithMinPriority('x')", "Error processing arguments"},
        {"cc.Scheduler.prototype.isTargetPaused.call({}, {})", "Invalid Native Object"},
    };
    for (const Case& c : cases) {
        // A call that is wrongly accepted yields 'no error', so it shows up as a mismatch on its
        // own row and the loop goes on to the next.
        std::string result = eval(std::string("try { ") + c.call + "; 'no error' } catch (e) { e.message }");
        EXPECT_EQ(result, c.message) << c.call;
    }
    // The refused schedule calls on n must throw before a wrapper is entered, or an entry would be
    // left behind here.
    EXPECT_EQ(wrappersOf("n"), 0u) << "refused calls enter no wrapper";
}

// Counts that are not refused: a node's schedule past four arguments enters
// its wrapper and schedules nothing; its unschedule with any count but one
// does nothing, whatever `this` is.
TEST_F(SchedulingTest, CountsThatDoNothingAndSucceed) {
    makeNode("n", true);
    eval("var ticks = 0; var f = function () { ticks++; };");
    struct Case {
        const char* call;
        std::size_t wrappers;
        const char* ticksAfterAFrame;
    };
    // The rows build on each other and must stay in this order. The first enters a wrapper that
    // does not tick (1, 0); the second schedules the same function, so the wrapper count stays 1
    // and ticking begins; the next three leave it running, one tick per frame, up to 4; the last
    // removes it and the count stays at 4.
    const Case cases[] = {
        {"n.schedule(f, 0, 1, 0, 'extra')", 1, "0"},
        {"n.schedule(f, 0)", 1, "1"},
        {"n.unschedule()", 1, "2"},
        {"n.unschedule(f, f)", 1, "3"},
        {"cc.Node.prototype.unschedule.call({}, f, 1)", 1, "4"},
        {"n.unschedule(f)", 0, "4"},
    };
    for (const Case& c : cases) {
        // A call that returns nothing becomes the string undefined, while a thrown error gives its
        // message, so this one comparison checks both success and the lack of a result.
        EXPECT_EQ(eval(std::string("try { String(") + c.call + ") } catch (e) { e.message }"), "undefined") << c.call;
        // Wrappers are counted before the frame, so this is the effect of the call itself and not
        // of a tick.
        EXPECT_EQ(wrappersOf("n"), c.wrappers) << c.call;
        frame();
        EXPECT_EQ(eval("ticks"), c.ticksAfterAFrame) << c.call;
    }
}

}  // namespace
