// Menus driven from scripts: clicks through the view reaching an item's
// script callback, the callbacks and targets the creators keep, and the
// lifetimes of both.
#include <js/Object.h>

#include "cocos2d.h"
#include "cocos2d/cocos2d_specifics.h"
#include "game_fixture.h"
#include "bridge/function_wrapper.h"
#include "binder/converters.h"
#include "platform/GLViewImpl.h"

using namespace cocos2d;

namespace {

class MenuBindingsTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        view = static_cast<GLViewImpl*>(Director::getInstance()->getOpenGLView());
        ASSERT_NE(view, nullptr);
    }

    // A touch at a point of the scene (origin bottom left), through the view.
    void touchAt(EventTouch::EventCode code, float x, float y) {
        const intptr_t ids[] = {1};
        const float xs[] = {x}, ys[] = {Director::getInstance()->getWinSize().height - y};
        switch (code) {
        case EventTouch::EventCode::BEGAN: view->handleTouchesBegin(1, ids, xs, ys); break;
        case EventTouch::EventCode::MOVED: view->handleTouchesMove(1, ids, xs, ys); break;
        case EventTouch::EventCode::ENDED: view->handleTouchesEnd(1, ids, xs, ys); break;
        case EventTouch::EventCode::CANCELLED: view->handleTouchesCancel(1, ids, xs, ys); break;
        }
    }

    GLViewImpl* view = nullptr;
};

// The menu stands at the window's centre (480, 270); each item is 100 x 40
// around its position.
TEST_F(MenuBindingsTest, AClickOnAnItemCallsItsScriptCallbackOnce) {
    eval("var calls = [];"
         "function item(x, y, f) {"
         "  var i = cc.MenuItem.create(f); i.setContentSize(100, 40); i.setPosition(x, y);"
         "  i.setCallback(f); return i; }"
         "var play = item(-200, 0, function (s) {"
         "  calls.push(['play', this === play, s === play, arguments.length].join(':')); });"
         "var off = item(200, 0, function () { calls.push('off'); });"
         "off.setEnabled(false);"
         "var boom = item(0, 150, function () { calls.push('boom'); throw new Error('menu boom'); });"
         "var later = new cc.MenuItem(); later.initWithCallback(function (s) { calls.push('later:' + (s === later)); });"
         "later.setContentSize(100, 40); later.setPosition(0, -150);"
         "var menu = cc.Menu._create(play, off, boom, later);"
         "var scene = new cc.Scene(); scene.init(); scene.addChild(menu);");
    runScene("scene");

    using Code = EventTouch::EventCode;
    struct Step {
        Code code;
        float x, y;
    };
    const Step click[] = {{Code::BEGAN, 0, 0}, {Code::ENDED, 0, 0}};
    struct Case {
        const char* what;
        float x, y;
        const char* calls;
        bool reported;
    };
    const Case cases[] = {
        {"on the item", 280, 270, "play:true:true:1", false},
        {"on it again", 300, 280, "play:true:true:1", false},
        {"on a disabled item", 680, 270, "", false},
        {"beside the items", 40, 40, "", false},
        {"on an item whose callback throws", 480, 420, "boom", true},
        {"on it again, after the throw", 480, 420, "boom", true},
        {"on an item made with initWithCallback", 480, 120, "later:true", false},
    };
    for (const Case& c : cases) {
        eval("calls = []");
        testing::internal::CaptureStderr();
        for (const Step& s : click) touchAt(s.code, c.x + s.x, c.y + s.y);
        const std::string reported = testing::internal::GetCapturedStderr();
        EXPECT_EQ(eval("calls.join()"), c.calls) << c.what;
        EXPECT_EQ(reported.find("menu boom") != std::string::npos, c.reported) << c.what << ": " << reported;
        EXPECT_FALSE(JS_IsExceptionPending(cx())) << c.what;
    }

    // Touches that begin on an item but do not end on it activate nothing;
    // the item is selected while the touch is on it.
    eval("calls = []");
    touchAt(Code::BEGAN, 280, 270);
    EXPECT_EQ(eval("play.isSelected()"), "true");
    touchAt(Code::MOVED, 40, 40);
    EXPECT_EQ(eval("play.isSelected()"), "false") << "the selection follows the touch";
    touchAt(Code::ENDED, 40, 40);
    touchAt(Code::BEGAN, 280, 270);
    touchAt(Code::CANCELLED, 280, 270);
    EXPECT_EQ(eval("play.isSelected()"), "false");
    touchAt(Code::BEGAN, 280, 270);
    touchAt(Code::MOVED, 480, 420);
    touchAt(Code::ENDED, 480, 420);
    EXPECT_EQ(eval("boom.isSelected()"), "false");
    EXPECT_EQ(eval("calls.join()"), "boom") << "a touch moved onto another item activates that one";

    // A disabled menu, or one in a hidden parent, takes no touch.
    for (const char* setUp : {"menu.setEnabled(false)", "menu.setEnabled(true); scene.setVisible(false)"}) {
        eval(std::string("calls = [];") + setUp);
        for (const Step& s : click) touchAt(s.code, 280 + s.x, 270 + s.y);
        EXPECT_EQ(eval("calls.join()"), "") << setUp;
    }
}

// A callback that takes its item (and the menu) out of the scene, or drops
// them, ends the click cleanly.
TEST_F(MenuBindingsTest, ACallbackMayRemoveItsMenu) {
    eval("var calls = [];"
         "var item = cc.MenuItem.create(null); item.setContentSize(100, 40);"
         "item.setCallback(function (s) { calls.push('gone'); menu.removeFromParent(); menu = null; item = null; });"
         "var menu = cc.Menu._create(item);"
         "var scene = new cc.Scene(); scene.init(); scene.addChild(menu);");
    runScene("scene");
    touchAt(EventTouch::EventCode::BEGAN, 480, 270);
    touchAt(EventTouch::EventCode::ENDED, 480, 270);
    frame();
    JS_GC(cx());
    touchAt(EventTouch::EventCode::BEGAN, 480, 270);
    touchAt(EventTouch::EventCode::ENDED, 480, 270);
    EXPECT_EQ(eval("calls.join()"), "gone");
}

// The sender reaches the script as its own object, a new one of its dynamic
// class when it has none, or null.
TEST_F(MenuBindingsTest, SendersReachTheScriptAsObjectsOfTheirClass) {
    JS::RootedValue function(cx());
    ASSERT_TRUE(evalValue("var seen = [];"
                          "(function (s) { seen.push(s === null ? 'null' : s instanceof cc.MenuItemImage); })",
                          &function));
    jsb::Call call{cx(), JS::UndefinedHandleValue};
    ccMenuCallback callback;
    ASSERT_EQ(jsb::Arg<ccMenuCallback>::from(call, function, callback), jsb::Conv::Ok);
    MenuItemImage* image = MenuItemImage::create();
    image->retain();
    EXPECT_EQ(findProxyByNative(image), nullptr);
    image->setCallback(callback);
    image->activate();
    callback(nullptr);
    EXPECT_EQ(eval("seen.join()"), "true,null");
    image->release();
}

// Each creator keeps its callback and target with the item's object.
TEST_F(MenuBindingsTest, CreatorsKeepTheirCallbackAndTarget) {
    eval("var f = function () {}, obj = {};");
    struct Case {
        const char* create;
        const char* callback;
        const char* target;
    };
    const Case cases[] = {
        {"cc.MenuItem.create(f)", "f", "undefined"},
        {"cc.MenuItem.create(f, obj)", "f", "obj"},
        {"cc.MenuItem.create(f, obj, 5)", "f", "undefined"},
        {"cc.MenuItemFont.create('x')", "undefined", "undefined"},
        {"cc.MenuItemFont.create('x', f)", "f", "undefined"},
        {"cc.MenuItemFont.create('x', f, obj)", "f", "obj"},
        {"cc.MenuItemLabel.create(new cc.Node(), f, obj)", "f", "obj"},
        {"cc.MenuItemSprite.create(new cc.Node(), new cc.Node())", "undefined", "undefined"},
        {"cc.MenuItemSprite.create(new cc.Node(), new cc.Node(), f, obj)", "f", "obj"},
        {"cc.MenuItemSprite.create(new cc.Node(), new cc.Node(), f, obj, 5)", "f", "undefined"},
        {"cc.MenuItemSprite.create(new cc.Node(), new cc.Node(), new cc.Node(), f)", "f", "undefined"},
        {"cc.MenuItemSprite.create(new cc.Node(), new cc.Node(), new cc.Node(), f, obj)", "f", "obj"},
    };
    for (const Case& c : cases) {
        JS::RootedValue item(cx()), wantCallback(cx()), wantTarget(cx()), callback(cx()), target(cx());
        ASSERT_TRUE(evalValue(c.create, &item)) << c.create;
        ASSERT_TRUE(item.isObject()) << c.create;
        ASSERT_TRUE(evalValue(c.callback, &wantCallback) && evalValue(c.target, &wantTarget));
        EXPECT_TRUE(getCallbackReservedSlots(&item.toObject(), &callback, &target)) << c.create;
        EXPECT_TRUE(callback.get() == wantCallback.get()) << c.create;
        EXPECT_TRUE(target.get() == wantTarget.get()) << c.create;
    }
}

// An object without callback slots (a script subclass's instance is a
// plain object) keeps what it is given for as long as it lives, through
// moving collections, and its own storage is never written.
TEST_F(MenuBindingsTest, ObjectsWithoutSlotsKeepTheirCallbacks) {
    JS::RootedValue plain(cx()), callback(cx()), target(cx()), read(cx()), readTarget(cx());
    ASSERT_TRUE(evalValue("var Sub = cc.MenuItem.extend({}); var sub = new Sub(); sub.a = 1; sub", &plain));
    ASSERT_TRUE(evalValue("(function kept() { return 7; })", &callback));
    ASSERT_TRUE(evalValue("({name: 'target'})", &target));
    JS::RootedObject obj(cx(), &plain.toObject());
    EXPECT_FALSE(getCallbackReservedSlots(obj, &read, &readTarget)) << "nothing kept yet";
    setCallbackReservedSlots(obj, callback, target);
    setCallbackReservedSlots(obj, JS::UndefinedHandleValue, JS::UndefinedHandleValue);
    callback.setUndefined();
    target.setUndefined();
    JS_GC(cx());
    JS::PrepareForFullGC(cx());
    JS::NonIncrementalGC(cx(), JS::GCOptions::Shrink, JS::GCReason::API);
    ASSERT_TRUE(getCallbackReservedSlots(obj, &read, &readTarget));
    ASSERT_TRUE(read.isObject() && JS_ObjectIsFunction(&read.toObject()));
    JS::RootedValue answer(cx());
    JS::RootedObject none(cx());
    ASSERT_TRUE(JS_CallFunctionValue(cx(), none, read, JS::HandleValueArray::empty(), &answer));
    EXPECT_EQ(answer.toInt32(), 7) << "the callback lives on";
    ASSERT_TRUE(readTarget.isObject());
    EXPECT_EQ(eval("sub.a + ',' + Object.keys(sub).join()"), "1,a") << "the object's own storage is untouched";
    EXPECT_EQ(eval("sub.getDescription()"), "<MenuItem | Tag = -1>") << "still paired";
}

// Replacing a callback, or the item going, releases the old closure and the
// roots of its function wrapper.
TEST_F(MenuBindingsTest, CallbacksAreReleasedWithTheirItem) {
    const std::size_t before = JSFunctionWrapper::liveCount();
    eval("var item = cc.MenuItem.create(null); item.retain(); item.setCallback(function () {});");
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before + 1);
    eval("item.setCallback(function () {});");
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before + 1) << "the old one went";
    eval("item.setCallback(null);");
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before);
    eval("item.initWithCallback(function () {});");
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before + 1);
    eval("item.release(); item = null;");
    frame();
    EXPECT_EQ(JSFunctionWrapper::liveCount(), before) << "the item is gone with its callback";
}

}  // namespace
