// cc.EventKeyboard, the touches of cc.EventTouch, console.log and the global
// garbageCollect.
#include "cocos2d/event_console_natives.h"

#include <js/Array.h>
#include <js/Conversions.h>

#include <string>
#include <vector>

#include "host/scripting_core.h"
#include "cocos2d.h"
#include "binder/binder.h"
#include "binder/errors.h"
#include "binder/object_vectors.h"
#include "cocos2d/core_rows.h"

using namespace cocos2d;

namespace {

using core::kSourceFile;

// The key code is what the script's global "parseKeyCode" answers for the
// arguments (none answers undefined, which is no key code); the pressed flag
// is the second argument's truth. Scripts cannot subclass the class, so
// nothing else runs.
bool js_cocos2dx_EventKeyboard_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* native = "js_cocos2dx_EventKeyboard_constructor";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ScriptingCore* host = ScriptingCore::getInstance();
    JS::RootedValue global(cx, JS::ObjectValue(*host->mainGlobal()));
    JS::RootedValue answer(cx);
    host->callFunctionOnOwner(global, "parseKeyCode", JS::HandleValueArray::fromMarkedLocation(argc, args.array()),
                              &answer);
    int32_t key = 0;
    // What parseKeyCode threw stays the error the script sees.
    if (JS_IsExceptionPending(cx) || !jsval_to_int32(cx, answer, &key))
        return jsb::argumentError(cx, {native, native, kSourceFile});
    const bool pressed = JS::ToBoolean(args.get(1));

    const JSTypeRecord* record = JSTypeRegistry::find(typeid(EventKeyboard));
    JS::RootedObject obj(cx, record ? newObjectOfType(cx, record) : nullptr);
    if (!obj) return JS_IsExceptionPending(cx) ? false : jsb::fail(cx, jsb::quiet(native), "class is not registered");
    auto* event = new EventKeyboard(static_cast<EventKeyboard::KeyCode>(key), pressed);
    event->autorelease();
    newProxy(event, obj, record);
    args.rval().setObject(*obj);
    return true;
}

// The event's touches as a new array, in order.
cocos2d::Vector<Touch*> touchesOf(EventTouch* event) {
    cocos2d::Vector<Touch*> touches;
    for (Touch* touch : event->getTouches()) touches.pushBack(touch);
    return touches;
}

constexpr JSNative js_cocos2dx_EventTouch_getTouches =
    jsb::method<"js_cocos2dx_EventTouch_getTouches", EventTouch, &touchesOf>;

// The array's elements that are touches, in order; others are skipped. A
// value that is no array ends the calling script.
bool js_cocos2dx_EventTouch_setTouches(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* native = "js_cocos2dx_EventTouch_setTouches";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    EventTouch* event = jsb::thisNative<EventTouch>(args);
    if (!event) return jsb::invalidNative(cx, {native, native, kSourceFile});
    if (argc != 1) return jsb::wrongCount(cx, jsb::quiet(native), argc, {1});
    bool isArray = false;
    if (args[0].isObject()) {
        JS::RootedObject array(cx, &args[0].toObject());
        if (!JS::IsArrayObject(cx, array, &isArray)) return false;
    }
    if (!isArray) return jsb::endScript(cx, jsb::quiet(native), "the touches are not an array");
    cocos2d::Vector<Touch*> touches;
    // An array longer than any conversion takes.
    if (!jsval_to_refvector(cx, args[0], &touches)) return jsb::argumentError(cx, {native, native, kSourceFile});
    // Reading the elements can run script (getters) that frees the event.
    if (!jsb::stillThis(args, event)) return jsb::invalidNative(cx, {native, native, kSourceFile});
    event->setTouches(std::vector<Touch*>(touches.begin(), touches.end()));
    args.rval().setUndefined();
    return true;
}

// Exactly one argument, a string or a number, as one log line.
bool js_console_log(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* native = "js_console_log";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return jsb::wrongCount(cx, jsb::quiet(native));
    std::string text;
    if (!jsval_to_std_string(cx, args[0], &text)) return jsb::argumentError(cx, {native, native, kSourceFile});
    cocos2d::log("%s", text.c_str());
    args.rval().setUndefined();
    return true;
}

}  // namespace

void js_cocos2dx_EventKeyboard_register(JSContext* cx, JS::HandleObject ns) {
    static const JSClass jsClass = {"EventKeyboard", kBoundClassFlags, &kBoundClassOps};
    jsb::registerClass<EventKeyboard, Event>(cx, ns, {&jsClass, js_cocos2dx_EventKeyboard_constructor, nullptr, nullptr});
}

namespace {

// This file's rows of the core module, each naming its group (core_rows.h).
const jsb::GroupRow kEventConsoleRowArray[] = {
    {core::EventTouchFunctions, JSB_NATIVE("getTouches", js_cocos2dx_EventTouch_getTouches, 0)},
    {core::EventTouchFunctions, JSB_NATIVE("setTouches", js_cocos2dx_EventTouch_setTouches, 0)},
    {core::ConsoleFunctions, JSB_NATIVE("log", js_console_log, 1)},
    {core::GarbageCollectFunctions, JSB_NATIVE("garbageCollect", JSB_core_garbageCollect, 1)},
};

}  // namespace

const jsb::GroupTable kEventConsoleRows = kEventConsoleRowArray;
