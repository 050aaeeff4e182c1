// The control base and the push button: the stand-in's targets, flags,
// inside test and looks, and script targets of control events in the real
// host: touches through the event dispatcher, what removal asks of the
// control, senders without a pairing, what the targets hold, and restarts
// with live targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "2d/Director.h"
#include "2d/Label.h"
#include "base/Touch.h"
#include "bridge/object_bridge.h"
#include "bridge/proxy_tables.h"
#include "engine_fixture.h"
#include "extension/Extension.h"
#include "extension/control_targets.h"
#include "game_fixture.h"
#include "host/script_holder.h"
#include "host/scripting_core.h"
#include "live_counts.h"
#include "ui/Scale9Sprite.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using Ev = Control::EventType;

namespace {

constexpr int bits(Ev e) { return static_cast<int>(e); }
constexpr Ev operator|(Ev a, Ev b) { return static_cast<Ev>(bits(a) | bits(b)); }

// A target that notes each call as "<tag>:<event>" and then runs `then`.
class Recorder : public Ref {
public:
    Recorder(std::string tag, std::vector<std::string>& heard) : _tag(std::move(tag)), _heard(heard) {}
    void heard(Ref* sender, Ev event) {
        _heard.push_back(_tag + ":" + std::to_string(bits(event)) + (sender ? "" : "!"));
        if (then) then();
    }
    std::function<void()> then;

private:
    std::string _tag;
    std::vector<std::string>& _heard;
};
const Control::Handler kHeard = static_cast<Control::Handler>(&Recorder::heard);

std::string joined(std::vector<std::string>& heard) {
    std::string out;
    for (const std::string& h : heard) out += (out.empty() ? "" : ",") + h;
    heard.clear();
    return out;
}

using ControlTest = EngineTest;

TEST_F(ControlTest, SendsOncePerSetBitToEveryTargetOfThatBitInTheOrderAdded) {
    std::vector<std::string> heard;
    Control* control = Control::create();
    auto* a = new Recorder("a", heard);
    auto* b = new Recorder("b", heard);
    control->addTargetWithActionForControlEvents(b, kHeard, Ev::DRAG_INSIDE);
    control->addTargetWithActionForControlEvents(a, kHeard, Ev::TOUCH_DOWN | Ev::DRAG_INSIDE);
    control->addTargetWithActionForControlEvents(a, kHeard, Ev::VALUE_CHANGED);
    EXPECT_EQ(a->getReferenceCount(), 3u) << "held while registered";

    control->sendActionsForControlEvents(Ev::TOUCH_DOWN | Ev::DRAG_INSIDE | Ev::TOUCH_UP_INSIDE);
    EXPECT_EQ(joined(heard), "a:1,b:2,a:2");
    EXPECT_EQ(control->getTargetCountForControlEvent(Ev::DRAG_INSIDE), 2u);

    // Removal takes bits; a registration left with none goes, with its hold.
    control->removeTargetWithActionForControlEvents(a, kHeard, Ev::DRAG_INSIDE);
    control->sendActionsForControlEvents(Ev::TOUCH_DOWN | Ev::DRAG_INSIDE);
    EXPECT_EQ(joined(heard), "a:1,b:2");
    control->removeTargetWithActionForControlEvents(a, kHeard, Ev::TOUCH_DOWN | Ev::VALUE_CHANGED);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    control->removeTargetWithActionForControlEvents(nullptr, kHeard, Ev::DRAG_INSIDE);
    EXPECT_EQ(control->getTargetCount(), 1u);

    // Refused: nothing to call, or no event.
    control->addTargetWithActionForControlEvents(nullptr, kHeard, Ev::TOUCH_DOWN);
    control->addTargetWithActionForControlEvents(a, nullptr, Ev::TOUCH_DOWN);
    control->addTargetWithActionForControlEvents(a, kHeard, static_cast<Ev>(0));
    EXPECT_EQ(control->getTargetCount(), 1u);
    a->release();

    // A control that goes lets go of its targets.
    control->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(b->getReferenceCount(), 2u);
    control->release();
    EXPECT_EQ(b->getReferenceCount(), 1u);
    b->release();
}

// An action may remove targets and let go of the control: what it removed
// is not called, and the dispatch ends safely.
TEST_F(ControlTest, AnActionMayRemoveTargetsAndFreeTheControl) {
    std::vector<std::string> heard;
    auto* control = new Control();
    auto* a = new Recorder("a", heard);
    auto* b = new Recorder("b", heard);
    control->addTargetWithActionForControlEvents(a, kHeard, Ev::TOUCH_DOWN | Ev::DRAG_INSIDE);
    control->addTargetWithActionForControlEvents(b, kHeard, Ev::TOUCH_DOWN | Ev::DRAG_INSIDE);
    bool once = true;
    a->then = [&] {
        if (!std::exchange(once, false)) return;
        control->removeTargetWithActionForControlEvents(b, kHeard, Ev::TOUCH_DOWN | Ev::DRAG_INSIDE);
        control->release();
    };
    a->release();
    b->release();
    control->sendActionsForControlEvents(Ev::TOUCH_DOWN | Ev::DRAG_INSIDE);
    EXPECT_EQ(joined(heard), "a:1,a:2");
}

TEST_F(ControlTest, FlagsStateTheInsideTestAndVisibleParents) {
    Control* control = Control::create();
    struct Case {
        bool enabled, selected, highlighted;
        Control::State state;
    };
    const Case cases[] = {{true, false, false, Control::State::NORMAL},
                          {true, true, false, Control::State::SELECTED},
                          {true, true, true, Control::State::HIGH_LIGHTED},
                          {false, true, true, Control::State::DISABLED}};
    for (const Case& c : cases) {
        control->setEnabled(c.enabled);
        control->setSelected(c.selected);
        control->setHighlighted(c.highlighted);
        EXPECT_EQ(control->getState(), c.state) << c.enabled << c.selected << c.highlighted;
    }

    // 40 x 20 at (100, 100), scaled twice, in a parent 50 to the right:
    // (150, 100) to (230, 140) in the world.
    Node* grandparent = Node::create();
    Node* parent = Node::create();
    grandparent->addChild(parent);
    parent->setPosition(50, 0);
    parent->addChild(control);
    control->setContentSize(Size(40, 20));
    control->setAnchorPoint(Vec2::ZERO);
    control->setPosition(100, 100);
    control->setScale(2);
    auto* touch = new Touch();
    touch->setTouchInfo(1, 0, 0);
    const float top = touch->getLocation().y;
    const struct {
        float x, y;
        bool inside;
    } probes[] = {{151, 101, true}, {229, 139, true}, {190, 120, true}, {149, 120, false},
                  {231, 120, false}, {190, 141, false}, {190, 99, false}};
    for (const auto& p : probes) {
        touch->setTouchInfo(1, p.x, top - p.y);
        EXPECT_EQ(control->isTouchInside(touch), p.inside) << p.x << "," << p.y;
    }
    touch->setTouchInfo(1, 170, top - 110);
    const Vec2 location = control->getTouchLocation(touch);
    EXPECT_NEAR(location.x, 10, 1e-4);
    EXPECT_NEAR(location.y, 5, 1e-4);
    EXPECT_FALSE(control->isTouchInside(nullptr));
    touch->release();

    EXPECT_TRUE(control->hasVisibleParents());
    control->setVisible(false);
    EXPECT_TRUE(control->hasVisibleParents()) << "only the ancestors count";
    grandparent->setVisible(false);
    EXPECT_FALSE(control->hasVisibleParents());
}

// Each state's label and background are children; only the current state's
// show, a state without its own showing the normal one's.
TEST_F(ControlTest, ButtonLooksAreChildrenAndTheCurrentStateShows) {
    auto* normal = ui::Scale9Sprite::create();
    auto* hot = ui::Scale9Sprite::create();
    Label* label = Label::createWithSystemFont("Go", "Arial", 12);
    ControlButton* button = ControlButton::create(label, normal);
    ASSERT_NE(button, nullptr);
    button->setBackgroundSpriteForState(hot, Control::State::HIGH_LIGHTED);
    EXPECT_EQ(hot->getParent(), button);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(hot->isVisible());
    button->setHighlighted(true);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(hot->isVisible());
    EXPECT_TRUE(label->isVisible()) << "the normal label serves every state";
    EXPECT_EQ(button->getScale(), button->getScaleRatio());
    button->setHighlighted(false);
    EXPECT_EQ(button->getScale(), 1.0f);

    // A background shared by two states stays until neither has it.
    button->setBackgroundSpriteForState(normal, Control::State::DISABLED);
    button->setBackgroundSpriteForState(nullptr, Control::State::NORMAL);
    EXPECT_EQ(normal->getParent(), button);
    button->setBackgroundSpriteForState(nullptr, Control::State::DISABLED);
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_EQ(button->getBackgroundSprite(), nullptr);

    // A state that is none sets nothing and reads as the normal one.
    button->setTitleForState("odd", static_cast<Control::State>(5));
    EXPECT_EQ(button->getTitleForState(static_cast<Control::State>(5)), "Go");
    // The button's own ancestor is no label of it.
    Node* holder = Node::create();
    holder->addChild(button);
    button->setTitleLabelForState(holder, Control::State::SELECTED);
    EXPECT_EQ(button->getTitleLabelForState(Control::State::SELECTED), label);
    // A fitted background is the label with the margins around it.
    button->setBackgroundSprite(normal);
    EXPECT_EQ(normal->getContentSize().width, label->getContentSize().width + 2 * ControlButton::kDefaultMarginH);
}

// --- in the host ----------------------------------------------------------------

// A button 40 x 40 under the touch, its events heard by a script target.
class ControlTouchTest : public TouchSceneTest {
protected:
    void SetUp() override {
        TouchSceneTest::SetUp();
        const Vec2 at = touch->getLocation();
        eval("var b = cc.ControlButton.create('Go', 'Arial', 12); b.setPreferredSize({width: 40, height: 40});"
             "b.setPosition({x: " + std::to_string(at.x) + ", y: " + std::to_string(at.y) + "}); scene.addChild(b);"
             "var heard = []; var target = {};"
             "b.addTargetWithActionForControlEvents(target, function (sender, event) {"
             "  heard.push((this === target && sender === b ? '' : '!') + event); }, 0x1ff); forceGC();");
        button = nativeOf<ControlButton>("b");
        ASSERT_NE(button, nullptr);
        frame();
    }
    std::string heard() { return eval("var h = heard.join(); heard = []; forceGC(); h"); }

    ControlButton* button = nullptr;
};

TEST_F(ControlTouchTest, TouchesPressTheButtonAndReachTheScriptTarget) {
    send(EventTouch::EventCode::BEGAN);
    EXPECT_EQ(heard(), "1");
    EXPECT_TRUE(button->isPushed());
    EXPECT_EQ(eval("b.isHighlighted() + ',' + b.getScale().toFixed(1)"), "true,1.1");
    // Inside, out (exit, then outside), back in, and up inside.
    send(EventTouch::EventCode::MOVED, 0, 5);
    send(EventTouch::EventCode::MOVED, 100, 0);
    send(EventTouch::EventCode::MOVED, 100, 5);
    send(EventTouch::EventCode::MOVED, 0, 0);
    send(EventTouch::EventCode::ENDED, 0, 0);
    EXPECT_EQ(heard(), "2,16,4,8,32");
    EXPECT_FALSE(button->isPushed());
    EXPECT_EQ(eval("b.getState() + ',' + b.getScale()"), "1,1");

    send(EventTouch::EventCode::BEGAN);
    send(EventTouch::EventCode::ENDED, 100, 0);
    send(EventTouch::EventCode::BEGAN);
    send(EventTouch::EventCode::CANCELLED);
    EXPECT_EQ(heard(), "1,64,1,128");

    // Not taken: outside, disabled, hidden.
    for (const char* setup : {"", "b.setEnabled(false)", "b.setVisible(false)"}) {
        eval(std::string("b.setEnabled(true); b.setVisible(true);") + setup);
        send(EventTouch::EventCode::BEGAN, *setup ? 0 : 100, 0);
        send(EventTouch::EventCode::ENDED, *setup ? 0 : 100, 0);
        EXPECT_EQ(heard(), "") << setup;
    }
}

// A button subclass noting what the control is asked to remove: whether a
// registration's target, and the mask.
class RecordingButton : public ControlButton {
public:
    void removeTargetWithActionForControlEvents(Ref* target, Handler action, EventType events) override {
        removals.emplace_back(dynamic_cast<JSB_ControlButtonTarget*>(target) != nullptr, static_cast<int>(events));
        ControlButton::removeTargetWithActionForControlEvents(target, action, events);
    }
    std::vector<std::pair<bool, int>> removals;
};

class ControlTargetTest : public ScriptSceneTest {
protected:
    // A new button's object as the script global `name`; kept alive.
    template <class B = ControlButton>
    B* makeButton(const char* name) {
        auto* button = new B();
        button->init();
        kept.push_back(button);
        JS::RootedValue value(cx(), native_to_jsval(cx(), static_cast<ControlButton*>(button)));
        JS::RootedObject global(cx(), host()->mainGlobal());
        EXPECT_TRUE(JS_SetProperty(cx(), global, name, value));
        return button;
    }
};

// Removal asks the control also when the table matched nothing (the union
// of two masks, what was never added), then with no target.
TEST_F(ControlTargetTest, RemovalAlwaysAsksTheControl) {
    RecordingButton* button = makeButton<RecordingButton>("b");
    const std::size_t listed = JSB_ControlButtonTarget::listedCount();
    eval("var t = {}; var f = function () {};"
         "b.addTargetWithActionForControlEvents(t, f, 1); b.addTargetWithActionForControlEvents(t, f, 2); forceGC();"
         "b.removeTargetWithActionForControlEvents(t, f, 3);"
         "b.removeTargetWithActionForControlEvents({}, f, 64);");
    ASSERT_EQ(button->removals.size(), 2u);
    EXPECT_EQ(button->removals[0], std::make_pair(false, 3));
    EXPECT_EQ(button->removals[1], std::make_pair(false, 64));
    EXPECT_EQ(JSB_ControlButtonTarget::listedCount(), listed + 2);
    EXPECT_EQ(button->getTargetCount(), 2u);

    eval("forceGC(); b.removeTargetWithActionForControlEvents(t, f, 2)");
    ASSERT_EQ(button->removals.size(), 3u);
    EXPECT_EQ(button->removals[2], std::make_pair(true, 2));
    EXPECT_EQ(JSB_ControlButtonTarget::listedCount(), listed + 1);
    EXPECT_EQ(button->getTargetCount(), 1u);
}

// A sender that lost its pairing while it still sends: one log line, no call.
TEST_F(ControlTargetTest, ASenderWithoutAPairingLogsAndCallsNothing) {
    ControlButton* button = makeButton("b");
    eval("var calls = 0; b.addTargetWithActionForControlEvents(null, function () { calls++; }, 1);");
    button->sendActionsForControlEvents(Control::EventType::TOUCH_DOWN);
    EXPECT_EQ(eval("calls"), "1");
    host()->unbindNativeObject(button);
    eval("forceGC()");
    testing::internal::CaptureStdout();
    button->sendActionsForControlEvents(Control::EventType::TOUCH_DOWN);
    const std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_NE(logged.find("Failed to get proxy for control button"), std::string::npos) << logged;
    EXPECT_EQ(eval("calls"), "1");
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
}

// The control holds its targets, and they their function and target object:
// another user object changes nothing; the control's end frees them all.
TEST_F(ControlTargetTest, TheControlHoldsItsTargetsUntilItGoes) {
    const std::size_t holders = ScriptHolder::liveCount();
    const std::size_t listed = JSB_ControlButtonTarget::listedCount();
    ControlButton* button = makeButton("b");
    Ref* own = Node::create();
    button->setUserObject(own);
    eval("var calls = 0; (function () { var t = {n: 0};"
         "  b.addTargetWithActionForControlEvents(t, function () { calls += ++this.n; }, 1);"
         "  b.addTargetWithActionForControlEvents(t, function () { calls += 100; }, 2); })(); forceGC();");
    EXPECT_EQ(button->getUserObject(), own) << "the targets are not the user object's";
    EXPECT_EQ(ScriptHolder::liveCount(), holders + 4) << "two targets, each with its function";
    button->setUserObject(nullptr);
    eval("forceGC()");
    button->sendActionsForControlEvents(Control::EventType::TOUCH_DOWN | Control::EventType::DRAG_INSIDE);
    button->sendActionsForControlEvents(Control::EventType::TOUCH_DOWN);
    EXPECT_EQ(eval("calls"), "103");

    kept.erase(std::find(kept.begin(), kept.end(), button));
    button->release();
    EXPECT_EQ(ScriptHolder::liveCount(), holders);
    EXPECT_EQ(JSB_ControlButtonTarget::listedCount(), listed);
}

// Targets that outlive their runtime call nothing, the table is empty once
// the runtime is down, and many restarts leave no holders or pairings.
TEST_F(ControlTargetTest, RestartsWithLiveTargets) {
    LiveCounts counts;
    for (int round = 0; round < 100; ++round) {
        eval("var heard = []; var b = cc.ControlButton.create('Go', 'Arial', 12);"
             "var f = function (s, e) { heard.push(e); };"
             "b.addTargetWithActionForControlEvents({}, f, 1); b.addTargetWithActionForControlEvents(null, f, 3);"
             "b.addTargetWithActionForControlEvents(b, f, -1); forceGC();");
        auto* button = nativeOf<ControlButton>("b");
        ASSERT_NE(button, nullptr);
        button->retain();
        realm.reset();
        host()->shutdownRuntime();
        EXPECT_EQ(JSB_ControlButtonTarget::listedCount(), 0u) << round;
        host()->initRegistration();
        ASSERT_TRUE(app->launch());
        realm.emplace(cx(), host()->mainGlobal());
        // The old targets are disarmed: nothing reaches the new runtime.
        button->sendActionsForControlEvents(static_cast<Control::EventType>(-1));
        EXPECT_EQ(eval("typeof heard"), "undefined");
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
        button->release();
        frame();
        counts.checkRound(round);
    }
}

}  // namespace
