// jsb.Sprite3D.createAsync in the host: each load holds its callback and
// its rooted argument until the completion has run, then lets both go,
// whether the callback ran, threw or was no function at all; a load in
// flight when the runtime restarts answers no script and lets go as well.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "bridge/function_wrapper.h"
#include "game_fixture.h"
#include "host/script_holder.h"
#include "host/scripting_core.h"
#include "platform/FileUtils.h"

namespace {

constexpr char kCube[] = "v -1 -1 0\nv 1 -1 0\nv 0 1 0\nf 1 2 3\n";

class Sprite3DAsyncBindingsTest : public LaunchedHostTest {
protected:
    void SetUp() override {
        LaunchedHostTest::SetUp();
        std::ofstream(game.path("tri.obj")) << kCube;
        cocos2d::FileUtils::getInstance()->purgeCachedEntries();
    }
    // Frames until the holders are back to `count`, or a bound.
    void framesUntilHolders(std::size_t count) {
        for (int i = 0; i < 2000 && ScriptHolder::liveCount() > count; ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

TEST_F(Sprite3DAsyncBindingsTest, EachLoadLetsItsHoldersGoOnceAnswered) {
    // [the callback, what the script then sees]
    const std::pair<const char*, const char*> rows[] = {
        {"function (s, a) { seen.push((s instanceof jsb.Sprite3D) + ':' + a.n); }", "true:1"},
        {"function (s, a) { seen.push('threw'); throw new Error('thrown by the callback'); }", "threw"},
        {"5", ""},
        {"undefined", ""},
    };
    for (const auto& [callback, seen] : rows) {
        const std::size_t holders = ScriptHolder::liveCount();
        eval(std::string("var seen = []; jsb.Sprite3D.createAsync('tri.obj', ") + callback + ", null, {n: 1});");
        EXPECT_EQ(ScriptHolder::liveCount(), holders + 2) << callback << ": the callback and the argument";
        EXPECT_EQ(eval("__jsc__.garbageCollect(); seen.join()"), "") << callback;
        framesUntilHolders(holders);
        EXPECT_EQ(ScriptHolder::liveCount(), holders) << callback;
        EXPECT_EQ(eval("seen.join()"), seen) << callback;
        EXPECT_FALSE(JS_IsExceptionPending(cx())) << callback << ": what it threw was reported";
    }
}

TEST_F(Sprite3DAsyncBindingsTest, ALoadInFlightAtARestartAnswersNoScriptAndLetsGo) {
    const std::size_t holders = ScriptHolder::liveCount();
    eval("var heard = [];"
         "jsb.Sprite3D.createAsync('tri.obj', function () { heard.push(1); }, null, {});"
         "jsb.Sprite3D.createAsync('tri.obj', 'missing.png', function () { heard.push(2); }, {}, {});");
    EXPECT_EQ(ScriptHolder::liveCount(), holders + 4);
    realm.reset();
    host()->shutdownRuntime();
    host()->initRegistration();
    ASSERT_TRUE(app->launch());
    realm.emplace(cx(), host()->mainGlobal());
    eval("var heard = [];");
    framesUntilHolders(holders);
    EXPECT_EQ(ScriptHolder::liveCount(), holders) << "the records and wrappers went";
    EXPECT_EQ(eval("heard.length"), "0");
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
}

}  // namespace
