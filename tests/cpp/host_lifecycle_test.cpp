// Start-up order, the registration list, restart and the application hooks.
#include <vector>

#include "cocos2d.h"
#include "game_fixture.h"

using namespace cocos2d;

namespace {

// Tests compare this with the live list by ==, so the order counts as well as the contents: the
// default natives first, then the module callbacks in their own order.
std::vector<RegistrationCallback> expectedLaunchList() {
    std::vector<RegistrationCallback> list{registerDefaultNatives};
    for (RegistrationCallback callback : moduleRegistrationCallbacks()) list.push_back(callback);
    return list;
}

// A callback a test adds before launch: publishes whether the host is the
// engine's script engine at the moment a script asks.
bool engineInstalled(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setBoolean(ScriptEngineManager::currentEngine() == ScriptingCore::getInstance());
    return true;
}
// Has to be added before launch, because launching is what runs the registered callbacks against
// the new global.
void defineEngineProbe(JSContext* cx, JS::HandleObject global) {
    JS_DefineFunction(cx, global, "engineInstalled", engineInstalled, 0, 0);
}

}  // namespace

TEST_F(HostTest, StartUpRunsPrepareCallbacksBootThenMain) {
    // Records what exists when the prepare script runs. Four times "undefined" means it comes
    // before the callbacks, the probe's included. It also makes a cc object, which the later
    // registration has to extend and not replace.
    game.write("script/jsb_prepare.js",
               "var atPrepare = [typeof __jsc__, typeof log, typeof sys, typeof engineInstalled].join();\n"
               "var cc = {fromPrepare: true};\n");
    // Object.keys lists properties in the order they were created, and the filter keeps that order
    // and not the order of the namespaces array. That is how the creation order of the namespaces
    // becomes visible.
    game.write("script/jsb_boot.js",
               "var namespaces = ['__jsc__','sys','cp','gl','ccui','ccs','sp','jsb'];\n"
               "var atBoot = Object.keys(this).filter(function (k) { return namespaces.indexOf(k) >= 0; }).join();\n"
               "var engineAtBoot = engineInstalled();\n");
    game.write("main.js", "var engineAtMain = engineInstalled();\n");

    ScriptingCore::getInstance()->addRegistrationCallback(defineEngineProbe);
    launch();

    EXPECT_EQ(eval("atPrepare"), "undefined,undefined,undefined,undefined");
    // Namespaces appear in the order of the callbacks that make them (the core
    // manual registration, second, makes jsb).
    EXPECT_EQ(eval("atBoot"), "__jsc__,jsb,sys,cp,gl,ccui,ccs,sp");
    // The probe answers false in the boot script and true in main.js, so the engine is installed
    // between the two.
    EXPECT_EQ(eval("engineAtBoot"), "false");
    EXPECT_EQ(eval("engineAtMain"), "true");
    EXPECT_EQ(eval("cc.fromPrepare"), "true") << "an existing cc is kept";
}

TEST_F(HostTest, RegistrationListAcrossRestart) {
    launch();
    EXPECT_EQ(registrationCallbacks, expectedLaunchList());
    ASSERT_EQ(registrationCallbacks.size(), 27u);

    eval("var fromFirstRuntime = 1");
    JSObject* firstGlobal = host()->mainGlobal();

    // After these two calls the list holds the default natives alone. The next launch appends the
    // module callbacks to that and ends at 27 again; appending to the old list would have doubled
    // them.
    host()->shutdownRuntime();
    host()->initRegistration();
    EXPECT_EQ(registrationCallbacks, std::vector<RegistrationCallback>{registerDefaultNatives});

    ASSERT_TRUE(app->launch());
    EXPECT_EQ(registrationCallbacks, expectedLaunchList());
    EXPECT_NE(host()->mainGlobal(), nullptr);
    EXPECT_EQ(eval("typeof fromFirstRuntime"), "undefined") << "the global is fresh";
    (void)firstGlobal;
}

// The property names the conversions read and write are pinned per runtime:
// a runtime made again (often at the same context address) pins its own.
TEST_F(HostTest, ValueObjectsConvertInARuntimeMadeAgain) {
    // Goes through the conversions in both directions: script objects into a native point and
    // size, then back into new script objects. The join turns the four numbers into one string to
    // compare.
    const char* roundTrip =
        "var n = new cc.Node(); n.setPosition({x: 3, y: 4}); n.setContentSize({width: 5, height: 6});"
        "var p = n.getPosition(), s = n.getContentSize(); [p.x, p.y, s.width, s.height].join()";
    for (int runtime = 0; runtime < 3; ++runtime) {
        if (runtime == 0) {
            launch();
        } else {
            host()->shutdownRuntime();
            host()->initRegistration();
            ASSERT_TRUE(app->launch());
        }
        EXPECT_EQ(eval(roundTrip), "3,4,5,6") << "runtime " << runtime;
        // A property name that the runtime didn't keep rooted could be collected here, so the same
        // script runs again afterwards.
        JS_GC(cx());
        EXPECT_EQ(eval(roundTrip), "3,4,5,6") << "runtime " << runtime << " after a GC";
    }
}

TEST_F(HostTest, DirectorRestartSendsRestartEventOnNextFrame) {
    // The script counts its own runs within one global. It would reach 2 if the restart reused the
    // old global, so 1 after the restart shows that main.js ran in a fresh one.
    game.write("main.js", "var started = (typeof started === 'undefined') ? 1 : started + 1;\n");
    launch();
    eval("var marker = 'old runtime'");

    host()->requestDirectorRestart();
    EXPECT_EQ(eval("marker"), "old runtime") << "nothing happens until the next frame";

    // The restart is carried out inside this frame, so the old variables are gone by the time it
    // returns.
    frame();
    EXPECT_EQ(eval("typeof marker"), "undefined");
    EXPECT_EQ(eval("started"), "1");
    EXPECT_EQ(registrationCallbacks.size(), 27u);
    EXPECT_EQ(ScriptEngineManager::currentEngine(), host());
}

TEST_F(HostTest, EngineInterfaceDefaults) {
    launch();
    EXPECT_EQ(host()->getEngineKind(), 2);
    EXPECT_EQ(host()->runSourceText("x = 1"), 0);
    EXPECT_EQ(host()->runScriptAtPath("main.js"), 0);
    EXPECT_EQ(host()->callGlobalFunctionByName("f"), 0);
    EXPECT_FALSE(host()->reportAssert("a", "b"));
    // A null event is accepted and gives the same 0 as the event kind tried next.
    EXPECT_EQ(host()->dispatchScriptEvent(nullptr), 0);
    EngineScriptEvent unhandled{7, nullptr};
    EXPECT_EQ(host()->dispatchScriptEvent(&unhandled), 0);
}

TEST_F(HostTest, GlobalHasStandardClassesAndReflectParseButNoDebugger) {
    launch();
    EXPECT_EQ(eval("typeof Reflect.parse"), "function");
    // The three typeof results are joined without a separator, so one missing class changes the
    // string.
    EXPECT_EQ(eval("typeof Map + typeof JSON.parse + typeof Promise"), "functionfunctionfunction");
    EXPECT_EQ(eval("typeof Debugger"), "undefined");
}

TEST_F(HostTest, LaunchWithExistingViewKeepsIt) {
    launch();
    GLView* view = Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "Quillomar");
    EXPECT_EQ(view->getFrameSize(), Size(960, 540));
    EXPECT_FLOAT_EQ(Director::getInstance()->getAnimationInterval(), 1.0f / 60);

    // The new title acts as a marker: a launch that applied the title again would put back
    // "Quillomar".
    view->setViewName("renamed");
    host()->shutdownRuntime();
    host()->initRegistration();
    ASSERT_TRUE(app->launch());
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), view) << "no second view";
    EXPECT_EQ(view->getViewName(), "renamed") << "the title is not applied again";
}

TEST_F(HostTest, BackgroundAndForegroundNotifyScriptsAndPauseAudio) {
    launch();
    // A snapshot taken while the event is being sent. The state after enterBackground or
    // enterForeground returns can't show what was changed before the event and what after it.
    struct Seen {
        std::string name;
        bool animating;
        bool musicPaused;
    };
    std::vector<Seen> seen;
    auto* audio = CocosDenshion::SimpleAudioEngine::getInstance();
    auto record = [&](EventCustom* event) {
        seen.push_back({event->getEventName(), Director::getInstance()->isAnimating(), audio->isBackgroundMusicPaused()});
    };
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addCustomEventListener("game_on_hide", record);
    dispatcher->addCustomEventListener("game_on_show", record);

    app->enterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    EXPECT_TRUE(audio->areAllEffectsPaused());

    app->enterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_FALSE(audio->isBackgroundMusicPaused());
    EXPECT_FALSE(audio->areAllEffectsPaused());

    // The director changes before the event is sent, the audio after it.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, "game_on_hide");
    EXPECT_FALSE(seen[0].animating);
    EXPECT_FALSE(seen[0].musicPaused);
    EXPECT_EQ(seen[1].name, "game_on_show");
    EXPECT_TRUE(seen[1].animating);
    EXPECT_TRUE(seen[1].musicPaused);
}

TEST_F(HostTest, TopLevelThrowIsReportedAndTheHostGoesOn) {
    game.write("main.js", "var before = 1;\n\nthrow new Error('boom');\n");
    // Both captures have to start before launch, since main.js throws during it: the error goes to
    // stderr and the failed evaluation to stdout.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    launch();
    std::string err = testing::internal::GetCapturedStderr();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(err.find(game.path("main.js").string() + ":3:Error: boom\n"), std::string::npos) << err;
    EXPECT_NE(out.find("Evaluating main.js failed (evaluatedOK == JS_FALSE)"), std::string::npos) << out;
    // A pending exception left on the context would get in the way of the evaluations that follow.
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    EXPECT_EQ(eval("before"), "1");
    frame();
    EXPECT_EQ(eval("1 + 1"), "2");
}

TEST_F(HostTest, RunLaunchesLoopsAndReturnsExitCode) {
    game.write("main.js", "var mainRan = true;\n");
    // The application is made here without the fixture's launch, because run does the launching
    // itself.
    app = std::make_unique<AppDelegate>();
    int frames = 0;
    // The loop runs frames until something ends it; a quit request ends the
    // director at the next frame and run returns the exit code.
    Director::getInstance()->getScheduler()->schedule(
        [&](float) {
            // The request is made on the third call and the loop stops at a later frame, so the
            // count checked below is a lower bound.
            if (++frames == 3) Application::requestQuit();
        },
        this, 0, false, "quit-after-three-frames");
    EXPECT_EQ(app->run(), 0);
    EXPECT_GE(frames, 3);
    EXPECT_EQ(Director::getInstanceIfAlive(), nullptr) << "the director purged itself";
}

TEST(AppDelegateTest, AsksForAnRgba8888ContextWithDepth24AndStencil8) {
    // Differs from the expected attributes in each of the six fields, so none of them can pass by
    // being left over.
    GLContextAttrs other = {5, 6, 5, 0, 16, 0};
    GLView::setGLContextAttrs(other);
    AppDelegate app;
    app.setupGLContextAttributes();
    GLContextAttrs asked = GLView::getGLContextAttrs();
    EXPECT_EQ(std::vector<int>({asked.redBits, asked.greenBits, asked.blueBits, asked.alphaBits, asked.depthBits,
                                asked.stencilBits}),
              std::vector<int>({8, 8, 8, 8, 24, 8}));
}

// QUILLOMAR_TEST_GC_EACH_FRAME (a script test's gc-each-frame) collects and
// compacts at every frame, in a runtime made again by a restart too; the
// runtime's end stops it.
TEST_F(HostTest, TheTestModeCollectsAtEveryFrame) {
    // Set before launch and kept through the restart, so that both runtimes start with the mode
    // on.
    setenv("QUILLOMAR_TEST_GC_EACH_FRAME", "1", 1);
    launch();
    Director::getInstance()->startAnimation();
    // Asks for the context at each call, because the restart replaces it and a stored pointer
    // would be stale.
    auto majorCollections = [&] { return JS_GetGCParameter(cx(), JSGC_MAJOR_GC_NUMBER); };
    uint32_t before = majorCollections();
    frame();
    frame();
    EXPECT_GE(majorCollections(), before + 2);

    host()->requestDirectorRestart();
    frame();  // the restart
    // Read again because the counter belongs to the runtime, and the restart has made a new one.
    // The earlier number says nothing about it.
    before = majorCollections();
    frame();
    EXPECT_GE(majorCollections(), before + 1);
    // The variable belongs to the whole process, so leaving it set would carry the mode into later
    // tests.
    unsetenv("QUILLOMAR_TEST_GC_EACH_FRAME");
}
