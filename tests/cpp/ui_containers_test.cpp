// ccui containers driven by touches through the event dispatcher, scrolls
// over frames, and the module source their failures name.
#include <algorithm>
#include <string>
#include <vector>

#include "base/EventTouch.h"
#include "cocos2d.h"
#include "ui/CocosGUI.h"
#include "game_fixture.h"

using namespace cocos2d;

namespace {

// A 100x100 view in a running scene whose centre is where the touch starts
// (200, 200 in the view's coordinates).
class ContainerTouchTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        // The base set-up comes first because getLocation, used below, converts through the
        // Director.
        ScriptSceneTest::SetUp();
        // Created with one reference that the fixture owns until TearDown releases it. The same
        // touch, with id 1, serves for each event a test sends.
        touch = new Touch();
        touch->setTouchInfo(1, 200, 200);
        centre = touch->getLocation();
    }
    void TearDown() override {
        touch->release();
        ScriptSceneTest::TearDown();
    }

    // Makes `view` (a script expression of a container) the scene's only
    // child, its box centred on the touch; a scene shown before goes.
    template <class T>
    T* show(const std::string& view) {
        // The text is pasted after "var view = ", so it may go on with further statements after
        // the first expression, as the clipping tests do to set up a holder. The position is that
        // of the lower-left corner: 50 left of and 50 below the centre puts the middle of a
        // 100x100 box on the touch.
        eval("var scene = new cc.Scene(); var view = " + view +
             "; view.setContentSize({width: 100, height: 100});"
             "view.setPosition({x: " + std::to_string(centre.x - 50) + ", y: " + std::to_string(centre.y - 50) +
             "}); scene.addChild(view);");
        keep({"scene"});
        // Only the first call in a test starts a scene. A replacement takes effect on the next
        // frame, so one is run before the new view can receive touches.
        if (eval("cc.director.getRunningScene() === null") == "true") {
            runScene("scene");
        } else {
            eval("cc.director.replaceScene(scene)");
            frame();
        }
        return nativeOf<T>("view");
    }

    // One touch event at an offset (up and right) from the centre.
    void send(EventTouch::EventCode code, float dx = 0, float dy = 0) {
        // Touch coordinates grow downwards while the tests' offsets grow upwards, so dy is
        // subtracted: an offset of (0, 30) is sent as (200, 170).
        touch->setTouchInfo(1, 200 + dx, 200 - dy);
        EventTouch event;
        event.setEventCode(code);
        event.setTouches({touch});
        // Listeners run inside this call, so a test can check their effect as soon as send
        // returns.
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    }
    // A press at (x, y), moves to (x + dx, y + dy) in `steps`, a release there.
    void drag(float x, float y, float dx, float dy, int steps = 4) {
        send(EventTouch::EventCode::BEGAN, x, y);
        // The last move already reaches the end point, so the release adds no distance. With four
        // steps, a drag by (30, 40) moves through (7.5, 10), (15, 20), (22.5, 30) and (30, 40).
        for (int i = 1; i <= steps; ++i) send(EventTouch::EventCode::MOVED, x + dx * i / steps, y + dy * i / steps);
        send(EventTouch::EventCode::ENDED, x + dx, y + dy);
    }

    Touch* touch = nullptr;
    Vec2 centre;
};

TEST_F(ContainerTouchTest, ADragScrollsAlongTheDirectionWithinTheBounds) {
    auto* view = show<ui::ScrollView>("new ccui.ScrollView()");
    ASSERT_NE(view, nullptr);
    // A 300 high container in a 100 high view can sit between y = -200, where its top shows, and y
    // = 0, where its bottom shows. The same range holds for x once horizontal scrolling is on.
    view->setInnerContainerSize(Size(300, 300));
    std::vector<ui::ScrollView::EventType> events;
    view->addEventListener([&](Ref* sender, ui::ScrollView::EventType type) {
        EXPECT_EQ(sender, view);
        events.push_back(type);
    });
    ASSERT_EQ(view->getInnerContainerPosition(), Vec2(0, -200)) << "the top shows";

    // The 40 upwards takes y from -200 to -160; the 30 sideways is dropped because the view starts
    // out vertical.
    drag(0, 0, 30, 40);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -160)) << "vertical only";
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), ui::ScrollView::EventType::SCROLLING);
    // The two events come in pairs, whatever number of moves the drag was split into.
    EXPECT_EQ(std::count(events.begin(), events.end(), ui::ScrollView::EventType::CONTAINER_MOVED),
              std::count(events.begin(), events.end(), ui::ScrollView::EventType::SCROLLING));

    events.clear();
    // The first drag takes y from -160 to -70. The second goes on in steps of 30 through -40 and
    // -10, and its last step would reach 20 but is held at 0, so the edge is met in a single move
    // and reported once.
    drag(0, -40, 0, 90, 3);
    drag(0, -40, 0, 90, 3);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0)) << "held at the bottom edge";
    EXPECT_EQ(std::count(events.begin(), events.end(), ui::ScrollView::EventType::SCROLL_TO_BOTTOM), 1);

    view->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    drag(20, 0, -45, -45);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-45, 0)) << "horizontal only";
    view->setDirection(ui::ScrollView::Direction::BOTH);
    // Both axes run into a limit: x would be -545 and stops at -200, the view's width less the
    // container's, and y is at 0 already.
    drag(0, 0, -500, 500);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-200, 0));
    view->setDirection(ui::ScrollView::Direction::NONE);
    drag(0, 0, 30, 30);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-200, 0));
}

TEST_F(ContainerTouchTest, ADragThatBeginsOnAChildScrollsAndIsNoClick) {
    auto* view = show<ui::ScrollView>("new ccui.ScrollView()");
    ASSERT_NE(view, nullptr);
    view->setInnerContainerSize(Size(100, 300));
    // The button is as large as the inner container, so a press anywhere in the view begins on it
    // and the view has to take the drag over from its child.
    eval("var clicks = 0; var b = new ccui.Button(); b.ignoreContentAdaptWithSize(false);"
         "b.setContentSize({width: 100, height: 300}); b.setAnchorPoint({x: 0, y: 0}); b.setTouchEnabled(true);"
         "b.addClickEventListener(function () { clicks++; }); view.addChild(b);");
    // The 60 upwards moves y from -200 to -140, and the release on the button must not count as a
    // click.
    drag(0, 0, 0, 60);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -140));
    EXPECT_EQ(eval("clicks"), "0");
    send(EventTouch::EventCode::BEGAN);
    // A shift of (2, 2) is too small to be taken for a drag: the click goes through and the
    // container stays where it was.
    send(EventTouch::EventCode::MOVED, 2, 2);
    send(EventTouch::EventCode::ENDED, 2, 2);
    EXPECT_EQ(eval("clicks"), "1") << "a press that hardly moves is a click";
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -140));
}

TEST_F(ContainerTouchTest, AClickOnAnItemSelectsItAndADragDoesNot) {
    auto* list = show<ui::ListView>("new ccui.ListView()");
    ASSERT_NE(list, nullptr);
    // Five items of 100x40 from the top; the upper two and a half show.
    eval("var items = [];"
         "for (var i = 0; i < 5; i++) { var t = new ccui.Button(); t.ignoreContentAdaptWithSize(false);"
         "  t.setContentSize({width: 100, height: 40}); t.setTouchEnabled(i % 2 == 0);"
         "  items.push(t); view.pushBackCustomItem(t); }"
         "var selected = []; items.forEach(function (t) {"
         "  t.addClickEventListener(function () { selected.push(view.getCurSelectedIndex()); }); });"
         "view.doLayout();");
    std::vector<ui::ListView::EventType> events;
    // Added after the items are in place, so the list records just what the touches below cause.
    list->addEventListener([&](Ref*, ui::ListView::EventType type) { events.push_back(type); });
    EXPECT_EQ(list->getCurSelectedIndex(), -1);

    // Measured from the centre, item 0 spans 50 to 10, item 1 spans 10 to -30 and item 2 starts at
    // -30. The list has to select item 1 although the button has touches turned off.
    send(EventTouch::EventCode::BEGAN, 0, -10);  // item 1, which takes no touches itself
    send(EventTouch::EventCode::ENDED, 0, -10);
    EXPECT_EQ(list->getCurSelectedIndex(), 1);
    send(EventTouch::EventCode::BEGAN, 0, 30);  // item 0
    send(EventTouch::EventCode::ENDED, 0, 30);
    EXPECT_EQ(list->getCurSelectedIndex(), 0);
    // The items' click listeners store the index selected at that moment. The single 0 shows that
    // the list had updated its selection before the button's click ran, and that item 1 gave no
    // click.
    EXPECT_EQ(eval("selected.join()"), "0") << "selected before the item's own click";
    // A press gives the start event and a release the end event, for the item that takes no
    // touches just as for the other.
    EXPECT_EQ(events, (std::vector<ui::ListView::EventType>{
                          ui::ListView::EventType::ON_SELECTED_ITEM_START, ui::ListView::EventType::ON_SELECTED_ITEM_END,
                          ui::ListView::EventType::ON_SELECTED_ITEM_START, ui::ListView::EventType::ON_SELECTED_ITEM_END}));

    // Five items make 200 in height, so y starts at -100 and ends at -40. The press is on item 1
    // while item 0 stays selected, so a drag wrongly taken for a click would show.
    drag(0, -20, 0, 60);
    EXPECT_EQ(list->getCurSelectedIndex(), 0) << "a drag selects nothing";
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -40));
    // With 60 scrolled away, item 0 (0 to 40 from the top) is out of sight and item 1 (40 to 80)
    // crosses the upper edge.
    EXPECT_EQ(eval("view.getTopmostItemInCurrentView() === items[1]"), "true");
}

// A 100x300 button reaching from 50 above the view's centre to 250 below
// it, in a 100x100 view: what a clipping layout above it hides (below -50)
// takes no touch, whether the layout is its parent or further up.
TEST_F(ContainerTouchTest, WhatAClippingLayoutHidesTakesNoTouches) {
    struct Case {
        const char* view;  // sets `view`; the button goes into `holder`
        float pressAt, releaseAt;
        int clicks;
    };
    // The scroll view is itself the clipping layout here. Its 300 high inner container starts at y
    // = -200, where the other two set-ups place their holder, so the button lies in the same spot
    // in each of them.
    const char* scrolled = "new ccui.ScrollView(); view.setInnerContainerSize({width: 100, height: 300});"
                           "var holder = view";
    const char* nested = "new ccui.Layout(); view.setClippingEnabled(true); var holder = new ccui.Layout();"
                         "holder.setPosition({x: 0, y: -200}); view.addChild(holder)";
    // The control case: the geometry is that of the nested one without clipping, and a press at
    // -100 does click. The misses in the other set-ups therefore come from the clipping and not
    // from the position.
    const char* unclipped = "new ccui.Layout(); var holder = new ccui.Layout();"
                            "holder.setPosition({x: 0, y: -200}); view.addChild(holder)";
    const Case cases[] = {
        {scrolled, 30, 30, 1},
        {scrolled, -100, -100, 0},
        {nested, 30, 30, 1},
        {nested, -100, -100, 0},
        {nested, 30, -100, 0},  // released where it is hidden
        {unclipped, -100, -100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " at " + std::to_string(c.pressAt) + ".." + std::to_string(c.releaseAt));
        // Also removes the scene of the case before, so an earlier button cannot take this case's
        // touch.
        show<ui::Layout>(c.view);
        eval("var clicks = 0; var b = new ccui.Button(); b.ignoreContentAdaptWithSize(false);"
             "b.setContentSize({width: 100, height: 300}); b.setAnchorPoint({x: 0, y: 0}); b.setTouchEnabled(true);"
             "b.addClickEventListener(function () { clicks++; }); holder.addChild(b);");
        send(EventTouch::EventCode::BEGAN, 0, c.pressAt);
        // In the case from 30 to -100 the release is still inside the button's own box, which
        // reaches down to -250. Only the clipping at -50 keeps it from being a click.
        send(EventTouch::EventCode::MOVED, 0, c.releaseAt);
        send(EventTouch::EventCode::ENDED, 0, c.releaseAt);
        EXPECT_EQ(eval("clicks"), std::to_string(c.clicks));
    }

    // Nor does a list view select an item where it hides it: item 2 of
    // these shows from 30 to 50 below the centre.
    auto* list = show<ui::ListView>("new ccui.ListView()");
    ASSERT_NE(list, nullptr);
    eval("for (var i = 0; i < 5; i++) { var t = new ccui.Button(); t.ignoreContentAdaptWithSize(false);"
         "  t.setContentSize({width: 100, height: 40}); t.setTouchEnabled(false); view.pushBackCustomItem(t); }"
         "view.doLayout();");
    // Item 2 spans -30 to -70, so both points are on it, but the view ends at -50: a press at -48
    // shows, a release at -53 is hidden. They are just 5 apart, so this is not refused as a drag.
    send(EventTouch::EventCode::BEGAN, 0, -48);
    send(EventTouch::EventCode::ENDED, 0, -53);
    EXPECT_EQ(list->getCurSelectedIndex(), -1);
    send(EventTouch::EventCode::BEGAN, 0, -48);
    // The same press, released inside the visible strip, selects the item.
    send(EventTouch::EventCode::ENDED, 0, -45);
    EXPECT_EQ(list->getCurSelectedIndex(), 2);
}

// A 100x100 button filling a clipping node's 100x100 box, centred on the
// touch: it takes touches only where the stencil lets it show, whether the
// clipping node is its parent or further up.
TEST_F(ContainerTouchTest, WhatAClippingNodeHidesTakesNoTouches) {
    // The stencil's shapes, in the clipping node's space: the lower-left
    // quarter, or the upper-right one drawn by a child of a plain node.
    const char* lowerLeft = "var s = new cc.DrawNode();"
                            "s.drawSolidRect({x: 0, y: 0}, {x: 50, y: 50}, {r: 255, g: 255, b: 255, a: 255})";
    // The outer node draws nothing itself, so its child has to be considered, along with the
    // child's position: the square from (0, 0) to (50, 50) moved by (50, 50) covers (50, 50) to
    // (100, 100).
    const char* upperRight = "var s = new cc.Node(); var d = new cc.DrawNode(); d.setPosition({x: 50, y: 50});"
                             "d.drawSolidRect({x: 0, y: 0}, {x: 50, y: 50}, {r: 255, g: 255, b: 255, a: 255});"
                             "s.addChild(d)";
    // A layer fills its 50x50 content size from the origin, which covers the same quarter as the
    // first shape without any drawn geometry.
    const char* layer = "var s = cc.LayerColor.create({r: 255, g: 0, b: 0, a: 255}, 50, 50)";
    // The shape would cover the whole box, but an invisible stencil draws nothing and so lets
    // nothing show.
    const char* hidden = "var s = new cc.DrawNode(); s.setVisible(false);"
                         "s.drawSolidRect({x: 0, y: 0}, {x: 100, y: 100}, {r: 255, g: 255, b: 255, a: 255})";
    // Without a stencil nothing shows, and inverting that lets the whole box take touches; the
    // last two cases pin both.
    const char* none = "var s = null";
    const struct {
        const char* stencil;
        bool inverted;
        bool nested;  // the button's parent is a plain node inside the clipping node
        // One number serves for both axes: -25 is the point (25, 25) in the clipping node's space
        // and 25 is (75, 75), the middles of the lower-left and upper-right quarters.
        float pressAt, releaseAt;  // up and right of the centre, both ways
        int clicks;
    } cases[] = {
        {lowerLeft, false, false, -25, -25, 1},
        {lowerLeft, false, false, 25, 25, 0},
        {lowerLeft, false, false, -25, 25, 0},  // released where it is hidden
        {lowerLeft, false, true, -25, -25, 1},
        {lowerLeft, false, true, 25, 25, 0},
        {lowerLeft, true, false, -25, -25, 0},
        {lowerLeft, true, false, 25, 25, 1},
        {upperRight, false, false, 25, 25, 1},
        {upperRight, false, false, -25, -25, 0},
        {layer, false, true, -25, -25, 1},
        {layer, false, true, 25, 25, 0},
        {hidden, false, false, 0, 0, 0},
        {none, false, false, 0, 0, 0},
        {none, true, false, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stencil) + (c.inverted ? ", inverted" : "") + (c.nested ? ", nested" : "") +
                     " at " + std::to_string(c.pressAt) + ".." + std::to_string(c.releaseAt));
        // The function wrapper keeps s and clip out of the global scope and turns several
        // statements into the one expression show needs.
        show<ClippingNode>(std::string("(function () { ") + c.stencil +
                           "; var clip = cc.ClippingNode.create(); clip.setStencil(s); clip.setInverted(" +
                           (c.inverted ? "true" : "false") + "); return clip; })()");
        // The nested holder sits at (10, 10) and its button at (-10, -10), so the offsets cancel
        // and the button fills the same box. The expected clicks thus stay the same, while the
        // test point has to be carried through one more transform.
        eval(std::string("var holder = view;") +
             (c.nested ? "holder = new cc.Node(); holder.setPosition({x: 10, y: 10}); view.addChild(holder);" : "") +
             "var clicks = 0; var b = new ccui.Button(); b.ignoreContentAdaptWithSize(false);"
             "b.setContentSize({width: 100, height: 100}); b.setAnchorPoint({x: 0, y: 0}); b.setTouchEnabled(true);"
             "b.setPosition({x: " + (c.nested ? "-10, y: -10" : "0, y: 0") + "});"
             "b.addClickEventListener(function () { clicks++; }); holder.addChild(b);");
        send(EventTouch::EventCode::BEGAN, c.pressAt, c.pressAt);
        send(EventTouch::EventCode::MOVED, c.releaseAt, c.releaseAt);
        send(EventTouch::EventCode::ENDED, c.releaseAt, c.releaseAt);
        EXPECT_EQ(eval("clicks"), std::to_string(c.clicks));
    }
}

TEST_F(ContainerTouchTest, ADragPastTheThresholdTurnsThePage) {
    auto* pages = show<ui::PageView>("new ccui.PageView()");
    ASSERT_NE(pages, nullptr);
    eval("for (var i = 0; i < 3; i++) view.addPage(new ccui.Layout());");
    int turns = 0;
    pages->addEventListener([&](Ref* sender, ui::PageView::EventType type) {
        EXPECT_EQ(sender, pages);
        EXPECT_EQ(type, ui::PageView::EventType::TURNING);
        ++turns;
    });
    // Twenty updates of 0.05 make one second of scrolling, stepped by hand, which is enough for a
    // page to come to rest.
    auto settle = [&] {
        for (int i = 0; i < 20; ++i) pages->update(0.05f);
    };

    // The page is 100 wide and turns past half of that: 40 falls short and slides back, while the
    // 70 of the next drag is enough.
    drag(40, 0, -40, 0);
    settle();
    EXPECT_EQ(pages->getCurPageIndex(), 0) << "under half the page";
    EXPECT_EQ(turns, 0);
    EXPECT_EQ(pages->getPage(0)->getPosition(), Vec2(0, 0)) << "back in place";

    // The 10 upwards is ignored by the horizontal view, so page 1 ends exactly at (0, 0).
    drag(40, 0, -70, 10);
    EXPECT_EQ(turns, 0) << "the event waits for the turn to end";
    settle();
    EXPECT_EQ(pages->getCurPageIndex(), 1);
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(pages->getPage(1)->getPosition(), Vec2(0, 0));

    // With the limit at 20, a drag of 30 turns the page, where the 40 tried earlier was not
    // enough.
    pages->setCustomScrollThreshold(20);
    pages->setUsingCustomScrollThreshold(true);
    drag(-20, 0, 30, 0);
    settle();
    EXPECT_EQ(pages->getCurPageIndex(), 0);
    // Far past the limit, but page 0 has nothing before it, so the view stays and turns remains at
    // 2.
    drag(-20, 0, 90, 0);
    settle();
    EXPECT_EQ(pages->getCurPageIndex(), 0) << "no page before the first";
    EXPECT_EQ(turns, 2);

    pages->setDirection(ui::PageView::Direction::VERTICAL);
    // The custom limit of 20 still applies, so 60 upwards is enough to bring in page 1, which must
    // line up for the new direction.
    drag(0, -40, 0, 60);
    settle();
    EXPECT_EQ(pages->getCurPageIndex(), 1) << "up to the page below";
    EXPECT_EQ(pages->getPage(1)->getPosition(), Vec2(0, 0));
}

TEST_F(LaunchedHostTest, ScrollsMoveFrameByFrameAndSlowDownWhenAttenuated) {
    // Nothing retains this autoreleased view. The test steps it by calling update itself instead
    // of running frames, which would empty the autorelease pool.
    auto* view = ui::ScrollView::create();
    view->setContentSize(Size(100, 100));
    view->setInnerContainerSize(Size(100, 500));
    int ended = 0;
    view->addEventListener([&](Ref*, ui::ScrollView::EventType type) {
        if (type == ui::ScrollView::EventType::AUTOSCROLL_ENDED) ++ended;
    });
    // The container is 500 high in a 100 high view, so this scroll goes from y = -400 at the top
    // to 0 at the bottom in one second, at an even pace.
    view->scrollToBottom(1.0f, false);
    EXPECT_EQ(view->getInnerContainerPosition().y, -400) << "nothing moves before a frame";
    view->update(0.5f);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -200);
    // The time adds up to 1.1 seconds; the overshoot is cut off, so y stops at 0 and the end is
    // reported once.
    view->update(0.6f);
    EXPECT_EQ(view->getInnerContainerPosition().y, 0);
    EXPECT_EQ(ended, 1);
    // An update after the end must not report it again.
    view->update(0.5f);
    EXPECT_EQ(ended, 1);

    view->scrollToTop(1.0f, true);
    // Half the time at an even pace would give -200. Being below that already means the first half
    // was the faster one.
    view->update(0.5f);
    EXPECT_LT(view->getInnerContainerPosition().y, -200) << "ahead of the even pace: slowing down";
    view->update(0.5f);
    EXPECT_EQ(view->getInnerContainerPosition().y, -400);

    // Halfway is y = -200. The update below lasts the scroll's full second, so a scroll that
    // survived the jump would end there and not at 0.
    view->scrollToPercentVertical(50, 1.0f, false);
    view->jumpToBottom();
    view->update(1.0f);
    EXPECT_EQ(view->getInnerContainerPosition().y, 0) << "a jump ends the scroll";
}

// Children 20x10, anchored at their centre, in a 100x100 layout; margins
// left, top, right, bottom.
TEST_F(LaunchedHostTest, MarginsMoveChildrenAwayFromWhatTheyArePlacedAgainst) {
    using G = ui::LinearLayoutParameter::LinearGravity;
    using A = ui::RelativeLayoutParameter::RelativeAlign;
    auto child = [](ui::Layout* layout, ui::LayoutParameter* parameter, const ui::Margin& margin) {
        auto* widget = ui::Widget::create();
        // Makes the widget keep the size set on the next line instead of adapting to its content.
        widget->ignoreContentAdaptWithSize(false);
        widget->setContentSize(Size(20, 10));
        parameter->setMargin(margin);
        widget->setLayoutParameter(parameter);
        // The layout holds the widget from here on, so the returned pointer is good for as long as
        // the layout is.
        layout->addChild(widget);
        return widget;
    };
    auto linear = [](G gravity) {
        auto* p = ui::LinearLayoutParameter::create();
        p->setGravity(gravity);
        return p;
    };
    // First row: child a has x = 5 + 10 = 15 and y = 100 - 3 - 5 = 92, so its lower edge is at 87.
    // Child b goes below a's bottom margin and its own top margin: 87 - 2 - 4 - 5 = 76, with x =
    // 100 - 6 - 10 = 84. Without a gravity, a child goes to the left in a column and to the bottom
    // in a row.
    const struct {
        ui::Layout::Type type;
        G gravity[2];
        ui::Margin margin[2];
        Vec2 expected[2];
    } linearCases[] = {
        {ui::Layout::Type::VERTICAL, {G::LEFT, G::RIGHT}, {{5, 3, 0, 2}, {0, 4, 6, 0}}, {{15, 92}, {84, 76}}},
        {ui::Layout::Type::VERTICAL, {G::CENTER_HORIZONTAL, G::NONE}, {{4, 0, 0, 0}, {3, 0, 0, 0}}, {{54, 95}, {13, 85}}},
        {ui::Layout::Type::HORIZONTAL, {G::TOP, G::BOTTOM}, {{2, 3, 4, 0}, {1, 0, 0, 6}}, {{12, 92}, {37, 11}}},
        {ui::Layout::Type::HORIZONTAL, {G::CENTER_VERTICAL, G::NONE}, {{0, 0, 0, 4}, {0, 0, 0, 0}}, {{10, 54}, {30, 5}}},
    };
    // In the third row the margins add up sideways: a ends at x = 22, and b's centre is at 22 + 4
    // + 1 + 10 = 37.
    for (const auto& c : linearCases) {
        auto* layout = ui::Layout::create();
        layout->setContentSize(Size(100, 100));
        layout->setLayoutType(c.type);
        ui::Widget* a = child(layout, linear(c.gravity[0]), c.margin[0]);
        ui::Widget* b = child(layout, linear(c.gravity[1]), c.margin[1]);
        // Places the children at once, with no frame to wait for.
        layout->forceDoLayout();
        EXPECT_EQ(a->getPosition(), c.expected[0]) << static_cast<int>(c.gravity[0]);
        EXPECT_EQ(b->getPosition(), c.expected[1]) << static_cast<int>(c.gravity[1]);
    }

    // The sibling "a" is centred: its box runs from (40, 45) to (60, 55).
    const struct {
        // Margins count from the edge a child is placed against. Above "a" and aligned left, x is
        // 40 + 1 + 10 = 51 and y is 55 + 2 + 5 = 62; below it and aligned right, x is 60 - 1 - 10
        // = 49 and y is 45 - 2 - 5 = 38.
        A align;
        ui::Margin margin;
        Vec2 expected;
    } relativeCases[] = {
        {A::PARENT_TOP_LEFT, {2, 3, 0, 0}, {12, 92}},        {A::PARENT_TOP_RIGHT, {0, 3, 4, 0}, {86, 92}},
        {A::PARENT_LEFT_BOTTOM, {2, 0, 0, 3}, {12, 8}},      {A::PARENT_RIGHT_BOTTOM, {0, 0, 4, 3}, {86, 8}},
        {A::LOCATION_ABOVE_LEFTALIGN, {1, 0, 0, 2}, {51, 62}}, {A::LOCATION_LEFT_OF_CENTER, {0, 0, 3, 0}, {27, 50}},
        {A::LOCATION_RIGHT_OF_CENTER, {3, 0, 0, 0}, {73, 50}}, {A::LOCATION_BELOW_RIGHTALIGN, {0, 2, 1, 0}, {49, 38}},
    };
    for (const auto& c : relativeCases) {
        auto* layout = ui::RelativeBox::create(Size(100, 100));
        auto* p = ui::RelativeLayoutParameter::create();
        p->setAlign(c.align);
        // The name refers to a sibling that is added only after b, so the layout has to place "a"
        // first whatever the order of the children.
        p->setRelativeToWidgetName("a");
        ui::Widget* b = child(layout, p, c.margin);
        auto* q = ui::RelativeLayoutParameter::create();
        q->setAlign(A::CENTER_IN_PARENT);
        q->setRelativeName("a");
        child(layout, q, {});
        layout->forceDoLayout();
        EXPECT_EQ(b->getPosition(), c.expected) << static_cast<int>(c.align);
    }
}

TEST_F(HostTest, ContainerFailuresNameTheModuleSource) {
    launch();
    // Declared with var at the top level, so the later scripts can still reach l, s and list.
    eval("var l = new ccui.Layout(); var s = new ccui.ScrollView(); var list = new ccui.ListView();");
    expectFailure("l.setBackGroundImage('a.png', 'x')",
                  "js_cocos2dx_ui_Layout_setBackGroundImage : Error processing arguments",
                  "js_cocos2dx_ui_Layout_setBackGroundImage");
    expectFailure("new ccui.ScrollViewBar(5, 1)", "js_cocos2dx_ui_ScrollViewBar_constructor : Error processing arguments",
                  "js_cocos2dx_ui_ScrollViewBar_constructor");
    // NaN is refused as an index and not turned into 0.
    expectFailure("list.getItem(NaN)", "js_cocos2dx_ui_ListView_getItem : Error processing arguments",
                  "js_cocos2dx_ui_ListView_getItem");
    // This failure and the next are reported as a wrong count and name no function, so the last
    // argument is null, unlike in the conversion failures above. A number in place of the second
    // colour ends up here too, and not as an argument error.
    expectFailure("l.setBackGroundColor({r: 1, g: 2, b: 3}, 5)",
                  "js_cocos2dx_ui_Layout_setBackGroundColor : wrong number of arguments", nullptr);
    expectFailure("list.scrollToItem(0, {x: 0, y: 0})", "js_cocos2dx_ui_ListView_scrollToItem : wrong number of arguments",
                  nullptr);
}

}  // namespace
