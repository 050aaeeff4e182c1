// ccui.EditBox, its script delegate, and the hand-written UI natives: the
// widgets' listeners in both forms and the layout parameter's margin, driven
// through the engine's own input entry points.
#include <png.h>

#include <functional>
#include <string>

#include "base/Touch.h"
#include "bridge/function_wrapper.h"
#include "cocos2d.h"
#include "game_fixture.h"
#include "host/script_holder.h"
#include "image_files.h"
#include "ui/CocosGUI.h"
#include "ui/ui_natives.h"

using namespace cocos2d;

namespace {

// --- messages and forms ---------------------------------------------------------------

TEST_F(ScriptSceneTest, EditBoxFormsAndMessages) {
    // The 64 bytes (4 * 4 pixels, 4 channels each) are one flat colour; the image only has to
    // load, so that 'box.png' gives a box where 'missing.png' gives none.
    image_files::write(game.path("box.png").string(),
                       image_files::png(4, 4, PNG_COLOR_TYPE_RGBA, image_files::Bytes(4 * 4 * 4, 200)));
    // `size` and `e` are script globals and outlive this call, so the rows below and the native
    // checks after the loop work on the same box.
    eval("var size = {width: 120, height: 30};"
         "var e = ccui.EditBox.create(size, null);");
    // The rows run in order and share state. `n` is made in one row and used by later ones, and
    // its width is still 120 after two failed initialisations. The text 'héllo' and the maximum
    // length of 5 stay on `e` until the password check at the end.
    const struct {
        const char* call;
        const char* result;
    } cases[] = {
        // Text and placeholder reach getText and setText.
        {"e.setString('héllo'); e.getString()", "héllo"},
        {"e.setPlaceHolder('name'); e.getPlaceHolder()", "name"},
        {"typeof e.getText + ',' + typeof e.setText", "undefined,undefined"},
        {"e.setMaxLength(5); e.getMaxLength()", "5"},
        // The sprite form takes null; a file that cannot be loaded is no box.
        {"ccui.EditBox.create(size, null) instanceof ccui.EditBox", "true"},
        {"ccui.EditBox.create(size, null, null, null) instanceof ccui.Widget", "true"},
        {"ccui.EditBox.create(size, 'box.png').getVirtualRenderer() instanceof ccui.Scale9Sprite", "true"},
        {"ccui.EditBox.create(size, null).getVirtualRenderer() instanceof ccui.EditBox", "true"},
        {"ccui.EditBox.create(size, 'missing.png')", "null"},
        {"ccui.EditBox.create(size, 'missing.png', 0)", "null"},
        {"var n = new ccui.EditBox(); n.initWithSizeAndBackgroundSprite(size, null)", "true"},
        {"n.initWithSizeAndBackgroundSprite(size, 'missing.png')", "false"},
        {"n.initWithSizeAndBackgroundSprite(size, 'missing.png', 1)", "false"},
        {"n.getContentSize().width", "120"},
        // Failures.
        {"ccui.EditBox.create(size)", "<exception: Error: js_cocos2dx_ui_EditBox_create : wrong number of arguments>"},
        {"ccui.EditBox.create(size, true)", "<exception: Error: js_cocos2dx_ui_EditBox_create : wrong number of arguments>"},
        {"ccui.EditBox.create(size, {})", "<exception: Error: Invalid Native Object>"},
        {"e.setFontColor()", "<exception: Error: js_cocos2dx_ui_EditBox_setFontColor : wrong number of arguments>"},
        {"e.setPlaceholderFontColor(5)",
         "<exception: Error: js_cocos2dx_ui_EditBox_setPlaceholderFontColor : wrong number of arguments>"},
        {"n.initWithSizeAndBackgroundSprite(size)",
         "<exception: Error: js_cocos2dx_ui_EditBox_initWithSizeAndBackgroundSprite : wrong number of arguments>"},
        {"e.getString(1)", "<exception: Error: js_cocos2dx_ui_EditBox_getText : wrong number of arguments: 1, was "
                           "expecting 0>"},
        {"e.setFont('Arial', {valueOf() { throw new Error('no size'); }})", "<exception: Error: no size>"},
        {"e.setFont('Arial')", "<exception: Error: js_cocos2dx_ui_EditBox_setFont : wrong number of arguments: 1, "
                               "was expecting 2>"},
    };
    for (const auto& c : cases) {
        // Standard output is captured to keep what the failing calls print out of the test's own
        // output. The text is dropped, since the result string is what counts here.
        testing::internal::CaptureStdout();
        std::string result = eval(c.call);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, c.result) << c.call;
    }

    // Three components are four with alpha 0: the four-component form is tried first.
    auto* box = nativeOf<ui::EditBox>("e");
    // The pointer is dereferenced from here on, so a null one has to end the test and not just
    // fail a check.
    ASSERT_NE(box, nullptr);
    // Enum values cross from script as plain numbers. Mode 2, flag 0 and return type 3 are
    // compared with NUMERIC, PASSWORD and SEARCH below, which ties the script's numbers to the
    // native order.
    eval("e.setFontColor({r: 1, g: 2, b: 3}); e.setPlaceholderFontColor({r: 4, g: 5, b: 6, a: 7});"
         "e.setFont('Serif', 22); e.setPlaceholderFont('Mono', 11); e.setInputMode(2); e.setInputFlag(0);"
         "e.setReturnType(3);");
    EXPECT_EQ(box->getFontColor(), Color4B(1, 2, 3, 0));
    EXPECT_EQ(box->getPlaceholderFontColor(), Color4B(4, 5, 6, 7));
    // Name and size are joined so that one comparison covers both setFont arguments.
    EXPECT_EQ(box->getFontName() + ":" + std::to_string(box->getFontSize()), "Serif:22");
    EXPECT_EQ(box->getPlaceholderFontName() + ":" + std::to_string(box->getPlaceholderFontSize()), "Mono:11");
    EXPECT_EQ(box->getInputMode(), ui::EditBox::InputMode::NUMERIC);
    EXPECT_EQ(box->getInputFlag(), ui::EditBox::InputFlag::PASSWORD);
    EXPECT_EQ(box->getReturnType(), ui::EditBox::KeyboardReturnType::SEARCH);
    // `e` still holds 'héllo' from the first row: five characters but six bytes in UTF-8. Five
    // bullets show that the masking counts characters.
    EXPECT_EQ(box->getTextRenderer()->getString(), "\u25CF\u25CF\u25CF\u25CF\u25CF") << "the password shows bullets";
}

// The ten natives: where they sit, their attributes and lengths, and how they fail.
TEST_F(LaunchedHostTest, HandWrittenUiNatives) {
    // `length` is the function's declared argument count as script sees it. `native` is the C++
    // function's name, which the log prints and which differs from the script name.
    const struct {
        const char* owner;
        const char* name;
        int length;
        const char* native;
    } natives[] = {
        {"Widget", "addTouchEventListener", 2, "js_cocos2dx_UIWidget_addTouchEventListener"},
        {"CheckBox", "addEventListener", 2, "js_cocos2dx_UICheckBox_addEventListener"},
        {"Slider", "addEventListener", 2, "js_cocos2dx_UISlider_addEventListener"},
        {"TextField", "addEventListener", 2, "js_cocos2dx_UITextField_addEventListener"},
        {"PageView", "addEventListener", 2, "js_cocos2dx_UIPageView_addEventListener"},
        {"ScrollView", "addEventListener", 2, "js_cocos2dx_UIScrollView_addEventListener"},
        {"ListView", "addEventListener", 2, "js_cocos2dx_UIListView_addEventListener"},
        {"LayoutParameter", "setMargin", 1, "js_cocos2dx_LayoutParameter_setMargin"},
        {"LayoutParameter", "getMargin", 0, "js_cocos2dx_LayoutParameter_getMargin"},
        {"EditBox", "setDelegate", 1, "js_cocos2dx_CCEditBox_setDelegate"},
    };
    for (const auto& n : natives) {
        const std::string fn = std::string("ccui.") + n.owner + ".prototype." + n.name;
        // The script's value is its last expression, so the attributes and the length come back as
        // one string. A native with two declared arguments gives "true,false,true,2".
        const std::string describe = std::string("var d = Object.getOwnPropertyDescriptor(ccui.") + n.owner +
                                     ".prototype, '" + n.name + "'); [d.enumerable, d.configurable, d.writable, " +
                                     "d.value.length].join()";
        EXPECT_EQ(eval(describe), "true,false,true," + std::to_string(n.length)) << fn;
        // A `this` without a native object of the class (none, another
        // class's, a primitive): logged under the module's source file.
        for (const char* receiver : {"{}", "new cc.Sprite()", "7"}) {
            // The single argument is one too many for getMargin, yet the expected error is still
            // the one about the object: the receiver is checked before the argument count.
            const std::string call = fn + ".call(" + receiver + ", 1)";
            testing::internal::CaptureStdout();
            std::string result = eval(call);
            std::string logged = testing::internal::GetCapturedStdout();
            EXPECT_EQ(result, "<exception: Error: Invalid Native Object>") << call;
            // The searched text stops before the line number, so moving code within the native
            // module does not break the check. The backslashes are part of the logged text and not
            // a path to open.
            EXPECT_NE(logged.find("jsb: ERROR: File ..\\manual\\ui\\jsb_cocos2dx_ui_manual: Line: "),
                      std::string::npos)
                << call << "\n" << logged;
            EXPECT_NE(logged.find(std::string("Function: ") + n.native + "\nInvalid Native Object\n"),
                      std::string::npos)
                << call << "\n" << logged;
        }
    }
    // A button inherits the function from the widget prototype, so both names give the same
    // object. The list view has a function of its own that hides the scroll view's.
    EXPECT_EQ(eval("ccui.Button.prototype.addTouchEventListener === ccui.Widget.prototype.addTouchEventListener"),
              "true");
    EXPECT_EQ(eval("ccui.ListView.prototype.addEventListener !== ccui.ScrollView.prototype.addEventListener"), "true");

    // Counts: raised, not logged.
    eval("var list = new ccui.ListView(); var param = new ccui.LayoutParameter(); var e = new ccui.EditBox();");
    // These receivers are real objects of the right classes, so each call gets past the receiver
    // check and fails on its argument count.
    expectFailure("list.addEventListener(1, 2, 3)", "Invalid number of arguments", nullptr);
    expectFailure("list.addTouchEventListener()", "Invalid number of arguments", nullptr);
    expectFailure("param.getMargin(1)", "Invalid number of arguments", nullptr);
    expectFailure("param.setMargin(1, 2)", "Invalid number of arguments", nullptr);
    expectFailure("e.setDelegate()", "wrong number of arguments: 0, was expecting 1", nullptr);
    expectFailure("e.setDelegate({}, {})", "wrong number of arguments: 2, was expecting 1", nullptr);
}

// Covers both ways to set a margin, four numbers or one object with named sides, and the two ways
// a bad value ends: as an error the script sees, or as the end of the script.
TEST_F(LaunchedHostTest, MarginForms) {
    // `p` is of a derived class, so the calls also go through inheritance. margin() flattens the
    // returned object to "left,top,right,bottom" for the string comparisons.
    eval("var p = new ccui.LinearLayoutParameter();"
         "function margin() { var m = p.getMargin(); return [m.left, m.top, m.right, m.bottom].join(); }");
    // Sides are converted by the usual number rules: '2' is 2, null and false are 0, true is 1,
    // and valueOf is called. In the object form a side that is absent or undefined becomes 0, and
    // inherited properties count.
    const struct {
        const char* call;
        const char* margin;
    } cases[] = {
        {"p.setMargin(1, 2, 3, 4)", "1,2,3,4"},
        {"p.setMargin(1, '2', 3.5, null)", "1,2,3.5,0"},
        {"p.setMargin({left: 1, top: 2})", "1,2,0,0"},
        {"p.setMargin({left: true, top: false, right: null, bottom: undefined})", "1,0,0,0"},
        {"p.setMargin({left: '7', top: {valueOf() { return 8; }}, right: -1.5, bottom: 4})", "7,8,-1.5,4"},
        {"p.setMargin(Object.create({left: 9}))", "9,0,0,0"},
    };
    for (const auto& c : cases) {
        // Each case starts from 0,0,0,0, so a value set by the case before cannot pass for this
        // one's result.
        eval("p.setMargin(0, 0, 0, 0)");
        EXPECT_EQ(eval(std::string(c.call) + "; margin()"), c.margin) << c.call;
    }
    // The order of the keys is fixed as well, since scripts that walk the object would see it.
    EXPECT_EQ(eval("Object.keys(p.getMargin()).join()"), "left,top,right,bottom");
    // Each call builds a new object, so two results are never identical even when their sides are
    // equal.
    EXPECT_EQ(eval("p.getMargin() !== p.getMargin()"), "true");

    // A conversion that throws in the four-number form is the script's error.
    EXPECT_EQ(eval("p.setMargin(1, {valueOf() { throw new Error('side'); }}, 3, 4)"), "<exception: Error: side>");

    // One value that is no margin: the script ends without an error, saying why.
    const struct {
        // `why` is the tail of the line expected on standard error, after the script position and
        // the name of the native.
        const char* call;
        const char* why;
    } ends[] = {
        {"p.setMargin(5)", "the margin is not an object"},
        {"p.setMargin(null)", "the margin is not an object"},
        {"p.setMargin({get top() { throw new Error('x'); }})", "reading \"top\" of the margin failed"},
        {"p.setMargin({left: {valueOf() { throw new Error('y'); }}})", "reading \"left\" of the margin failed"},
    };
    // A margin with no zero in it makes a partial write visible. In the third case the absent left
    // side would read as 0, so a left side already stored before `top` throws would show as
    // "0,1,1,1".
    eval("p.setMargin(1, 1, 1, 1)");
    for (const auto& c : ends) {
        testing::internal::CaptureStderr();
        // Had the script gone on after the call, the result would be 'went on'. "<uncatchable>"
        // stands for a script that ended without an exception it could catch.
        EXPECT_EQ(eval(std::string(c.call) + "; 'went on'"), "<uncatchable>") << c.call;
        // The whole captured text is compared, so the reason has to be printed exactly once, with
        // nothing else such as the getter's own error 'x' beside it.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("test:1:js_cocos2dx_LayoutParameter_setMargin: the script was ended: ") + c.why + "\n");
        // The error thrown by the getter or by valueOf must not stay on the context, where the
        // next script call would run into it.
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
        EXPECT_EQ(eval("margin()"), "1,1,1,1") << c.call;
    }
}

// --- injected input -----------------------------------------------------------------

// Widgets of every listener kind under one touch point, clicked and typed
// into through the engine's entry points.
class UiInputTest : public TouchSceneTest {
protected:
    // The base class goes first: eval needs the running script scene that it sets up.
    void SetUp() override {
        TouchSceneTest::SetUp();
        // Each event is logged as tag plus event number, so "s0" is the selector form hearing
        // event 0. A wrong `this`, sender or argument count adds a marker, as in "s!this0", and
        // breaks the comparison. The function form expects the widget as `this`, the selector form
        // its target.
        eval("var events = [];"
             "function recorder(tag, self, sender) { return function (s, type) {"
             " events.push(tag + (this === self ? '' : '!this') + (s === sender ? '' : '!sender') + type +"
             " (arguments.length === 2 ? '' : '!count')); }; }"
             // Both forms on one widget: f for the function form, s for the selector form.
             "function listen(w, add) { var target = {}; add = add || 'addEventListener';"
             " w[add](recorder('f', w, w)); w[add](recorder('s', target, w), target); return w; }");
    }

public:
    // Passes the touch straight to the widget, without hit testing by the dispatcher. If the
    // widget refuses the touch, the assertion leaves this helper before the end is sent. It is
    // public because the lambdas in the case tables call it through a UiInputTest reference, which
    // protected access would not allow from a derived test.
    void click(ui::Widget* widget) {
        ASSERT_TRUE(widget->onTouchBegan(touch, nullptr));
        widget->onTouchEnded(touch, nullptr);
    }
    // The text goes to whatever field holds the keyboard input at that moment, so a click on the
    // field comes first. The length is in bytes, and the string is passed as one insertion. Being
    // static, it can be called from lambdas that capture nothing.
    static void type(const char* text) { IMEDispatcher::sharedDispatcher()->dispatchInsertText(text, strlen(text)); }
    // Reading also empties the log, so each check sees just the events since the last one.
    std::string takeLog() { return eval("var l = events.join(' '); events = []; l"); }
};

// Runs one widget of each kind through its native entry points and compares the full event log.
// Because the log is one ordered string, it also fixes that the function form is called before the
// selector form for the same event.
TEST_F(UiInputTest, EachListenerKindInBothForms) {
    const struct {
        const char* kind;
        const char* setup;
        // The fixture is passed in as an argument, so the lambdas need no capture and the table
        // can be a plain constant.
        std::function<void(UiInputTest&, ui::Widget*)> act;
        const char* log;
    } cases[] = {
        {"widget touch", "var w = listen(place(new ccui.Button()), 'addTouchEventListener');",
         [](UiInputTest& t, ui::Widget* w) { t.click(w); }, "f0 s0 f2 s2"},
        {"check box", "var w = listen(place(new ccui.CheckBox()));",
         [](UiInputTest& t, ui::Widget* w) {
             // The box starts unselected, so the first click reports event 0 (selected) and the
             // second event 1 (unselected).
             t.click(w);
             t.click(w);
         },
         "f0 s0 f1 s1"},
        // The selector form hears percentage changes only.
        {"slider", "var w = listen(place(new ccui.Slider()));", [](UiInputTest& t, ui::Widget* w) { t.click(w); },
         "f0 s0 f1 f2"},
        {"text field", "var w = listen(place(new ccui.TextField()));",
         [](UiInputTest& t, ui::Widget* w) {
             // One event per step: the click gives 0, the two letters together a single 2, the
             // backspace 3, and the newline closes the input with 1.
             t.click(w);
             type("ab");
             IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
             type("\n");
         },
         "f0 s0 f2 s2 f3 s3 f1 s1"},
        // Moves tell SCROLLING and CONTAINER_MOVED; the selector form knows no CONTAINER_MOVED.
        {"scroll view",
         "var w = listen(place(new ccui.ScrollView())); w.setInnerContainerSize({width: 40, height: 400});",
         [](UiInputTest&, ui::Widget* w) { static_cast<ui::ScrollView*>(w)->jumpToBottom(); }, "f4 s4 f9 f1 s1"},
        {"page view",
         "var w = listen(place(new ccui.PageView())); w.addPage(new ccui.Layout()); w.addPage(new ccui.Layout());",
         [](UiInputTest&, ui::Widget* w) {
             // Scrolling only starts the move. The single large time step after it carries the
             // page to its end, so the turn is reported without running frames.
             static_cast<ui::PageView*>(w)->scrollToPage(1);
             static_cast<ui::PageView*>(w)->update(10.0f);
         },
         "f0 s0"},
        {"list view",
         "var w = listen(place(new ccui.ListView())); var item = new ccui.Widget(); w.pushBackCustomItem(item);",
         [](UiInputTest& t, ui::Widget* w) {
             // The list learns of touches on its items through interceptTouchEvent, so the item is
             // passed as the touched widget. BEGAN gives event 0 and ENDED event 1.
             auto* list = static_cast<ui::ListView*>(w);
             ui::Widget* item = list->getItem(0);
             list->interceptTouchEvent(ui::Widget::TouchEventType::BEGAN, item, t.touch);
             list->interceptTouchEvent(ui::Widget::TouchEventType::ENDED, item, t.touch);
         },
         "f0 s0 f1 s1"},
    };
    for (const auto& c : cases) {
        eval(c.setup);
        auto* widget = nativeOf<ui::Widget>("w");
        ASSERT_NE(widget, nullptr) << c.kind;
        // Drops anything logged during setup, such as events from adding pages or resizing the
        // inner container.
        takeLog();
        c.act(*this, widget);
        EXPECT_EQ(takeLog(), c.log) << c.kind;
        EXPECT_FALSE(JS_IsExceptionPending(cx())) << c.kind;
        // The next case places its widget at the same spot and reuses the name `w`, so this one
        // leaves the scene first.
        eval("w.removeFromParent()");
    }
}

TEST_F(UiInputTest, SelectorTargetsAndFunctions) {
    // `note` is a sloppy function, for which a missing `this` turns into the global object. The
    // rows that expect 'undefined' use strict functions, which see `this` as it was passed.
    eval("var w = place(new ccui.CheckBox()); var seen = [];"
         "function note(s, type) { seen.push(this === undefined ? 'undefined' : this === globalThis ? 'global' :"
         " typeof this); }");
    // One check box serves all the rows. Each call replaces the selector listener of the row
    // before, so the last row, with its null function, also shows that the earlier listener is
    // gone.
    auto* box = nativeOf<ui::Widget>("w");
    const struct {
        const char* set;
        const char* seen;
    } cases[] = {
        {"w.addEventListener(note, {})", "object"},
        // Null keeps no target: a sloppy function sees the global object.
        {"w.addEventListener(note, null)", "global"},
        {"w.addEventListener(function (s, t) { 'use strict'; seen.push(String(this)); }, 5)", "undefined"},
        {"w.addEventListener(function (s, t) { 'use strict'; seen.push(String(this)); }, 'text')", "undefined"},
        // A null function calls nothing.
        {"w.addEventListener(null, {})", ""},
    };
    for (const auto& c : cases) {
        eval(std::string("seen = [];") + c.set);
        click(box);
        EXPECT_EQ(eval("seen.join()"), c.seen) << c.set;
    }
}

// The listener throws on every call. It must be reported each time and stay registered, in the
// function form as well as in the selector form.
TEST_F(UiInputTest, AThrowingListenerIsReportedAndTheNextEventStillComes) {
    eval("var w = place(new ccui.CheckBox()); var calls = 0;"
         "function thrower() { calls++; throw new Error('from a listener'); }");
    auto* box = nativeOf<ui::Widget>("w");
    for (const char* set : {"w.addEventListener(thrower)", "w.addEventListener(thrower, {})"}) {
        // Both forms are cleared first, since setting one leaves the other in place. Otherwise the
        // second round would have two throwers and count 4 calls instead of 2.
        eval(std::string("calls = 0; w.addEventListener(null); w.addEventListener(null, null);") + set);
        // Two clicks: the second shows that the first exception neither removed the listener nor
        // blocked the next call.
        for (int i = 0; i < 2; ++i) {
            testing::internal::CaptureStderr();
            click(box);
            std::string reported = testing::internal::GetCapturedStderr();
            EXPECT_NE(reported.find("from a listener"), std::string::npos) << set << "\n" << reported;
            EXPECT_FALSE(JS_IsExceptionPending(cx())) << set;
        }
        EXPECT_EQ(eval("calls"), "2") << set;
    }
}

TEST_F(UiInputTest, TheTwoFormsAreIndependentAndOneComponentHoldsTheSelectors) {
    // 'f' and 'h' are both selector listeners of the same kind, so 'h' replaces 'f'. 'g' is the
    // function form and has a place of its own, untouched by the call that follows it.
    eval("var w = place(new ccui.Slider()); var got = [];"
         "w.addEventListener(function () { got.push('f'); }, {});"
         "w.addEventListener(function () { got.push('g'); });"
         "w.addEventListener(function () { got.push('h'); }, {});");
    auto* slider = nativeOf<ui::Slider>("w");
    // The selector listeners live in a component attached to the widget and found by this name.
    // The cast also checks that it is the listeners' own class.
    auto* component = dynamic_cast<CallbacksComponent*>(slider->getComponent("JSB_Callbacks"));
    ASSERT_NE(component, nullptr);
    // Two selector registrations leave one entry, since the second took the place of the first.
    EXPECT_EQ(component->callbacks()->count(), 1u);
    click(slider);
    EXPECT_EQ(eval("got.join()"), "g,h,g,g") << "percent changed: g then h; ball down and up: g";
    // A second kind, one component.
    eval("w.addTouchEventListener(function () {}, {});");
    // Touch and slider events are separate kinds, so the touch selector adds an entry instead of
    // replacing the slider's.
    EXPECT_EQ(component->callbacks()->count(), 2u);
    EXPECT_EQ(slider->getComponent("JSB_Callbacks"), component);
}

TEST_F(UiInputTest, AForeignComponentUnderTheNameIsLeftAlone) {
    eval("var w = place(new ccui.CheckBox()); var c = new cc.Component(); c.setName('JSB_Callbacks');"
         "w.addComponent(c);");
    EXPECT_EQ(eval("w.addEventListener(function () {}, {})"),
              "<exception: Error: js_cocos2dx_UICheckBox_addEventListener : the component \"JSB_Callbacks\" is not "
              "the listeners' own>");
    // The refused call must neither replace nor remove the script's own component.
    EXPECT_EQ(eval("w.getComponent('JSB_Callbacks') === c"), "true");
    // The function form does not depend on the component, so the name being taken does not matter
    // to it.
    EXPECT_EQ(eval("w.addEventListener(function () {}); 'function form still works'"), "function form still works");
}

// --- the edit box and its delegate ----------------------------------------------------

class EditBoxInputTest : public UiInputTest {
protected:
    // The baseline is taken after the scene is up and before a delegate exists, so later counts
    // differ from it just by what a test registers. The script function delegate(tag) builds an
    // object whose four methods log "tag:method", followed by the text if one was passed, as in
    // "d:editBoxTextChanged:hé".
    void SetUp() override {
        UiInputTest::SetUp();
        baseline = ScriptHolder::liveCount();
        eval("var e = place(ccui.EditBox.create({width: 40, height: 40}, null));"
             "function delegate(tag) { var d = {}; ['editBoxEditingDidBegin', 'editBoxEditingDidEnd',"
             " 'editBoxTextChanged', 'editBoxReturn'].forEach(function (m) { d[m] = function (box, text) {"
             " events.push(tag + ':' + m + (box === e ? '' : '!box') + (text === undefined ? '' : ':' + text)); }; });"
             " return d; }");
        box = nativeOf<ui::EditBox>("e");
        ASSERT_NE(box, nullptr);
    }
    // Runs before the scene goes away, while the box can still be asked. A test that destroys or
    // releases the box has to set `box` to null, or this would use a dead pointer.
    void TearDown() override {
        // The text input is the process's: it must not keep a box of this test.
        if (box && box->isEditing()) box->detachWithIME();
        UiInputTest::TearDown();
    }

public:
    // Click, type "hé", backspace, Enter.
    void edit() {
        click(box);
        // The bytes C3 A9 are one character, é. The backspace that follows must remove both bytes,
        // leaving "h" and not a broken sequence.
        type("h\xC3\xA9");
        IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
        type("\n");
    }
    // Number of live script holders before the test registers anything; the lifetime tests compare
    // against it.
    std::size_t baseline = 0;
    // Not retained: the box lives as long as the scene or the script keeps it, so tests that end
    // its life reset this.
    ui::EditBox* box = nullptr;
};

TEST_F(EditBoxInputTest, TheDelegateHearsEachEditWithTheBoxAndTheText) {
    eval("e.setDelegate(delegate('d'))");
    edit();
    // The return is reported before the end of editing, and the text arrives already changed: "hé"
    // after the insertion, "h" after the backspace.
    EXPECT_EQ(takeLog(), "d:editBoxEditingDidBegin d:editBoxTextChanged:hé d:editBoxTextChanged:h d:editBoxReturn "
                         "d:editBoxEditingDidEnd");
    EXPECT_EQ(eval("e.getString()"), "h");
    EXPECT_FALSE(box->isEditing());

    // Only the methods it has; the maximum length caps typed text in characters.
    eval("e.setDelegate({editBoxReturn: function (b) { events.push('only return'); }}); e.setMaxLength(3);");
    click(box);
    type("\xC3\xA9\xC3\xA9\xC3\xA9");
    type("\n");
    // Begin, change and end also happened, but the delegate has no methods for them, so they pass
    // without a call or an error.
    EXPECT_EQ(takeLog(), "only return");
    // "h" is left over from the first edit, so of the three typed characters two fit: 1 + 2 = 3.
    // In bytes the result is 5 long, which shows the cap counts characters.
    EXPECT_EQ(eval("e.getString()"), "héé");

    // A throwing method is reported; nothing stays pending and editing goes on.
    eval("e.setDelegate({editBoxTextChanged: function () { events.push('t'); throw new Error('bad edit'); }});"
         "e.setMaxLength(0); e.setString('');");
    click(box);
    testing::internal::CaptureStderr();
    type("a");
    std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("bad edit"), std::string::npos) << reported;
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    // The second letter makes the method throw again. The capture keeps that report out of the
    // test output; the log "t t" below is the proof of the second call.
    testing::internal::CaptureStderr();
    type("b");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(takeLog(), "t t");
    // The text is kept even though the delegate threw on each change.
    EXPECT_EQ(eval("e.getString()"), "ab");

    // A delegate that replaces itself (and so ends) while it runs.
    eval("e.setDelegate({editBoxTextChanged: function () { events.push('x'); e.setDelegate(delegate('n')); }});");
    // The box is still being edited since the last click, so this adds to the open edit. The old
    // delegate drops its own registration in the middle of its call.
    type("c");
    // Collects the replaced delegate before the next event, so a leftover reference to it would be
    // used after its end.
    JS_GC(cx());
    type("\n");
    // The new delegate hears what comes after it was set: the return and the end, but neither the
    // change during which it was installed nor the earlier begin.
    EXPECT_EQ(takeLog(), "x n:editBoxReturn n:editBoxEditingDidEnd");
}

// Forced collections between every step: no call may reach a dead object,
// and no root may stay behind.
TEST_F(EditBoxInputTest, DelegateAndListenerLifetimes) {
    // The frame between the two collections lets the engine drop objects it releases at the end of
    // a frame; the second collection then takes what they had held.
    auto gc = [&] {
        JS_GC(cx());
        frame();
        JS_GC(cx());
    };
    // `between` is an optional native step between two collections. The last two rows show that
    // the delegate hangs on the box's user object: replacing that, from script or natively, ends
    // the delegate. In the paired case the node is reachable from nothing else in script, so the
    // box has to keep it alive.
    const struct {
        const char* name;
        const char* setup;
        std::function<void(EditBoxInputTest&)> between;
        const char* log;
        std::size_t holders;  // beyond the baseline, after the case
    } cases[] = {
        {"setDelegate twice", "e.setDelegate(delegate('a')); e.setDelegate(delegate('b'));", nullptr,
         "b:editBoxEditingDidBegin b:editBoxTextChanged:hé b:editBoxTextChanged:h b:editBoxReturn "
         "b:editBoxEditingDidEnd",
         1},
        {"a non-object removes the delegate", "e.setDelegate(delegate('a')); e.setDelegate(null);", nullptr, "", 0},
        {"a paired delegate whose engine object is unbound",
         "(function () { var n = new cc.Node(); var d = delegate('p'); for (var k in d) n[k] = d[k];"
         " e.setDelegate(n); })();",
         nullptr,
         "p:editBoxEditingDidBegin p:editBoxTextChanged:hé p:editBoxTextChanged:h p:editBoxReturn "
         "p:editBoxEditingDidEnd",
         1},
        {"the user object replaced", "e.setDelegate(delegate('a')); e.setUserObject(new cc.Node());", nullptr, "", 0},
        {"the user object replaced natively", "e.setDelegate(delegate('a'));",
         [](EditBoxInputTest& t) { t.box->setUserObject(nullptr); }, "", 0},
    };
    for (const auto& c : cases) {
        // The text is emptied because the edit before left "h", which would change the expected
        // "hé". The log is cleared last, so that nothing from the reset stays in it.
        eval("e.setDelegate(null); e.setString(''); events = [];");
        eval(c.setup);
        gc();
        // A nullptr in the table makes an empty std::function, and calling one would throw.
        if (c.between) c.between(*this);
        gc();
        edit();
        EXPECT_EQ(takeLog(), c.log) << c.name;
        // One extra holder is expected where a delegate is still set and none where it is gone, so
        // a leaked root shows up as a count that is too high.
        EXPECT_EQ(ScriptHolder::liveCount(), baseline + c.holders) << c.name;
    }
}

// Destroys the box in the middle of an edit, which is when both the delegate and the keyboard
// input still refer to it.
TEST_F(EditBoxInputTest, ADestroyedBoxTakesItsDelegateAndLetsTheInputGo) {
    eval("e.setDelegate(delegate('a'));");
    click(box);
    ASSERT_TRUE(box->isEditing());
    EXPECT_EQ(ScriptHolder::liveCount(), baseline + 1);
    // The scene and the script variable both hold the box, so both have to let go before it can
    // die.
    eval("e.removeFromParent(); e = null;");
    // Cleared before the collections, so that TearDown does not touch the destroyed box.
    box = nullptr;
    JS_GC(cx());
    frame();
    JS_GC(cx());
    EXPECT_EQ(ScriptHolder::liveCount(), baseline);
    EXPECT_FALSE(IMEDispatcher::sharedDispatcher()->isAnyDelegateAttachedWithIME());
    // No field holds the input now, so the typed text has to go nowhere instead of reaching the
    // dead box.
    type("x\n");
    // Just the begin from the click is logged: a box that is destroyed while editing does not
    // report an end.
    EXPECT_EQ(takeLog(), "a:editBoxEditingDidBegin");
}

TEST_F(UiInputTest, RemovingTheComponentClearsItsSelectors) {
    const struct {
        const char* name;
        const char* remove;
    } cases[] = {
        {"by name", "w.removeComponent('JSB_Callbacks')"},
        {"by object", "w.removeComponent(w.getComponent('JSB_Callbacks'))"},
        {"all of them", "w.removeAllComponents()"},
    };
    const std::size_t baseline = ScriptHolder::liveCount();
    for (const auto& c : cases) {
        // Two selector listeners of different kinds share the one component, so removing it has to
        // clear both.
        eval("var w = place(new ccui.CheckBox()); var hits = 0;"
             "w.addEventListener(function () { hits++; }, {});"
             "w.addTouchEventListener(function () { hits++; }, {});");
        auto* widget = nativeOf<ui::Widget>("w");
        // One holder for each selector listener.
        EXPECT_EQ(ScriptHolder::liveCount(), baseline + 2) << c.name;
        eval(c.remove);
        JS_GC(cx());
        frame();
        JS_GC(cx());
        EXPECT_EQ(ScriptHolder::liveCount(), baseline) << c.name;
        // The widget is still in the scene, so the pointer holds. Without the component the same
        // click reaches neither listener.
        click(widget);
        EXPECT_EQ(eval("hits"), "0") << c.name;
        // New listeners take a new component.
        eval("w.addEventListener(function () { hits++; }, {});");
        click(widget);
        EXPECT_EQ(eval("hits"), "1") << c.name;
        // This time the listener is not removed by hand: it has to go with the widget once the
        // scene and the script drop it.
        eval("w.removeFromParent(); w = null;");
        JS_GC(cx());
        frame();
        JS_GC(cx());
        EXPECT_EQ(ScriptHolder::liveCount(), baseline) << c.name << ": the widget took its listeners";
    }
}

TEST_F(UiInputTest, AReplacedListenerIsFreedAndNeverCalled) {
    eval("var w = place(new ccui.CheckBox()); var got = [];"
         "w.addEventListener(function () { got.push('old'); }, {a: 1});"
         "w.addEventListener(function () { got.push('oldf'); });");
    // Taken with one listener of each form in place. Replacing both must bring the count back to
    // this number; a higher one would mean an old listener is still held.
    const std::size_t holders = ScriptHolder::liveCount();
    eval("w.addEventListener(function () { got.push('new'); }, {b: 2});"
         "w.addEventListener(function () { got.push('newf'); });");
    // Gives replaced listeners a frame and a collection to be let go, so the count does not depend
    // on their being freed at once.
    frame();
    JS_GC(cx());
    EXPECT_EQ(ScriptHolder::liveCount(), holders);
    click(nativeOf<ui::Widget>("w"));
    // The selector form was set first, yet the function form is called first: the order goes by
    // form and not by time of registration.
    EXPECT_EQ(eval("got.join()"), "newf,new");
    // A listener that replaces itself while it runs.
    eval("got = []; w.addEventListener(function () { got.push('first');"
         " w.addEventListener(function () { got.push('second'); }, {}); }, {});");
    click(nativeOf<ui::Widget>("w"));
    JS_GC(cx());
    click(nativeOf<ui::Widget>("w"));
    // The replacement set during the first click does not hear that click, just the next. The
    // function form 'newf' is not affected by it.
    EXPECT_EQ(eval("got.join()"), "newf,first,newf,second");
}

// A touch listener that replaces itself as the touch begins: the one running
// must not be freed under it.
TEST_F(UiInputTest, ATouchListenerReplacedAsTheTouchBegins) {
    // The replacement happens inside the call for event 0, while the native side is still running
    // the old function.
    eval("var w = place(new ccui.Button()); var got = [];"
         "w.addTouchEventListener(function (s, type) { got.push('first' + type);"
         " w.addTouchEventListener(function (s, t) { got.push('second' + t); }); });");
    click(nativeOf<ui::Widget>("w"));
    // The listener is looked up anew for each event: the old one hears the begin (0) and the new
    // one the end (2) of the same touch.
    EXPECT_EQ(eval("got.join()"), "first0,second2");
}

// Widgets and boxes that outlive their runtime call nothing after a restart.
TEST_F(EditBoxInputTest, ARestartDisarmsLiveListenersAndDelegates) {
    // Arms all three kinds of link into script: a delegate, a selector listener and a function
    // listener.
    eval("e.setDelegate(delegate('a')); var w = place(new ccui.CheckBox());"
         "w.addEventListener(function () { globalThis.reached = 1; }, {});"
         "w.addEventListener(function () { globalThis.reached = 2; });");
    auto* widget = nativeOf<ui::Widget>("w");
    // The restart takes down the scene and the script objects, so the test holds references of its
    // own to keep both widgets alive.
    widget->retain();
    box->retain();
    // The realm belongs to the old runtime and has to be left before that is shut down. It is
    // entered again below, once the new context and its global exist.
    realm.reset();
    host()->shutdownRuntime();
    host()->initRegistration();
    ASSERT_TRUE(app->launch());
    realm.emplace(cx(), host()->mainGlobal());
    click(widget);
    click(box);
    type("x\n");
    // The new global has neither name: `events` shows that it is a fresh one, and `reached` that
    // no old listener wrote to it.
    EXPECT_EQ(eval("typeof reached + typeof events"), "undefinedundefined");
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    // The native side of the box still works without its script: the click opened the input and
    // "x" was stored.
    EXPECT_EQ(box->getText(), std::string("x"));
    box->release();
    widget->release();
    // The reference was given back above, so TearDown must not ask this pointer whether it is
    // editing.
    box = nullptr;
}

}  // namespace
