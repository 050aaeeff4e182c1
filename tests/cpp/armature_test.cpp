// The armature runtime below the scripts: armature files that are not what
// they claim, back pointers to bones and armatures that are gone, and a
// restart while an armature plays with both event callbacks set, and
// asynchronous loads that outlive their runtime or their manager, or finish
// in either order, and chains of bones far deeper than the stack.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "2d/Scene.h"
#include "2d/SpriteFrameCache.h"
#include "base/AsyncTaskPool.h"
#include "base/Scheduler.h"
#include "bridge/function_wrapper.h"
#include "build_paths.h"
#include "cocostudio/CocoStudio.h"
#include "game_fixture.h"
#include "host/script_holder.h"
#include "host/scripting_core.h"
#include "live_counts.h"

using namespace cocostudio;

namespace {

const std::filesystem::path kFixture = build_paths::armatureFixtureDir;

std::string readFixture(const std::string& name) {
    std::ifstream in(kFixture / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ArmatureTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        for (const char* name : {"armature/hero.json", "armature/body.png", "armature/arm.png"})
            game.write(name, readFixture(name));
    }
    void TearDown() override {
        ArmatureDataManager::destroyInstance();
        ScriptSceneTest::TearDown();
    }
    // A full collection: the script objects of natives nothing else holds go.
    void collect() {
        JS_GC(cx());
        JS::PrepareForFullGC(cx());
        JS::NonIncrementalGC(cx(), JS::GCOptions::Shrink, JS::GCReason::API);
    }
};

TEST_F(ArmatureTest, FilesThatAreNotArmatureFilesAddNothing) {
    // Each is refused whole: not one of its records is kept.
    const std::vector<std::string> bad = {
        "",
        "[]",
        "{\"armatures\": {}}",
        "{\"armatures\": [{\"name\": \"a\", \"bones\": [{\"name\": \"b\", \"parent\": \"later\"}, {\"name\": \"later\"}]}]}",
        "{\"armatures\": [{\"name\": \"a\", \"bones\": [{\"name\": \"b\"}, {\"name\": \"b\"}]}]}",
        "{\"armatures\": [{\"name\": \"a\", \"bones\": [{\"name\": \"b\", \"parent\": \"b\"}]}]}",
        "{\"armatures\": [{\"name\": \"a\", \"bones\": [{\"name\": \"b\", \"x\": \"1\"}]}]}",
        "{\"armatures\": [{\"name\": \"\"}]}",
        "{\"armatures\": [{\"name\": \"a\"}], \"animations\": [{\"name\": \"a\", \"movements\": "
        "[{\"name\": \"m\", \"duration\": 10, \"bones\": [{\"name\": \"b\", \"frames\": [{\"frame\": 11}]}]}]}]}",
        "{\"animations\": [{\"name\": \"a\", \"movements\": [{\"name\": \"m\", \"duration\": 10, \"bones\": "
        "[{\"name\": \"b\", \"frames\": [{\"frame\": 5}, {\"frame\": 5}]}]}]}]}",
        "{\"animations\": [{\"name\": \"a\", \"movements\": [{\"name\": \"m\", \"duration\": -1}]}]}",
        "{\"animations\": [{\"name\": \"a\", \"movements\": [{\"name\": \"m\", \"duration\": 1e300}]}]}",
        "{\"animations\": [{\"name\": \"a\", \"movements\": [{\"name\": \"m\", \"loop\": 1}]}]}",
        "{\"animations\": [{\"name\": \"a\", \"movements\": [{\"name\": \"m\"}, {\"name\": \"m\"}]}]}",
        // Nested far deeper than any stack would take recursively.
        std::string(100000, '[') + std::string(100000, ']'),
    };
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    for (std::size_t i = 0; i < bad.size(); ++i) {
        std::string path = "bad" + std::to_string(i) + ".json";
        game.write(path, bad[i]);
        manager->addArmatureFileInfo(path);
        EXPECT_TRUE(manager->getArmatureDatas().empty()) << bad[i].substr(0, 200);
        EXPECT_TRUE(manager->getAnimationDatas().empty()) << bad[i].substr(0, 200);
        EXPECT_EQ(manager->recordsOfFile(path), nullptr) << "not recorded as loaded: " << i;
    }
    manager->addArmatureFileInfo("missing.json");
    EXPECT_TRUE(manager->getArmatureDatas().empty());

    manager->addArmatureFileInfo("armature/hero.json");
    ArmatureData* hero = manager->getArmatureData("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->boneNames, (std::vector<std::string>{"body", "arm"}));
    EXPECT_EQ(hero->getBoneData("arm")->parentName, "body");
    AnimationData* animation = manager->getAnimationData("hero");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->movementNames, (std::vector<std::string>{"walk", "wave"}));
    MovementBoneData* body = animation->getMovement("walk")->getMovementBoneData("body");
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->frameList.size(), 3u);
    EXPECT_EQ(body->getFrameData(1)->strEvent, "step");
    EXPECT_FLOAT_EQ(body->getFrameData(1)->x, 30.0f);
}

TEST_F(ArmatureTest, BackPointersReadNullOnceTheirObjectsAreGone) {
    ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/hero.json");
    Bone* bone = Bone::create("child");
    bone->retain();
    Armature* armature = Armature::create("hero");
    armature->retain();
    {
        Bone* parent = Bone::create("parent");
        parent->retain();
        bone->setParentBone(parent);
        BatchNode* batch = BatchNode::create();
        batch->retain();
        armature->setBatchNode(batch);
        armature->setParentBone(parent);
        EXPECT_EQ(bone->getParentBone(), parent);
        parent->release();
        batch->release();
    }
    frame();  // the autorelease pool lets them go
    EXPECT_EQ(bone->getParentBone(), nullptr);
    EXPECT_EQ(armature->getParentBone(), nullptr);
    EXPECT_EQ(armature->getBatchNode(), nullptr);

    // An animation and a tween outliving their armature and bone step nothing.
    ArmatureAnimation* animation = armature->getAnimation();
    animation->retain();
    Tween* tween = armature->getBone("arm")->getTween();
    tween->retain();
    animation->setFrameEventCallFunc([](Bone*, const std::string&, int, int) { FAIL() << "no bone is left"; });
    animation->play("walk");
    armature->release();
    frame();  // the autorelease pool lets the armature go
    EXPECT_EQ(animation->getArmature(), nullptr);
    EXPECT_EQ(tween->getBone(), nullptr);
    animation->update(10.5f / 60.0f);
    tween->update(10.5f / 60.0f);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 10);
    EXPECT_EQ(tween->getCurrentFrameIndex(), 10);
    tween->release();
    animation->release();
    bone->release();
}

TEST_F(ArmatureTest, ARestartWhilePlayingLeavesNoHolderOrRoot) {
    LiveCounts counts;
    for (int round = 0; round < 30; ++round) {
        eval("ccs.ArmatureDataManager.getInstance().addArmatureFileInfo('armature/hero.json');"
             "var heard = [];"
             "var hero = ccs.Armature.create('hero');"
             "var target = {};"
             "hero.getAnimation().setMovementEventCallFunc(function (a, t, id) { heard.push(t + id); }, target);"
             "hero.getAnimation().setFrameEventCallFunc(function (b, e) { heard.push(e); }, target);"
             "hero.getAnimation().play('walk');"
             "hero.getBone('arm').addDisplay(new cc.Sprite(), 2);");
        auto* hero = nativeOf<Armature>("hero");
        ASSERT_NE(hero, nullptr);
        hero->retain();
        hero->update(11.0f / 60.0f);
        EXPECT_EQ(eval("heard.join()"), "0walk,step");
        realm.reset();
        host()->shutdownRuntime();
        host()->initRegistration();
        ASSERT_TRUE(app->launch());
        realm.emplace(cx(), host()->mainGlobal());
        // The old runtime's holders are disarmed: the armature plays on and
        // its events reach nothing.
        hero->update(20.0f / 60.0f);
        hero->getAnimation()->play("wave");
        hero->update(20.0f / 60.0f);
        EXPECT_EQ(eval("typeof heard"), "undefined");
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
        hero->release();
        frame();
        counts.checkRound(round);
    }
}

TEST_F(ArmatureTest, ALoadInFlightAtARestartFinishesWithoutCallingScripts) {
    const std::size_t holders = ScriptHolder::liveCount();
    eval("var heard = [];"
         "ccs.ArmatureDataManager.getInstance().addArmatureFileInfoAsync('armature/hero.json',"
         "    function (p) { heard.push(p); }, {});");
    frame();
    EXPECT_EQ(ScriptHolder::liveCount(), holders + 1) << "the engine keeps the progress holder";
    realm.reset();
    host()->shutdownRuntime();
    host()->initRegistration();
    ASSERT_TRUE(app->launch());
    realm.emplace(cx(), host()->mainGlobal());
    eval("var heard = [];");
    auto* manager = ArmatureDataManager::getInstance();
    for (int i = 0; i < 2000 && !manager->getAnimationData("hero"); ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(manager->getAnimationData("hero"), nullptr) << "the load finished";
    frame();
    EXPECT_EQ(eval("heard.length"), "0");
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    EXPECT_EQ(ScriptHolder::liveCount(), holders) << "and let its holder go";
}

TEST_F(ArmatureTest, ALoadWhoseManagerIsDestroyedAddsNothingAndLetsItsTargetGo) {
    const std::size_t holders = ScriptHolder::liveCount();
    eval("var heard = [];"
         "ccs.ArmatureDataManager.getInstance().addArmatureFileInfoAsync('armature/hero.json',"
         "    function (p) { heard.push(p); }, {});"
         "ccs.ArmatureDataManager.destroyInstance();");
    for (int i = 0; i < 2000 && ScriptHolder::liveCount() > holders; ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(ScriptHolder::liveCount(), holders);
    EXPECT_EQ(eval("heard.length"), "0");
    EXPECT_EQ(ArmatureDataManager::getInstance()->getAnimationData("hero"), nullptr);
}

// Mistakes in what a game gives the armature runtime that are kept rather
// than refused, each said in one line: an unknown key (on standard output,
// with the file, the object, a key frame by its frame, and the key; the file
// still loads), and a
// callback that is no function (on standard error, at each event, naming the
// native that stored it, even where no script line runs the engine).
TEST_F(ArmatureTest, MistakesKeptAreEachSaidInOneLine) {
    std::string typo = readFixture("armature/hero.json");
    typo.replace(typo.find("\"rotation\": 90"), 10, "\"rotaton\"");
    typo.replace(typo.find("\"loop\": false"), 6, "\"loops\"");
    game.write("armature/typo.json", typo);
    std::string control = readFixture("armature/hero.json");
    control.replace(control.find("\"event\": \"step\""), 7, "\"ev\\nent\"");
    game.write("armature/control.json", control);
    eval("var M = ccs.ArmatureDataManager.getInstance(); M.addArmatureFileInfo('armature/hero.json');");
    auto step = [&] {
        auto* hero = nativeOf<Armature>("hero");
        ASSERT_NE(hero, nullptr);
        hero->update(11.0f / 60.0f);  // a movement event and a frame event, with no script running
    };
    auto loadInFrames = [&] {
        for (int i = 0; i < 2000 && !ArmatureDataManager::getInstance()->getAnimationData("other"); ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        frame();
    };
    std::string other = readFixture("armature/hero.json");
    for (std::size_t at; (at = other.find("\"hero\"")) != std::string::npos;) other.replace(at, 6, "\"other\"");
    game.write("armature/other.json", other);
    eval("cc.director.runWithScene(new cc.Scene());");
    const struct {
        const char* script;
        std::function<void()> then;
        const char* out;  // the line on standard output, or null
        const char* err;  // the line on standard error, or null
    } rows[] = {
        {"var hero = ccs.Armature.create('hero'); hero.getAnimation().setMovementEventCallFunc(5);"
         "hero.getAnimation().play('walk');",
         step, nullptr, "js_cocos2dx_ArmatureAnimation_setMovementEventCallFunc: TypeError: 5 is not a function"},
        {"var hero = ccs.Armature.create('hero'); hero.getAnimation().setFrameEventCallFunc('x', {});"
         "hero.getAnimation().play('walk');",
         step, nullptr, "js_cocos2dx_ArmatureAnimation_setFrameEventCallFunc: TypeError: \"x\" is not a function"},
        {"M.addArmatureFileInfoAsync('armature/other.json', {}, null);", loadInFrames, nullptr,
         "jsb_Animation_addArmatureFileInfoAsyncCallFunc: TypeError: ({}) is not a function"},
        // Last: these files give "hero" anew.
        {"M.addArmatureFileInfo('armature/control.json');", [] {},
         "Armature file armature/control.json: animation \"hero\", movement \"walk\", bone \"body\", frame 10: the key "
         "\"ev\\x0aent\" is not known and is ignored",
         nullptr},
        {"M.addArmatureFileInfo('armature/typo.json');", [] {},
         "Armature file armature/typo.json: animation \"hero\", movement \"walk\", bone \"arm\", frame 20: the key "
         "\"rotaton\" is not known and is ignored\n"
         "Armature file armature/typo.json: animation \"hero\", movement \"wave\": the key \"loops\" is not known "
         "and is ignored",
         nullptr},
    };
    for (const auto& row : rows) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        eval(row.script);
        row.then();
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(out, row.out ? std::string(row.out) + "\n" : "") << row.script;
        EXPECT_EQ(err, row.err ? std::string(row.err) + "\n" : "") << row.script;
    }
    // The files loaded; an unknown key changed nothing.
    auto* manager = ArmatureDataManager::getInstance();
    EXPECT_NE(manager->recordsOfFile("armature/control.json"), nullptr);
    ASSERT_NE(manager->recordsOfFile("armature/typo.json"), nullptr);
    MovementData* walk = manager->getAnimationData("hero")->getMovement("walk");
    EXPECT_FLOAT_EQ(walk->getMovementBoneData("arm")->getFrameData(1)->skewX, 0.0f);
}

// Waits (a while at most) for a flag another thread sets.
bool waitFor(const std::atomic<bool>& flag) {
    for (int i = 0; i < 10000 && !flag; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag;
}

// Gates that hold the IO worker; whatever becomes of a case, they open at its
// end.
struct Gates {
    std::atomic<bool> releaseA{false}, releaseB{false}, aQueued{false}, bQueued{false};
};
struct OpenGates {
    std::shared_ptr<Gates> gates;
    ~OpenGates() { gates->releaseA = gates->releaseB = true; }
};

// Two loads started in one frame, one naming a sprite sheet and one not,
// finishing in the order they started or the other way round. The other way
// round comes of the frame rule: a load whose work is back in the frame it
// started in waits for the next frame, and a later load's completion may
// queue up before it. The worker is held by gates of the test so that the
// order is the same at every run.
TEST_F(ArmatureTest, TwoAsynchronousLoadsWithDifferentFlagsInBothCompletionOrders) {
    std::string other = readFixture("armature/hero.json");
    for (std::size_t at; (at = other.find("\"hero\"")) != std::string::npos;) other.replace(at, 6, "\"other\"");
    game.write("armature/other.json", other);
    game.write("armature/sheet.plist",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
               "<key>sheet-body</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
               "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
               "<key>sourceSize</key><string>{8,8}</string></dict></dict>"
               "<key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>");
    eval("cc.director.runWithScene(new cc.Scene());"
         "var M = ccs.ArmatureDataManager.getInstance();"
         "function heard(who) { return function (p) { calls.push(who + ':' + p + ':' + M.isAutoLoadSpriteFile()); }; }"
         "function start(file, sheet, who) {"
         "    if (sheet) M.addArmatureFileInfoAsync('armature/body.png', 'armature/sheet.plist', file, heard(who), null);"
         "    else M.addArmatureFileInfoAsync(file, heard(who), null);"
         "}");
    frame();
    const struct {
        bool firstNamesSheet;
        bool reversed;
        const char* heard;  // who finished when, and what the manager said then
    } cases[] = {
        {false, false, "A:0.5:false,B:1:false"},
        {false, true, "B:0.5:false,A:1:false"},
        {true, false, "A:0.5:true,B:1:true"},
        {true, true, "B:0.5:true,A:1:true"},
    };
    auto* manager = ArmatureDataManager::getInstance();
    auto* pool = cocos2d::AsyncTaskPool::getInstance();
    auto* frames = cocos2d::SpriteFrameCache::getInstance();
    auto io = cocos2d::AsyncTaskPool::TaskType::TASK_IO;
    for (const auto& c : cases) {
        const std::string name = std::string(c.firstNamesSheet ? "sheet then plain" : "plain then sheet") +
                                 (c.reversed ? ", the second finishing first" : "");
        manager->removeArmatureFileInfo("armature/hero.json");
        manager->removeArmatureFileInfo("armature/other.json");
        frames->removeSpriteFrames();
        // Shared with the worker's tasks and the queued function, which may
        // outlive a failed case; released at the end of the case.
        auto gates = std::make_shared<Gates>();
        OpenGates openAtTheEnd{gates};
        pool->enqueue(io, nullptr, nullptr, [gates] { waitFor(gates->releaseA); });
        eval(std::string("var calls = []; start('armature/other.json', ") + (c.firstNamesSheet ? "true" : "false") +
             ", 'A');");
        // Once this runs, A's completion is queued for the main thread.
        pool->enqueue(io, nullptr, nullptr, [gates] {
            gates->aQueued = true;
            waitFor(gates->releaseB);
        });
        eval(std::string("start('armature/hero.json', ") + (c.firstNamesSheet ? "false" : "true") + ", 'B');");
        pool->enqueue(io, nullptr, nullptr, [gates] { gates->bQueued = true; });
        if (c.reversed) {
            // Ahead of A's completion, in the frame both started in: B's
            // completion queues up before A's wait for the next frame.
            cocos2d::Director::getInstance()->getScheduler()->performFunctionInCocosThread([gates] {
                gates->releaseB = true;
                waitFor(gates->bQueued);
            });
        }
        gates->releaseA = true;
        ASSERT_TRUE(waitFor(gates->aQueued)) << name;
        if (!c.reversed) {
            // In order: B's work waits until A has finished.
            for (int i = 0; i < 2000 && eval("calls.length") != "1"; ++i) {
                frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            gates->releaseB = true;
        }
        // Reversed, only the queued function opens B's gate: opened from here,
        // B's completion could queue up beside A's before the first frame and
        // both would wait for the next one in the order they started.
        for (int i = 0; i < 2000 && eval("calls.length") != "2"; ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(eval("calls.join()"), c.heard) << name;
        EXPECT_EQ(manager->isAutoLoadSpriteFile(), c.firstNamesSheet) << name << ": the last load asked for";
        EXPECT_NE(manager->getAnimationData("hero"), nullptr) << name;
        EXPECT_NE(manager->getAnimationData("other"), nullptr) << name;
        EXPECT_NE(frames->getSpriteFrameByName("sheet-body"), nullptr) << name << ": the sheet's load loaded it";
    }
}

// Each mistake in a file's data is refused whole, with one line naming the
// file and the mistake: the records of the same names loaded before stay.
TEST_F(ArmatureTest, DataMistakesAddNothingAndAreSaidInOneLine) {
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    game.write("kept.json", R"({"armatures": [{"name": "twin", "bones": [{"name": "kept"}]}],
                                "animations": [{"name": "twin", "movements": [{"name": "kept"}]}]})");
    manager->addArmatureFileInfo("kept.json");
    const struct {
        const char* text;
        const char* logged;  // after "Armature file <file>: "
    } rows[] = {
        {R"({"armatures": [{"name": "twin", "bones": [{"name": "first"}]}, {"name": "twin", "bones": [{"name": "second"}]}]})",
         "armature \"twin\" is given twice"},
        {R"({"animations": [{"name": "twin", "movements": [{"name": "m"}]}, {"name": "twin"}]})",
         "animation \"twin\" is given twice"},
        {R"({"armatures": [{"name": "twin", "bones": [{"name": "b"}, {"name": "b"}]}]})",
         "armature \"twin\", bone \"b\" is given twice"},
        {R"({"animations": [{"name": "twin", "movements": [{"name": "m"}, {"name": "m"}]}]})",
         "animation \"twin\", movement \"m\" is given twice"},
        {R"({"animations": [{"name": "twin", "movements": [{"name": "m", "bones": [{"name": "b"}, {"name": "b"}]}]}]})",
         "animation \"twin\", movement \"m\", bone \"b\" is given twice"},
        {R"({"armatures": [{"name": "twin", "bones": [{"name": "b", "parent": "later"}, {"name": "later"}]}]})",
         "armature \"twin\", bone \"b\" names a parent not given before it"},
        {R"({"armatures": [{"name": "twin", "bones": [{"name": "b", "parent": "b"}]}]})",
         "armature \"twin\", bone \"b\" is its own parent"},
        {R"({"armatures": [{"name": "twin", "bones": [{"name": "b", "displays": [{"name": ""}]}]}]})",
         "armature \"twin\", bone \"b\", a display \"name\" is empty"},
        {R"({"animations": [{"name": "twin", "movements": [{"name": "m", "duration": 10, "bones": [{"name": "b", "frames": [{"frame": 11}]}]}]}]})",
         "animation \"twin\", movement \"m\", bone \"b\", a frame \"frame\" is not a whole number from 0 to 10"},
        {R"({"animations": [{"name": "twin", "movements": [{"name": "m", "duration": 10, "bones": [{"name": "b", "frames": [{"frame": 5}, {"frame": 5}]}]}]}]})",
         "animation \"twin\", movement \"m\", bone \"b\", a frame is not after the frame before it"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const std::string path = "mistake" + std::to_string(i) + ".json";
        game.write(path, rows[i].text);
        testing::internal::CaptureStdout();
        manager->addArmatureFileInfo(path);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Armature file " + path + ": " + rows[i].logged + "\n");
        EXPECT_EQ(manager->recordsOfFile(path), nullptr) << rows[i].text;
        EXPECT_EQ(manager->getArmatureDatas().size(), 1u) << rows[i].text;
        EXPECT_EQ(manager->getAnimationDatas().size(), 1u) << rows[i].text;
        ASSERT_NE(manager->getArmatureData("twin"), nullptr);
        EXPECT_EQ(manager->getArmatureData("twin")->boneNames, std::vector<std::string>{"kept"}) << rows[i].text;
        EXPECT_EQ(manager->getAnimationData("twin")->movementNames, std::vector<std::string>{"kept"}) << rows[i].text;
    }
    Armature* twin = Armature::create("twin");
    ASSERT_NE(twin, nullptr);
    EXPECT_NE(twin->getBone("kept"), nullptr) << "the armature of the file loaded";
}

// Bones each the parent of the next, far more of them than the stack has
// room for a frame per bone: read from a file, or joined by a script with
// addChildBone or addBone naming the one before. Each chain is made, shown,
// removed and freed, its script objects collected before it goes, so that
// the bones free one another.
TEST_F(ArmatureTest, ChainsOfBonesDeeperThanTheStackAreMadeShownRemovedAndFreed) {
    constexpr int kDepth = 100000;
    std::string chain = R"({"armatures": [{"name": "chain", "bones": [{"name": "b0", "x": 1})";
    for (int i = 1; i < kDepth; ++i)
        chain += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) + R"(", "x": 1})";
    game.write("chain.json", chain + "]}]}");
    eval("var scene = new cc.Scene(); cc.director.runWithScene(scene); var N = " + std::to_string(kDepth) + ";");
    frame();
    auto* scene = nativeOf<cocos2d::Scene>("scene");
    ASSERT_NE(scene, nullptr);
    const struct {
        const char* what;
        const char* make;  // puts the armature or top bone in the scene, tagged 1
    } cases[] = {
        {"a file", "ccs.ArmatureDataManager.getInstance().addArmatureFileInfo('chain.json');"
                   "scene.addChild(ccs.Armature.create('chain'), 0, 1);"},
        {"addChildBone", "(function () {"
                         "    var top = ccs.Bone.create('b0'), last = top;"
                         "    for (var i = 1; i < N; i++) { var b = ccs.Bone.create('b' + i); last.addChildBone(b); last = b; }"
                         "    scene.addChild(top, 0, 1);"
                         "})();"},
        {"addBone", "(function () {"
                    "    var a = ccs.Armature.create();"
                    "    for (var i = 0; i < N; i++) a.addBone(ccs.Bone.create('b' + i), i ? 'b' + (i - 1) : '');"
                    "    scene.addChild(a, 0, 1);"
                    "})();"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(eval(c.make), "undefined") << c.what;
        cocos2d::Node* shown = scene->getChildByTag(1);
        auto* armature = dynamic_cast<Armature*>(shown);
        Bone* top = armature ? armature->getBone("b0") : dynamic_cast<Bone*>(shown);
        ASSERT_NE(top, nullptr) << c.what;
        int depth = 1;
        Bone* deepest = top;
        while (!deepest->getChildrenBone().empty()) {
            deepest = deepest->getChildrenBone().at(0);
            ++depth;
        }
        EXPECT_EQ(depth, kDepth) << c.what;
        EXPECT_EQ(deepest->getName(), "b" + std::to_string(kDepth - 1)) << c.what;
        WeakPtr<Bone> topLeft, deepestLeft;
        topLeft = top;
        deepestLeft = deepest;
        collect();
        frame();
        if (armature && armature->getArmatureData()) {
            EXPECT_FLOAT_EQ(deepest->getWorldInfo()->x, static_cast<float>(kDepth)) << "placed down the whole chain";
        }
        eval("scene.removeChildByTag(1);");
        frame();
        collect();
        frame();
        EXPECT_EQ(topLeft.get(), nullptr) << c.what;
        EXPECT_EQ(deepestLeft.get(), nullptr) << c.what;
    }
}

// Many weak pointers at one object, let go of in any order: the others still
// read it, and read null once it is gone.
TEST(WeakPointerTest, PointersLetGoInAnyOrderLeaveTheOthersPointing) {
    struct Target : WeakTarget {};
    auto target = std::make_unique<Target>();
    auto other = std::make_unique<Target>();
    std::vector<std::unique_ptr<WeakPtr<Target>>> pointers;
    for (int i = 0; i < 8; ++i) {
        pointers.push_back(std::make_unique<WeakPtr<Target>>());
        pointers.back()->reset(target.get());
    }
    pointers[0].reset();
    pointers[7].reset();
    pointers[3]->reset();
    pointers[5]->reset(other.get());
    pointers[2].reset();
    for (int i : {1, 4, 6}) EXPECT_EQ(pointers[i]->get(), target.get()) << i;
    EXPECT_EQ(pointers[3]->get(), nullptr);
    EXPECT_EQ(pointers[5]->get(), other.get());
    pointers[3]->reset(target.get());
    target.reset();
    for (int i : {1, 3, 4, 6}) EXPECT_EQ(pointers[i]->get(), nullptr) << i;
    EXPECT_EQ(pointers[5]->get(), other.get());
    other.reset();
    EXPECT_EQ(pointers[5]->get(), nullptr);
}

}  // namespace
