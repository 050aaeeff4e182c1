// Scroll and table views driven by scripts in the real host: touches through
// the event dispatcher, moves and zooms over frames, what the delegate
// adapters root, delegates that no new object at a freed one's address
// stands in for, views that forget adapters gone, and restarts with live
// views.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "2d/Director.h"
#include "bridge/proxy_tables.h"
#include "extension/Extension.h"
#include "extension/extension_natives.h"
#include "game_fixture.h"
#include "host/script_holder.h"
#include "host/scripting_core.h"
#include "live_counts.h"

#ifdef __SANITIZE_ADDRESS__
// Returns the blocks the sanitizer holds back from reuse to its allocator.
extern "C" void __sanitizer_purge_allocator();
#endif

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// Runs `frame` until `done` holds, for at most two seconds (moves and zooms
// follow the clock).
template <class Frame>
bool framesUntil(const std::function<bool()>& done, Frame frame) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        frame();
    }
    return true;
}

// The script part of every test: `table`, 40 x 100, of cells 40 x 30 from
// the bottom, in the running scene with its bottom-left 50 below and 20
// left of the touch point, and a delegate recording what it hears.
const char kTableScript[] =
    "var heard = [];"
    "var made = 0;"
    "var data = { count: 20,"
    "  numberOfCellsInTableView: function () { return this.count; },"
    "  tableCellSizeForIndex: function () { return {width: 40, height: 30}; },"
    "  tableCellAtIndex: function (t, i) { var c = t.dequeueCell(); if (!c) { c = new cc.TableViewCell(); made++; }"
    "    return c; } };"
    "function delegate(tag) { var d = {};"
    "  ['tableCellTouched', 'tableCellHighlight', 'tableCellUnhighlight', 'tableCellWillRecycle'].forEach("
    "    function (m) { d[m] = function (t, c) { heard.push(tag + ':' + m + ':' + c.getIdx() +"
    "      (t === table && c instanceof cc.TableViewCell ? '' : '!')); }; });"
    "  d.scrollViewDidScroll = function (v) { heard.push(tag + ':scrolled' + (v === table ? '' : '!')); };"
    "  return d; }"
    "var table = cc.TableView.create(data, {width: 40, height: 100});";

class TableViewTest : public TouchSceneTest {
protected:
    void SetUp() override {
        TouchSceneTest::SetUp();
        // Touches reach running nodes only (each test has a process of its own).
        ASSERT_EQ(eval("scene.isRunning()"), "true");
        const Vec2 at = touch->getLocation();
        eval(std::string(kTableScript) + "table.setPosition({x: " + std::to_string(at.x - 20) +
             ", y: " + std::to_string(at.y - 50) + "}); scene.addChild(table);");
        table = nativeOf<TableView>("table");
        ASSERT_NE(table, nullptr);
        // The dispatcher takes listeners added since its last dispatch at a frame.
        frame();
    }

    template <class Adapter>
    Adapter* adapter(const char* key) {
        auto* dictionary = dynamic_cast<__Dictionary*>(table->getUserObject());
        return dictionary ? dynamic_cast<Adapter*>(dictionary->objectForKey(key)) : nullptr;
    }
    std::string heard() { return eval("var h = heard.join(); heard = []; h"); }

    TableView* table = nullptr;
};

// A touch that lifts where it began touches the cell under it (cell 1 is 30
// to 60 up the view, the touch 50 up); a drag only highlights it, and moves
// the table.
TEST_F(TableViewTest, TouchesReachTheDelegateWithTheTableAndCell) {
    eval("table.setDelegate(delegate('d')); heard = [];");
    send(EventTouch::EventCode::BEGAN);
    send(EventTouch::EventCode::ENDED);
    EXPECT_EQ(heard(), "d:tableCellHighlight:1,d:tableCellUnhighlight:1,d:tableCellTouched:1");

    send(EventTouch::EventCode::BEGAN);
    send(EventTouch::EventCode::MOVED, 0, 20);
    send(EventTouch::EventCode::ENDED, 0, 20);
    const std::string dragged = heard();
    EXPECT_EQ(dragged.find("tableCellTouched"), std::string::npos) << dragged;
    EXPECT_EQ(dragged.rfind("d:tableCellHighlight:1,", 0), 0u) << dragged;
    EXPECT_NE(dragged.find("d:scrolled"), std::string::npos) << dragged;
    EXPECT_NE(dragged.find("d:tableCellUnhighlight:1"), std::string::npos) << dragged;
    EXPECT_FALSE(table->isDragging());

    // Outside the view: not the table's touch.
    send(EventTouch::EventCode::BEGAN, 100, 0);
    send(EventTouch::EventCode::ENDED, 100, 0);
    EXPECT_EQ(heard(), "");
}

// A bounceable table dragged past its start comes back over frames; cells
// leaving the view are recycled and made again from the queue.
TEST_F(TableViewTest, ScrollingRecyclesCellsAndABounceReturns) {
    eval("table.setDelegate(delegate('d'))");
    EXPECT_EQ(eval("made"), "4");
    table->setContentOffset(table->minContainerOffset());
    EXPECT_EQ(eval("made"), "4");
    EXPECT_EQ(table->getCellsInUse(), 4u);
    EXPECT_NE(heard().find("d:tableCellWillRecycle:0"), std::string::npos);

    table->setContentOffset(Vec2::ZERO);
    send(EventTouch::EventCode::BEGAN);
    send(EventTouch::EventCode::MOVED, 0, 30);
    send(EventTouch::EventCode::MOVED, 0, 60);
    send(EventTouch::EventCode::ENDED, 0, 60);
    EXPECT_GT(table->getContentOffset().y, 0.0f);
    EXPECT_TRUE(framesUntil([&] { return table->getContentOffset() == Vec2::ZERO; }, [&] { frame(); }));
}

TEST_F(TableViewTest, InsertUpdateAndRemoveAskForTheirCells) {
    EXPECT_EQ(eval("table.cellAtIndex(3).getIdx()"), "3");
    eval("data.count = 21; table.insertCellAtIndex(0)");
    EXPECT_EQ(eval("table.cellAtIndex(1).getIdx() + ',' + table.getContentSize().height"), "1,630");
    eval("data.count = 20; table.removeCellAtIndex(0)");
    EXPECT_EQ(eval("table.getContentSize().height + ',' + table.cellAtIndex(0).getIdx()"), "600,0");
    EXPECT_EQ(eval("var before = table.cellAtIndex(2); table.updateCellAtIndex(2);"
                   "table.cellAtIndex(2) !== null && table.cellAtIndex(2).getIdx() === 2"),
              "true");
    // Out of range: nothing asked, nothing done.
    EXPECT_EQ(eval("table.updateCellAtIndex(-1); table.removeCellAtIndex(500); table.cellAtIndex(-1)"), "null");
}

// Only an object that no engine object holds is rooted; a replaced adapter
// goes with its root.
TEST_F(TableViewTest, WhatTheAdaptersRoot) {
    const std::size_t holders = ScriptHolder::liveCount();
    eval("table.setDelegate(delegate('first'))");
    ASSERT_NE(adapter<JSB_TableViewDelegate>("TableViewDelegate"), nullptr);
    EXPECT_TRUE(adapter<JSB_TableViewDelegate>("TableViewDelegate")->jsDelegate().isRooted());
    EXPECT_TRUE(adapter<JSB_TableViewDataSource>("TableViewDataSource")->jsDataSource().isRooted());
    EXPECT_EQ(ScriptHolder::liveCount(), holders + 1);
    eval("table.setDelegate(delegate('second'))");
    EXPECT_EQ(ScriptHolder::liveCount(), holders + 1);
    eval("forceGC(); table.setContentOffset({x: 0, y: 0})");
    EXPECT_EQ(heard().find("first"), std::string::npos);

    // A layer's object: paired, so reached through its pairing, not rooted.
    eval("var owner = new cc.Layer(); scene.addChild(owner); owner.tableCellTouched = function (t, c) {"
         " heard.push('owner:' + c.getIdx()); }; table.setDelegate(owner)");
    EXPECT_FALSE(adapter<JSB_TableViewDelegate>("TableViewDelegate")->jsDelegate().isRooted());
    eval("forceGC()");
    send(EventTouch::EventCode::BEGAN);
    send(EventTouch::EventCode::ENDED);
    EXPECT_EQ(heard(), "owner:1");
    // Once the layer is gone its object is no delegate any more.
    eval("owner.removeFromParent(); owner = null");
    frame();
    eval("forceGC()");
    send(EventTouch::EventCode::BEGAN);
    send(EventTouch::EventCode::ENDED);
    EXPECT_EQ(heard(), "");
}

// A delegate or data source that is a layer's object is that object and no
// other: once the layer is freed, a new layer made where it was (one of a
// few thousand, each with the same methods) hears nothing of the view.
TEST_F(TableViewTest, ANewLayerWhereAFreedDelegateWasIsNotCalled) {
    eval("var sv = cc.ScrollView.create({width: 10, height: 10}); sv.setContentSize({width: 10, height: 50});"
         "scene.addChild(sv);"
         "var others = [];"
         "function layerWith(tag) { var l = new cc.Layer(); scene.addChild(l);"
         "  l.tableCellTouched = function (t, c) { heard.push(tag + ':touched ' + c.getIdx()); };"
         "  l.scrollViewDidScroll = function () { heard.push(tag + ':scrolled'); };"
         "  l.numberOfCellsInTableView = function () { heard.push(tag + ':counted'); return 3; };"
         "  l.tableCellSizeForIndex = function () { return {width: 40, height: 30}; };"
         "  l.tableCellAtIndex = function (t) { return t.dequeueCell() || new cc.TableViewCell(); };"
         "  return l; }"
         "function more(n) { for (var i = 0; i < n; ++i) others.push(layerWith('another')); }");
    const struct {
        const char* what;
        const char* set;
        std::function<void()> use;
        const char* heard;  // from the layer, while it lives
    } cases[] = {
        {"a table's delegate", "table.setDelegate(owner)",
         [&] {
             send(EventTouch::EventCode::BEGAN);
             send(EventTouch::EventCode::ENDED);
         },
         "owner:touched 1"},
        {"a table's data source", "table.setDataSource(owner)", [&] { eval("table.reloadData()"); }, "owner:counted"},
        {"a scroll view's delegate", "sv.setDelegate(owner)", [&] { eval("sv.setContentOffset({x: 0, y: -5})"); },
         "owner:scrolled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eval(std::string("var owner = layerWith('owner');") + c.set);
        void* freed = nativeOf<Layer>("owner");
        ASSERT_NE(freed, nullptr);
        c.use();
        EXPECT_EQ(heard(), c.heard);
        eval("owner.removeFromParent(); owner = null");
        frame();
        eval("forceGC()");
        ASSERT_EQ(findProxyByNative(freed), nullptr) << "the layer is freed";
#ifdef __SANITIZE_ADDRESS__
        // The sanitizer holds freed blocks back from reuse: let them go.
        __sanitizer_purge_allocator();
#endif
        for (int made = 0; made < 4000 && !findProxyByNative(freed); made += 50) eval("more(50)");
        JSProxyRecord* reused = findProxyByNative(freed);
        ASSERT_NE(reused, nullptr) << "no new layer took the freed one's address";
        JS::RootedObject newcomer(cx(), reused->obj);
        bool has = false;
        ASSERT_TRUE(JS_HasProperty(cx(), newcomer, "tableCellTouched", &has) && has) << "one of the new layers";
        c.use();
        EXPECT_EQ(heard(), "");
    }
}

// The view's pointers never outlive their adapters: replacing the user
// object (a script's own, or no dictionary) lets the adapters go, and the
// table forgets them.
TEST_F(TableViewTest, AReplacedUserObjectTakesTheAdaptersAndTheTableForgetsThem) {
    const std::size_t holders = ScriptHolder::liveCount();
    eval("table.setDelegate(delegate('d'))");
    ASSERT_NE(table->getDelegate(), nullptr);
    table->setUserObject(nullptr);
    EXPECT_EQ(table->getDelegate(), nullptr);
    EXPECT_EQ(table->getDataSource(), nullptr);
    EXPECT_EQ(ScriptHolder::liveCount(), holders - 1);
    send(EventTouch::EventCode::BEGAN);
    send(EventTouch::EventCode::ENDED);
    eval("table.reloadData(); table.setContentOffset({x: 0, y: -30})");
    EXPECT_EQ(heard(), "");
    EXPECT_EQ(eval("table.cellAtIndex(0)"), "null");
    // A user object that is no dictionary: setDelegate makes its own.
    table->setUserObject(Node::create());
    eval("table.setDataSource(data); table.setDelegate(delegate('again')); table.reloadData()");
    EXPECT_NE(adapter<JSB_TableViewDataSource>("TableViewDataSource"), nullptr);
    EXPECT_EQ(eval("table.cellAtIndex(0).getIdx()"), "0");
}

// Moves, zooms and pauses over frames, in a running scene.
TEST_F(ScriptSceneTest, ScrollViewMovesAndZoomsOverFrames) {
    eval("var scene = new cc.Scene(); var v = cc.ScrollView.create({width: 100, height: 100});"
         "v.setContentSize({width: 400, height: 400}); v.setMinScale(0.5); v.setMaxScale(2);"
         "scene.addChild(v);");
    keep({"scene"});
    runScene("scene");
    auto* view = nativeOf<ScrollView>("v");
    ASSERT_NE(view, nullptr);
    eval("v.setContentOffset({x: -300, y: -300}, true)");
    EXPECT_EQ(view->getContentOffset(), Vec2::ZERO);
    eval("v.pause(null)");
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(view->getContentOffset(), Vec2::ZERO);
    eval("v.resume(null)");
    EXPECT_TRUE(framesUntil([&] { return view->getContentOffset() == Vec2(-300, -300); }, [&] { frame(); }));

    eval("v.setZoomScaleInDuration(2, 0.1)");
    EXPECT_EQ(view->getZoomScale(), 1.0f);
    EXPECT_TRUE(framesUntil([&] { return view->getZoomScale() == 2.0f; }, [&] { frame(); }));
    // Beyond the maximum: the zoom stops there.
    eval("v.setZoomScale(5, true)");
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(view->getZoomScale(), 2.0f);
    // The offset stays within the zoomed container's bounds.
    const Vec2 offset = view->getContentOffset();
    EXPECT_GE(offset.x, view->minContainerOffset().x);
    EXPECT_LE(offset.x, 0.0f);
}

// Views and delegates that outlive their runtime call nothing, and many
// restarts leave no holders or pairings behind.
TEST_F(ScriptSceneTest, RestartsWithLiveViewsAndDelegates) {
    LiveCounts counts;
    for (int round = 0; round < 100; ++round) {
        eval(kTableScript);
        eval("table.setDelegate(delegate('d'));"
             "var v = cc.ScrollView.create({width: 10, height: 10}); v.setContentSize({width: 10, height: 50});"
             "v.setDelegate({scrollViewDidScroll: function () { heard.push('v'); }}); forceGC();");
        auto* view = nativeOf<ScrollView>("v");
        auto* table = nativeOf<TableView>("table");
        ASSERT_NE(view, nullptr);
        ASSERT_NE(table, nullptr);
        view->retain();
        table->retain();
        realm.reset();
        host()->shutdownRuntime();
        host()->initRegistration();
        ASSERT_TRUE(app->launch());
        realm.emplace(cx(), host()->mainGlobal());
        // The old views' adapters are disarmed: nothing reaches the new runtime.
        table->reloadData();
        table->setContentOffset(Vec2(0, -30));
        view->setContentOffset(Vec2(0, -5));
        EXPECT_EQ(eval("typeof heard"), "undefined");
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
        view->release();
        table->release();
        frame();
        counts.checkRound(round);
    }
}

}  // namespace
