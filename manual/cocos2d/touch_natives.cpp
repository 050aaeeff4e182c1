// Touch delegates (a JS object receiving touches through named methods) and
// the `create` of the listener classes whose handlers call methods of the
// listener's own JS object.
#include <js/Conversions.h>

#include "host/scripting_core.h"
#include "cocos2d/cocos2d_specifics.h"
#include "bridge/callback_holders.h"
#include "binder/errors.h"
#include "binder/numbers.h"
#include "bridge/object_bridge.h"
#include "cocos2d/core_rows.h"

using namespace cocos2d;

namespace {

using core::kSourceFile;

// Priorities are read as they come: numbers as integers, flags as 0 or 1,
// anything else as 0.
int integerOf(const JS::Value& v) {
    // The engine tags a number as int32 or as double, so both are tested. Strings and objects are
    // not converted, so no script code runs and nothing can throw here.
    if (v.isInt32()) return v.toInt32();
    // ToInt32 cuts the fraction and wraps modulo 2^32: 2.9 gives 2, -1.5 gives -1, NaN gives 0 and
    // 4294967297 gives 1.
    if (v.isDouble()) return JS::ToInt32(v.toDouble());
    if (v.isBoolean()) return v.toBoolean() ? 1 : 0;
    return 0;
}

// Makes a delegate for `obj`, listening as `listen` sets it up, and enters
// it. A delegate the object already has stops first: two would leave one
// that nothing can unregister.
template <class Listen>
bool enterNewDelegate(const JS::CallArgs& args, JS::HandleObject obj, Listen listen) {
    auto* delegate = new JSTouchDelegate();
    listen(delegate);
    delegate->setJSObject(obj);
    // Looked up before the new delegate is entered, so whatever is found is the earlier one. The
    // local pointer is needed because the entry is gone by the time stopListening is called.
    if (JSTouchDelegate* old = JSTouchDelegate::findDelegateForJSObject(obj)) {
        JSTouchDelegate::eraseDelegateForJSObject(obj);
        old->stopListening();
    }
    // The object is the key: unregisterTouchDelegate finds this delegate only when it is given the
    // same object.
    JSTouchDelegate::addDelegateForJSObject(obj, delegate);
    args.rval().setUndefined();
    return true;
}

// Takes (object, optional priority). The object comes first here but last in
// registerTargetedDelegate.
bool js_cocos2dx_JSTouchDelegate_registerStandardDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    constexpr jsb::Site site{"js_cocos2dx_JSTouchDelegate_registerStandardDelegate", "", kSourceFile};
    if (argc != 1 && argc != 2) return jsb::wrongCount(cx, site, argc, {2});
    if (!args[0].isObject()) return jsb::argumentError(cx, site);
    // Rooted because making and entering the delegate may let the collector run, which can move
    // the object.
    JS::RootedObject obj(cx, &args[0].toObject());
    return enterNewDelegate(args, obj, [&](JSTouchDelegate* delegate) {
        // Only a missing priority gives 1. An explicit undefined makes argc 2 and goes through
        // integerOf, which gives 0. The lambda may capture by reference because enterNewDelegate
        // calls it before returning.
        delegate->listenAllAtOnce(argc == 2 ? integerOf(args[1]) : 1);
    });
}

// Takes (priority, flag, object), all three required. Only the object is checked for its type; the
// priority and the flag are read from whatever was passed.
bool js_cocos2dx_JSTouchDelegate_registerTargetedDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    constexpr jsb::Site site{"js_cocos2dx_JSTouchDelegate_registerTargetedDelegate", "", kSourceFile};
    if (argc != 3) return jsb::wrongCount(cx, site, argc, {3});
    if (!args[2].isObject()) return jsb::argumentError(cx, site);
    JS::RootedObject obj(cx, &args[2].toObject());
    return enterNewDelegate(args, obj, [&](JSTouchDelegate* delegate) {
        delegate->listenOneByOne(integerOf(args[0]), jsb::isSet(args[1]));
    });
}

bool js_cocos2dx_JSTouchDelegate_unregisterTouchDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return jsb::wrongCount(cx, jsb::quiet(), argc, {1});
    // Set ahead of the early return, so a value that is no object counts as nothing to unregister
    // and gives undefined without an error. An object with no delegate, such as one unregistered
    // twice, ends the same way.
    args.rval().setUndefined();
    if (!args[0].isObject()) return true;
    JS::RootedObject obj(cx, &args[0].toObject());
    if (JSTouchDelegate* delegate = JSTouchDelegate::findDelegateForJSObject(obj)) {
        JSTouchDelegate::eraseDelegateForJSObject(obj);
        delegate->stopListening();
    }
    return true;
}

// Each handler holds the listener and hands it to the host, which calls the
// method of that name on the listener's JS object. The listener does not
// retain itself through its handlers.
template <class Listener>
bool createListener(JSContext* cx, unsigned argc, JS::Value* vp, void (*wire)(Listener*)) {
    // The script passes no handlers: it puts methods on the object it gets back. The C++ handlers
    // are wired before that object is handed over, so the listener is complete when the script
    // first sees it.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) return jsb::wrongCount(cx, jsb::quiet(), argc, {0});
    Listener* listener = Listener::create();
    wire(listener);
    args.rval().set(native_to_jsval(cx, listener));
    return true;
}

// Fetched anew at each event instead of being captured when the listener is made.
ScriptingCore* host() { return ScriptingCore::getInstance(); }

// The numbers 0 to 3 stand for began, moved, ended and cancelled, and must match what
// dispatchTouchEvent expects. The raw pointer in each lambda is good while the listener lives,
// since the lambdas are its own members.
void wireOneByOne(EventListenerTouchOneByOne* l) {
    l->onTouchBegan = [l](Touch* touch, Event* event) {
        // Without a runtime there is no context to root the result in. False leaves the touch
        // unclaimed, so this listener gets no move, end or cancel for it.
        if (!host()->hasRuntime()) return false;
        JS::RootedValue result(host()->mainContext());
        // The result is read only if the dispatch succeeded; a failed one counts as not claiming
        // the touch.
        return host()->dispatchTouchEvent(l, 0, touch, event, &result) && jsb::isSet(result);
    };
    l->onTouchMoved = [l](Touch* touch, Event* event) { host()->dispatchTouchEvent(l, 1, touch, event); };
    l->onTouchEnded = [l](Touch* touch, Event* event) { host()->dispatchTouchEvent(l, 2, touch, event); };
    l->onTouchCancelled = [l](Touch* touch, Event* event) { host()->dispatchTouchEvent(l, 3, touch, event); };
}

// Same numbering as for single touches, but no handler answers: touches delivered together are not
// claimed, so began needs no result.
void wireAllAtOnce(EventListenerTouchAllAtOnce* l) {
    using Touches = const std::vector<Touch*>&;
    l->onTouchesBegan = [l](Touches touches, Event* event) { host()->dispatchTouchesEvent(l, 0, touches, event); };
    l->onTouchesMoved = [l](Touches touches, Event* event) { host()->dispatchTouchesEvent(l, 1, touches, event); };
    l->onTouchesEnded = [l](Touches touches, Event* event) { host()->dispatchTouchesEvent(l, 2, touches, event); };
    l->onTouchesCancelled = [l](Touches touches, Event* event) { host()->dispatchTouchesEvent(l, 3, touches, event); };
}

// Mouse codes start at 1, not at 0 as the touch codes do: down 1, up 2, move 3, scroll 4.
void wireMouse(EventListenerMouse* l) {
    l->onMouseDown = [l](EventMouse* event) { host()->dispatchMouseEvent(l, 1, event); };
    l->onMouseUp = [l](EventMouse* event) { host()->dispatchMouseEvent(l, 2, event); };
    l->onMouseMove = [l](EventMouse* event) { host()->dispatchMouseEvent(l, 3, event); };
    l->onMouseScroll = [l](EventMouse* event) { host()->dispatchMouseEvent(l, 4, event); };
}

// Press and release share one dispatch call and differ only in the flag, true for a press.
void wireKeyboard(EventListenerKeyboard* l) {
    l->onKeyPressed = [l](EventKeyboard::KeyCode key, Event* event) {
        host()->dispatchKeyboardEvent(l, static_cast<int>(key), true, event);
    };
    l->onKeyReleased = [l](EventKeyboard::KeyCode key, Event* event) {
        host()->dispatchKeyboardEvent(l, static_cast<int>(key), false, event);
    };
}

// The order matters: the widget losing focus goes first, the one gaining it second.
void wireFocus(EventListenerFocus* l) {
    l->onFocusChanged = [l](ui::Widget* losing, ui::Widget* gaining) { host()->dispatchFocusEvent(l, losing, gaining); };
}

// This and the four natives below give createListener the plain JSNative signature the rows need,
// as its extra wiring parameter keeps it from being entered directly. Each must pair a listener
// class with its own wire function.
bool js_cocos2dx_EventListenerTouchOneByOne_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return createListener<EventListenerTouchOneByOne>(cx, argc, vp, wireOneByOne);
}
bool js_cocos2dx_EventListenerTouchAllAtOnce_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return createListener<EventListenerTouchAllAtOnce>(cx, argc, vp, wireAllAtOnce);
}
bool js_cocos2dx_EventListenerMouse_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return createListener<EventListenerMouse>(cx, argc, vp, wireMouse);
}
bool js_cocos2dx_EventListenerKeyboard_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return createListener<EventListenerKeyboard>(cx, argc, vp, wireKeyboard);
}
bool js_cocos2dx_EventListenerFocus_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return createListener<EventListenerFocus>(cx, argc, vp, wireFocus);
}

// This file's rows of the core module, each naming its group (core_rows.h).
const jsb::GroupRow kTouchRowArray[] = {
    {core::ListenerCreateFunctions,
     JSB_NATIVE("create", js_cocos2dx_EventListenerTouchOneByOne_create, 0), "EventListenerTouchOneByOne"},
    {core::ListenerCreateFunctions,
     JSB_NATIVE("create", js_cocos2dx_EventListenerTouchAllAtOnce_create, 0), "EventListenerTouchAllAtOnce"},
    {core::ListenerCreateFunctions,
     JSB_NATIVE("create", js_cocos2dx_EventListenerMouse_create, 0), "EventListenerMouse"},
    {core::ListenerCreateFunctions,
     JSB_NATIVE("create", js_cocos2dx_EventListenerKeyboard_create, 0), "EventListenerKeyboard"},
    {core::ListenerCreateFunctions,
     JSB_NATIVE("create", js_cocos2dx_EventListenerFocus_create, 0), "EventListenerFocus"},
    {core::TouchDelegateFunctions,
     JSB_NATIVE("registerTargetedDelegate", js_cocos2dx_JSTouchDelegate_registerTargetedDelegate, 1)},
    {core::TouchDelegateFunctions,
     JSB_NATIVE("registerStandardDelegate", js_cocos2dx_JSTouchDelegate_registerStandardDelegate, 1)},
    {core::TouchDelegateFunctions,
     JSB_NATIVE("unregisterTouchDelegate", js_cocos2dx_JSTouchDelegate_unregisterTouchDelegate, 1)},
};

}  // namespace

// The one definition here outside the unnamed namespace, so the natives above are reached through
// these rows. Five of them share the name "create" and are told apart by the class name in the
// row.
const jsb::GroupTable kTouchRows = kTouchRowArray;
