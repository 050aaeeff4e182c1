// Calls from native code into scripts, and the engine's entries that report
// what scripts throw.
#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "cocos2d.h"
#include "game_fixture.h"

namespace {

// IsOverriddenInScript needs this as an identity: it installs the function on a prototype, then
// hands the same pointer to the host to compare with what a script left there.
bool nativeHook(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

class ScriptCallTest : public LaunchedHostTest {
protected:
};

TEST_F(ScriptCallTest, CallFunctionOnOwner) {
    JS::RootedValue owner(cx());
    // The function adds this.base, so a right sum also proves that the owner was passed as this: 1
    // + 2 + 100 = 103. The property "nothing" exists but holds undefined, which must be treated
    // like a property that is absent.
    ASSERT_TRUE(evalValue("({ add: function (a, b) { return a + b + this.base; }, base: 100, nothing: undefined })",
                          &owner));
    JS::RootedValueArray<2> args(cx());
    args[0].setInt32(1);
    args[1].setInt32(2);
    // The -1 is a marker that the script function cannot return for these arguments, so an
    // untouched result can be told from a written one.
    JS::RootedValue result(cx(), JS::Int32Value(-1));
    EXPECT_TRUE(host()->callFunctionOnOwner(owner, "add", args, &result));
    EXPECT_EQ(result.toInt32(), 103);

    // The call above left 103 here, so the marker has to be put back before the failing calls are
    // checked.
    result.setInt32(-1);
    EXPECT_FALSE(host()->callFunctionOnOwner(owner, "missing", args, &result));
    EXPECT_EQ(result.toInt32(), -1) << "the result is written only by a call";
    EXPECT_FALSE(host()->callFunctionOnOwner(owner, "nothing", args, &result));
    EXPECT_EQ(result.toInt32(), -1);
    // Absent and undefined properties fail quietly. A property that holds a non-function also
    // returns false but leaves an exception pending, so a caller cannot tell the two apart by the
    // return value alone.
    EXPECT_FALSE(JS_IsExceptionPending(cx()));

    // Counted form.
    JS::RootedValueArray<2> counted(cx());
    counted[0].setInt32(5);
    counted[1].setInt32(6);
    // This form takes a count and a pointer to the first value instead of a handle array; 5 + 6 +
    // 100 gives 111.
    EXPECT_TRUE(host()->callFunctionOnOwner(owner, "add", 2, counted.begin(), &result));
    EXPECT_EQ(result.toInt32(), 111);
}

TEST_F(ScriptCallTest, NonCallablePropertyFailsWithTypeError) {
    JS::RootedValue owner(cx());
    ASSERT_TRUE(evalValue("({ notAFunction: 5 })", &owner));
    EXPECT_FALSE(host()->callFunctionOnOwner(owner, "notAFunction", JS::HandleValueArray::empty()));
    ASSERT_TRUE(JS_IsExceptionPending(cx()));
    JS::RootedValue exception(cx());
    JS_GetPendingException(cx(), &exception);
    // The call leaves its exception to the caller, so the test takes it and clears it; otherwise
    // it would stay pending on the context for whatever uses that next.
    JS_ClearPendingException(cx());
    EXPECT_TRUE(exception.isObject());
}

TEST_F(ScriptCallTest, IsOverriddenInScript) {
    JS::RootedObject proto(cx(), JS_NewPlainObject(cx()));
    ASSERT_TRUE(JS_DefineFunction(cx(), proto, "onEnter", nativeHook, 0, 0));
    // The node inherits onEnter from proto and has no property of its own, so the lookup must
    // follow the prototype chain to find the native.
    JS::RootedObject node(cx(), JS_NewObjectWithGivenProto(cx(), nullptr, proto));
    EXPECT_FALSE(host()->isOverriddenInScript(node, "onEnter", nativeHook)) << "the binding's own native";
    EXPECT_FALSE(host()->isOverriddenInScript(node, "onExit", nativeHook)) << "undefined";

    struct Case {
        const char* assignment;
        bool overridden;
    } cases[] = {
        {"(function () {})", true},
        {"null", false},
        {"5", true},  // not a function: counts as overridden, the call then fails
        {"'text'", true},
        {"Math.max", true},  // another native
    };
    for (const auto& c : cases) {
        JS::RootedValue value(cx());
        ASSERT_TRUE(evalValue(c.assignment, &value));
        // This sets an own property on the node that hides the inherited native, and each round
        // replaces the last. The null row therefore shows that a hidden native with null in front
        // still counts as not overridden.
        ASSERT_TRUE(JS_SetProperty(cx(), node, "onEnter", value));
        EXPECT_EQ(host()->isOverriddenInScript(node, "onEnter", nativeHook), c.overridden) << c.assignment;
    }
}

TEST_F(ScriptCallTest, CallBooleanMethodOfNative) {
    // Without a pairing nothing is called.
    int native = 0;
    EXPECT_FALSE(host()->callBooleanMethodOfNative(&native, "check", nullptr));
}

using ScriptSceneCallTest = ScriptSceneTest;

// Only the boolean true answers true; a throw is reported and answers false.
TEST_F(ScriptSceneCallTest, CallBooleanMethodOfNativeIsTrueOnlyForTrue) {
    // The script reads the global answer at call time, so one method serves all the rows, and
    // calls counts how often it was really entered.
    eval("var n = new cc.Node(); var answer; var calls = 0;"
         "n.check = function () { calls++; if (answer === 'throw') throw new Error('no'); return answer; };");
    keep({"n"});
    cocos2d::Node* node = nativeOf<cocos2d::Node>("n");
    ASSERT_NE(node, nullptr);
    // The first member is script source, so text values carry their own quotes. The rows with 1,
    // 'true' and new Boolean(true) are truthy in JavaScript yet expect false, which rules out an
    // ordinary conversion to boolean.
    const std::pair<const char*, bool> cases[] = {{"true", true},       {"false", false}, {"1", false},
                                                  {"'true'", false},    {"null", false},  {"undefined", false},
                                                  {"new Boolean(true)", false}, {"'throw'", false}};
    for (const auto& [answer, expected] : cases) {
        eval(std::string("answer = ") + answer);
        testing::internal::CaptureStderr();
        EXPECT_EQ(host()->callBooleanMethodOfNative(node, "check", nullptr), expected) << answer;
        std::string err = testing::internal::GetCapturedStderr();
        // The comparison works both ways: the error text must appear for the throwing row and must
        // be absent for the other rows.
        EXPECT_EQ(err.find("Error: no") != std::string::npos, std::string(answer) == "'throw'") << err;
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
    }
    // Eight rows make eight calls, so the false answers came from the method having run and not
    // from the call being skipped.
    EXPECT_EQ(eval("calls"), "8");
}

// A life-cycle property that is not a function fails the engine's call with
// one reported TypeError; the game goes on.
TEST_F(ScriptSceneCallTest, ANonFunctionLifeCycleMethodIsReportedOnce) {
    eval("var scene = new cc.Scene(); var n = new cc.Node(); n.onEnter = 5;");
    keep({"n", "scene"});
    // The scene has to be running before the child is added, because the engine enters a new child
    // at once only under a running parent.
    runScene("scene");
    testing::internal::CaptureStderr();
    nativeOf<cocos2d::Node>("scene")->addChild(nativeOf<cocos2d::Node>("n"));
    frame();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("TypeError"), std::string::npos) << err;
    // The first and the last occurrence are at the same position only if the text occurs once.
    EXPECT_EQ(err.find("TypeError"), err.rfind("TypeError")) << "reported once: " << err;
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    EXPECT_EQ(eval("1 + 1"), "2");
}

// Natives that end their calling script uncatchably, as they always did, each
// say so in one line on standard error, after the script's file and line.
TEST_F(ScriptCallTest, UncatchableEndsSayWhichNativeEndedTheScript) {
    struct Case {
        const char* call;
        const char* line;
    };
    // Each expected line is the script's file and line, the native's name, then the reason. The
    // row with the function f makes its call on the third line of the source and is started from
    // the fifth, so test:3 shows that the position is that of the native's direct caller.
    const Case cases[] = {
        {"__jsc__.addGCRootObject()",
         "test:1:JSB_core_addGCRootObject: the script was ended: wrong number of arguments: 0, was expecting 1\n"},
        {"__jsc__.addGCRootObject({}, {})",
         "test:1:JSB_core_addGCRootObject: the script was ended: wrong number of arguments: 2, was expecting 1\n"},
        {"__jsc__.removeGCRootObject()",
         "test:1:JSB_core_removeGCRootObject: the script was ended: wrong number of arguments: 0, was expecting 1\n"},
        {"var a = [];\nfunction f() {\n  __jsc__.removeGCRootObject(a, a);\n}\nf()",
         "test:3:JSB_core_removeGCRootObject: the script was ended: wrong number of arguments: 2, was expecting 1\n"},
        {"try { new cc.Director() } catch (e) {}",
         "test:1:abstract_class_constructor_cocos2dx: the script was ended: Director cannot be made with new\n"},
        {"require('missing.js')", "test:1:JSB_core_executeScript: the script was ended: running \"missing.js\" failed\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        // In the cc.Director row the script has a catch block around the call, and the script must
        // still end there instead of going on through the handler.
        EXPECT_EQ(eval(c.call), "<uncatchable>") << c.call;
        // Comparing the whole output, not searching in it, also fails the test if a second line is
        // printed.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << c.call;
    }
    testing::internal::CaptureStderr();
    // An ordinary exception from a native is the contrast: the catch block runs and its value
    // becomes the result of the script.
    EXPECT_EQ(eval("try { cc.Node.prototype.setTag.call({}, 1) } catch (e) { 'caught' }"), "caught");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a catchable failure says nothing of an end";
}

// A rejection that no handler has taken when the jobs have run is reported
// once, as an uncaught error is; one taken by a job before that is not.
TEST_F(ScriptCallTest, AnUnhandledRejectionIsReportedOnceWhenTheJobsHaveRun) {
    // The capture has to span both scopes, since the reports are written when the job queue is
    // drained and not where the promises are rejected.
    testing::internal::CaptureStderr();
    {
        AutoScriptDepth depth(host());
        eval("Promise.reject(new Error('dropped'));\n"
             "Promise.reject(new Error('taken')).catch(function () {});\n"
             "var late = Promise.reject(new Error('late'));\n"
             "Promise.resolve().then(function () { late.catch(function () {}); });\n"
             "Promise.reject('a plain value');");
    }
    {
        AutoScriptDepth depth(host());  // the next drain has nothing left to say
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "test:1:unhandled promise rejection: Error: dropped\n"
              "test:5:unhandled promise rejection: uncaught exception: a plain value\n");
}

TEST_F(ScriptCallTest, CallFunctionValue) {
    JS::RootedValue fn(cx()), thisValue(cx()), result(cx());
    ASSERT_TRUE(evalValue("(function (x) { return this.k * x; })", &fn));
    ASSERT_TRUE(evalValue("({k: 3})", &thisValue));
    JS::RootedValueArray<1> args(cx());
    args[0].setInt32(4);
    // With this.k at 3 and the argument 4 the result is 12, which shows that both the this value
    // and the argument arrive.
    host()->callFunctionValue(thisValue, fn, args, &result);
    EXPECT_EQ(result.toInt32(), 12);
    result.setInt32(-1);
    host()->callFunctionValue(JS::NullHandleValue, JS::UndefinedHandleValue, args, &result);
    EXPECT_EQ(result.toInt32(), -1) << "nothing to call";
}

TEST_F(ScriptCallTest, PassConfigToScript) {
    // This must come before the eval below, which defines the function globally and so ends the
    // state being tested.
    EXPECT_FALSE(host()->passConfigToScript(1, "text")) << "no __onParseConfig";
    eval("var seen; function __onParseConfig(type, text) { seen = typeof type + ':' + type + ',' + typeof text + ':' + text; }");
    // The script function returns nothing, so true here means that the call was made and
    // completed, not that the script answered true.
    EXPECT_TRUE(host()->passConfigToScript(7, "config"));
    EXPECT_EQ(eval("seen"), "number:7,string:config");
}

TEST_F(ScriptCallTest, ErrorInACallFromTheEngineIsReportedOnce) {
    eval("function __onParseConfig() { throw new Error('bad config'); }");
    testing::internal::CaptureStderr();
    // A handler that throws gives false, the same answer as a missing handler; the difference
    // shows only on standard error.
    EXPECT_FALSE(host()->passConfigToScript(1, "x"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "test:1:Error: bad config\n");
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
}

TEST_F(ScriptCallTest, InsideScriptCallFlag) {
    EXPECT_FALSE(host()->isInsideScriptCall());
    host()->setInsideScriptCall(true);
    EXPECT_TRUE(host()->isInsideScriptCall());
    host()->setInsideScriptCall(false);
    EXPECT_FALSE(host()->isInsideScriptCall());
}

TEST_F(HostTest, RestartVMRestartsInALaterFrame) {
    // The counter would reach 2 if main.js ran again in the same global. In a new global the
    // typeof guard starts it from 0, so it reads 1 after each start.
    game.write("main.js", "var mainRuns = (typeof mainRuns === 'number' ? mainRuns : 0) + 1;");
    launch();
    // The request only marks the restart as due: the statements after it still run, and their
    // variables last until the next frame.
    EXPECT_EQ(eval("__restartVM(); var stillHere = 'yes'; stillHere"), "yes") << "the script runs on";
    EXPECT_EQ(eval("mainRuns"), "1");
    frame();
    EXPECT_EQ(eval("typeof stillHere"), "undefined") << "a new runtime";
    EXPECT_EQ(eval("mainRuns"), "1") << "main.js ran again in it";
    EXPECT_EQ(registrationCallbacks.size(), 27u);
}

// Compiles still on helper threads, or handed back and not yet run, when the
// runtime goes are dropped with it; the next runtime's come back as usual.
TEST_F(HostTest, HelperThreadWorkInFlightAcrossARestart) {
    launch();
    // A callback each frame: each return from it drains the queue.
    const std::string compile =
        "var settled = 0; var bytes = new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]);"
        "for (var i = 0; i < 50; ++i) WebAssembly.compile(bytes).then(function () { settled++; });"
        "var scene = new cc.Scene(); scene.schedule(function () {}, 0); cc.director.runWithScene(scene);";
    // The compiles start in the same script that asks for the restart, so the frame below takes
    // the runtime down with as little time as possible for them to finish.
    eval(compile + "__restartVM();");
    frame();
    EXPECT_EQ(eval("typeof settled"), "undefined") << "a new runtime";
    eval(compile);
    // Helper threads finish at no fixed frame, so the loop polls, pausing 2 ms between frames. It
    // stops as soon as all 50 have settled and gives up after 500 frames, so a lost completion
    // fails the test instead of hanging it.
    for (int i = 0; i < 500 && eval("settled") != "50"; ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(eval("settled"), "50");
}

// A script that asks for a restart and then drives a frame itself must not
// lose its runtime under it: the restart waits for a frame outside scripts.
class RestartInsideAFrameTest : public HostTest {
protected:
    // Runs the given request at the top of main.js, then drives a frame from inside that same
    // script. The variable after is set behind the nested frame, so it exists only if the runtime
    // outlived it.
    void check(const std::string& ask) {
        game.write("main.js", ask + " cc.director.mainLoop(); var after = 'yes';");
        launch();
        EXPECT_EQ(eval("after"), "yes") << "main.js ran to its end";
        // The file is replaced before the outer frame, so the restarted game loads a main.js that
        // does not ask for another restart and leaves a mark of its own.
        game.write("main.js", "var second = true;");
        frame();
        EXPECT_EQ(eval("typeof after"), "undefined") << "a new runtime";
        EXPECT_EQ(eval("second"), "true");
    }
};

TEST_F(RestartInsideAFrameTest, ByRestartVM) { check("__restartVM();"); }
TEST_F(RestartInsideAFrameTest, ByTheDirector) { check("cc.director.restart();"); }
// Here the request is made by a queued job and not by a statement of main.js, so it comes whenever
// the jobs are run.
TEST_F(RestartInsideAFrameTest, ByAPromiseJob) { check("Promise.resolve().then(function () { __restartVM(); });"); }

TEST_F(HostTest, RequireCompilesOnceAndCleanScriptForgets) {
    game.write("lib.js", "var libRuns = (typeof libRuns === 'number' ? libRuns : 0) + 1; var libVersion = 1;");
    launch();
    eval("require('lib.js')");
    // The new text on disk must go unnoticed by the next require. It does not touch libRuns, so a
    // count of 2 can come only from the first text having run twice.
    game.write("lib.js", "var libVersion = 2;");
    eval("require('lib.js')");
    EXPECT_EQ(eval("libRuns + ',' + libVersion"), "2,1") << "ran twice, compiled once";
    eval("__cleanScript('lib.js'); require('lib.js')");
    EXPECT_EQ(eval("libVersion"), "2") << "read again after __cleanScript";
}

TEST_F(HostTest, RequireOfAMissingFileLogsAndEndsTheScript) {
    launch();
    testing::internal::CaptureStdout();
    // The variable after stays false if neither the catch block nor the statement behind it runs,
    // and the last check reads it with a new script to show that scripts still work.
    EXPECT_EQ(eval("var after = false; try { require('missing/file.js'); } catch (e) {} after = true;"),
              "<uncatchable>");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("missing/file.js"), std::string::npos) << out;
    EXPECT_EQ(eval("after"), "false");
}

// Objects whose collection the tests can count.
int trackedFinalized = 0;
void finalizeTracked(JS::GCContext*, JSObject*) { ++trackedFinalized; }
const JSClassOps trackedOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, finalizeTracked};
// Foreground finalizing runs the finalizer on the thread that collects, so the plain int needs no
// lock and is up to date when JS_GC returns.
const JSClass trackedClass = {"Tracked", JSCLASS_FOREGROUND_FINALIZE, &trackedOps};
bool makeTracked(JSContext* cx, unsigned argc, JS::Value* vp) {
    JSObject* obj = JS_NewObjectWithGivenProto(cx, &trackedClass, nullptr);
    if (!obj) return false;
    JS::CallArgsFromVp(argc, vp).rval().setObject(*obj);
    return true;
}

TEST_F(HostTest, GcRootsKeepObjectsUntilRemoved) {
    launch();
    JS::RootedObject global(cx(), host()->mainGlobal());
    // The context must be in the realm of the main global before a function is defined on it.
    JSAutoRealm realm(cx(), global);
    ASSERT_TRUE(JS_DefineFunction(cx(), global, "makeTracked", makeTracked, 0, 0));
    // The counter is shared by the whole process, so it is reset before the objects of this test
    // are made.
    trackedFinalized = 0;
    // The enclosing function keeps the object out of global variables and out of the script's
    // result, which leaves the added root as its one reference.
    eval("(function () { __jsc__.addGCRootObject(makeTracked()); })();");
    eval("(function () { var o = makeTracked(); __jsc__.addGCRootObject(o); __jsc__.removeGCRootObject(o); })();");
    eval("(function () { makeTracked(); })();");
    JS_GC(cx());
    // Of the three objects, one is still rooted, one had its root removed and one never had a
    // root, so exactly two are finalized.
    EXPECT_EQ(trackedFinalized, 2) << "the rooted object survives, the other two go";
}

}  // namespace
