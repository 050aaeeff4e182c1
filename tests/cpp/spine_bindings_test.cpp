// Script listeners of sp.SkeletonAnimation in the real host: what the
// callbacks the node holds keep alive, and for how long; a listener that
// lets the node go; restarts while listeners are installed.
#include <gtest/gtest.h>

#include <filesystem>

#include "binder/converters.h"
#include "bridge/proxy_tables.h"
#include "build_paths.h"
#include "game_fixture.h"
#include "host/script_holder.h"
#include "host/scripting_core.h"
#include "live_counts.h"
#include "spine/SkeletonAnimation.h"

namespace fs = std::filesystem;
using spine::SkeletonAnimation;

namespace {

class SpineListenerTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        for (const char* file : {"walker.json", "walker.atlas", "walker.png"})
            fs::copy_file(fs::path(build_paths::fixtureDir) / "spine" / file, game.path(file));
    }

    // The animation node of the script global `name`, or null.
    SkeletonAnimation* node(const char* name) {
        JS::RootedValue v(cx());
        EXPECT_TRUE(evalValue(name, &v)) << name;
        return v.isObject() ? jsb::pairedNative<SkeletonAnimation>(&v.toObject()) : nullptr;
    }

    static constexpr const char* kFourListeners =
        "var heard = [];"
        "var a = new sp.SkeletonAnimation('walker.json', 'walker.atlas');"
        "a.setStartListener(function (t) { heard.push('start'); });"
        "a.setEndListener(function (t) { heard.push('end'); });"
        "a.setCompleteListener(function (t, n) { heard.push('complete'); });"
        "a.setEventListener(function (t, e) { heard.push(e.data.name); });"
        "forceGC();";
};

// Each installed listener holds one wrapper; replacing or clearing one lets
// its wrapper go at once, and the node's end lets the rest go.
TEST_F(SpineListenerTest, CallbacksDropTheirRootsWhenReplacedAndWhenTheNodeGoes) {
    const std::size_t holders = ScriptHolder::liveCount();
    eval(kFourListeners);
    SkeletonAnimation* a = node("a");
    ASSERT_NE(a, nullptr);
    a->retain();
    EXPECT_EQ(ScriptHolder::liveCount(), holders + 4);
    eval("a.setStartListener(function () { heard.push('second start'); }); forceGC();");
    EXPECT_EQ(ScriptHolder::liveCount(), holders + 4) << "the replaced one went";
    eval("a.setEndListener(null); a.setEventListener('no function'); forceGC();");
    EXPECT_EQ(ScriptHolder::liveCount(), holders + 2);
    // The track-entry setters build a callback and drop it.
    EXPECT_EQ(eval("try { a.setTrackStartListener(null, function () {}); } catch (e) { e.message }"),
              "js_cocos2dx_spine_SkeletonAnimation_setTrackStartListener : Error processing arguments");
    EXPECT_EQ(ScriptHolder::liveCount(), holders + 2);
    eval("a.setAnimation(0, 'walk', true); forceGC();");
    a->update(1.5f);
    EXPECT_EQ(eval("heard.join()"), "second start,complete");
    frame();  // the script's own reference goes with the autorelease pool
    a->release();
    EXPECT_EQ(ScriptHolder::liveCount(), holders);
    eval("forceGC()");
    EXPECT_EQ(eval("heard.join()"), "second start,complete");
}

// A listener that releases the last reference to the node inside its update:
// the node stays until the update is done, then goes with its callbacks.
TEST_F(SpineListenerTest, AListenerMayLetTheNodeGo) {
    const std::size_t holders = ScriptHolder::liveCount();
    eval("var a = new sp.SkeletonAnimation('walker.json', 'walker.atlas'); a.retain();"
         "var heard = [];"
         "a.setCompleteListener(function () { heard.push('complete'); a.release(); a = null; forceGC(); });"
         "a.setEventListener(function (t, e) { heard.push(e.data.name); });"
         "a.setAnimation(0, 'walk', true);");
    SkeletonAnimation* a = node("a");
    ASSERT_NE(a, nullptr);
    frame();
    ASSERT_EQ(a->getReferenceCount(), 1u);
    a->update(1.2f);  // the step, then the end of the pass
    EXPECT_EQ(eval("heard.join()"), "step,complete");
    EXPECT_EQ(ScriptHolder::liveCount(), holders);
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
}

// Listeners that outlive their runtime call nothing, and many restarts with
// live listeners leave no holders or pairings behind.
TEST_F(SpineListenerTest, RestartsWithLiveListeners) {
    LiveCounts counts;
    for (int round = 0; round < 100; ++round) {
        eval(kFourListeners);
        eval("a.setAnimation(0, 'walk', true); a.addAnimation(0, 'jump', true, 0.5);");
        SkeletonAnimation* a = node("a");
        ASSERT_NE(a, nullptr) << round;
        a->retain();
        realm.reset();
        host()->shutdownRuntime();
        host()->initRegistration();
        ASSERT_TRUE(app->launch());
        realm.emplace(cx(), host()->mainGlobal());
        // The old listeners are disarmed: nothing reaches the new runtime.
        a->update(2.5f);
        a->setAnimation(0, "jump", false);
        a->clearTracks();
        EXPECT_EQ(eval("typeof heard"), "undefined") << round;
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
        a->release();
        frame();
        counts.checkRound(round);
    }
}

}  // namespace
