// Scripts scheduling their own functions: on a node, on a scheduler for any
// JS object, or by key. Every schedule but the keyed one is a
// JSScheduleWrapper entered in the two wrapper tables, so that the same
// function on the same target is found again and node events can find what a
// node scheduled.
#include <js/Conversions.h>

#include <source_location>

#include "ScriptingCore.h"
#include "cocos2d_specifics.h"
#include "js_callback_holders.h"
#include "js_function_wrapper.h"
#include "js_manual_conversions.h"
#include "jsb_convert.h"
#include "jsb_errors.h"

using namespace cocos2d;

namespace {

const char kSourceFile[] = "..\\manual\\cocos2d_specifics";
// One below the largest uint32_t, 4294967295. The scheduler natives keep it in a double until
// repeatCount turns it back, which loses nothing because a double holds each 32-bit integer
// exactly.
constexpr unsigned kDefaultRepeat = 4294967294u;  // the engine's "forever"
// Schedule and unschedule must both use this selector, since the engine finds a timer by its
// selector and target together.
const SEL_SCHEDULE kOnTick = CC_SCHEDULE_SELECTOR(JSScheduleWrapper::onTick);

// The header line names the native's own line, not these helpers'.
bool invalidObject(JSContext* cx, const char* native, std::source_location at = std::source_location::current()) {
    return jsbError(cx, kSourceFile, static_cast<int>(at.line()), native, "Invalid Native Object");
}
bool argumentError(JSContext* cx, const char* native, std::source_location at = std::source_location::current()) {
    return jsbError(cx, kSourceFile, static_cast<int>(at.line()), native, "Error processing arguments");
}
bool countError(JSContext* cx, unsigned received, unsigned expected) {
    return jsbRaise(cx, "wrong number of arguments: %u, was expecting %u", received, expected);
}

// Coerces as JavaScript does: "2" gives 2 and undefined gives NaN. An object's valueOf may run
// script here, and false means that the coercion threw.
bool toNumber(JSContext* cx, JS::HandleValue v, double* out) { return JS::ToNumber(cx, v, out); }

// The scheduler's repeat count for a number already read from a script.
uint32_t repeatCount(JSContext* cx, double repeat) {
    // Starts at zero because the conversion's result is not checked: one that fails without
    // writing still leaves a defined count.
    uint32_t times = 0;
    JS::RootedValue value(cx, JS::NumberValue(repeat));
    jsval_to_uint32(cx, value, &times);
    return times;
}

// The wrapper of `function` among the target's, or a new one entered in both
// tables.
JSScheduleWrapper* reuseOrCreate(JSContext* cx, JS::HandleObject target, JS::HandleValue thisValue,
                                 JS::HandleValue function, Ref* nativeTarget) {
    // A match is returned as it stands, so thisValue and nativeTarget matter only for a new
    // wrapper. Functions are compared by identity: two closures made from the same source text
    // count as different callbacks and get a wrapper each.
    if (const auto* wrappers = JSScheduleWrapper::getWrappersForJSObject(target))
        for (JSScheduleWrapper* w : *wrappers)
            if (w && w->getCallbackFunction() == function.get()) return w;
    auto* wrapper = new JSScheduleWrapper();
    // Gives up the creation reference when the autorelease pool next drains, so the wrapper must
    // be retained elsewhere by then to live on.
    wrapper->autorelease();
    wrapper->setCallbackThis(thisValue);
    wrapper->setCallbackFunction(function);
    // js_CCNode_unschedule compares this with its node. The scheduler natives pass null here, so a
    // wrapper they create is not matched by that method.
    wrapper->setTarget(nativeTarget);
    // The table by callback serves js_CCNode_unschedule, while the other lookups in these natives
    // go by target object. A wrapper missing from either one would escape part of the unscheduling
    // and pausing below.
    JSScheduleWrapper::addWrapperForCallback(function, wrapper);
    JSScheduleWrapper::addWrapperForJSObject(target, wrapper);
    return wrapper;
}

// The first wrapper of `target` that `match` accepts.
template <class Match>
JSScheduleWrapper* findWrapper(JSObject* target, Match match) {
    // A target without a list and a list without a match both give null, so callers need a single
    // test.
    if (const auto* wrappers = JSScheduleWrapper::getWrappersForJSObject(target))
        for (JSScheduleWrapper* w : *wrappers)
            if (w && match(w)) return w;
    return nullptr;
}

// The object's "update" property; false when looking it up failed.
bool updateFunctionOf(JSContext* cx, JS::HandleObject obj, JS::MutableHandleValue update) {
    // An object without "update" is no failure: the result is true and the value undefined. False
    // leaves the script error pending, and both callers clear it.
    bool found = false;
    if (!JS_HasProperty(cx, obj, "update", &found)) return false;
    update.setUndefined();
    return !found || JS_GetProperty(cx, obj, "update", update);
}

// The wrapper, not the node or script object behind it, is what the scheduler knows as the target.
// Pausing or unscheduling it later therefore has to name this same wrapper.
void scheduleUpdateOf(Scheduler* scheduler, JSScheduleWrapper* wrapper, int priority, bool paused) {
    wrapper->setScheduler(scheduler);
    scheduler->scheduleUpdate(wrapper, priority, paused);
}

// --- on cc.Node --------------------------------------------------------------

bool js_CCNode_schedule(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc == 0) return jsbRaise(cx, "wrong number of arguments");
    if (argc > 4) return countError(cx, argc, 4);  // would enter a wrapper and schedule nothing
    JS::RootedObject thisObj(cx);
    Node* node = computedThisNative<Node>(cx, args, &thisObj);
    if (!node) return invalidObject(cx, "js_CCNode_schedule");
    double interval = 0, repeat = 0, delay = 0;
    // Numbers are converted before reuseOrCreate runs, so an argument that throws leaves no
    // wrapper behind in the tables. The chain stops at the first failure, which keeps further
    // conversions from running with an exception pending.
    if ((argc >= 2 && !toNumber(cx, args[1], &interval)) || (argc >= 3 && !toNumber(cx, args[2], &repeat)) ||
        (argc >= 4 && !toNumber(cx, args[3], &delay)))
        return argumentError(cx, "js_CCNode_schedule");
    // The node's script object is both the key in the object table and the `this` of the callback.
    JS::RootedValue thisValue(cx, JS::ObjectValue(*thisObj));
    JSScheduleWrapper* wrapper = reuseOrCreate(cx, thisObj, thisValue, args[0], node);
    Scheduler* scheduler = node->getScheduler();
    wrapper->setScheduler(scheduler);
    // A node that is not running gets its schedule paused, so nothing ticks until the wrapper is
    // resumed.
    const bool paused = !node->isRunning();
    // With one or two arguments the engine overload without a count is used, which repeats
    // forever; an omitted interval stays 0, meaning every frame. A third argument selects the
    // counted form: schedule(f, 0.5, 3) passes interval 0.5, count 3 and delay 0, and the engine
    // runs the callback once more than the count, four times.
    if (argc <= 2) {
        scheduler->schedule(kOnTick, wrapper, static_cast<float>(interval), paused);
    } else {
        const uint32_t times = repeatCount(cx, repeat);
        scheduler->schedule(kOnTick, wrapper, static_cast<float>(interval), times, static_cast<float>(delay), paused);
    }
    args.rval().setUndefined();
    return true;
}

bool js_CCNode_scheduleOnce(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc == 0) return jsbRaise(cx, "wrong number of arguments");
    JS::RootedObject thisObj(cx);
    Node* node = computedThisNative<Node>(cx, args, &thisObj);
    if (!node) return invalidObject(cx, "js_CCNode_scheduleOnce");
    double delay = 0;
    // Arguments after the delay are ignored, unlike in js_CCNode_schedule, which refuses more than
    // four.
    if (argc >= 2 && !toNumber(cx, args[1], &delay)) return argumentError(cx, "js_CCNode_scheduleOnce");
    JS::RootedValue thisValue(cx, JS::ObjectValue(*thisObj));
    JSScheduleWrapper* wrapper = reuseOrCreate(cx, thisObj, thisValue, args[0], node);
    Scheduler* scheduler = node->getScheduler();
    wrapper->setScheduler(scheduler);
    // Interval 0 with repeat 0 fires a single time, once the delay has passed; without a delay
    // argument that is at the next opportunity the scheduler gets.
    scheduler->schedule(kOnTick, wrapper, 0.0f, 0, static_cast<float>(delay), !node->isRunning());
    args.rval().setUndefined();
    return true;
}

bool js_CCNode_unschedule(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return countError(cx, argc, 1);
    JS::RootedObject thisObj(cx);
    Node* node = computedThisNative<Node>(cx, args, &thisObj);
    if (!node) return invalidObject(cx, "js_CCNode_unschedule");
    args.rval().setUndefined();
    // A value that is no object cannot be a scheduled function, so there is nothing to remove and
    // the call succeeds with undefined. The same goes for a function without wrappers.
    if (!args[0].isObject()) return true;
    const auto* wrappers = JSScheduleWrapper::getWrappersForCallback(&args[0].toObject());
    if (!wrappers) return true;
    for (JSScheduleWrapper* w : *wrappers) {
        // The callback's list can hold wrappers of several nodes that share the function, so the
        // target picks out this node's own.
        if (w && w->getTarget() == node) {
            // Unscheduled while the wrapper is still in the table, because the removal that
            // follows may drop a reference that keeps it alive.
            node->getScheduler()->unschedule(kOnTick, w);
            JSScheduleWrapper::removeWrapperForJSObject(thisObj, w);
            // The loop must end here: the removal can change the list being walked. One hit is
            // enough, as reuseOrCreate keeps a single wrapper for a function and target.
            break;
        }
    }
    return true;
}

// scheduleUpdate and scheduleUpdateWithPriority.
bool scheduleNodeUpdate(JSContext* cx, const JS::CallArgs& args, JS::HandleObject thisObj, Node* node, int priority,
                        bool setPriority) {
    JS::RootedValue update(cx);
    args.rval().setUndefined();
    // A getter for "update" that throws is swallowed: the error is cleared, the script gets
    // undefined, and nothing is scheduled.
    if (!updateFunctionOf(cx, thisObj, &update)) {
        JS_ClearPendingException(cx);
        return true;
    }
    const bool paused = !node->isRunning();
    // Matched by the function that "update" holds now, not by the update flag. A script that
    // assigns a different function and schedules again therefore gets a new wrapper.
    JSScheduleWrapper* wrapper =
        findWrapper(thisObj, [&](JSScheduleWrapper* w) { return w->getCallbackFunction() == update.get(); });
    if (!wrapper) {
        wrapper = new JSScheduleWrapper();
        wrapper->autorelease();
        JS::RootedValue thisValue(cx, JS::ObjectValue(*thisObj));
        wrapper->setCallbackThis(thisValue);
        wrapper->setCallbackFunction(update);
        wrapper->setTarget(node);
        // The flag is how both unscheduleUpdate natives recognise this wrapper, as they are given
        // no function to compare.
        wrapper->setUpdateSchedule(true);
        JSScheduleWrapper::addWrapperForCallback(update, wrapper);
        JSScheduleWrapper::addWrapperForJSObject(thisObj, wrapper);
    }
    // Plain scheduleUpdate passes false here: the scheduler receives priority 0, while the
    // priority stored in a reused wrapper stays as it was.
    if (setPriority) wrapper->setPriority(priority);
    scheduleUpdateOf(node->getScheduler(), wrapper, priority, paused);
    return true;
}

bool js_cocos2dx_CCNode_scheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) return countError(cx, argc, 0);
    JS::RootedObject thisObj(cx);
    Node* node = computedThisNative<Node>(cx, args, &thisObj);
    if (!node) return invalidObject(cx, "js_cocos2dx_CCNode_scheduleUpdate");
    return scheduleNodeUpdate(cx, args, thisObj, node, 0, false);
}

bool js_cocos2dx_CCNode_scheduleUpdateWithPriority(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return countError(cx, argc, 1);
    JS::RootedObject thisObj(cx);
    Node* node = computedThisNative<Node>(cx, args, &thisObj);
    if (!node) return invalidObject(cx, "js_cocos2dx_CCNode_scheduleUpdateWithPriority");
    int32_t priority = 0;
    // Converted before anything is looked up or entered, so a bad priority changes no schedule.
    if (!jsval_to_int32(cx, args[0], &priority)) return argumentError(cx, "js_cocos2dx_CCNode_scheduleUpdateWithPriority");
    return scheduleNodeUpdate(cx, args, thisObj, node, priority, true);
}

bool js_cocos2dx_CCNode_unscheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) return countError(cx, argc, 0);
    JS::RootedObject thisObj(cx);
    Node* node = computedThisNative<Node>(cx, args, &thisObj);
    if (!node) return invalidObject(cx, "js_cocos2dx_CCNode_unscheduleUpdate");
    // Two separate registrations are ended: the node's own native update, which the engine keeps
    // under the node, and then the script's, kept under the wrapper. The first call does not reach
    // the second.
    node->unscheduleUpdate();
    if (JSScheduleWrapper* w = findWrapper(thisObj, [](JSScheduleWrapper* w) { return w->isUpdateSchedule(); })) {
        node->getScheduler()->unscheduleUpdate(w);
        JSScheduleWrapper::removeWrapperForJSObject(thisObj, w);
    }
    args.rval().setUndefined();
    return true;
}

bool js_cocos2dx_CCNode_unscheduleAllCallbacks(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) return countError(cx, argc, 0);
    JS::RootedObject thisObj(cx);
    Node* node = computedThisNative<Node>(cx, args, &thisObj);
    if (!node) return invalidObject(cx, "js_cocos2dx_CCNode_unscheduleAllCallbacks");
    // Covers what is scheduled under the node itself. The script schedules have the wrappers as
    // targets and are ended one by one below.
    node->unscheduleAllCallbacks();
    args.rval().setUndefined();
    const auto* wrappers = JSScheduleWrapper::getWrappersForJSObject(thisObj);
    if (!wrappers) return true;
    // The scheduler must let go of each wrapper before the table is emptied, since the table is
    // what leads to them.
    for (JSScheduleWrapper* w : *wrappers) node->getScheduler()->unscheduleAllForTarget(w);
    JSScheduleWrapper::removeAllWrappersForJSObject(thisObj);
    return true;
}

// pause and resume: the node's script schedules, then the node itself.
bool pauseOrResumeNode(JSContext* cx, unsigned argc, JS::Value* vp, bool pause) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = pause ? "js_cocos2dx_Node_pause" : "js_cocos2dx_Node_resume";
    JS::RootedObject thisObj(cx);
    Node* node = computedThisNative<Node>(cx, args, &thisObj);
    if (!node)
        return JSB_ERROR(cx, kSourceFile, pause ? "js_cocos2dx_CCNode_pause" : "js_cocos2dx_CCNode_resume",
                         "%s : Invalid Native Object", name);
    // The count is checked after the native object, so a call that is wrong in both ways reports
    // the invalid object.
    if (argc != 0) return jsbRaise(cx, "%s : wrong number of arguments: %u, was expecting %u", name, argc, 0u);
    if (const auto* wrappers = JSScheduleWrapper::getWrappersForJSObject(thisObj)) {
        // Walks a copy, so that a change to the table's list during the scheduler calls cannot
        // invalidate the iteration.
        std::vector<JSScheduleWrapper*> copy(wrappers->begin(), wrappers->end());
        for (JSScheduleWrapper* w : copy) {
            if (pause)
                node->getScheduler()->pauseTarget(w);
            else
                node->getScheduler()->resumeTarget(w);
        }
    }
    // The node's own pause or resume acts on targets registered under the node, which is why the
    // wrappers needed the loop above.
    if (pause)
        node->pause();
    else
        node->resume();
    args.rval().setUndefined();
    return true;
}

// The JSNative signature has no room for the direction, so this pair fixes it for the shared body.
bool js_cocos2dx_CCNode_pause(JSContext* cx, unsigned argc, JS::Value* vp) { return pauseOrResumeNode(cx, argc, vp, true); }
bool js_cocos2dx_CCNode_resume(JSContext* cx, unsigned argc, JS::Value* vp) { return pauseOrResumeNode(cx, argc, vp, false); }

// --- on cc.Scheduler ----------------------------------------------------------

bool js_CCScheduler_schedule(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc < 2) return jsbRaise(cx, "wrong number of arguments");
    JS::RootedObject thisObj(cx);
    Scheduler* scheduler = computedThisNative<Scheduler>(cx, args, &thisObj);
    if (!scheduler) return invalidObject(cx, "js_CCScheduler_schedule");
    JS::RootedValue function(cx), target(cx);
    bool ok = true;
    // Both orders are accepted, (function, target) and (target, function). When both arguments are
    // functions the first is the callback and the second the target, which is valid because a
    // function is an object too.
    if (JS_TypeOfValue(cx, args[0]) == JSTYPE_FUNCTION) {
        function = args[0];
        target = args[1];
    } else if (JS_TypeOfValue(cx, args[1]) == JSTYPE_FUNCTION) {
        target = args[0];
        function = args[1];
    } else {
        ok = false;
    }
    // With the repeat argument left out the schedule runs forever; interval and delay default to
    // 0.
    double interval = 0, repeat = kDefaultRepeat, delay = 0;
    bool paused = argc >= 6 && JS::ToBoolean(args[5]);
    std::string key;
    // Each step runs only if the ones before it succeeded, so an argument that throws stops the
    // reading. The object test on the target comes last and rejects a primitive.
    ok = ok && (argc < 3 || toNumber(cx, args[2], &interval)) && (argc < 4 || toNumber(cx, args[3], &repeat)) &&
         (argc < 5 || toNumber(cx, args[4], &delay)) && (argc < 7 || jsval_to_std_string(cx, args[6], &key)) &&
         target.isObject();
    if (!ok) return argumentError(cx, "js_CCScheduler_schedule");
    JS::RootedObject targetObj(cx, &target.toObject());
    // The engine's target pointer is derived from the script object.
    // js_CCScheduler_unscheduleCallbackForTarget derives it through the same function, and the two
    // must agree for a key to be found again.
    void* engineTarget = JSScheduleWrapper::keyedTargetFor(cx, targetObj);
    if (!engineTarget) return false;
    // Shared because the engine stores the callback in a std::function, which needs a copyable
    // lambda. The wrapper lives until the last copy is gone.
    auto wrapper = std::make_shared<JSFunctionWrapper>(cx, targetObj, function);
    const uint32_t times = repeatCount(cx, repeat);
    scheduler->schedule(
        [wrapper](float dt) {
            ScriptingCore* host = ScriptingCore::getInstance();
            // A tick can come after the wrapper is disarmed or the script runtime has gone. This
            // must be tested before the entry and the rooted values below, which use the runtime's
            // context.
            if (!wrapper->isArmed() || !host->hasRuntime()) return;
            AutoEngineEntry entry(host);
            JS::RootedValue elapsed(host->mainContext(), JS::NumberValue(static_cast<double>(dt)));
            JS::RootedValue ignored(host->mainContext());
            // The script function gets the elapsed time as its one argument. Its return value is
            // dropped, and so is the outcome of the call.
            wrapper->invoke(1, elapsed.address(), &ignored);
        },
        engineTarget, static_cast<float>(interval), times, static_cast<float>(delay), paused, key);
    args.rval().setUndefined();
    return true;
}

bool js_CCScheduler_scheduleCallbackForTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc < 2) return jsbRaise(cx, "wrong number of arguments");
    JS::RootedObject thisObj(cx);
    Scheduler* scheduler = computedThisNative<Scheduler>(cx, args, &thisObj);
    if (!scheduler) return invalidObject(cx, "js_CCScheduler_scheduleCallbackForTarget");
    double interval = 0, repeat = kDefaultRepeat, delay = 0;
    bool paused = argc >= 6 && JS::ToBoolean(args[5]);
    // The target must be an object, as it becomes the key of the table; the second argument is
    // passed on as the callback without a type check. As in js_CCNode_schedule, the numbers are
    // read before a wrapper is entered.
    if (!args[0].isObject() || (argc >= 3 && !toNumber(cx, args[2], &interval)) ||
        (argc >= 4 && !toNumber(cx, args[3], &repeat)) || (argc >= 5 && !toNumber(cx, args[4], &delay)))
        return argumentError(cx, "js_CCScheduler_scheduleCallbackForTarget");
    JS::RootedObject target(cx, &args[0].toObject());
    JSProxyRecord* record = findProxyByJSObject(target);
    // The target serves as the callback's `this` as well. No native target is given, so this
    // schedule is found through the object table.
    JSScheduleWrapper* wrapper = reuseOrCreate(cx, target, args[0], args[1], nullptr);
    if (!record) wrapper->setJSTarget(target);  // keeps a plain target alive
    wrapper->setScheduler(scheduler);
    const uint32_t times = repeatCount(cx, repeat);
    scheduler->schedule(kOnTick, wrapper, static_cast<float>(interval), times, static_cast<float>(delay), paused);
    args.rval().setUndefined();
    return true;
}

bool js_CCScheduler_scheduleUpdateForTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc == 0) return jsbRaise(cx, "wrong number of arguments");
    JS::RootedObject thisObj(cx);
    Scheduler* scheduler = computedThisNative<Scheduler>(cx, args, &thisObj);
    if (!scheduler) return invalidObject(cx, "js_CCScheduler_scheduleUpdateForTarget");
    if (!args[0].isObject()) return argumentError(cx, "js_CCScheduler_scheduleUpdateForTarget");
    JS::RootedObject target(cx, &args[0].toObject());
    JS::RootedValue update(cx);
    // Set early so that each successful way out below returns undefined.
    args.rval().setUndefined();
    if (!updateFunctionOf(cx, target, &update)) {
        JS_ClearPendingException(cx);
        return true;
    }
    int32_t priority = 0;
    // Read before a wrapper is looked up or created, so a priority that does not convert leaves
    // the tables as they were. Without the argument the priority is 0.
    if (argc >= 2 && !jsval_to_int32(cx, args[1], &priority))
        return argumentError(cx, "js_CCScheduler_scheduleUpdateForTarget");
    bool paused = argc >= 3 && JS::ToBoolean(args[2]);
    JSScheduleWrapper* wrapper =
        findWrapper(target, [&](JSScheduleWrapper* w) { return w->getCallbackFunction() == update.get(); });
    if (!wrapper) {
        wrapper = new JSScheduleWrapper();
        wrapper->autorelease();
        wrapper->setCallbackThis(args[0]);
        wrapper->setCallbackFunction(update);
        wrapper->setUpdateSchedule(true);
        // A target with no engine object paired to it is held by the wrapper; for a paired one no
        // such hold is taken.
        if (!findProxyByJSObject(target)) wrapper->setJSTarget(target);
        JSScheduleWrapper::addWrapperForCallback(update, wrapper);
        JSScheduleWrapper::addWrapperForJSObject(target, wrapper);
    }
    // Stored at each call, also in a reused wrapper, unlike scheduleUpdate on a node. The stored
    // priority thus follows the one given to the scheduler on the next line.
    wrapper->setPriority(priority);
    scheduleUpdateOf(scheduler, wrapper, priority, paused);
    return true;
}

bool js_CCScheduler_unscheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject thisObj(cx);
    Scheduler* scheduler = computedThisNative<Scheduler>(cx, args, &thisObj);
    if (!scheduler) return invalidObject(cx, "js_CCScheduler_unscheduleUpdate");
    if (argc != 1) return countError(cx, argc, 1);
    args.rval().setUndefined();
    if (!args[0].isObject()) return true;
    JS::RootedObject target(cx, &args[0].toObject());
    // Takes the first wrapper marked as an update schedule, so wrappers made for ordinary
    // callbacks of the target are left running.
    if (JSScheduleWrapper* w = findWrapper(target, [](JSScheduleWrapper* w) { return w->isUpdateSchedule(); })) {
        scheduler->unscheduleUpdate(w);
        JSScheduleWrapper::removeWrapperForJSObject(target, w);
    }
    return true;
}

bool js_CCScheduler_unscheduleCallbackForTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject thisObj(cx);
    Scheduler* scheduler = computedThisNative<Scheduler>(cx, args, &thisObj);
    if (!scheduler) return invalidObject(cx, "js_CCScheduler_unscheduleCallbackForTarget");
    if (argc != 2) return countError(cx, argc, 2);
    args.rval().setUndefined();
    // The type of the first argument decides the meaning of both: a string is read as (key,
    // target) and ends a schedule made by js_CCScheduler_schedule, while an object is read as
    // (target, function) and ends one made through a wrapper.
    if (args[0].isString()) {
        std::string key;
        if (!jsval_to_std_string(cx, args[0], &key))
            return JSB_ERROR(cx, kSourceFile, "js_CCScheduler_unscheduleCallbackForTarget",
                             "Error processing argument: key");
        if (!args[1].isObject()) return true;
        JS::RootedObject target(cx, &args[1].toObject());
        if (void* engineTarget = JSScheduleWrapper::keyedTargetFor(cx, target)) scheduler->unschedule(key, engineTarget);
        return true;
    }
    if (!args[0].isObject()) return true;
    JS::RootedObject target(cx, &args[0].toObject());
    JS::RootedValue function(cx, args[1]);
    if (JSScheduleWrapper* w =
            findWrapper(target, [&](JSScheduleWrapper* w) { return w->getCallbackFunction() == function.get(); })) {
        // Same order as for a node: the scheduler drops the wrapper first, then the table.
        scheduler->unschedule(kOnTick, w);
        JSScheduleWrapper::removeWrapperForJSObject(target, w);
    }
    return true;
}

// pauseTarget, resumeTarget: every wrapper of the target.
bool pauseOrResumeTarget(JSContext* cx, unsigned argc, JS::Value* vp, bool pause) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return countError(cx, argc, 1);
    JS::RootedObject thisObj(cx);
    Scheduler* scheduler = computedThisNative<Scheduler>(cx, args, &thisObj);
    if (!scheduler)
        return invalidObject(cx, pause ? "js_cocos2dx_CCScheduler_pauseTarget" : "js_cocos2dx_CCScheduler_resumeTarget");
    args.rval().setUndefined();
    if (!args[0].isObject()) return true;
    if (const auto* wrappers = JSScheduleWrapper::getWrappersForJSObject(&args[0].toObject())) {
        // Copied for the same reason as in pauseOrResumeNode. A target without wrappers is left
        // alone, and the call still succeeds.
        std::vector<JSScheduleWrapper*> copy(wrappers->begin(), wrappers->end());
        for (JSScheduleWrapper* w : copy) {
            if (pause)
                scheduler->pauseTarget(w);
            else
                scheduler->resumeTarget(w);
        }
    }
    return true;
}

bool js_cocos2dx_CCScheduler_pauseTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pauseOrResumeTarget(cx, argc, vp, true);
}
bool js_cocos2dx_CCScheduler_resumeTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pauseOrResumeTarget(cx, argc, vp, false);
}

bool js_cocos2dx_CCScheduler_isTargetPaused(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject thisObj(cx);
    Scheduler* scheduler = computedThisNative<Scheduler>(cx, args, &thisObj);
    if (!scheduler) return invalidObject(cx, "js_cocos2dx_CCScheduler_isTargetPaused");
    if (argc != 1) return countError(cx, argc, 1);
    args.rval().setUndefined();
    if (!args[0].isObject()) return true;
    const auto* wrappers = JSScheduleWrapper::getWrappersForJSObject(&args[0].toObject());
    // No list at all leaves the result undefined, so a script can tell a target without script
    // schedules from one that is not paused, which gives false.
    if (!wrappers) return true;
    // The first wrapper answers for the whole target, and an empty list or a null entry counts as
    // not paused.
    JSScheduleWrapper* first = wrappers->empty() ? nullptr : wrappers->at(0);
    args.rval().setBoolean(first && scheduler->isTargetPaused(first));
    return true;
}

bool js_cocos2dx_CCScheduler_unscheduleAllForTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject thisObj(cx);
    Scheduler* scheduler = computedThisNative<Scheduler>(cx, args, &thisObj);
    if (!scheduler) return invalidObject(cx, "js_cocos2dx_CCScheduler_unscheduleAllForTarget");
    if (argc != 1) return countError(cx, argc, 1);
    args.rval().setUndefined();
    if (!args[0].isObject()) return true;
    if (const auto* wrappers = JSScheduleWrapper::getWrappersForJSObject(&args[0].toObject())) {
        // Ends both the ticking and the update schedules of each wrapper, as the engine call
        // covers everything registered under that target.
        for (JSScheduleWrapper* w : *wrappers) scheduler->unscheduleAllForTarget(w);
        JSScheduleWrapper::removeAllWrappersForJSObject(&args[0].toObject());
    }
    return true;
}

bool js_cocos2dx_CCScheduler_unscheduleAll(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject thisObj(cx);
    Scheduler* scheduler = computedThisNative<Scheduler>(cx, args, &thisObj);
    if (!scheduler) return invalidObject(cx, "js_cocos2dx_CCScheduler_unscheduleAll");
    if (argc != 0) return countError(cx, argc, 0);
    // Clears the scheduler for all targets, native ones included. The tables are then emptied
    // completely, without regard to which scheduler a wrapper was entered in.
    scheduler->unscheduleAll();
    JSScheduleWrapper::removeAllWrappers();
    args.rval().setUndefined();
    return true;
}

bool js_cocos2dx_CCScheduler_unscheduleAllCallbacksWithMinPriority(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject thisObj(cx);
    Scheduler* scheduler = computedThisNative<Scheduler>(cx, args, &thisObj);
    if (!scheduler) return invalidObject(cx, "js_cocos2dx_CCScheduler_unscheduleAllCallbacksWithMinPriority");
    if (argc != 1) return countError(cx, argc, 1);
    int32_t minPriority = 0;
    if (!jsval_to_int32(cx, args[0], &minPriority))
        return argumentError(cx, "js_cocos2dx_CCScheduler_unscheduleAllCallbacksWithMinPriority");
    scheduler->unscheduleAllWithMinPriority(minPriority);
    // Given the same threshold as the scheduler, so that the tables are trimmed along with it.
    JSScheduleWrapper::removeAllWrappersWithMinPriority(minPriority);
    args.rval().setUndefined();
    return true;
}

}  // namespace

// JS_FS_END must stay the last row, since the script engine reads rows until it meets that marker.
const JSFunctionSpec kSchedulingNodeFunctions[] = {
    JSB_NATIVE("schedule", js_CCNode_schedule, 1),
    JSB_NATIVE("scheduleOnce", js_CCNode_scheduleOnce, 1),
    JSB_NATIVE("scheduleUpdateWithPriority", js_cocos2dx_CCNode_scheduleUpdateWithPriority, 1),
    JSB_NATIVE("unscheduleUpdate", js_cocos2dx_CCNode_unscheduleUpdate, 0),
    JSB_NATIVE("scheduleUpdate", js_cocos2dx_CCNode_scheduleUpdate, 0),
    JSB_NATIVE("unschedule", js_CCNode_unschedule, 1),
    JSB_NATIVE("unscheduleAllCallbacks", js_cocos2dx_CCNode_unscheduleAllCallbacks, 0),
    JS_FS_END,
};

// Kept apart from the list above, so defining that one does not bring in pause and resume.
const JSFunctionSpec kSchedulingNodePauseFunctions[] = {
    JSB_NATIVE("pause", js_cocos2dx_CCNode_pause, 0),
    JSB_NATIVE("resume", js_cocos2dx_CCNode_resume, 0),
    JS_FS_END,
};

// "unschedule" and "unscheduleCallbackForTarget" share one native, so both take either a key or a
// function. The number in a row does not enforce an argument count; each native tests argc itself.
const JSFunctionSpec kSchedulerFunctions[] = {
    JSB_NATIVE("resumeTarget", js_cocos2dx_CCScheduler_resumeTarget, 1),
    JSB_NATIVE("pauseTarget", js_cocos2dx_CCScheduler_pauseTarget, 1),
    JSB_NATIVE("scheduleUpdateForTarget", js_CCScheduler_scheduleUpdateForTarget, 1),
    JSB_NATIVE("unscheduleUpdate", js_CCScheduler_unscheduleUpdate, 1),
    JSB_NATIVE("schedule", js_CCScheduler_schedule, 2),
    JSB_NATIVE("scheduleCallbackForTarget", js_CCScheduler_scheduleCallbackForTarget, 2),
    JSB_NATIVE("unschedule", js_CCScheduler_unscheduleCallbackForTarget, 2),
    JSB_NATIVE("unscheduleCallbackForTarget", js_CCScheduler_unscheduleCallbackForTarget, 2),
    JSB_NATIVE("unscheduleAllForTarget", js_cocos2dx_CCScheduler_unscheduleAllForTarget, 1),
    JSB_NATIVE("unscheduleAllCallbacks", js_cocos2dx_CCScheduler_unscheduleAll, 1),
    JSB_NATIVE("unscheduleAllCallbacksWithMinPriority", js_cocos2dx_CCScheduler_unscheduleAllCallbacksWithMinPriority, 1),
    JSB_NATIVE("isTargetPaused", js_cocos2dx_CCScheduler_isTargetPaused, 1),
    JS_FS_END,
};
