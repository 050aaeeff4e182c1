// Input fed into the view reaching script listeners made by
// cc.EventListener*.create and script touch delegates.
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <functional>
#include <string>

#include "cocos2d.h"
#include "game_fixture.h"
#include "bridge/callback_holders.h"
#include "platform/GLViewImpl.h"

using namespace cocos2d;

namespace {

// Sends touches, keys and mouse buttons into the GLFW view and checks which script callbacks they
// reach and with what arguments. The fixture takes the view from the Director and makes two script
// globals: `calls`, which callbacks push text or arrays into, and `dispatcher`. A test installs
// its listeners through eval, sends input through the view, then compares the joined `calls` with
// the expected order. Where a test runs several rows, each row removes what it installed, because
// a listener left behind would also write into the next row's log.
class ScriptInputTest : public LaunchedHostTest {
protected:
    void SetUp() override {
        LaunchedHostTest::SetUp();
        view = static_cast<GLViewImpl*>(Director::getInstance()->getOpenGLView());
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on to use
        // a null view.
        ASSERT_NE(view, nullptr);
        eval("var calls = []; var dispatcher = cc.director.getEventDispatcher();");
    }

    // Uses touch id 1 for both phases, as move() does, so a begin, a move and an end form one
    // finger's touch. The arrays hold one element to match the count of 1 passed with them.
    void touch(bool down, float x = 10, float y = 20) {
        const intptr_t ids[] = {1};
        const float xs[] = {x}, ys[] = {y};
        if (down)
            view->handleTouchesBegin(1, ids, xs, ys);
        else
            view->handleTouchesEnd(1, ids, xs, ys);
    }
    void move(float x, float y) {
        const intptr_t ids[] = {1};
        const float xs[] = {x}, ys[] = {y};
        view->handleTouchesMove(1, ids, xs, ys);
    }

    GLViewImpl* view = nullptr;
};

// A one-by-one listener claims a touch for any set answer; a delegate only
// for true.
TEST_F(ScriptInputTest, TouchClaimRules) {
    // `answer` is a script expression pasted into the callback's return statement. The two flags
    // say who should go on to hear the moved and ended phases.
    struct Case {
        const char* answer;
        bool listenerClaims;
        bool delegateClaims;
    };
    // The listener's rule is not plain JavaScript truthiness: '' is falsy in script, yet it claims
    // the touch for the listener, while 0, undefined and null do not. The delegate accepts just
    // the boolean true, so 1 and ({}) are refused there.
    const Case cases[] = {
        {"true", true, true},   {"1", true, false},      {"'x'", true, false},  {"({})", true, false},
        {"2.5", true, false},   {"false", false, false}, {"0", false, false},   {"undefined", false, false},
        {"null", false, false}, {"''", true, false},
    };
    for (const Case& c : cases) {
        // The listener has fixed priority 1 and the delegate 2, and lower numbers are served
        // first, which fixes the order of the 'l.' and 'd.' entries. The delegate registers with
        // false for swallowing, and both callbacks share one `answer` function.
        std::string script =
            "calls = [];"
            "var answer = function () { return " + std::string(c.answer) + "; };"
            "var listener = cc.EventListenerTouchOneByOne.create();"
            "listener.onTouchBegan = function (t, e) { calls.push('l.began'); return answer(); };"
            "listener.onTouchMoved = function () { calls.push('l.moved'); };"
            "listener.onTouchEnded = function () { calls.push('l.ended'); };"
            "dispatcher.addEventListenerWithFixedPriority(listener, 1);"
            "var delegate = {"
            "  onTouchBegan: function () { calls.push('d.began'); return answer(); },"
            "  onTouchMoved: function () { calls.push('d.moved'); },"
            "  onTouchEnded: function () { calls.push('d.ended'); }"
            "};"
            "cc.registerTargetedDelegate(2, false, delegate);";
        eval(script);
        touch(true);
        move(12, 22);
        touch(false);
        // Both sides hear the beginning, whatever they answer; later phases go to those that
        // claimed it. For the answer 1 the whole log is "l.began,d.began,l.moved,l.ended", and for
        // false it stays "l.began,d.began".
        std::string expected = "l.began,d.began";
        if (c.listenerClaims) expected += ",l.moved";
        if (c.delegateClaims) expected += ",d.moved";
        if (c.listenerClaims) expected += ",l.ended";
        if (c.delegateClaims) expected += ",d.ended";
        EXPECT_EQ(eval("calls.join()"), expected) << "answer " << c.answer;
        // The next row assigns new objects to the same script variables, so this is the last
        // chance to remove these two by name.
        eval("dispatcher.removeListener(listener); cc.unregisterTouchDelegate(delegate);");
    }
    EXPECT_EQ(JSTouchDelegate::delegateCount(), 0u);
}

TEST_F(ScriptInputTest, ListenerCallbacksGetTouchesAndEvents) {
    // `kept` is assigned without var, which makes it a global that outlives the callback and can
    // be tried again after the dispatch.
    eval("var listener = cc.EventListenerTouchOneByOne.create();"
         "listener.onTouchBegan = function (t, e) {"
         "  calls.push([this === listener, t instanceof cc.Touch, e instanceof cc.EventTouch, t.getLocationInView().x]);"
         "  kept = t; return true; };"
         "dispatcher.addEventListenerWithFixedPriority(listener, 1);"
         "var all = cc.EventListenerTouchAllAtOnce.create();"
         "all.onTouchesBegan = function (ts, e) { calls.push(['all', ts.length, ts[0] instanceof cc.Touch]); };"
         "dispatcher.addEventListenerWithFixedPriority(all, 2);");
    touch(true, 30, 40);
    // join(';') separates the callbacks while each pushed array turns into comma-separated text.
    // The first listener claims the touch by returning true, and the all-at-once listener still
    // receives it, so a claim alone does not swallow it.
    EXPECT_EQ(eval("calls.join(';')"), "true,true,true,30;all,1,true");
    // The script gives 'paired' only if the call succeeds. The expected error shows that the
    // script object is still there through `kept` but no longer has its native touch.
    EXPECT_EQ(eval("try { kept.getLocation(); 'paired' } catch (e) { e.message }"),
              "js_cocos2dx_Touch_getLocation : Invalid Native Object")
        << "a touch object lasts one dispatch";
    touch(false);
}

TEST_F(ScriptInputTest, KeysAndTheMouseReachTheirListeners) {
    // The keyboard callbacks carry a leading underscore, unlike the mouse and touch ones.
    eval("var keys = cc.EventListenerKeyboard.create();"
         "keys._onKeyPressed = function (code, e) { calls.push(['down', typeof code, code, e instanceof cc.Event]); };"
         "keys._onKeyReleased = function (code) { calls.push(['up', code]); };"
         "dispatcher.addEventListenerWithFixedPriority(keys, 1);"
         "var mouse = cc.EventListenerMouse.create();"
         "mouse.onMouseDown = function (e) { calls.push(['mouse', e instanceof cc.EventMouse, e.getButton()]); };"
         "dispatcher.addEventListenerWithFixedPriority(mouse, 1);");
    view->handleKey(GLFW_KEY_A, GLFW_PRESS);
    view->handleKey(GLFW_KEY_A, GLFW_RELEASE);
    // Scripts receive the engine's own key code, not the GLFW constant passed to the view, so the
    // expected number comes from the engine's enum.
    const int keyA = static_cast<int>(EventKeyboard::KeyCode::KEY_A);
    EXPECT_EQ(eval("calls.join(';')"), "down,number," + std::to_string(keyA) + ",true;up," + std::to_string(keyA));
    eval("calls = []");
    view->handleMouseButton(GLFW_MOUSE_BUTTON_RIGHT, true);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_RIGHT, false);
    // The release adds no entry because the listener defines just onMouseDown. The right button
    // arrives in script as 1.
    EXPECT_EQ(eval("calls.join(';')"), "mouse,true,1");
}

TEST_F(ScriptInputTest, AListenerWithoutMethodsIsCalledForNothing) {
    // `quiet` stands first by priority and has no callbacks, so the touch has to get past it for
    // `after` to be heard.
    eval("var quiet = cc.EventListenerTouchOneByOne.create();"
         "dispatcher.addEventListenerWithFixedPriority(quiet, 1);"
         "var after = cc.EventListenerTouchOneByOne.create();"
         "after.onTouchBegan = function () { calls.push('after'); return false; };"
         "dispatcher.addEventListenerWithFixedPriority(after, 2);");
    touch(true);
    touch(false);
    // `after` answers false, so the end of the touch adds nothing to the single entry.
    EXPECT_EQ(eval("calls.join()"), "after") << "an answerless listener claims nothing";
}

TEST_F(ScriptInputTest, StandardDelegatesGetArraysOfTouches) {
    eval("var delegate = {"
         "  onTouchesBegan: function (ts) { calls.push('began ' + ts.length + ' ' + (ts[0] instanceof cc.Touch)); },"
         "  onTouchesEnded: function (ts) { calls.push('ended ' + ts.length); }"
         "};"
         "cc.registerStandardDelegate(delegate);");
    touch(true);
    touch(false);
    // Even a single touch arrives as an array, in the ended callback too, so scripts can rely on
    // `length` and indexing.
    EXPECT_EQ(eval("calls.join()"), "began 1 true,ended 1");
    eval("cc.unregisterTouchDelegate(delegate)");
}

TEST_F(ScriptInputTest, ASecondDelegateReplacesTheFirst) {
    // The same object is registered twice with the same priority; the second registration has to
    // take the place of the first instead of adding to it.
    eval("var delegate = { onTouchBegan: function () { calls.push('began'); return true; } };"
         "cc.registerTargetedDelegate(1, true, delegate);"
         "cc.registerTargetedDelegate(1, true, delegate);");
    EXPECT_EQ(JSTouchDelegate::delegateCount(), 1u);
    touch(true);
    touch(false);
    EXPECT_EQ(eval("calls.join()"), "began") << "one delegate listens";
    eval("cc.unregisterTouchDelegate(delegate); calls = [];");
    touch(true);
    touch(false);
    // A registration left over from the first call would record 'began' here, now that the second
    // is no longer there to take the touch before it.
    EXPECT_EQ(eval("calls.join()"), "") << "nothing is left listening";
    EXPECT_EQ(JSTouchDelegate::delegateCount(), 0u);
}

// Each event reads its method from the script object once and calls what it
// read, with the object as `this`; a value that is no function is reported
// as the script engine's type error.
TEST_F(ScriptInputTest, AnInputMethodIsReadOnceAndWhatWasReadIsCalled) {
    struct Case {
        const char* kind;
        const char* setup;    // makes `owner` and listens to it
        const char* method;
        // Sends the event under test together with its closing phase where it has one, so no
        // touch, button or key stays pressed for the next row.
        std::function<void()> send;
        const char* cleanup;
    };
    // The method under test is absent when `setup` starts listening and is defined afterwards, so
    // these rows also show that it is looked up when the event comes. The focus row sends its
    // event from script by focusing a button, and its cleanup takes that focus away again.
    const Case cases[] = {
        {"one-by-one touches", "var owner = cc.EventListenerTouchOneByOne.create();"
                               "dispatcher.addEventListenerWithFixedPriority(owner, 1);",
         "onTouchBegan", [&] { touch(true), touch(false); }, "dispatcher.removeListener(owner);"},
        {"all-at-once touches", "var owner = cc.EventListenerTouchAllAtOnce.create();"
                                "dispatcher.addEventListenerWithFixedPriority(owner, 1);",
         "onTouchesBegan", [&] { touch(true), touch(false); }, "dispatcher.removeListener(owner);"},
        {"targeted delegate", "var owner = {}; cc.registerTargetedDelegate(1, false, owner);", "onTouchBegan",
         [&] { touch(true), touch(false); }, "cc.unregisterTouchDelegate(owner);"},
        {"standard delegate", "var owner = {}; cc.registerStandardDelegate(owner);", "onTouchesBegan",
         [&] { touch(true), touch(false); }, "cc.unregisterTouchDelegate(owner);"},
        {"mouse", "var owner = cc.EventListenerMouse.create(); dispatcher.addEventListenerWithFixedPriority(owner, 1);",
         "onMouseDown",
         [&] { view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, true), view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, false); },
         "dispatcher.removeListener(owner);"},
        {"keyboard",
         "var owner = cc.EventListenerKeyboard.create(); dispatcher.addEventListenerWithFixedPriority(owner, 1);",
         "_onKeyPressed", [&] { view->handleKey(GLFW_KEY_A, GLFW_PRESS), view->handleKey(GLFW_KEY_A, GLFW_RELEASE); },
         "dispatcher.removeListener(owner);"},
        {"focus", "var owner = cc.EventListenerFocus.create(); dispatcher.addEventListenerWithFixedPriority(owner, 1);"
                  "var focused = new ccui.Button();",
         "onFocusChanged", [&] { eval("focused.requestFocus()"); }, "focused.setFocused(false); dispatcher.removeListener(owner);"},
    };
    for (const Case& c : cases) {
        // Each kind runs twice: once with a function that records whether `this` is the owner,
        // once with the number 5, which cannot be called.
        for (const char* returned : {"function () { calls.push(this === owner); }", "5"}) {
            // The getter counts its reads in `reads`. It can be defined anew in both passes
            // because `setup` makes a fresh owner each time; a property defined this way is not
            // configurable and could not be redefined on the old one.
            eval(std::string("calls = []; var reads = 0;") + c.setup + "Object.defineProperty(owner, '" + c.method +
                 "', {get: function () { reads++; return " + returned + "; }});");
            // Capturing starts after the set-up and stops before the cleanup, so the text holds
            // just what the event itself caused to be reported.
            testing::internal::CaptureStderr();
            c.send();
            std::string reported = testing::internal::GetCapturedStderr();
            eval(c.cleanup);
            // Of the two values, the function's text is the one beginning with 'f'.
            const bool callable = returned[0] == 'f';
            // A callable value gives "1:true": one read, one call with the right `this`. The
            // number gives "1:", so it is read once as well and not tried again.
            EXPECT_EQ(eval("reads + ':' + calls.join()"), callable ? "1:true" : "1:") << c.kind << ", " << returned;
            EXPECT_EQ(reported.find("is not a function") != std::string::npos, !callable)
                << c.kind << ", " << returned << ": " << reported;
        }
    }
    EXPECT_EQ(JSTouchDelegate::delegateCount(), 0u);
}

TEST_F(ScriptInputTest, Messages) {
    struct Case {
        const char* call;
        const char* message;
    };
    // The last two rows show that unregistering an object that was never registered, or a number,
    // is no error; String() turns the undefined result into text that can be compared.
    const Case cases[] = {
        {"cc.EventListenerTouchOneByOne.create(1)", "wrong number of arguments: 1, was expecting 0"},
        {"cc.EventListenerKeyboard.create(1, 2)", "wrong number of arguments: 2, was expecting 0"},
        {"cc.registerStandardDelegate()", "wrong number of arguments: 0, was expecting 2"},
        {"cc.registerStandardDelegate({}, 1, 2)", "wrong number of arguments: 3, was expecting 2"},
        {"cc.registerTargetedDelegate(1, true)", "wrong number of arguments: 2, was expecting 3"},
        {"cc.unregisterTouchDelegate()", "wrong number of arguments: 0, was expecting 1"},
        {"cc.registerStandardDelegate(5)", "Error processing arguments"},
        {"cc.registerTargetedDelegate(1, true, 'x')", "Error processing arguments"},
        {"String(cc.unregisterTouchDelegate({}))", "undefined"},
        {"String(cc.unregisterTouchDelegate(7))", "undefined"},
    };
    for (const Case& c : cases) {
        // The value of the try statement is either the call's result or the caught message, so
        // both kinds of row go through one comparison.
        std::string result = eval(std::string("try { ") + c.call + " } catch (e) { e.message }");
        EXPECT_EQ(result, c.message) << c.call;
    }
}

// Functions the core manual registration puts on constructors, namespaces and
// the global object can neither be replaced nor removed; prototype methods
// can be replaced but not removed, and are enumerable.
TEST_F(ScriptInputTest, AttributeSets) {
    struct Case {
        const char* owner;
        const char* name;
        const char* attributes;  // writable, enumerable, configurable
    };
    const Case cases[] = {
        {"cc", "registerTargetedDelegate", "false,false,false"},
        {"cc", "unregisterTouchDelegate", "false,false,false"},
        {"cc.EventListenerMouse", "create", "false,false,false"},
        {"cc.EventListenerFocus", "create", "false,false,false"},
        {"cc.Node.prototype", "schedule", "true,true,false"},
        {"cc.Node.prototype", "retain", "true,true,false"},
        {"cc.Scheduler.prototype", "unschedule", "true,true,false"},
        {"cc.EventListener.prototype", "release", "true,true,false"},
        {"cc.Touch.prototype", "retain", "true,true,false"},
    };
    for (const Case& c : cases) {
        // Looks only at the object's own properties. A function merely inherited by `owner` would
        // leave `d` undefined and the script would throw instead of giving three flags.
        std::string script = std::string("var d = Object.getOwnPropertyDescriptor(") + c.owner + ", '" + c.name +
                             "'); [d.writable, d.enumerable, d.configurable].join()";
        EXPECT_EQ(eval(script), c.attributes) << c.owner << "." << c.name;
    }
    EXPECT_EQ(eval("cc.EventListenerTouchOneByOne.create.length"), "0");
    // `length` is what the function declares, and differs from the 2 that its argument count
    // message names.
    EXPECT_EQ(eval("cc.registerStandardDelegate.length"), "1");
}

}  // namespace
