// Engine events reaching the JS objects paired with engine objects, the
// callback holders, and what a restart leaves behind.
#include <functional>

#include "cocos2d.h"
#include "game_fixture.h"
#include "bridge/callback_holders.h"
#include "bridge/proxy_tables.h"
#include "host/script_holder.h"

using namespace cocos2d;

namespace {
// What the script's stepAgain() runs.
std::function<void()> stepAgain;
}  // namespace

namespace {

using ScriptEventTest = ScriptSceneTest;

TEST_F(ScriptEventTest, NodeEventsReachOnlyOverridingScripts) {
    eval("var calls = [];"
         "var Plain = cc.Node.extend({});"
         "var Hooked = cc.Node.extend({"
         "  onEnter: function (x) { calls.push('enter ' + x); this._super(); },"
         "  onExit: function () { calls.push('exit'); this._super(); },"
         "  cleanup: function () { calls.push('cleanup'); this._super(); }"
         "});"
         "var scene = new cc.Scene(); var plain = new Plain(); var hooked = new Hooked();");
    keep({"plain", "hooked"});
    runScene("scene");
    Node* scene = nativeOf<Node>("scene");
    Node* plain = nativeOf<Node>("plain");
    Node* hooked = nativeOf<Node>("hooked");
    ASSERT_TRUE(scene && plain && hooked);
    ASSERT_TRUE(scene->isRunning());

    scene->addChild(plain);
    scene->addChild(hooked);
    EXPECT_EQ(eval("calls.join()"), "enter 1");
    EXPECT_TRUE(hooked->isRunning()) << "the script's _super did the engine's work";
    EXPECT_TRUE(plain->isRunning());
    EXPECT_FALSE(host()->isInsideScriptCall()) << "the engine reset the flag";

    scene->removeChild(hooked, true);
    EXPECT_EQ(eval("calls.join()"), "enter 1,exit,cleanup");
    EXPECT_FALSE(hooked->isRunning());
}

// A node hook is read once per event, and what was read is what is called:
// a getter giving the hook runs once.
TEST_F(ScriptEventTest, ANodeHookIsReadOncePerEvent) {
    eval("var reads = 0, calls = []; var scene = new cc.Scene(); var n = new cc.Node();"
         "Object.defineProperty(n, 'onEnter', {get: function () { reads++;"
         "    return function (x) { calls.push('enter ' + reads); cc.Node.prototype.onEnter.call(this); }; }});"
         "Object.defineProperty(n, 'onExit', {get: function () { reads++; return undefined; }});");
    keep({"n"});
    runScene("scene");
    Node* n = nativeOf<Node>("n");
    nativeOf<Node>("scene")->addChild(n);
    EXPECT_EQ(eval("reads + ' ' + calls.join()"), "1 enter 1");
    EXPECT_TRUE(n->isRunning());
    nativeOf<Node>("scene")->removeChild(n, false);
    EXPECT_EQ(eval("reads"), "2") << "an undefined hook is read once and not called";
    EXPECT_FALSE(n->isRunning()) << "the engine's own exit ran";
}

TEST_F(ScriptEventTest, AnOverrideWithoutSuperKeepsTheEngineWorkUndone) {
    eval("var Lazy = cc.Node.extend({ onEnter: function () {} }); var scene = new cc.Scene(); var lazy = new Lazy();");
    keep({"lazy"});
    runScene("scene");
    Node* lazy = nativeOf<Node>("lazy");
    nativeOf<Node>("scene")->addChild(lazy);
    EXPECT_FALSE(lazy->isRunning());
}

TEST_F(ScriptEventTest, NodeEventsFollowScheduledCallbacks) {
    eval("var ticks = 0; var scene = new cc.Scene(); var n = new cc.Node();"
         "n.schedule(function () { ticks++; });");
    keep({"n", "scene"});
    Node* n = nativeOf<Node>("n");
    frame();
    EXPECT_EQ(eval("ticks"), "0") << "paused while the node is not running";
    runScene("scene");
    nativeOf<Node>("scene")->addChild(n);
    frame();
    frame();
    EXPECT_NE(eval("ticks"), "0");
    std::string before = eval("ticks");
    nativeOf<Node>("scene")->removeChild(n, false);  // exit: paused
    frame();
    EXPECT_EQ(eval("ticks"), before);
    n->cleanup();  // cleanup: cancelled and forgotten
    EXPECT_EQ(eval("JSON.stringify(typeof n)"), "\"object\"");
    JS::RootedValue obj(cx());
    ASSERT_TRUE(evalValue("n", &obj));
    EXPECT_EQ(JSScheduleWrapper::getWrappersForJSObject(&obj.toObject()), nullptr);
}

TEST_F(ScriptEventTest, ComponentEventsPassOne) {
    eval("var got = []; var c = new cc.Component();"
         "c.onAdd = function (x) { got.push('add ' + x); };"
         "c.update = function (x) { got.push('update ' + x); };");
    Component* component = nativeOf<Component>("c");
    ASSERT_NE(component, nullptr);
    for (int code : {2, 4, 3}) {
        ScriptEventObjectData data{component, &code};
        EngineScriptEvent event{kComponentEvent, &data};
        host()->dispatchScriptEvent(&event);
    }
    EXPECT_EQ(eval("got.join()"), "add 1,update 1") << "update gets 1, onRemove is absent";
}

// A component's script callbacks run on its owner's scheduler, and leaving or
// entering the scene pauses or resumes them there.
TEST_F(ScriptEventTest, ComponentCallbacksFollowTheOwnersScheduler) {
    eval("var ticks = 0; var scene = new cc.Scene(); var owner = new cc.Node(); var c = new cc.Component();"
         "var own = new cc.Scheduler(); owner.setScheduler(own);"
         "own.scheduleCallbackForTarget(c, function () { ticks++; }, 0, 4294967294, 0, false);");
    keep({"scene", "owner", "c", "own"});
    Node* owner = nativeOf<Node>("owner");
    auto* own = nativeOf<Scheduler>("own");
    ASSERT_TRUE(owner && own);
    owner->addComponent(nativeOf<Component>("c"));
    runScene("scene");
    nativeOf<Node>("scene")->addChild(owner);
    own->update(0.1f);
    EXPECT_EQ(eval("ticks"), "1");
    nativeOf<Node>("scene")->removeChild(owner, false);
    own->update(0.1f);
    EXPECT_EQ(eval("ticks"), "1") << "paused on the owner's scheduler";
    nativeOf<Node>("scene")->addChild(owner);
    own->update(0.1f);
    EXPECT_EQ(eval("ticks"), "2") << "resumed there";
}

TEST_F(ScriptEventTest, ActionUpdateOnlyWhenReplaced) {
    eval("var seen = []; var Custom = cc.MoveTo.extend({ update: function (t) { seen.push(t); } });"
         "var custom = new Custom(); var plain = new cc.MoveTo();");
    float progress = 0.25f;
    int code = 0;
    for (const char* name : {"custom", "plain"}) {
        ScriptEventActionData data{nativeOf<Action>(name), &code, &progress};
        EngineScriptEvent event{kScriptActionEvent, &data};
        EXPECT_EQ(host()->dispatchScriptEvent(&event), std::string(name) == "custom" ? 1 : 0) << name;
    }
    EXPECT_EQ(eval("seen.join()"), "0.25");
}

// The engine's own advance of an action reaches a script's update; an update
// that advances the same action again from inside does not loop, and the
// native update (what the script's super call reaches) offers nothing.
TEST_F(ScriptEventTest, AnActionsStepReachesTheScriptsUpdateOnce) {
    eval("var seen = []; var Custom = cc.MoveTo.extend({ update: function (t) {"
         "    seen.push(t); if (seen.length < 5) stepAgain(); } });"
         "var custom = new Custom();");
    Action* custom = nativeOf<Action>("custom");
    ASSERT_NE(custom, nullptr);
    stepAgain = [custom] { custom->advanceTo(0.75f); };
    ASSERT_TRUE(JS_DefineFunction(cx(), JS::RootedObject(cx(), host()->mainGlobal()), "stepAgain",
                                  [](JSContext*, unsigned, JS::Value* vp) {
                                      stepAgain();
                                      JS::CallArgsFromVp(0, vp).rval().setUndefined();
                                      return true;
                                  },
                                  0, 0));
    custom->advanceTo(0.5f);
    EXPECT_EQ(eval("seen.join()"), "0.5");
    custom->advanceTo(1.0f);
    EXPECT_EQ(eval("seen.join()"), "0.5,1");
    custom->update(0.25f);
    EXPECT_EQ(eval("seen.join()"), "0.5,1");
}

// Wherever the engine advances an action (the manager's step, a sequence, a
// spawn, a repeat, a speed, an ease), a script subclass's update gets the
// progress first and the native update, which would move the node, is
// skipped.
TEST_F(ScriptEventTest, ScriptUpdatesGetTheProgressWhereverActionsAdvance) {
    eval("var seen = []; var Custom = cc.BezierBy.extend({"
         "    update: function (t) { seen.push(Math.round(t * 100)); } });");
    auto line = [](float duration) {
        return BezierBy::create(duration, ccBezierConfig{Vec2(30, 0), Vec2(10, 0), Vec2(20, 0)});
    };
    struct Case {
        const char* name;
        std::function<Action*(ActionInterval* custom)> wrap;
        std::vector<float> frames;  // after the first step, which counts as 0
        const char* seen;
        float x;  // where the node ends: only the native actions move it
    };
    const Case cases[] = {
        {"stepped by the manager", [](ActionInterval* c) { return c; }, {0.5f, 0.5f}, "0,50,100", 0},
        {"first in a sequence", [&](ActionInterval* c) { return Sequence::create({c, line(1)}); }, {0.5f, 1, 0.5f},
         "0,50,100", 30},
        {"second in a sequence", [&](ActionInterval* c) { return Sequence::create({line(1), c}); }, {0.5f, 1, 0.5f},
         "50,100", 30},
        {"spawned", [&](ActionInterval* c) { return Spawn::create({c, line(2)}); }, {0.5f, 0.5f, 1}, "0,50,100",
         30},
        {"repeated", [](ActionInterval* c) { return Repeat::create(c, 2); }, {0.5f, 1, 0.5f}, "0,50,100,50,100", 0},
        {"sped up", [](ActionInterval* c) { return Speed::create(c, 2); }, {0.25f, 0.25f}, "0,50,100", 0},
        {"eased", [](ActionInterval* c) { return EaseIn::create(c, 2); }, {0.5f, 0.5f}, "0,25,100", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eval("seen = []; var custom = new Custom();");
        auto* custom = nativeOf<BezierBy>("custom");
        ASSERT_NE(custom, nullptr);
        custom->initWithDuration(1, ccBezierConfig{Vec2(50, 0), Vec2(0, 50), Vec2(50, 50)});
        Node* node = Node::create();
        node->onEnter();
        node->runAction(c.wrap(custom));
        Scheduler* scheduler = Director::getInstance()->getScheduler();
        scheduler->update(0.1f);
        for (float dt : c.frames) scheduler->update(dt);
        EXPECT_EQ(eval("seen.join()"), c.seen);
        EXPECT_FLOAT_EQ(node->getPositionX(), c.x);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
        node->onExit();
    }
}

// The override is found on every step, never remembered: one a script adds,
// replaces or deletes between frames takes effect on the next frame, on the
// instance or on its class's prototype alike.
TEST_F(ScriptEventTest, UpdateOverridesChangedBetweenFramesTakeEffect) {
    eval("var seen = []; var Custom = cc.MoveBy.extend({}); var act = new Custom();"
         "function mark(tag) { return function (t) { seen.push(tag + Math.round(t * 10)); }; }");
    auto* act = nativeOf<MoveBy>("act");
    ASSERT_NE(act, nullptr);
    act->initWithDuration(1, Vec2(10, 0));
    Node* node = Node::create();
    node->onEnter();
    node->runAction(act);
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    scheduler->update(0.0f);
    struct Frame {
        const char* change;  // run before the frame
        const char* seen;    // what the frame adds to `seen`
        float x;             // where the node is after it
    };
    const Frame frames[] = {
        {"", "", 1},  // no override: the native update moves the node
        {"act.update = mark('a');", "a2", 1},
        {"act.update = mark('b');", "b3", 1},
        {"Custom.prototype.update = mark('p');", "b4", 1},  // the instance's own one still wins
        {"delete act.update;", "p5", 1},
        {"delete Custom.prototype.update;", "", 6},
        {"act.update = null;", "", 7},  // null overrides nothing
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.change);
        eval(std::string("seen = [];") + f.change);
        scheduler->update(0.1f);
        EXPECT_EQ(eval("seen.join()"), f.seen);
        EXPECT_NEAR(node->getPositionX(), f.x, 1e-4);
    }
    node->stopAllActions();
    node->onExit();
}

// An override that throws still has the step: its error is reported, and
// the native update does not run in its place.
TEST_F(ScriptEventTest, AThrowingUpdateStillHasTheStep) {
    eval("var Bad = cc.BezierBy.extend({ update: function (t) { throw new Error('bad update ' + t); } });"
         "var bad = new Bad();");
    auto* bad = nativeOf<BezierBy>("bad");
    ASSERT_NE(bad, nullptr);
    bad->initWithDuration(1, ccBezierConfig{Vec2(50, 0), Vec2(10, 0), Vec2(20, 0)});
    Node* node = Node::create();
    node->onEnter();
    node->runAction(bad);
    testing::internal::CaptureStderr();
    Director::getInstance()->getScheduler()->update(0.0f);
    Director::getInstance()->getScheduler()->update(1.0f);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("bad update 0"), std::string::npos) << err;
    EXPECT_NE(err.find("bad update 1"), std::string::npos) << err;
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    node->onExit();
}

TEST_F(ScriptEventTest, TouchObjectsAreUnpairedAfterTheCall) {
    eval("var kept = []; var n = new cc.Node();"
         "n.onTouchBegan = function (touch, event) { kept.push(touch, event); return true; };");
    Node* n = nativeOf<Node>("n");
    auto* touch = new Touch();
    auto* event = new EventCustom("x");
    JS::RootedValue result(cx());
    EXPECT_TRUE(host()->dispatchTouchEvent(n, 0, touch, event, &result));
    EXPECT_TRUE(result.isTrue());
    EXPECT_EQ(eval("kept.length + ',' + kept[0].__nativeObj + ',' + __isObjectValid(kept[0]) + ',' + "
                   "__isObjectValid(kept[1])"),
              "2,true,false,false");
    EXPECT_EQ(findProxyByNative(touch), nullptr);
    host()->dispatchTouchEvent(n, 0, touch, event);
    EXPECT_EQ(eval("kept[0] !== kept[2]"), "true") << "the next dispatch makes a new JS object";

    // Codes without a method call nothing, yet still unpair.
    eval("kept = [];");
    host()->dispatchTouchEvent(n, 4, touch, event);
    host()->dispatchMouseEvent(n, 0, event);
    EXPECT_EQ(eval("kept.length"), "0");
    EXPECT_EQ(findProxyByNative(event), nullptr);
    touch->release();
    event->release();
}

TEST_F(ScriptEventTest, ScriptErrorInAnEventIsReportedOnce) {
    eval("var Bad = cc.Node.extend({ onEnter: function () { throw new Error('bad enter'); } });"
         "var scene = new cc.Scene(); var bad = new Bad();");
    keep({"bad"});
    runScene("scene");
    testing::internal::CaptureStderr();
    nativeOf<Node>("scene")->addChild(nativeOf<Node>("bad"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Error: bad enter"), std::string::npos);
    EXPECT_EQ(err.find("bad enter"), err.rfind("bad enter")) << "reported once";
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
}

TEST_F(ScriptEventTest, ScheduleWrapperTables) {
    JS::RootedValue target(cx()), otherTarget(cx()), fn(cx()), otherFn(cx());
    ASSERT_TRUE(evalValue("({})", &target));
    ASSERT_TRUE(evalValue("({})", &otherTarget));
    ASSERT_TRUE(evalValue("(function () {})", &fn));
    ASSERT_TRUE(evalValue("(function () {})", &otherFn));
    auto make = [&](JS::HandleValue function, bool update, int priority) {
        auto* w = new JSScheduleWrapper();
        w->autorelease();
        w->setCallbackFunction(function);
        w->setUpdateSchedule(update);
        w->setPriority(priority);
        return w;
    };
    JSScheduleWrapper* a = make(fn, false, 0);
    JSScheduleWrapper* b = make(otherFn, true, -1);
    JSScheduleWrapper* c = make(fn, true, 0);
    JSScheduleWrapper::addWrapperForJSObject(&target.toObject(), a);
    JSScheduleWrapper::addWrapperForCallback(fn, a);
    JSScheduleWrapper::addWrapperForJSObject(&target.toObject(), b);
    JSScheduleWrapper::addWrapperForCallback(otherFn, b);
    JSScheduleWrapper::addWrapperForJSObject(&otherTarget.toObject(), c);
    JSScheduleWrapper::addWrapperForCallback(fn, c);

    JS_GC(cx());  // keys move; the tables follow
    EXPECT_EQ(JSScheduleWrapper::getWrappersForJSObject(&target.toObject())->size(), 2u);
    EXPECT_EQ(JSScheduleWrapper::getWrappersForCallback(&fn.toObject())->size(), 2u);

    // A null function is ignored: the wrapper keeps its own.
    a->setCallbackFunction(JS::NullHandleValue);
    EXPECT_EQ(a->getCallbackFunction(), fn.get());

    JSScheduleWrapper::removeWrapperForJSObject(&target.toObject(), a);
    EXPECT_EQ(JSScheduleWrapper::getWrappersForJSObject(&target.toObject())->size(), 1u);
    EXPECT_EQ(JSScheduleWrapper::getWrappersForCallback(&fn.toObject())->size(), 1u) << "gone from both tables";

    JSScheduleWrapper::removeAllWrappersWithMinPriority(0);
    EXPECT_EQ(JSScheduleWrapper::wrapperCount(), 1u) << "only the update schedule below the minimum stays";
    EXPECT_EQ(JSScheduleWrapper::getWrappersForJSObject(&otherTarget.toObject()), nullptr);
    JSScheduleWrapper::removeAllWrappersForJSObject(&target.toObject());
    EXPECT_EQ(JSScheduleWrapper::wrapperCount(), 0u);
    EXPECT_EQ(JSScheduleWrapper::getWrappersForCallback(&otherFn.toObject()), nullptr);
}

// What main.js leaves live for the runtime shutdown to take down: schedules of
// every kind, touch delegates of both kinds and script listeners.
const char kLiveHoldersMain[] =
    "var scene = new cc.Scene();"
    "var Ticker = cc.Node.extend({ update: function () {} });"
    "var t = new Ticker(); t.scheduleUpdate(); t.schedule(function () {}, 0.1);"
    "cc.director.getScheduler().scheduleCallbackForTarget({}, function () {});"
    "cc.director.getScheduler().schedule(function () {}, {}, 0, 5, 0, false, 'key');"
    "cc.registerTargetedDelegate(1, true, { onTouchBegan: function () { return true; } });"
    "cc.registerStandardDelegate({ onTouchesBegan: function () {} }, 0);"
    "cc.director.getEventDispatcher().addEventListenerWithFixedPriority("
    "    cc.EventListenerCustom.create('e', function () {}), 1);"
    "cc.director.runWithScene(scene);";

TEST_F(HostTest, HundredRestartsWithLiveSchedulesAndCallbacks) {
    game.write("main.js", kLiveHoldersMain);
    launch();
    frame();
    const std::size_t holders = ScriptHolder::liveCount();
    for (int i = 0; i < 100; ++i) {
        eval("__restartVM()");
        frame();  // the restart
        frame();  // the new scene runs
        ASSERT_TRUE(host()->hasRuntime());
    }
    EXPECT_LE(ScriptHolder::liveCount(), holders) << "holders do not pile up across restarts";
    EXPECT_LE(JSScheduleWrapper::wrapperCount(), 3u);
    EXPECT_LE(JSTouchDelegate::delegateCount(), 2u);
    EXPECT_LE(proxyCount(), 10u);
}

// At exit the director goes first, then the script host: taking the holders
// down must neither touch what the director freed nor make a new director.
TEST_F(HostTest, ExitAfterTheDirectorWentLeavesNoDirectorBehind) {
    game.write("main.js", kLiveHoldersMain);
    launch();
    frame();
    Director::getInstance()->end();
    frame();  // the purge
    ASSERT_EQ(Director::getInstanceIfAlive(), nullptr);
    app.reset();
    EXPECT_EQ(Director::getInstanceIfAlive(), nullptr);
    EXPECT_EQ(JSTouchDelegate::delegateCount(), 0u);
    EXPECT_EQ(JSScheduleWrapper::wrapperCount(), 0u);
}

}  // namespace
