// The camera, orbit, tween and float actions and the spline actions' own
// natives: their messages, what scripts read back, the look-at view a camera
// gives its target, the values a tween hands its delegate, and a float
// action's script callback: its values, its `this`, what it throws and how
// long its function stays rooted.
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/function_wrapper.h"
#include "build_paths.h"
#include "cocos2d.h"
#include "engine_fixture.h"
#include "game_fixture.h"
#include "platform/GLViewImpl.h"

using namespace cocos2d;

namespace {

// The eye at `radius` from the origin, `zenith` degrees from the z axis and
// `azimuth` degrees about it from the x axis.
Vec3 onSphere(float radius, float zenith, float azimuth) {
    // Both angles become radians first, as the std functions need. onSphere(10, 30, 45) has 10 *
    // cos 30 = 8.66 for z and 10 * sin 30 * cos 45 = 3.54 for x and for y.
    const float z = zenith * static_cast<float>(M_PI) / 180.0f;
    const float x = azimuth * static_cast<float>(M_PI) / 180.0f;
    return Vec3(std::sin(z) * std::cos(x), std::sin(z) * std::sin(x), std::cos(z)) * radius;
}

// Uses EXPECT, so a mismatch does not end the loop and one run reports all the elements that
// differ. The tolerance absorbs float rounding, since the matrices compared may come from
// different arithmetic.
void expectNear(const Mat4& actual, const Mat4& expected, const char* what) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], 1e-4f) << what << ", element " << i;
}

class CameraFloatSplineActionsTest : public ScriptSceneTest {
protected:
    // The base fixture goes first because eval needs its script engine. The names declared here
    // are globals that the tests share with their own scripts.
    void SetUp() override {
        ScriptSceneTest::SetUp();
        // The node enters by hand because it sits in no scene: cocos2d adds actions paused to a
        // node that is not running, and no scheduler step would reach them. The retains keep the
        // natives alive past the autorelease pool. r rounds to three decimals so that float noise
        // does not show in compared strings, and xyz joins a vector's rounded parts with commas.
        eval("var scheduler = cc.director.getScheduler();"
             "var n = new cc.Node(); n.retain(); n.onEnter();"
             "var cam = new cc.ActionCamera(); cam.retain();"
             "var orbit = cc.OrbitCamera.create(1, 1, 0, 0, 90, 0, 0); orbit.retain();"
             "var af = new cc.ActionFloat(); af.retain();"
             "var tween = cc.ActionTween.create(1, 'k', 0, 1); tween.retain();"
             "var line = [{x: 0, y: 0}, {x: 40, y: 0}, {x: 40, y: 40}];"
             "var spline = cc.CardinalSplineTo.create(2, line, 0); spline.retain();"
             "function r(v) { return Math.round(v * 1000) / 1000; }"
             "function xyz(v) { return [r(v.x), r(v.y), r(v.z)].join(); }");
    }
    void TearDown() override {
        // Stopping the actions comes first, so that the node holds none of them when the script's
        // own references go. The calls here pair with the onEnter and the retains in SetUp, and
        // must run before the base class takes the engine down.
        eval("n.stopAllActions(); n.onExit(); n.release();"
             "[cam, orbit, af, tween, spline].forEach(function (a) { a.release(); });");
        ScriptSceneTest::TearDown();
    }
    // The second collection covers all zones, which PrepareForFullGC schedules, and runs to
    // completion before it returns instead of being spread over slices. A caller can then count
    // what is left.
    void collect() {
        JS_GC(cx());
        JS::PrepareForFullGC(cx());
        JS::NonIncrementalGC(cx(), JS::GCOptions::Shrink, JS::GCReason::API);
    }
};

TEST_F(CameraFloatSplineActionsTest, FailuresAreLoggedOrRaisedAtOnce) {
    // Shared by the three rows that use new on a class whose constructor scripts may not call: the
    // tween and the two Catmull-Rom splines.
    const char* const unavailable =
        "Constructor for the requested class is not available, please refer to the API reference.";
    // One failing call, the message it must raise, and the name expected in its log lines.
    struct Row {
        const char* call;
        const char* message;
        const char* logName;  // null: raised without log lines
    };
    // The table keeps a pattern: a wrong count or an unavailable constructor is raised without log
    // lines, while a bad `this` or a bad argument value also logs under the native's name. Count
    // messages come in two forms. The create functions and setEye give no numbers, and the other
    // natives give the count received and the count expected.
    const Row rows[] = {
        // setEye is overloaded: any failure reads as a count error.
        {"cam.setEye(1, 2)", "js_cocos2dx_ActionCamera_setEye : wrong number of arguments", nullptr},
        {"cam.setEye(1, 2, 'x')", "js_cocos2dx_ActionCamera_setEye : wrong number of arguments", nullptr},
        {"cam.setEye({x: 1, y: 2})", "js_cocos2dx_ActionCamera_setEye : wrong number of arguments", nullptr},
        {"cam.setEye(5)", "js_cocos2dx_ActionCamera_setEye : wrong number of arguments", nullptr},
        {"cam.setEye()", "js_cocos2dx_ActionCamera_setEye : wrong number of arguments", nullptr},
        {"cc.ActionCamera.prototype.setEye.call({}, 1, 2, 3)",
         "js_cocos2dx_ActionCamera_setEye : Invalid Native Object",
         "js_cocos2dx_ActionCamera_setEye"},
        {"cam.setUp({x: 0, y: 1})", "js_cocos2dx_ActionCamera_setUp : Error processing arguments",
         "js_cocos2dx_ActionCamera_setUp"},
        {"cam.getCenter(1)", "js_cocos2dx_ActionCamera_getCenter : wrong number of arguments: 1, was expecting 0",
         nullptr},
        // sphericalRadius checks `this` and the count, then always fails.
        {"orbit.sphericalRadius()",
         "js_cocos2dx_OrbitCamera_sphericalRadius : wrong number of arguments: 0, was expecting 3", nullptr},
        {"orbit.sphericalRadius(1, 2)",
         "js_cocos2dx_OrbitCamera_sphericalRadius : wrong number of arguments: 2, was expecting 3", nullptr},
        {"orbit.sphericalRadius(1, 2, 3, 4)",
         "js_cocos2dx_OrbitCamera_sphericalRadius : wrong number of arguments: 4, was expecting 3", nullptr},
        {"orbit.sphericalRadius(1, 2, 3)", "js_cocos2dx_OrbitCamera_sphericalRadius : Error processing arguments",
         "js_cocos2dx_OrbitCamera_sphericalRadius"},
        {"orbit.sphericalRadius({}, [], null)", "js_cocos2dx_OrbitCamera_sphericalRadius : Error processing arguments",
         "js_cocos2dx_OrbitCamera_sphericalRadius"},
        {"cc.OrbitCamera.prototype.sphericalRadius.call(cam, 1, 2, 3)",
         "js_cocos2dx_OrbitCamera_sphericalRadius : Invalid Native Object", "js_cocos2dx_OrbitCamera_sphericalRadius"},
        {"cc.OrbitCamera.create(1, 2, 3, 4, 5, 6)", "js_cocos2dx_OrbitCamera_create : wrong number of arguments",
         nullptr},
        {"cc.OrbitCamera.create(1, 2, 3, 4, 5, 6, 'x')", "js_cocos2dx_OrbitCamera_create : Error processing arguments",
         "js_cocos2dx_OrbitCamera_create"},
        {"orbit.initWithDuration(1)",
         "js_cocos2dx_OrbitCamera_initWithDuration : wrong number of arguments: 1, was expecting 7", nullptr},
        // The tween: only the class machinery may construct it; its key is a string.
        {"new cc.ActionTween()", unavailable, nullptr},
        {"cc.ActionTween.create(1, null, 0, 1)", "js_cocos2dx_ActionTween_create : Error processing arguments",
         "js_cocos2dx_ActionTween_create"},
        {"cc.ActionTween.create(1, 'k', 0)", "js_cocos2dx_ActionTween_create : wrong number of arguments", nullptr},
        {"tween.initWithDuration(1, {}, 0, 1)", "js_cocos2dx_ActionTween_initWithDuration : Error processing arguments",
         "js_cocos2dx_ActionTween_initWithDuration"},
        {"tween.initWithDuration(1, 'k', 0)",
         "js_cocos2dx_ActionTween_initWithDuration : wrong number of arguments: 3, was expecting 4", nullptr},
        // The float action: numbers fail, the callback never does.
        {"cc.ActionFloat.create('x', 0, 1, function () {})",
         "js_cocos2dx_ActionFloat_create : Error processing arguments",
         "js_cocos2dx_ActionFloat_create"},
        {"cc.ActionFloat.create(1, 0, 1)", "js_cocos2dx_ActionFloat_create : wrong number of arguments", nullptr},
        {"af.initWithDuration(1, 0, NaN, 5)", "js_cocos2dx_ActionFloat_initWithDuration : Error processing arguments",
         "js_cocos2dx_ActionFloat_initWithDuration"},
        {"af.initWithDuration(1, 0, 1)",
         "js_cocos2dx_ActionFloat_initWithDuration : wrong number of arguments: 3, was expecting 4", nullptr},
        {"cc.ActionFloat.prototype.initWithDuration.call(n, 1, 0, 1, null)",
         "js_cocos2dx_ActionFloat_initWithDuration : Invalid Native Object",
         "js_cocos2dx_ActionFloat_initWithDuration"},
        // The splines' own natives.
        {"spline.getPoints(1)",
         "js_cocos2dx_CardinalSplineTo_getPoints : wrong number of arguments: 1, was expecting 0",
         nullptr},
        {"cc.CardinalSplineTo.prototype.getPoints.call({})",
         "js_cocos2dx_CardinalSplineTo_getPoints : Invalid Native Object",
         "js_cocos2dx_CardinalSplineTo_getPoints"},
        {"spline.updatePosition(5)", "js_cocos2dx_CardinalSplineTo_updatePosition : Error processing arguments",
         "js_cocos2dx_CardinalSplineTo_updatePosition"},
        {"spline.updatePosition({x: 1})", "js_cocos2dx_CardinalSplineTo_updatePosition : Error processing arguments",
         "js_cocos2dx_CardinalSplineTo_updatePosition"},
        {"spline.updatePosition()",
         "js_cocos2dx_CardinalSplineTo_updatePosition : wrong number of arguments: 0, was expecting 1", nullptr},
        {"cc.CardinalSplineTo.prototype.updatePosition.call(n, {x: 1, y: 2})",
         "js_cocos2dx_CardinalSplineTo_updatePosition : Invalid Native Object",
         "js_cocos2dx_CardinalSplineTo_updatePosition"},
        {"new cc.CatmullRomTo()", unavailable, nullptr},
        {"new cc.CatmullRomBy()", unavailable, nullptr},
    };
    // The rows run in table order on the same fixture objects, so a row that succeeded by mistake
    // could change what later rows see.
    for (const Row& row : rows) expectFailure(row.call, row.message, row.logName);
}

TEST_F(CameraFloatSplineActionsTest, WhatScriptsReadBack) {
    // Each script's last expression is compared as a string. The cases share one fixture and run
    // in order, so a change made to cam or tween stays for later cases. Numeric strings convert,
    // which is why '4' reads back as 4, while the 'x' of the failure table is refused. The
    // `initializing` flag lets a bare tween be constructed, and it must go back to false or later
    // constructions would pass unchecked too.
    const std::pair<const char*, const char*> cases[] = {
        {"cam.setEye(1, 2, 3); xyz(cam.getEye())", "1,2,3"},
        {"cam.setEye('4', 5.5, -6); xyz(cam.getEye())", "4,5.5,-6"},
        {"cam.setEye({x: 7, y: 8, z: 9}); xyz(cam.getEye())", "7,8,9"},
        {"cam.setCenter({x: 1, y: 2, z: 3}); xyz(cam.getCenter())", "1,2,3"},
        {"cam.setUp({x: 0, y: 0, z: 1}); xyz(cam.getUp())", "0,0,1"},
        {"var o = cc.OrbitCamera.create(2, 1, 0, 0, 90, 0, 0); (o instanceof cc.OrbitCamera) + ',' + o.getDuration()",
         "true,2"},
        {"new cc.OrbitCamera().initWithDuration(1, 2, 3, 4, 5, 6, 7)", "true"},
        {"var t = cc.ActionTween.create(3, 'width', 0, 1); (t instanceof cc.ActionTween) + ',' + t.getDuration()",
         "true,3"},
        {"cc.ActionTween.create(1, 42, 0, 1) instanceof cc.ActionTween", "true"},
        {"tween.initWithDuration(2, 'height', 1, 0) + ',' + tween.getDuration()", "true,2"},
        {"initializing = true; var bare = new cc.ActionTween(); initializing = false;"
         "(bare instanceof cc.ActionTween) + ',' + cc.ActionTween.prototype.hasOwnProperty('ctor')",
         "true,false"},
        // A number is no function: an empty callback, and no failure.
        {"cc.ActionFloat.create(1, 0, 1, 5) instanceof cc.ActionFloat", "true"},
        {"af.initWithDuration(1, '2', 3, {})", "true"},
        // No class is published for the point array.
        {"spline.getPoints()", "null"},
        {"new cc.CardinalSplineTo().getPoints()", "null"},
        {"spline.updatePosition({x: 1, y: 2})", "undefined"},
        {"['ctor' in spline, typeof cc.CardinalSplineTo.extend, typeof cc.CatmullRomBy.extend].join()",
         "false,undefined,undefined"},
    };
    // The script is the failure text, as all the cases share this one line.
    for (const auto& [script, expected] : cases) EXPECT_EQ(eval(script), expected) << script;
}

TEST_F(CameraFloatSplineActionsTest, FloatCallbackGetsItsValuesInOrderWithTheCallsThis) {
    // The callback's `this` is the `this` of the call that passed it in: the constructor for
    // cc.ActionFloat.create, and the action itself for own.initWithDuration. The letters c and a
    // record which one arrived, and a question mark would show a wrong one.
    eval("var seen = [];"
         "var made = cc.ActionFloat.create(1, 10, 20, function (v) {"
         "  seen.push(r(v) + (this === cc.ActionFloat ? 'c' : '?'));"
         "});"
         "var own = new cc.ActionFloat();"
         "own.initWithDuration(1, 5, -5, function (v) { seen.push(r(v) + (this === own ? 'a' : '?')); });"
         "n.runAction(made); n.runAction(own);"
         "[0, 0.25, 0.5, 0.5].forEach(function (dt) { scheduler.update(dt); });");
    // The steps bring the elapsed time to 0, 0.25, 0.75 and 1 of one second. At 0.25 the first
    // action gives 10 + 10 * 0.25 = 12.5 and the second 5 - 10 * 0.25 = 2.5. Within a step the
    // actions run in the order they were added.
    EXPECT_EQ(eval("seen.join()"), "10c,5a,12.5c,2.5a,17.5c,-2.5a,20c,-5a");
    // Both reached their full duration in the last step, so the node has dropped them.
    EXPECT_EQ(eval("n.getNumberOfRunningActions()"), "0");

    // An empty callback runs as an action that calls nothing.
    eval("seen = []; n.runAction(cc.ActionFloat.create(1, 0, 1, 7)); scheduler.update(0); scheduler.update(1);");
    // The second zero shows that the action still ran its full second and was removed, although it
    // had no function to call.
    EXPECT_EQ(eval("seen.length + ',' + n.getNumberOfRunningActions()"), "0,0");
}

TEST_F(CameraFloatSplineActionsTest, WhatTheCallbackThrowsIsReportedOncePerCall) {
    // The counter goes into the message, so each throw can be told apart in the captured text.
    eval("var calls = 0;"
         "n.runAction(cc.ActionFloat.create(1, 0, 1, function () { calls++; throw new Error('float ' + calls); }));");
    // The capture spans just the stepping and ends before the checks, so their own output stays
    // out of the searched text.
    testing::internal::CaptureStderr();
    // The final 'stepped' is reached only if no update lets the error out into this script.
    const std::string stepped = eval("[0, 0.5, 0.5].forEach(function (dt) { scheduler.update(dt); }); 'stepped'");
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_EQ(stepped, "stepped") << "the stepping script never sees it";
    // An exception left pending would surface in whatever script runs next, far from its cause.
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    // One call for each step: throwing neither stops the action nor skips its later values.
    EXPECT_EQ(eval("calls"), "3");
    for (const char* each : {"Error: float 1", "Error: float 2", "Error: float 3"}) {
        // If the text is missing, `at` is npos and at + 1 wraps round to 0. The second search then
        // covers the whole string again and finds nothing, so only the first check fails.
        const std::size_t at = reported.find(each);
        EXPECT_NE(at, std::string::npos) << each << "\n" << reported;
        EXPECT_EQ(reported.find(each, at + 1), std::string::npos) << each << " once\n" << reported;
    }
}

TEST_F(CameraFloatSplineActionsTest, FloatCallbackRootsGoWithTheAction) {
    // Later counts are compared with this baseline, so wrappers that are already alive do not
    // matter.
    const std::size_t before = JSFunctionWrapper::liveCount();
    // The NaN duration makes the call fail although the function argument is a good one. The count
    // is read with no frame or collection in between, so the wrapper must go with the failed call
    // itself.
    eval("cc.ActionFloat.create(NaN, 0, 1, function () {});");
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before) << "a failed call drops the wrapper it made";

    // clone and reverse return autoreleased actions, as create does, so each needs its own retain
    // to last until the releases below.
    eval("var kept = cc.ActionFloat.create(1, 0, 1, function (v) { this.last = v; }); kept.retain();"
         "var copy = kept.clone(); copy.retain(); var back = kept.reverse(); back.retain();");
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before + 1) << "copies share the one wrapper";
    // The reverse runs from 1 to 0. Its first step hands over 1 and its second, at the full
    // duration, hands over 0.
    eval("n.runAction(back); scheduler.update(0); scheduler.update(1);");
    // The function was passed to cc.ActionFloat.create, so `this.last` lands on the constructor,
    // even when the reversed copy makes the call.
    EXPECT_EQ(eval("cc.ActionFloat.last"), "0") << "the reverse ends on the original's start";

    // The order matters: first the script's references are dropped, then a frame passes for what
    // was autoreleased, and only then does the collector run. Clearing the variables keeps the
    // script objects from being reached through the globals.
    eval("kept.release(); copy.release(); back.release(); kept = copy = back = null;");
    frame();
    collect();
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before) << "the last copy took the wrapper and its roots";
}

// A callback that re-initialises its own action replaces itself while it
// runs: the call in progress ends on a copy of its own, and the next step
// calls the new one.
TEST_F(CameraFloatSplineActionsTest, ACallbackMayReplaceItselfWhileItRuns) {
    // The inner initWithDuration acts on `own`, because `this` is the object whose method took the
    // function. The push after it shows that the replaced function still runs to its end with its
    // own `v`.
    eval("var seen = []; var own = new cc.ActionFloat();"
         "own.initWithDuration(1, 0, 1, function (v) {"
         "  this.initWithDuration(2, 10, 20, function (w) { seen.push('second ' + w); });"
         "  seen.push('first ' + v);"
         "});"
         "n.runAction(own); [0, 0.5, 1].forEach(function (dt) { scheduler.update(dt); });");
    // Starting again also resets the clock. The 0.5 step is the new run's first tick and gives 10,
    // not 12.5. The step of 1 is then half of two seconds and gives 15.
    EXPECT_EQ(eval("seen.join()"), "first 0,second 10,second 15");
}

TEST_F(CameraFloatSplineActionsTest, UpdatePositionOfAByObjectRunsTheByOverride) {
    // Running the action gives it a target and records (10, 20) as its start. The native call then
    // goes through the virtual method, so the start is added: 10 + 1 and 20 + 2.
    eval("n.setPosition(10, 20);"
         "var by = cc.CardinalSplineBy.create(1, line, 0.5); n.runAction(by); scheduler.update(0);"
         "by.updatePosition({x: 1, y: 2});");
    EXPECT_EQ(eval("n.getPositionX() + ',' + n.getPositionY()"), "11,22") << "relative to the start";
    // The first spline is stopped so that it cannot move the node again. The same call on a
    // CardinalSplineTo sets the point as it is given.
    eval("n.stopAllActions(); n.runAction(spline); scheduler.update(0); spline.updatePosition({x: 1, y: 2});");
    EXPECT_EQ(eval("n.getPositionX() + ',' + n.getPositionY()"), "1,2");
}

TEST_F(CameraFloatSplineActionsTest, OrbitMovesTheEyeOnItsSphereAndViewsTheTargetThroughIt) {
    // After the duration the arguments come in pairs of start and change: radius 10 plus 5, zenith
    // 30 plus 60, azimuth 45 plus 90. The end is therefore radius 15 at 90 and 135 degrees. The
    // zero step puts the eye at its start.
    eval("var o = cc.OrbitCamera.create(2, 10, 5, 30, 60, 45, 90); n.runAction(o); scheduler.update(0);");
    auto* node = nativeOf<Node>("n");
    auto* orbit = nativeOf<OrbitCamera>("o");
    // A null pointer here would crash the checks below, so the test stops instead.
    ASSERT_TRUE(node && orbit);
    struct Stop {
        const char* what;
        Vec3 eye;
    };
    // The body checks first and steps afterwards, so the first pass sees the start and its two
    // seconds of stepping lead to the second stop. The steps after the second pass find the action
    // already finished.
    for (const Stop& stop : {Stop{"at the start", onSphere(10, 30, 45)}, Stop{"at the end", onSphere(15, 90, 135)}}) {
        SCOPED_TRACE(stop.what);
        const Vec3 eye = orbit->getEye();
        EXPECT_NEAR(eye.x, stop.eye.x, 1e-4f);
        EXPECT_NEAR(eye.y, stop.eye.y, 1e-4f);
        EXPECT_NEAR(eye.z, stop.eye.z, 1e-4f);
        Mat4 view;
        // The expected view is built from the computed eye, not from the one the action reports,
        // so the matrix check stands apart from the eye check.
        Mat4::createLookAt(stop.eye, Vec3(), Vec3(0, 1, 0), &view);
        // The node has no position, scale or rotation of its own, so its transform to the parent
        // is the view alone.
        expectNear(node->getNodeToParentTransform(), view, stop.what);
        eval("scheduler.update(1); scheduler.update(1);");
    }
    // At the end x is 15 * cos 135 = -10.607 and y is 10.607. The cosine of 90 degrees is not
    // exactly zero in float, and r rounds that remainder away.
    EXPECT_EQ(eval("xyz(o.getEye())"), "-10.607,10.607,0") << "scripts read the same eye";
    EXPECT_EQ(eval("n.getNumberOfRunningActions()"), "0");
}

TEST_F(CameraFloatSplineActionsTest, ACameraViewsItsTargetWhileItRuns) {
    auto* node = nativeOf<Node>("n");
    ASSERT_NE(node, nullptr);
    // The camera has no target yet, so the eye is only stored.
    eval("cam.setEye(0, 0, 5);");
    expectNear(node->getNodeToParentTransform(), Mat4(), "not running: the target is untouched");

    // The camera from SetUp was made without a duration, so it gets one before it runs. The eye
    // set above survives this, as the view below is taken from (0, 0, 5).
    eval("cam.initWithDuration(1); n.runAction(cam); scheduler.update(0);");
    Mat4 view;
    Mat4::createLookAt(Vec3(0, 0, 5), Vec3(), Vec3(0, 1, 0), &view);
    expectNear(node->getNodeToParentTransform(), view, "running");

    // No scheduler step follows, so the setter itself must apply the new view to the target.
    eval("cam.setEye(3, 0, 4);");
    Mat4::createLookAt(Vec3(3, 0, 4), Vec3(), Vec3(0, 1, 0), &view);
    expectNear(node->getNodeToParentTransform(), view, "a new eye while it runs");

    // A view without a direction is not applied: it would be NaN.
    eval("cam.setEye(0, 0, 0); cam.setEye(0, 7, 0);");
    // `view` still holds the matrix for the eye at (3, 0, 4), the last one that had a usable
    // direction.
    expectNear(node->getNodeToParentTransform(), view, "the eye on the center, then on the up axis");

    // This step completes the one-second duration, and the action leaves the node.
    eval("scheduler.update(1);");
    EXPECT_EQ(eval("n.getNumberOfRunningActions()"), "0");
    expectNear(node->getNodeToParentTransform(), view, "the view stays after the end");
}

// A target in the tween-delegate role.
struct TweenedNode : Node, ActionTweenDelegate {
    // Appends in call order, so a test can compare values, keys and sequence at once.
    void updateTweenAction(float value, const std::string& key) override { got.emplace_back(value, key); }
    std::vector<std::pair<float, std::string>> got;
};

using ActionTweenTest = EngineTest;

TEST_F(ActionTweenTest, HandsItsValuesToADelegateTargetOnly) {
    // The tween looks for the delegate interface on its target at run time. This node has it, and
    // the plain one below does not.
    auto* delegate = new TweenedNode();
    auto* plain = new Node();
    ActionTween* tween = ActionTween::create(2, "width", 10, 20);
    ASSERT_NE(tween, nullptr);
    tween->retain();
    // The reverse keeps the key and the duration and swaps the ends, so it goes from 20 to 10.
    ActionTween* back = tween->reverse();
    back->retain();

    // update takes the finished fraction, not seconds, so the duration of 2 plays no part here.
    // startWithTarget has to come first, as it sets the target and the distance to cover.
    for (float t : {0.0f, 0.25f, 1.0f}) {
        tween->startWithTarget(delegate);
        tween->update(t);
        back->startWithTarget(delegate);
        back->update(t);
    }
    // The two actions alternate. At 0.25 the tween gives 10 + 10 * 0.25 = 12.5 and the reverse 20
    // - 10 * 0.25 = 17.5. These values are exact in float, so comparing with == holds.
    const std::vector<std::pair<float, std::string>> expected = {
        {10, "width"}, {20, "width"}, {12.5f, "width"}, {17.5f, "width"}, {20, "width"}, {10, "width"}};
    EXPECT_EQ(delegate->got, expected);

    tween->startWithTarget(plain);
    tween->update(0.5f);  // nothing to hand it to
    tween->stop();
    tween->update(0.5f);  // no target at all
    // An unchanged count shows that neither update above reached the earlier delegate.
    EXPECT_EQ(delegate->got.size(), expected.size());

    // Actions point at their targets without retaining them, so they go before the nodes. Each
    // node holds the one reference that new gave it.
    back->release();
    tween->release();
    plain->release();
    delegate->release();
}

}  // namespace

namespace {

// The sample game: a click sends its block round a Catmull-Rom loop from
// where it stands and back, on top of the turn the click also makes.
class SampleClickTest : public HostTest {
protected:
    // The sample's files must be in the game directory before launch, which runs from there. The
    // realm can only be entered once launch has created the main global.
    void SetUp() override {
        HostTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path sample = build_paths::sampleDir;
        fs::copy(sample / "res", game.path("res"), fs::copy_options::recursive);
        fs::copy_file(sample / "main.js", game.path("main.js"), fs::copy_options::overwrite_existing);
        launch();
        realm.emplace(cx(), host()->mainGlobal());
        frame();  // the scene enters and listens
    }
    void TearDown() override {
        // Leaving the realm touches the script context, so it must happen before the base class
        // tears the host down.
        realm.reset();
        HostTest::TearDown();
    }
    // Optional because the global it enters does not exist when the fixture is constructed, and so
    // that TearDown can choose when to leave it.
    std::optional<JSAutoRealm> realm;
};

TEST_F(SampleClickTest, AClickSendsTheBlockAlongACatmullRomLoop) {
    // The stage is found by its `block` property, since the scene may have other children. x()
    // rounds so that float noise along the curve does not matter.
    eval("var stage = cc.director.getRunningScene().getChildren().filter(function (c) { return c.block; })[0];"
         "var scheduler = cc.director.getScheduler();"
         "function x() { return Math.round(stage.block.getPositionX()); }");
    // The game starts in the frame after the first; the click comes half way
    // across, so that the leg back outlasts the loop.
    ASSERT_EQ(eval("[0, 0, 1.5].forEach(function (dt) { scheduler.update(dt); });"
                   "x() + ',' + Math.round(stage.mover.getPositionX())"),
              "30,450");
    auto* view = static_cast<GLViewImpl*>(Director::getInstance()->getOpenGLView());
    ASSERT_NE(view, nullptr);
    // A begin and an end with the same id at the same point make one click with no movement
    // between.
    const intptr_t ids[] = {1};
    const float xs[] = {480}, ys[] = {270};
    view->handleTouchesBegin(1, ids, xs, ys);
    view->handleTouchesEnd(1, ids, xs, ys);

    // Four legs of a quarter second each; the hop meanwhile moves it upwards only.
    EXPECT_EQ(eval("scheduler.update(0); [x()].concat([0.25, 0.25, 0.25, 0.25].map(function (dt) {"
                   "  scheduler.update(dt); return x(); })).join()"),
              "30,70,110,70,30");
    // One second has passed since the click, so the turn it started must have ended as well.
    EXPECT_EQ(eval("stage.block.getNumberOfRunningActions()"), "0") << "the loop is over";
}

}  // namespace
