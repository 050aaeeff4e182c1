// The callbacks of ccs timeline actions beyond what their script test sees:
// the wrappers that replacing, clearing, a refused setter and the timeline's
// end leave alive, and restarts while a timeline runs with its four
// callbacks set.
#include <chrono>
#include <string>
#include <thread>

#include "bridge/function_wrapper.h"
#include "bridge/proxy_tables.h"
#include "game_fixture.h"
#include "host/script_holder.h"
#include "live_counts.h"

namespace {

// Each setter, then what makes the engine drop (or keep) its callback.
TEST_F(ScriptSceneTest, TheWrapperOfACallbackGoesWithTheEnginesLastCopy) {
    eval("var a = ccs.ActionTimeline.create(); a.retain();"
         "a.addAnimationInfo({name: 'walk', startIndex: 0, endIndex: 3});");
    struct Row {
        const char* set;
        const char* then;
        std::size_t left;  // wrappers alive afterwards, of the two made
    };
    const Row rows[] = {
        {"a.setLastFrameCallFunc(function () {})", "a.setLastFrameCallFunc(function () {})", 1},
        {"a.setLastFrameCallFunc(function () {})", "a.setLastFrameCallFunc(null)", 0},
        {"a.setLastFrameCallFunc(function () {})", "a.clearLastFrameCallFunc()", 0},
        {"a.setFrameEventCallFunc(function () {})", "a.setFrameEventCallFunc(function () {})", 1},
        {"a.setFrameEventCallFunc(function () {})", "a.clearFrameEventCallFunc()", 0},
        {"a.addFrameEndCallFunc(1, 'k', function () {})", "a.addFrameEndCallFunc(1, 'k', function () {})", 1},
        {"a.addFrameEndCallFunc(1, 'k', function () {})", "a.addFrameEndCallFunc(1, 'other', function () {})", 2},
        {"a.addFrameEndCallFunc(1, 'k', function () {})", "a.removeFrameEndCallFunc(1, 'k')", 0},
        {"a.addFrameEndCallFunc(1, 'k', function () {})", "a.removeFrameEndCallFuncs(1)", 0},
        {"a.addFrameEndCallFunc(1, 'k', function () {})", "a.clearFrameEndCallFuncs()", 0},
        {"a.setAnimationEndCallFunc('walk', function () {})", "a.setAnimationEndCallFunc('walk', function () {})", 1},
        {"a.setAnimationEndCallFunc('walk', function () {})", "a.setAnimationEndCallFunc('walk', 5)", 0},
        {"a.setAnimationEndCallFunc('walk', function () {})", "a.removeAnimationInfo('walk')", 0},
        // Refused setters: the wrapper made for the function goes with the call.
        {"a.clearFrameEndCallFuncs()", "a.addFrameEndCallFunc('one', 'k', function () {})", 0},
        {"a.clearFrameEndCallFuncs()", "a.setAnimationEndCallFunc({}, function () {})", 0},
    };
    for (const Row& row : rows) {
        eval("a.clearLastFrameCallFunc(); a.clearFrameEventCallFunc(); a.clearFrameEndCallFuncs();"
             "a.addAnimationInfo({name: 'walk', startIndex: 0, endIndex: 3});");
        const std::size_t before = JSFunctionWrapper::liveCount();
        eval(row.set);
        eval(row.then);
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
        EXPECT_EQ(JSFunctionWrapper::liveCount(), before + row.left) << row.set << "; " << row.then;
    }

    // The four go with the timeline itself.
    eval("a.clearFrameEndCallFuncs();");
    const std::size_t before = JSFunctionWrapper::liveCount();
    eval("a.addFrameEndCallFunc(1, 'k', function () {}); a.setFrameEventCallFunc(function () {});"
         "a.setLastFrameCallFunc(function () {}); a.setAnimationEndCallFunc('walk', function () {});"
         "a.release(); a = null;");
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before + 4);
    frame();  // the autorelease pool lets the timeline go
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before);
}

// A scene whose node runs a looping timeline with its four callbacks, each
// counting its calls; the frame-end one restarts the runtime when asked.
constexpr const char* kRunningTimeline = R"(
var fired = {end: 0, event: 0, last: 0, clip: 0}, restartFromCallback = false;
var scene = new cc.Scene(), node = new cc.Node();
scene.addChild(node);
var line = ccs.Timeline.create(), event = ccs.EventFrame.create(), move = ccs.PositionFrame.create();
event.setFrameIndex(1);
move.setFrameIndex(2);
move.setX(10);
line.addFrame(ccs.PositionFrame.create());
line.addFrame(event);
line.addFrame(move);
line.setNode(node);
var action = ccs.ActionTimeline.create();
action.addTimeline(line);
action.addAnimationInfo({name: 'all', startIndex: 0, endIndex: 2});
action.addFrameEndCallFunc(1, 'end', function () { fired.end++; if (restartFromCallback) __restartVM(); });
action.setFrameEventCallFunc(function (frame) { if (frame === event) fired.event++; });
action.setLastFrameCallFunc(function () { fired.last++; });
action.setAnimationEndCallFunc('all', function () { fired.clip++; });
action.setTimeSpeed(1e6);
node.runAction(action);
action.play('all', true);
cc.director.runWithScene(scene);
)";

TEST_F(HostTest, RestartsWhileATimelineRunsWithItsFourCallbacksLeaveNothingBehind) {
    game.write("main.js", kRunningTimeline);
    launch();
    LiveCounts counts;
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 50 && eval("fired.end && fired.event && fired.last && fired.clip ? 1 : 0") != "1"; ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(eval("[fired.end > 0, fired.event > 0, fired.last > 0, fired.clip > 0].join()"), "true,true,true,true")
            << "round " << round;
        // Asked between frames, or by a callback while the timeline steps.
        eval(round % 2 ? "__restartVM()" : "restartFromCallback = true");
        for (int i = 0; i < 50 && eval("typeof restartFromCallback === 'boolean' && restartFromCallback") == "true"; ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        frame();
        ASSERT_TRUE(host()->hasRuntime());
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
        counts.checkRound(round);
    }
}

}  // namespace
