// The ccs module beyond what its script test sees: its log source, engine
// objects it never saw reaching scripts as their own classes through the
// rows' declared classes (under each collection), maps of records without a
// JS class, an existing `ccs` value, and a restart (with a UI action playing).
#include <string>

#include "cocostudio/CocoStudio.h"
#include "conversion_test_fixture.h"
#include "game_fixture.h"
#include "jsb_cocos2dx_studio_auto.h"

using namespace cocos2d;
using namespace cocostudio;

namespace {

// The realm stays entered between steps, so natives and JS values pass freely between C++ and
// script. Each test puts collect() between making an object and looking at it again, so that a JS
// object lost or wrongly moved by the collector shows up as a failed comparison.
class StudioModuleTest : public LaunchedHostTest, public testing::WithParamInterface<GcMode> {
protected:
    // Collects as the test's mode asks, moving what can move.
    void collect() {
        // A mode that is neither Full nor Shrink matches neither test, so collect() then does
        // nothing and the test runs without a forced collection.
        if (GetParam() == GcMode::Full) JS_GC(cx());
        // A shrinking collection compacts the heap and can change the address of a live object, so
        // values held in C++ across it have to be rooted.
        if (GetParam() == GcMode::Shrink) JS::NonIncrementalGC(cx(), JS::GCOptions::Shrink, JS::GCReason::API);
    }
    // Sets the script global `name` to the JS object of `native`.
    template <class T>
    void expose(const char* name, T* native) {
        JS::RootedValue value(cx(), native_to_jsval(cx(), native));
        JS::RootedObject global(cx(), host()->mainGlobal());
        // A fatal assertion returns from this helper alone; the calling test carries on, and its
        // next eval would then find the global missing.
        ASSERT_TRUE(JS_SetProperty(cx(), global, name, value));
    }
};

TEST_P(StudioModuleTest, AFrameTheEngineMadeArrivesAsItsOwnClassThroughTheFramesOfATimeline) {
    timeline::Timeline* line = timeline::Timeline::create();
    auto* position = new timeline::PositionFrame();
    auto* scale = new timeline::ScaleFrame();
    line->addFrame(position);
    line->addFrame(scale);
    // Drops the reference that came with `new`, leaving the timeline's own to keep the frame
    // alive.
    position->release();
    scale->release();
    expose("line", line);
    collect();
    // Script has not met these frames before: their JS objects are made during this call, from
    // natives built in C++. An array turns into text joined by commas, hence "2,true,true".
    EXPECT_EQ(eval("var frames = line.getFrames();"
                   "[frames.length, frames[0] instanceof ccs.PositionFrame, frames[1] instanceof ccs.ScaleFrame]"),
              "2,true,true");
    collect();
    // The array is built anew on every call, but its elements are not: a native keeps one JS
    // object. The global `frames` still holds the first array, so its elements outlive the
    // collection and can be compared by identity.
    EXPECT_EQ(eval("var again = line.getFrames(); [again !== frames, again[0] === frames[0], again[1] === frames[1]]"),
              "true,true,true");

    // A result declared as a frame, as the rows convert it.
    auto* visible = new timeline::VisibleFrame();
    // The declared type is the base class while the object is a VisibleFrame, so the JS class has
    // to come from the object itself and not from the declaration.
    JS::RootedValue value(cx(), jsb::Result<timeline::Frame*>::to(cx(), visible));
    JS::RootedObject global(cx(), host()->mainGlobal());
    ASSERT_TRUE(JS_SetProperty(cx(), global, "visible", value));
    collect();
    EXPECT_EQ(eval("visible instanceof ccs.VisibleFrame"), "true");
    // This was the last reference, so the native dies here while the global `visible` still holds
    // its JS object, which must now report itself invalid.
    visible->release();
    EXPECT_EQ(eval("__isObjectValid(visible)"), "false");
}

TEST_P(StudioModuleTest, RecordsWithoutAJSClassAreUndefinedInTheirMapAndEmptyNamesAreLeftOut) {
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    auto* walking = new ArmatureData();
    auto* unnamed = new ArmatureData();
    auto* animation = new AnimationData();
    manager->addArmatureData("walker", walking, "walker.json");
    // Added without a file name, so it must not appear among the records of walker.json below.
    manager->addArmatureData("", unnamed);
    manager->addAnimationData("walk", animation);
    for (Ref* r : std::initializer_list<Ref*>{walking, unnamed, animation}) r->release();
    // Fatal, because the next line dereferences the result.
    ASSERT_NE(manager->recordsOfFile("walker.json"), nullptr);
    EXPECT_EQ(manager->recordsOfFile("walker.json")->armatures, std::vector<std::string>{"walker"});

    collect();
    // Reading a missing property also gives undefined, so the `in` test is what proves that the
    // walker key exists. The list of names shows that the record with the empty name has no key.
    EXPECT_EQ(eval("var m = ccs.ArmatureDataManager.getInstance(), datas = m.getArmatureDatas();"
                   "JSON.stringify(Object.getOwnPropertyNames(datas)) + ' ' + ('walker' in datas) + ' ' + datas.walker"),
              "[\"walker\"] true undefined");
    collect();
    EXPECT_EQ(eval("var a = m.getAnimationDatas().walk; [a instanceof ccs.AnimationData, a === m.getAnimationDatas().walk]"),
              "true,true");
    // The manager held the last references to the records, so destroying it ends both its own
    // native and the animation data; `m` and `a` remain as JS objects without one.
    ArmatureDataManager::destroyInstance();
    EXPECT_EQ(eval("__isObjectValid(m) + ' ' + __isObjectValid(a)"), "false false");
}

INSTANTIATE_TEST_SUITE_P(UnderEachGcMode, StudioModuleTest, allGcModes(), gcModeName);

class StudioFailureTest : public LaunchedHostTest {};

TEST_F(StudioFailureTest, FailuresNameTheModulesSourceFile) {
    testing::internal::CaptureStdout();
    // Borrows a getter for an object of an unrelated class, so the native behind `this` is not an
    // ActionObject.
    std::string result = eval("ccs.ActionObject.prototype.getLoop.call(new ccs.Timeline())");
    std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, "<exception: Error: js_cocos2dx_studio_ActionObject_getLoop : Invalid Native Object>");
    // The message is searched in two pieces because the source line number stands between them,
    // and the test does not fix its value.
    EXPECT_NE(logged.find("jsb: ERROR: File ..\\auto\\jsb_cocos2dx_studio_auto: Line: "), std::string::npos) << logged;
    EXPECT_NE(logged.find(", Function: js_cocos2dx_studio_ActionObject_getLoop\n"
                          "js_cocos2dx_studio_ActionObject_getLoop : Invalid Native Object\n"),
              std::string::npos)
        << logged;
    expectFailure("new ccs.ComAudio().stopBackgroundMusic(1, 2)",
                  "js_cocos2dx_studio_ComAudio_stopBackgroundMusic : wrong number of arguments", nullptr);
    // A plain object has no native behind it, so it fails as an argument just as a wrong `this`
    // does above, under the name of the function called.
    expectFailure("ccs.ComRender.create({}, 'r')", "Invalid Native Object", "js_cocos2dx_studio_ComRender_create");
    expectFailure("new ccs.ComRender({}, 'r')", "Invalid Native Object", "js_cocos2dx_studio_ComRender_constructor");
    expectFailure("new ccs.ActionObject().initWithBinary(null, null, null)",
                  "js_cocos2dx_studio_ActionObject_initWithBinary : Error processing arguments",
                  "js_cocos2dx_studio_ActionObject_initWithBinary");
}

class StudioRegistrationTest : public LaunchedHostTest {};

TEST_F(StudioRegistrationTest, AnExistingCcsValueGetsTheClasses) {
    // `before` keeps the first module object reachable after the global is replaced, for the
    // instanceof check at the end.
    EXPECT_EQ(eval("var before = ccs; ccs = {mine: 1}; var mine = ccs; 'Timeline' in ccs"), "false");
    JS::RootedObject global(cx(), host()->mainGlobal());
    js_cocos2dx_studio_registerAll(cx(), global);
    // The 47 names are the module's 46, as counted after the restart in the next test, plus
    // `mine`: registration adds to the object it finds and does not replace it.
    EXPECT_EQ(eval("[ccs === mine, ccs.mine, Object.getOwnPropertyNames(ccs).length, typeof ccs.Timeline.create]"),
              "true,1,47,function");
    // The type records stay the first registration's.
    EXPECT_EQ(eval("ccs.Timeline.create() instanceof before.Timeline"), "true");
}

TEST_F(StudioRegistrationTest, ARestartRegistersTheModuleAfresh) {
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    EXPECT_EQ(eval("ccs.ArmatureDataManager.getInstance() instanceof ccs.ArmatureDataManager"), "true");
    // The realm entered here belongs to the global that the restart discards, so it is left first
    // and entered again on the new main global. The request itself restarts nothing; the following
    // frame() does.
    realm.reset();
    host()->requestDirectorRestart();
    frame();
    realm.emplace(cx(), host()->mainGlobal());
    // The native singleton outlives the runtime at the same address, so the new runtime has to
    // give it a JS object of its own newly registered class.
    EXPECT_EQ(ArmatureDataManager::getInstance(), manager);
    EXPECT_EQ(eval("[Object.getOwnPropertyNames(ccs).length, ccs.ArmatureDataManager.getInstance() instanceof "
                   "ccs.ArmatureDataManager, ccs.Timeline.create().getFrames().length, typeof ccs.Armature.extend]"),
              "46,true,0,function");
}

// A UI action playing at a restart: the restart takes its step with every
// schedule, so it stops and is forgotten with the runtime whose nodes it
// moves, its CallFunc never run.
TEST_F(StudioRegistrationTest, ARestartWithAPlayingUIActionStopsAndForgetsIt) {
    eval("var scene = new cc.Scene(), button = new cc.Node(), ended = 0;"
         "button.setName('button'); scene.addChild(button);"
         "var manager = ccs.ActionManager.getInstance();"
         "manager.initWithDictionaryEx('ui/panel.json', JSON.stringify({actions: [{name: 'slide', nodes: [{node: "
         "    'button', frames: [{frame: 0, x: 0}, {frame: 1000, x: 1000}]}]}]}), scene);"
         "manager.playActionByName('ui/panel.json', 'slide', cc.CallFunc.create(function () { ended++; }));"
         "cc.director.runWithScene(scene);");
    frame();
    frame();
    auto* action = ActionManagerEx::getInstance()->getActionByName("ui/panel.json", "slide");
    ASSERT_NE(action, nullptr);
    // Keeps the action alive for the checks after the restart, when its manager no longer holds
    // it; the release at the end of the test pairs with this.
    action->retain();
    ASSERT_TRUE(action->isPlaying());
    EXPECT_EQ(eval("button.getPositionX() > 0"), "true") << "stepped by the director's frames";
    eval("__restartVM()");
    realm.reset();
    frame();  // the restart
    realm.emplace(cx(), host()->mainGlobal());
    EXPECT_FALSE(action->isPlaying());
    // Asked from the new runtime, so this shows that the engine's manager itself forgot the
    // action, not merely that the old script objects are gone.
    EXPECT_EQ(eval("ccs.ActionManager.getInstance().getActionByName('ui/panel.json', 'slide')"), "null");
    action->simulationActionUpdate(100.0f);  // past its end: nothing is left to end
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    action->release();
}

}  // namespace
