// The ccui module in the host: registration across restarts, its log source,
// and widgets taking touches from the event dispatcher.
#include <string>
#include <vector>

#include "base/EventTouch.h"
#include "cocos2d.h"
#include "ui/CocosGUI.h"
#include "game_fixture.h"
#include "bridge/function_wrapper.h"
#include "bridge/type_registry.h"

using namespace cocos2d;

namespace {

// Runs the ccui bindings inside a launched host and checks them from both sides, through script
// passed to `eval` and through the native objects behind it. The early tests look at the module
// object, the text of its errors and the pointer casts of its type records. The touch tests share
// a button `w` and the script arrays `calls` and `events`, filled by listeners set in SetUp; touch
// phases are sent in and the arrays read back. A restart needs shutdownRuntime, initRegistration
// and launch, in that order.
TEST_F(HostTest, UiClassesAfterStartAndAfterRestart) {
    // Five facts in one string: how many names the module holds, its first and its last (index 33
    // of 34), and two links to the cc module. Property names come in creation order, so a class
    // added, dropped or registered in another place changes the string.
    const std::string check =
        "Object.getOwnPropertyNames(ccui).length + ',' + Object.getOwnPropertyNames(ccui)[0] + ',' +"
        "Object.getOwnPropertyNames(ccui)[33] + ',' +"
        "(new ccui.Button() instanceof cc.ProtectedNode) + ',' + (ccui.Text.extend === cc.Class.extend)";
    launch();
    EXPECT_EQ(eval(check), "34,Widget,UICCTextField,true,true");
    // The same string is expected after the restart, so registration has to build the module anew,
    // with nothing lost or doubled.
    host()->shutdownRuntime();
    host()->initRegistration();
    ASSERT_TRUE(app->launch());
    EXPECT_EQ(eval(check), "34,Widget,UICCTextField,true,true");
}

TEST_F(HostTest, CcuiSetByABootScriptIsReused) {
    // The script is written before launch so that its `ccui` exists when the module registers.
    // `mark` shows the object was kept, and the first and last classes show it was filled to the
    // end.
    game.write("script/jsb_prepare.js", "var ccui = {mark: 1};");
    launch();
    EXPECT_EQ(eval("ccui.mark + ',' + typeof ccui.Widget + ',' + typeof ccui.UICCTextField"), "1,function,function");
}

// The module's natives name its own source file in their first log line.
TEST_F(HostTest, UiFailuresNameTheModuleSource) {
    launch();
    eval("var w = new ccui.Widget(); var lp = new ccui.LayoutParameter();");
    // The native's name has its own column because a message need not carry it: the copyProperties
    // row fails with a bare "Invalid Native Object".
    const struct {
        const char* call;
        const char* message;
        const char* native;
    } cases[] = {
        {"w.setLayoutParameter(5)", "js_cocos2dx_ui_Widget_setLayoutParameter : Error processing arguments",
         "js_cocos2dx_ui_Widget_setLayoutParameter"},
        {"ccui.Widget.prototype.isBright.call({})", "js_cocos2dx_ui_Widget_isBright : Invalid Native Object",
         "js_cocos2dx_ui_Widget_isBright"},
        {"lp.copyProperties({})", "Invalid Native Object", "js_cocos2dx_ui_LayoutParameter_copyProperties"},
        {"ccui.Helper.getSubStringOfUTF8String('a', {}, 1)",
         "js_cocos2dx_ui_Helper_getSubStringOfUTF8String : Error processing arguments",
         "js_cocos2dx_ui_Helper_getSubStringOfUTF8String"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        std::string result = eval(c.call);
        std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, std::string("<exception: Error: ") + c.message + ">") << c.call;
        // The search text stops after "Line: ", so the number that follows may change freely. The
        // backslashes are single ones in the log.
        EXPECT_NE(logged.find("jsb: ERROR: File ..\\auto\\jsb_cocos2dx_ui_auto: Line: "), std::string::npos)
            << c.call << "\n" << logged;
        EXPECT_NE(logged.find(std::string("Function: ") + c.native + "\n" + c.message + "\n"), std::string::npos)
            << c.call << "\n" << logged;
    }
    // Count failures log nothing.
    expectFailure("ccui.Widget.create(1)", "js_cocos2dx_ui_Widget_create : wrong number of arguments", nullptr);
}

// Second bases sit past the object's address; the records reach them there,
// subclasses through their parent's record.
TEST_F(LaunchedHostTest, UiSecondBasesAreReachedAtTheirOffsets) {
    auto* sprite = new ui::Scale9Sprite();
    auto* field = new ui::UICCTextField();
    auto* button = new ui::Button();
    auto recordOf = [](const std::type_info& type) { return JSTypeRegistry::find(type); };
    // Guards the checks below: if this base shared the button's address, a cast that ignored
    // offsets would pass them too.
    ASSERT_NE(static_cast<void*>(static_cast<ui::LayoutParameterProtocol*>(button)), static_cast<void*>(button));
    EXPECT_EQ(recordOf(typeid(ui::Button))->cast<ui::LayoutParameterProtocol>(button),
              static_cast<ui::LayoutParameterProtocol*>(button));
    EXPECT_EQ(recordOf(typeid(ui::Button))->cast<Node>(button), static_cast<Node*>(button));
    EXPECT_EQ(recordOf(typeid(ui::Scale9Sprite))->cast<BlendProtocol>(sprite), static_cast<BlendProtocol*>(sprite));
    EXPECT_EQ(recordOf(typeid(ui::UICCTextField))->cast<TextFieldDelegate>(field),
              static_cast<TextFieldDelegate*>(field));
    EXPECT_EQ(recordOf(typeid(ui::UICCTextField))->cast<Label>(field), static_cast<Label*>(field));
    // A sprite is no widget, so the record must answer null, not the same address under another
    // type.
    EXPECT_EQ(recordOf(typeid(ui::Scale9Sprite))->cast<ui::Widget>(sprite), nullptr);
    sprite->release();
    field->release();
    button->release();
}

// A touch-enabled button in a running scene, touched through the dispatcher.
class WidgetTouchTest : public TouchSceneTest {
protected:
    void SetUp() override {
        TouchSceneTest::SetUp();
        // The click listener records what it was given as text, so a correct call reads
        // "true:true:1". Both arrays are script globals, which lets a test empty them between
        // steps.
        eval("var w = place(new ccui.Button()); w.setTouchEnabled(true);"
             "var calls = []; var events = [];"
             "w.addClickEventListener(function (sender) {"
             "  calls.push([this === w, sender === w, arguments.length].join(':')); });"
             "w.addCCSEventListener(function (sender, type) { events.push(type); });");
        widget = nativeOf<ui::Widget>("w");
        ASSERT_NE(widget, nullptr);
    }

    void click(float dx = 0, float dy = 0) {
        send(EventTouch::EventCode::BEGAN, dx, dy);
        send(EventTouch::EventCode::ENDED, dx, dy);
    }

    // Borrowed: SetUp takes no reference, so a test that uses it after the runtime has shut down
    // must retain it first.
    ui::Widget* widget = nullptr;
};

TEST_F(WidgetTouchTest, AClickCallsTheCallbackOnceWithTheWidgetAsThisAndSender) {
    send(EventTouch::EventCode::BEGAN);
    EXPECT_EQ(eval("w.isHighlighted() + ',' + calls.length"), "true,0") << "highlighted while pressed";
    send(EventTouch::EventCode::MOVED, 5, 5);
    send(EventTouch::EventCode::ENDED, 5, 5);
    EXPECT_EQ(eval("calls.join(' ')"), "true:true:1");
    EXPECT_EQ(eval("events.join()"), "0,1,2") << "began, moved, ended";
    EXPECT_EQ(eval("w.isHighlighted()"), "false");
    // Compared as a difference, so the test does not depend on where in the scene the touch lies.
    Vec2 began = widget->getTouchBeganPosition(), ended = widget->getTouchEndPosition();
    EXPECT_EQ(ended.x - began.x, 5);
    EXPECT_EQ(ended.y - began.y, 5);
}

TEST_F(WidgetTouchTest, TouchesThatGiveNothing) {
    const struct {
        const char* name;
        const char* setup;
        float dx;
    } cases[] = {
        {"outside the widget", "", 100},
        {"on a disabled widget", "w.setEnabled(false);", 0},
        {"on a widget whose touch is off", "w.setTouchEnabled(false);", 0},
        {"on a hidden widget", "w.setVisible(false);", 0},
        {"after the callback was removed", "w.addClickEventListener(null); w.addCCSEventListener(5);", 0},
    };
    for (const auto& c : cases) {
        // Each row first turns the three flags back on, then applies its own setup, then empties
        // the arrays. Removed listeners are not put back, so the row that removes them has to stay
        // last.
        eval(std::string("w.setEnabled(true); w.setTouchEnabled(true); w.setVisible(true);") + c.setup +
             "calls = []; events = [];");
        click(c.dx);
        EXPECT_EQ(eval("calls.length + events.length"), "0") << c.name;
    }
}

TEST_F(WidgetTouchTest, AReleaseOutsideCancelsWithoutAClick) {
    send(EventTouch::EventCode::BEGAN);
    send(EventTouch::EventCode::MOVED, 100);
    EXPECT_EQ(eval("w.isHighlighted()"), "false");
    send(EventTouch::EventCode::ENDED, 100);
    // Type 3 comes in place of the 2 of a normal release. The second press, cancelled by the
    // system, adds 0 and 3 to the same list.
    EXPECT_EQ(eval("calls.length + ':' + events.join()"), "0:0,1,3");
    send(EventTouch::EventCode::BEGAN);
    send(EventTouch::EventCode::CANCELLED);
    EXPECT_EQ(eval("calls.length + ':' + events.join()"), "0:0,1,3,0,3");
}

TEST_F(WidgetTouchTest, AfterAThrowingCallbackTheNextClickIsDelivered) {
    eval("var thrown = 0; w.addClickEventListener(function () { thrown++; throw new Error('from a click'); });");
    testing::internal::CaptureStderr();
    click();
    std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("from a click"), std::string::npos) << reported;
    // An exception left pending on the context would leak into the next script call, so it must be
    // reported and cleared before the click returns.
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    testing::internal::CaptureStderr();
    click();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(eval("thrown"), "2");
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
}

TEST_F(WidgetTouchTest, ACallbackReplacedFromInsideItselfRunsOnce) {
    // The running function drops its own registration, so it must stay alive until it returns, and
    // its successor must wait for the next click. Two clicks therefore give 1 and 1.
    eval("var first = 0, second = 0;"
         "w.addClickEventListener(function () { first++; w.addClickEventListener(function () { second++; }); });");
    click();
    click();
    EXPECT_EQ(eval("first + ',' + second"), "1,1");
}

TEST_F(WidgetTouchTest, ANewCallbackFreesTheWrapperOfTheOldOne) {
    // Counted after SetUp, so both of its listeners are included. Replacing one adds a wrapper and
    // frees one, leaving the count as it was; clearing both takes it down by 2.
    const std::size_t before = JSFunctionWrapper::liveCount();
    eval("w.addClickEventListener(function () {});");
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before);
    eval("w.addClickEventListener(null); w.addCCSEventListener(null);");
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before - 2);
}

// Callbacks of a widget that outlives its runtime reach nothing.
TEST_F(WidgetTouchTest, AfterARestartOldCallbacksReachNothing) {
    eval("w.addClickEventListener(function () { globalThis.reached = true; });");
    // Keeps the widget alive through the shutdown, with the old callback still set on it. The
    // release at the end of the test pairs with this.
    widget->retain();
    // The realm belongs to the old context and global, so it is dropped before the shutdown and
    // made again from the new ones after the launch.
    realm.reset();
    host()->shutdownRuntime();
    host()->initRegistration();
    ASSERT_TRUE(app->launch());
    realm.emplace(cx(), host()->mainGlobal());
    Touch* fresh = new Touch();
    fresh->setTouchInfo(2, 200, 200);
    // The touch goes straight to the widget, not through the dispatcher. It has to be accepted
    // here, or the release would prove nothing about the old click callback.
    ASSERT_TRUE(widget->onTouchBegan(fresh, nullptr));
    widget->onTouchEnded(fresh, nullptr);
    fresh->release();
    EXPECT_EQ(eval("typeof reached"), "undefined");
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    widget->release();
}

}  // namespace
