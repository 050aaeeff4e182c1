// Engine events and input delivered to the JS objects paired with engine
// objects.
#include <js/Array.h>
#include <js/CallAndConstruct.h>

#include <optional>

#include "host/scripting_core.h"
#include "cocos2d/cocos2d_specifics.h"
#include "jsb_cocos2dx_auto.h"
#include "cocos2d/node_natives.h"
#include "bridge/callback_holders.h"
#include "binder/converters.h"
#include "bridge/object_bridge.h"
#include "binder/property_keys.h"

using namespace cocos2d;

namespace {

// The position is the event code, so the order must not change: dispatchComponentEvent indexes
// this table directly once the code is known to be 0 to 4, and codes 0 and 1 also steer the
// schedules there.
const char* const kComponentEventNames[] = {"onEnter", "onExit", "onAdd", "onRemove", "update"};
const char* const kTouchEventNames[] = {"onTouchBegan", "onTouchMoved", "onTouchEnded", "onTouchCancelled"};
const char* const kTouchesEventNames[] = {"onTouchesBegan", "onTouchesMoved", "onTouchesEnded", "onTouchesCancelled"};
// Mouse code 0 has no method.
const char* const kMouseEventNames[] = {"", "onMouseDown", "onMouseUp", "onMouseMove", "onMouseScroll"};

// The pinned name of the hook of node event `code`.
bool nodeEventKey(JSContext* cx, int code, JS::PropertyKey* out) {
    // These five codes must keep the order of the natives table in dispatchNodeEvent, since one
    // code picks both the name and the native that goes with it. A failed pinning also gives
    // false, so the hook is then not called.
    switch (code) {
        case 0: return jsb::pinnedKey<"onEnter">(cx, out);
        case 1: return jsb::pinnedKey<"onExit">(cx, out);
        case 2: return jsb::pinnedKey<"onEnterTransitionDidFinish">(cx, out);
        case 3: return jsb::pinnedKey<"onExitTransitionDidStart">(cx, out);
        case 4: return jsb::pinnedKey<"cleanup">(cx, out);
        default: return false;
    }
}

// A code outside a table names nothing, and nothing has that method.
template <std::size_t N>
const char* nameFor(const char* const (&table)[N], int code) {
    // With the four touch names, code 3 gives "onTouchCancelled", while 4 and -1 both give the
    // empty name.
    return code >= 0 && static_cast<std::size_t>(code) < N ? table[code] : "";
}

// A missing record and a record whose object is gone both become null, so the caller can root the
// result without a check of its own.
JS::Value jsValueOfPairing(JSProxyRecord* record) {
    return record && record->obj ? JS::ObjectValue(*record->obj) : JS::NullValue();
}

// Calls `f` on each script schedule of a paired object. A copy: what `f`
// does may run script code that changes the table.
template <class F>
void forEachScriptSchedule(JSProxyRecord* record, F f) {
    // Accepting null here lets the node and component dispatch pass on whatever their second
    // lookup finds after script has run.
    if (!record || !record->obj) return;
    const JSScheduleWrapper::Wrappers* wrappers = JSScheduleWrapper::getWrappersForJSObject(record->obj);
    if (!wrappers) return;
    std::vector<JSScheduleWrapper*> copy(wrappers->begin(), wrappers->end());
    for (JSScheduleWrapper* w : copy) f(w);
}

}  // namespace

// Returns 1 when a script method was called and succeeded, otherwise 0; an action whose override
// throws still counts as 1.
int ScriptingCore::dispatchScriptEvent(EngineScriptEvent* event) {
    if (!event) return 0;
    // Handled before the runtime check, so a restart goes through even while no runtime is up.
    if (event->type == kRestartGame) {
        restartScriptVM();
        return 0;
    }
    if (!hasRuntime()) return 0;
    // Run for every step of every running action: it enters the engine only
    // for an action with a JS object, and then in that object's realm.
    if (event->type == kScriptActionEvent) return dispatchActionEvent(static_cast<ScriptEventActionData*>(event->data));
    // The node and component handlers open no entry of their own and rely on this one; the touch
    // handlers open theirs as well.
    AutoEngineEntry entry(this);
    switch (event->type) {
        case kNodeEvent: return dispatchNodeEvent(static_cast<ScriptEventObjectData*>(event->data));
        case kComponentEvent: return dispatchComponentEvent(static_cast<ScriptEventObjectData*>(event->data));
        case kTouchEvent: {
            auto* data = static_cast<ScriptEventTouchData*>(event->data);
            return data && dispatchTouchEvent(data->nativeObject, data->code, data->touch, data->event);
        }
        case kTouchesEvent: {
            auto* data = static_cast<ScriptEventTouchesData*>(event->data);
            return data && data->touches &&
                   dispatchTouchesEvent(data->nativeObject, data->code, *data->touches, data->event);
        }
        default: return 0;
    }
}

// Keeps the object's schedules in step with the node around the hook: cleanup cancels them before
// it, enter resumes and exit pauses them after it. The return value speaks of the hook alone, so
// false does not mean that the schedules were left as they were.
bool ScriptingCore::dispatchNodeEvent(ScriptEventObjectData* data) {
    if (!data || !data->nativeObject || !data->code) return false;
    JSProxyRecord* record = findProxyByNative(data->nativeObject);
    if (!record || !record->obj) return false;
    static const JSNative natives[] = {js_cocos2dx_Node_onEnter, js_cocos2dx_Node_onExit,
                                       js_cocos2dx_Node_onEnterTransitionDidFinish,
                                       js_cocos2dx_Node_onExitTransitionDidStart, js_cocos2dx_Node_cleanup};
    const int code = *data->code;
    if (code < 0 || code > 4) return false;

    // Rooted because the hook can trigger a garbage collection and can also end the pairing, after
    // which the old record may no longer be used.
    JS::RootedObject obj(_cx, record->obj);
    JS::RootedValue owner(_cx, JS::ObjectValue(*obj));
    JS::RootedValue one(_cx, JS::Int32Value(1));
    // The hook is read once (a getter runs once) and what was read is called.
    auto callIfOverridden = [&] {
        JSAutoRealm realm(_cx, obj);
        JS::PropertyKey name;
        JS::RootedValue hook(_cx);
        JS::RootedValue ignored(_cx);
        return nodeEventKey(_cx, code, &name) &&
               isOverriddenInScript(obj, JS::HandleId::fromMarkedLocation(&name), natives[code], &hook) &&
               JS::Call(_cx, owner, hook, JS::HandleValueArray(one), &ignored);
    };
    // Scheduling follows the node whether or not the script overrides the
    // hook; a cleanup cancels the schedules before the script's own cleanup.
    if (code == 4) unscheduleScriptTargets(record);
    bool called = callIfOverridden();
    record = findProxyByNative(data->nativeObject);  // the script may have unpaired it
    // Runs after the hook, so schedules that onEnter itself adds are resumed with the rest. If the
    // hook ended the pairing, there is no object to find and nothing happens.
    if (code == 0) resumeScriptTargets(record);
    if (code == 1) pauseScriptTargets(record);
    return called;
}

// Unlike a node hook, the method is called by name with no test for a script override. Codes 2 to
// 4 leave the schedules alone, and so does the return value of the call: a failed onExit still
// pauses them.
bool ScriptingCore::dispatchComponentEvent(ScriptEventObjectData* data) {
    if (!data || !data->nativeObject || !data->code) return false;
    JSProxyRecord* record = findProxyByNative(data->nativeObject);
    if (!record || !record->obj) return false;
    const int code = *data->code;
    if (code < 0 || code > 4) return false;
    JS::RootedValue owner(_cx, JS::ObjectValue(*record->obj));
    JS::RootedValue one(_cx, JS::Int32Value(1));
    bool called = callFunctionOnOwner(owner, kComponentEventNames[code], 1, one.address());
    record = findProxyByNative(data->nativeObject);
    if (code == 0) resumeScriptTargets(record);
    if (code == 1) pauseScriptTargets(record);
    return called;
}

// Only code 0 is handled, as the action's update. True tells the caller that script has taken over
// this step.
bool ScriptingCore::dispatchActionEvent(ScriptEventActionData* data) {
    if (!data || !data->action || !data->code || *data->code != 0) return false;
    JSProxyRecord* record = findProxyByNative(data->action);
    if (!record || !record->obj) return false;
    JS::RootedObject obj(_cx, record->obj);
    AutoEngineEntry entry(this, obj);
    // Run every frame for every such action: the override is looked up once,
    // and what was found is what is called.
    JS::PropertyKey name;
    JS::RootedValue update(_cx);
    bool called = jsb::pinnedKey<"update">(_cx, &name) &&
                  isOverriddenInScript(obj, JS::HandleId::fromMarkedLocation(&name), js_cocos2dx_Action_update, &update);
    if (called) {
        JS::RootedValue owner(_cx, JS::ObjectValue(*obj));
        // A missing value is passed as 0.0 and does not cancel the call.
        JS::RootedValue progress(_cx,
                                 JS::NumberValue(data->updateValue ? static_cast<double>(*data->updateValue) : 0.0));
        JS::RootedValue ignored(_cx);
        // The override has the step even when it throws (its error is
        // reported): the native update does not run behind its back.
        JS::Call(_cx, owner, update, JS::HandleValueArray(progress), &ignored);
    }
    return called;
}

// --- touches and events -------------------------------------------------------

// Calls `method` of the script object paired with `native` with the
// arguments `fill` sets, in the caller's engine entry: whether it was called
// and succeeded, or nothing when `native` has no script object.
template <std::size_t N, class Fill>
static std::optional<bool> callPairedOwner(ScriptingCore* host, void* native, const char* method,
                                           JS::MutableHandleValue result, Fill fill) {
    // Null and unpaired natives end here, before fill runs, so no script objects are made for
    // arguments that nobody would receive.
    JSProxyRecord* record = native ? findProxyByNative(native) : nullptr;
    if (!record) return std::nullopt;
    JSContext* cx = host->mainContext();
    // A record whose object is gone still gets this far, with null as the owner, and yields the
    // call's own answer instead of nothing.
    JS::RootedValue owner(cx, jsValueOfPairing(record));
    JS::RootedValueArray<N> args(cx);
    fill(args);
    return host->callFunctionOnOwner(owner, method, args, result);
}

// The bool tells whether the method ran without an error; what it returned is in result, which
// stays untouched when native has no script object.
bool ScriptingCore::dispatchTouchEvent(void* native, int code, Touch* touch, Event* event,
                                       JS::MutableHandleValue result) {
    if (!hasRuntime()) return false;
    AutoEngineEntry entry(this);
    bool called = callPairedOwner<2>(this, native, nameFor(kTouchEventNames, code), result, [&](auto& args) {
                      args[0].set(native_to_jsval(_cx, touch));
                      args[1].set(native_to_jsval(_cx, event));
                  }).value_or(false);
    // Done even when no method was called: the script objects of a touch and its event last for
    // one dispatch, so script cannot count on keeping them.
    removeScriptObjectOfNative(_cx, touch);
    removeScriptObjectOfNative(_cx, event);
    return called;
}

bool ScriptingCore::dispatchTouchEvent(void* native, int code, Touch* touch, Event* event) {
    JS::RootedValue ignored(_cx);
    return dispatchTouchEvent(native, code, touch, event, &ignored);
}

// A new array of the touches' JS objects; filling stops at the first element
// that cannot be set.
static JSObject* touchArray(JSContext* cx, const std::vector<Touch*>& touches) {
    // Null when the array cannot be made, which makes both callers skip the script call. It starts
    // empty and grows as elements are set.
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return nullptr;
    JS::RootedValue element(cx);
    uint32_t i = 0;
    for (Touch* touch : touches) {
        element = native_to_jsval(cx, touch);
        if (!JS_SetElement(cx, array, i++, element)) {
            // Cleared so that the script call does not start with an error pending. The array then
            // holds the touches set so far: a failure on the third of five leaves two.
            JS_ClearPendingException(cx);
            break;
        }
    }
    return array;
}

bool ScriptingCore::dispatchTouchesEvent(void* native, int code, const std::vector<Touch*>& touches, Event* event,
                                         JS::MutableHandleValue result) {
    if (!hasRuntime()) return false;
    AutoEngineEntry entry(this);
    // Built before the pairing is looked up, so touches may get script objects even when no
    // listener takes them; the loop at the end removes those too.
    JS::RootedObject array(_cx, touchArray(_cx, touches));
    bool called = array && callPairedOwner<2>(this, native, nameFor(kTouchesEventNames, code), result,
                                              [&](auto& args) {
                                                  args[0].setObject(*array);
                                                  args[1].set(native_to_jsval(_cx, event));
                                              }).value_or(false);
    for (Touch* touch : touches) removeScriptObjectOfNative(_cx, touch);
    removeScriptObjectOfNative(_cx, event);
    return called;
}

bool ScriptingCore::dispatchTouchesEvent(void* native, int code, const std::vector<Touch*>& touches, Event* event) {
    JS::RootedValue ignored(_cx);
    return dispatchTouchesEvent(native, code, touches, event, &ignored);
}

bool ScriptingCore::dispatchMouseEvent(void* listener, int code, Event* event, JS::MutableHandleValue result) {
    if (!hasRuntime()) return false;
    AutoEngineEntry entry(this);
    bool called = callPairedOwner<1>(this, listener, nameFor(kMouseEventNames, code), result,
                                     [&](auto& args) { args[0].set(native_to_jsval(_cx, event)); })
                      .value_or(false);
    removeScriptObjectOfNative(_cx, event);
    return called;
}

bool ScriptingCore::dispatchMouseEvent(void* listener, int code, Event* event) {
    JS::RootedValue ignored(_cx);
    return dispatchMouseEvent(listener, code, event, &ignored);
}

bool ScriptingCore::dispatchKeyboardEvent(void* listener, int keyCode, bool pressed, Event* event) {
    if (!hasRuntime()) return false;
    AutoEngineEntry entry(this);
    JS::RootedValue ignored(_cx);
    // Kept as an optional because the two failures differ: nothing means that no script object was
    // there, false that the call was made and failed.
    std::optional<bool> called =
        callPairedOwner<2>(this, listener, pressed ? "_onKeyPressed" : "_onKeyReleased", &ignored, [&](auto& args) {
            args[0].setInt32(keyCode);
            args[1].set(native_to_jsval(_cx, event));
        });
    // An event that reached no script object keeps the one it may have.
    if (!called) return false;
    removeScriptObjectOfNative(_cx, event);
    return *called;
}

// The widgets' script objects are left in place afterwards, unlike those of touches and events,
// since widgets live on beyond the dispatch.
bool ScriptingCore::dispatchFocusEvent(void* listener, ui::Widget* losing, ui::Widget* gaining) {
    if (!hasRuntime()) return false;
    AutoEngineEntry entry(this);
    JS::RootedValue ignored(_cx);
    return callPairedOwner<2>(this, listener, "onFocusChanged", &ignored, [&](auto& args) {
               args[0].set(native_to_jsval(_cx, losing));
               args[1].set(native_to_jsval(_cx, gaining));
           }).value_or(false);
}

// Takes the script object itself, so no pairing is looked up. The answer is true in every case,
// even with no object or a throwing method; only result can carry what the script said.
bool ScriptingCore::dispatchDelegateTouch(int code, Touch* touch, JS::HandleObject obj, JS::MutableHandleValue result) {
    if (!hasRuntime()) return true;
    AutoEngineEntry entry(this);
    JS::RootedValue owner(_cx, obj ? JS::ObjectValue(*obj) : JS::NullValue());
    JS::RootedValue arg(_cx, native_to_jsval(_cx, touch));
    if (obj) callFunctionOnOwner(owner, nameFor(kTouchEventNames, code), 1, arg.address(), result);
    removeScriptObjectOfNative(_cx, touch);
    return true;
}

bool ScriptingCore::dispatchDelegateTouch(int code, Touch* touch, JS::HandleObject obj) {
    JS::RootedValue ignored(_cx);
    return dispatchDelegateTouch(code, touch, obj, &ignored);
}

bool ScriptingCore::dispatchDelegateTouches(int code, const std::vector<Touch*>& touches, JS::HandleObject obj,
                                            JS::MutableHandleValue result) {
    if (!hasRuntime()) return true;
    AutoEngineEntry entry(this);
    JS::RootedObject array(_cx, touchArray(_cx, touches));
    // Without an object or an array nothing is called and result stays as the caller set it, yet
    // the touches' script objects are still removed and true is returned.
    if (obj && array) {
        JS::RootedValue owner(_cx, JS::ObjectValue(*obj));
        JS::RootedValue arg(_cx, JS::ObjectValue(*array));
        callFunctionOnOwner(owner, nameFor(kTouchesEventNames, code), 1, arg.address(), result);
    }
    for (Touch* touch : touches) removeScriptObjectOfNative(_cx, touch);
    return true;
}

bool ScriptingCore::dispatchDelegateTouches(int code, const std::vector<Touch*>& touches, JS::HandleObject obj) {
    JS::RootedValue ignored(_cx);
    return dispatchDelegateTouches(code, touches, obj, &ignored);
}

// --- script schedules of a paired object ---------------------------------------------

void ScriptingCore::resumeScriptTargets(JSProxyRecord* record) {
    forEachScriptSchedule(record, [](JSScheduleWrapper* w) { w->resume(); });
}

void ScriptingCore::pauseScriptTargets(JSProxyRecord* record) {
    forEachScriptSchedule(record, [](JSScheduleWrapper* w) { w->pause(); });
}

// Removes the wrappers where pausing would keep them, so a later resume finds none of them.
void ScriptingCore::unscheduleScriptTargets(JSProxyRecord* record) {
    if (record && record->obj) JSScheduleWrapper::removeAllWrappersForJSObject(record->obj);
}
