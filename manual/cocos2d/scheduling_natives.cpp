// Scripts scheduling their own functions: on a node, on a scheduler for any
// JS object, or by key. Every schedule but the keyed one is a
// JSScheduleWrapper entered in the two wrapper tables, so that the same
// function on the same target is found again and node events can find what a
// node scheduled. A scheduler's natives act only on the wrappers scheduled on
// that scheduler; a node's act on the node's wrappers wherever they run.
#include <js/Conversions.h>

#include <climits>
#include <source_location>
#include <vector>

#include "host/scripting_core.h"
#include "cocos2d/cocos2d_specifics.h"
#include "bridge/callback_holders.h"
#include "bridge/function_wrapper.h"
#include "binder/conversions.h"
#include "binder/converters.h"
#include "binder/errors.h"
#include "cocos2d/core_rows.h"

using namespace cocos2d;

namespace {

using core::kSourceFile;
constexpr unsigned kDefaultRepeat = 4294967294u;  // the engine's "forever"
// As a rule's maximum this lets every count pass the upper check, so only the minimum can fail.
constexpr unsigned kAnyCount = UINT_MAX;

// What a scheduling native checks before its own work.
struct Rule {
    const char* native;  // named in the error header
    // Both bounds are included; equal bounds mean one exact count, and 0, 0 means no arguments.
    unsigned min, max;   // the argument counts it takes
    // The count is checked before `this` (else after).
    bool countFirst;
    // Put before the count and invalid-object messages, as " : " and the
    // message.
    const char* prefix = "";

    jsb::Site site() const { return {native, prefix, kSourceFile}; }
    // Argument errors carry the bare text.
    jsb::Site bareSite() const { return {native, "", kSourceFile}; }
};

// The count message: the counted one for a native that takes one count, and
// for too many arguments; the short one for too few of a range.
bool countError(JSContext* cx, const Rule& rule, unsigned argc) {
    // With a rule of 2 to any count, one argument gives the short message. With a rule of exactly
    // 1, both 0 and 3 arguments give the counted message, expecting 1.
    if (rule.min != rule.max && argc < rule.min) return jsb::wrongCount(cx, rule.site());
    return jsb::wrongCount(cx, rule.site(), argc, {argc < rule.min ? rule.min : rule.max});
}

// The one prologue of the scheduling natives: the count and the native object
// of `this` (a T), checked in the rule's order; then `body(args, thisObj,
// native)` with the result preset to undefined. A body that reads arguments
// checks with jsb::stillPaired that `this` still stands for the native
// before it uses the native.
template <class T, class Body>
bool scheduling(JSContext* cx, unsigned argc, JS::Value* vp, const Rule& rule, Body body,
                jsb::Where at = jsb::Where::current()) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const bool countOk = argc >= rule.min && argc <= rule.max;
    // When both the count and the object are wrong, this decides which error the script sees.
    // Either way both checks have passed before the body runs, so a body may index arguments up to
    // the rule's minimum without looking at argc.
    if (rule.countFirst && !countOk) return countError(cx, rule, argc);
    JS::RootedObject thisObj(cx);
    // Also fills thisObj, the rooted script object that the bodies use as the key into the wrapper
    // tables and for the later pairing check.
    T* native = computedThisNative<T>(cx, args, &thisObj);
    if (!native) return jsb::invalidNative(cx, rule.site(), at);
    if (!countOk) return countError(cx, rule, argc);
    // Bodies that simply return true thus answer undefined; only a body with a real answer sets
    // the result again.
    args.rval().setUndefined();
    return body(args, thisObj, native);
}

// Converting an object can call its valueOf, so script may run here and free natives. Callers
// check the pairing again afterwards.
bool toNumber(JSContext* cx, JS::HandleValue v, double* out) { return JS::ToNumber(cx, v, out); }

// The scheduler's repeat count for a number already read from a script.
uint32_t repeatCount(JSContext* cx, double repeat) {
    // The conversion's own result is not looked at; starting from 0 gives a defined count even if
    // nothing is written. The default kDefaultRepeat is held exactly by a double, so it reaches
    // this point without rounding.
    uint32_t times = 0;
    JS::RootedValue value(cx, JS::NumberValue(repeat));
    jsval_to_uint32(cx, value, &times);
    return times;
}

// The wrapper of `function` on `target`, or a new one entered in both tables
// with the target as the callback's `this`.
JSScheduleWrapper* reuseOrCreate(JSObject* target, JS::HandleValue function, Ref* nativeTarget) {
    // Rooted at once, because the raw pointer would not be kept or updated if a garbage collection
    // ran during the steps below.
    JS::RootedObject targetObj(ScriptingCore::getInstance()->mainContext(), target);
    // A wrapper found again is returned as it stands: nativeTarget is used only for a new one.
    // Scheduling the same function twice on one target therefore works on one wrapper, not two.
    if (JSScheduleWrapper* w = JSScheduleWrapper::findWrapper(targetObj, function)) return w;
    auto* wrapper = new JSScheduleWrapper();
    // Gives the creator's reference to the autorelease pool, so the caller does not own the result
    // and must not release it.
    wrapper->autorelease();
    JS::RootedValue thisValue(ScriptingCore::getInstance()->mainContext(), JS::ObjectValue(*targetObj));
    wrapper->setCallbackThis(thisValue);
    wrapper->setCallbackFunction(function);
    // Null when a scheduler native makes the wrapper, since its target may be any JS object.
    // js_CCNode_unschedule compares this value with its node before it removes anything.
    wrapper->setTarget(nativeTarget);
    JSScheduleWrapper::addWrapperForCallback(function, wrapper);
    JSScheduleWrapper::addWrapperForJSObject(targetObj, wrapper);
    return wrapper;
}

// The first wrapper of `target` that `match` accepts.
template <class Match>
JSScheduleWrapper* firstWrapper(JSObject* target, Match match) {
    // The lookup gives null for a target without wrappers. The list is walked in place, not
    // copied, so `match` must not add or remove wrappers or run script.
    if (const auto* wrappers = JSScheduleWrapper::getWrappersForJSObject(target))
        for (JSScheduleWrapper* w : *wrappers)
            if (match(w)) return w;
    return nullptr;
}

// A copy of the target's wrappers: what is done to them may run scripts.
std::vector<JSScheduleWrapper*> wrappersOf(JSObject* target) {
    const auto* wrappers = JSScheduleWrapper::getWrappersForJSObject(target);
    return wrappers ? std::vector<JSScheduleWrapper*>(wrappers->begin(), wrappers->end())
                    : std::vector<JSScheduleWrapper*>();
}

// The object's "update" property; false, with nothing left pending, when
// looking it up failed (the schedule is then left out, without a failure).
bool updateFunctionOf(JSContext* cx, JS::HandleObject obj, JS::MutableHandleValue update) {
    bool found = false;
    update.setUndefined();
    // A missing property counts as success and leaves `update` undefined; only a lookup that
    // throws gives false. The property may be a getter, so script can run here, and callers check
    // afterwards that their native is still paired.
    if (JS_HasProperty(cx, obj, "update", &found) && (!found || JS_GetProperty(cx, obj, "update", update)))
        return true;
    JS_ClearPendingException(cx);
    return false;
}

// The per-frame schedule of `update`, `target`'s "update" function, on
// `scheduler` with `priority`: its wrapper, found again or made, keeps that
// priority.
void scheduleUpdateOf(JS::HandleObject target, JS::HandleValue update, Ref* nativeTarget, Scheduler* scheduler,
                      int priority, bool paused, bool keepTargetAlive) {
    JSScheduleWrapper* wrapper = reuseOrCreate(target, update, nativeTarget);
    // The mark lets the unscheduleUpdate natives find this wrapper without knowing its function,
    // even if the target's "update" property has been replaced since.
    wrapper->setUpdateSchedule(true);
    // A target without a native proxy is an ordinary JS object, so the wrapper is made to hold it.
    // Nodes pass false here, as their script object is paired with a native.
    if (keepTargetAlive && !findProxyByJSObject(target)) wrapper->setJSTarget(target);
    wrapper->schedulePerFrame(scheduler, priority, paused);
}

// --- on cc.Node --------------------------------------------------------------

bool js_CCNode_schedule(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const Rule rule{"js_CCNode_schedule", 1, kAnyCount, true};
    return scheduling<Node>(cx, argc, vp, rule, [&](JS::CallArgs& args, JS::HandleObject thisObj, Node* node) {
        double interval = 0, repeat = 0, delay = 0;
        // Arguments are read left to right and reading stops at the first failure. Those not
        // passed keep 0, so schedule(f) asks for interval 0 with no repeat or delay given.
        if ((argc >= 2 && !toNumber(cx, args[1], &interval)) || (argc >= 3 && !toNumber(cx, args[2], &repeat)) ||
            (argc >= 4 && !toNumber(cx, args[3], &delay)))
            return jsb::argumentError(cx, rule.bareSite());
        // One of the conversions above may have run script that destroyed the node. Nothing may
        // touch `node` before this check.
        if (!jsb::stillPaired(thisObj.get(), node)) return jsb::invalidNative(cx, rule.site());
        JSScheduleWrapper* wrapper = reuseOrCreate(thisObj, args[0], node);
        // A node that is not running, such as one not yet in the active scene, gets its schedule
        // in the paused state.
        const bool paused = !node->isRunning();
        // Past four arguments the wrapper is entered but nothing is scheduled.
        if (argc > 4) return true;
        // Without a repeat argument the timer overload that takes no repeat count is used. For
        // schedule(f, 0.5, 3, 1) the other one gets interval 0.5, repeat 3 and delay 1.
        if (argc <= 2)
            wrapper->scheduleTimer(node->getScheduler(), static_cast<float>(interval), paused);
        else
            wrapper->scheduleTimer(node->getScheduler(), static_cast<float>(interval), repeatCount(cx, repeat),
                                   static_cast<float>(delay), paused);
        return true;
    });
}

bool js_CCNode_scheduleOnce(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const Rule rule{"js_CCNode_scheduleOnce", 1, kAnyCount, true};
    return scheduling<Node>(cx, argc, vp, rule, [&](JS::CallArgs& args, JS::HandleObject thisObj, Node* node) {
        double delay = 0;
        if (argc >= 2 && !toNumber(cx, args[1], &delay)) return jsb::argumentError(cx, rule.bareSite());
        if (!jsb::stillPaired(thisObj.get(), node)) return jsb::invalidNative(cx, rule.site());
        // Interval 0 and repeat 0 ask for a single call, as the engine counts repeats after the
        // first one; scheduleOnce(f, 2) makes that call after a delay of 2 seconds. The wrapper is
        // the one schedule would use for the same function on this node.
        reuseOrCreate(thisObj, args[0], node)
            ->scheduleTimer(node->getScheduler(), 0.0f, 0, static_cast<float>(delay), !node->isRunning());
        return true;
    });
}

bool js_CCNode_unschedule(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Any other count does nothing, whatever `this` is.
    if (argc != 1) {
        JS::CallArgsFromVp(argc, vp).rval().setUndefined();
        return true;
    }
    static const Rule rule{"js_CCNode_unschedule", 1, 1, true};
    return scheduling<Node>(cx, argc, vp, rule, [&](JS::CallArgs& args, JS::HandleObject thisObj, Node* node) {
        // The function itself is the key, so a script must pass the same function object it
        // scheduled; an equal-looking new closure finds nothing. An unknown function is no error.
        JSScheduleWrapper* w = JSScheduleWrapper::findWrapper(thisObj, args[0]);
        if (w && w->getTarget() == node) JSScheduleWrapper::removeWrapperForJSObject(thisObj, w);
        return true;
    });
}

bool js_cocos2dx_CCNode_scheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const Rule rule{"js_cocos2dx_CCNode_scheduleUpdate", 0, 0, true};
    return scheduling<Node>(cx, argc, vp, rule, [&](JS::CallArgs&, JS::HandleObject thisObj, Node* node) {
        JS::RootedValue update(cx);
        // A throwing "update" getter ends the call quietly: nothing is scheduled and the script
        // gets undefined.
        if (!updateFunctionOf(cx, thisObj, &update)) return true;
        if (!jsb::stillPaired(thisObj.get(), node)) return jsb::invalidNative(cx, rule.site());
        // Priority 0 is the only difference from the native below, which takes it from its
        // argument.
        scheduleUpdateOf(thisObj, update, node, node->getScheduler(), 0, !node->isRunning(), false);
        return true;
    });
}

bool js_cocos2dx_CCNode_scheduleUpdateWithPriority(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const Rule rule{"js_cocos2dx_CCNode_scheduleUpdateWithPriority", 1, 1, true};
    return scheduling<Node>(cx, argc, vp, rule, [&](JS::CallArgs& args, JS::HandleObject thisObj, Node* node) {
        int32_t priority = 0;
        if (!jsval_to_int32(cx, args[0], &priority)) return jsb::argumentError(cx, rule.bareSite());
        JS::RootedValue update(cx);
        if (!updateFunctionOf(cx, thisObj, &update)) return true;
        // Checked after both reads, since either the priority's conversion or the "update" lookup
        // may have run script.
        if (!jsb::stillPaired(thisObj.get(), node)) return jsb::invalidNative(cx, rule.site());
        scheduleUpdateOf(thisObj, update, node, node->getScheduler(), priority, !node->isRunning(), false);
        return true;
    });
}

bool js_cocos2dx_CCNode_unscheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const Rule rule{"js_cocos2dx_CCNode_unscheduleUpdate", 0, 0, true};
    return scheduling<Node>(cx, argc, vp, rule, [&](JS::CallArgs&, JS::HandleObject thisObj, Node* node) {
        // Two sides have to be stopped: the update schedule the engine keeps for the node itself,
        // and the script's, which runs through a wrapper the engine knows as a target of its own.
        node->unscheduleUpdate();
        if (JSScheduleWrapper* w = firstWrapper(thisObj, [](JSScheduleWrapper* w) { return w->isUpdateSchedule(); }))
            JSScheduleWrapper::removeWrapperForJSObject(thisObj, w);
        return true;
    });
}

bool js_cocos2dx_CCNode_unscheduleAllCallbacks(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const Rule rule{"js_cocos2dx_CCNode_unscheduleAllCallbacks", 0, 0, true};
    return scheduling<Node>(cx, argc, vp, rule, [&](JS::CallArgs&, JS::HandleObject thisObj, Node* node) {
        node->unscheduleAllCallbacks();
        // No scheduler is passed, so the node's wrappers go whichever scheduler they run on.
        // js_cocos2dx_CCScheduler_unscheduleAllForTarget passes one to limit the removal.
        JSScheduleWrapper::removeAllWrappersForJSObject(thisObj);
        return true;
    });
}

// pause and resume: the node's script schedules, then the node itself.
bool pauseOrResumeNode(JSContext* cx, unsigned argc, JS::Value* vp, const Rule& rule, bool pause,
                       jsb::Where at = jsb::Where::current()) {
    return scheduling<Node>(
        cx, argc, vp, rule,
        [&](JS::CallArgs&, JS::HandleObject thisObj, Node* node) {
            // Walks a copy, so a script that schedules or unschedules on this node meanwhile does
            // not upset the loop.
            for (JSScheduleWrapper* w : wrappersOf(thisObj)) pause ? w->pause() : w->resume();
            pause ? node->pause() : node->resume();
            return true;
        },
        at);
}

bool js_cocos2dx_CCNode_pause(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The object is checked before the count here, unlike in the other node natives. The prefix is
    // put before both messages and spells the name differently from the header's.
    static const Rule rule{"js_cocos2dx_CCNode_pause", 0, 0, false, "js_cocos2dx_Node_pause"};
    return pauseOrResumeNode(cx, argc, vp, rule, true);
}

bool js_cocos2dx_CCNode_resume(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const Rule rule{"js_cocos2dx_CCNode_resume", 0, 0, false, "js_cocos2dx_Node_resume"};
    return pauseOrResumeNode(cx, argc, vp, rule, false);
}

// --- on cc.Scheduler ----------------------------------------------------------

bool js_CCScheduler_schedule(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const Rule rule{"js_CCScheduler_schedule", 2, kAnyCount, true};
    return scheduling<Scheduler>(cx, argc, vp, rule, [&](JS::CallArgs& args, JS::HandleObject thisObj, Scheduler* scheduler) {
        JS::RootedValue function(cx), target(cx);
        bool ok = true;
        // Both orders are taken, (function, target) and (target, function). When both arguments
        // are functions the first is the callback and the second the target, as a function is an
        // object too.
        if (JS_TypeOfValue(cx, args[0]) == JSTYPE_FUNCTION) {
            function = args[0];
            target = args[1];
        } else if (JS_TypeOfValue(cx, args[1]) == JSTYPE_FUNCTION) {
            target = args[0];
            function = args[1];
        } else {
            ok = false;
        }
        // With only the two required arguments the callback runs at interval 0, without delay,
        // until it is unscheduled.
        double interval = 0, repeat = kDefaultRepeat, delay = 0;
        // ToBoolean runs no script and cannot fail, so this can be read ahead of the other
        // arguments.
        bool paused = argc >= 6 && JS::ToBoolean(args[5]);
        std::string key;
        // Each later argument is read only if it was passed and all before it succeeded. When
        // neither of the first two was a function, no conversion runs at all and the call ends in
        // the argument error.
        ok = ok && (argc < 3 || toNumber(cx, args[2], &interval)) && (argc < 4 || toNumber(cx, args[3], &repeat)) &&
             (argc < 5 || toNumber(cx, args[4], &delay)) && (argc < 7 || jsval_to_std_string(cx, args[6], &key)) &&
             target.isObject();
        if (!ok) return jsb::argumentError(cx, rule.bareSite());
        if (!jsb::stillPaired(thisObj.get(), scheduler)) return jsb::invalidNative(cx, rule.site());
        JS::RootedObject targetObj(cx, &target.toObject());
        // The engine identifies a keyed schedule by key and target pointer together. Unscheduling
        // by key asks the same function for the pointer, so both sides must keep using it.
        void* engineTarget = JSScheduleWrapper::keyedTargetFor(cx, targetObj);
        if (!engineTarget) return false;
        // The engine stores the callback as a copyable function object. The shared pointer makes
        // its copies use one wrapper, which goes away with the last of them.
        auto wrapper = std::make_shared<JSFunctionWrapper>(cx, targetObj, function);
        const uint32_t times = repeatCount(cx, repeat);
        scheduler->schedule(
            [wrapper](float dt) {
                ScriptingCore* host = ScriptingCore::getInstance();
                // The engine may still fire the timer when the wrapper is no longer armed or the
                // script runtime is gone; the tick is then dropped before any JS value is made.
                if (!wrapper->isArmed() || !host->hasRuntime()) return;
                // The tick comes from the engine's loop and not from a script call, so the entry
                // is set up before the values below are rooted.
                AutoEngineEntry entry(host);
                JS::RootedValue elapsed(host->mainContext(), JS::NumberValue(static_cast<double>(dt)));
                JS::RootedValue ignored(host->mainContext());
                // The elapsed seconds are the callback's one argument, and what it returns is
                // dropped.
                wrapper->invoke(1, elapsed.address(), &ignored);
            },
            engineTarget, static_cast<float>(interval), times, static_cast<float>(delay), paused, key);
        return true;
    });
}

bool js_CCScheduler_scheduleCallbackForTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const Rule rule{"js_CCScheduler_scheduleCallbackForTarget", 2, kAnyCount, true};
    return scheduling<Scheduler>(cx, argc, vp, rule, [&](JS::CallArgs& args, JS::HandleObject thisObj, Scheduler* scheduler) {
        double interval = 0, repeat = kDefaultRepeat, delay = 0;
        bool paused = argc >= 6 && JS::ToBoolean(args[5]);
        // The target is checked first, so a bad one is refused before any conversion runs script.
        // The function in args[1] is not tested here.
        if (!args[0].isObject() || (argc >= 3 && !toNumber(cx, args[2], &interval)) ||
            (argc >= 4 && !toNumber(cx, args[3], &repeat)) || (argc >= 5 && !toNumber(cx, args[4], &delay)))
            return jsb::argumentError(cx, rule.bareSite());
        if (!jsb::stillPaired(thisObj.get(), scheduler)) return jsb::invalidNative(cx, rule.site());
        JS::RootedObject target(cx, &args[0].toObject());
        // The native target is null because any JS object may be scheduled this way, with or
        // without a native behind it.
        JSScheduleWrapper* wrapper = reuseOrCreate(target, args[1], nullptr);
        if (!findProxyByJSObject(target)) wrapper->setJSTarget(target);  // keeps a plain target alive
        // Unlike a node's schedule, this one passes a repeat count every time; with no fourth
        // argument it is kDefaultRepeat.
        wrapper->scheduleTimer(scheduler, static_cast<float>(interval), repeatCount(cx, repeat),
                               static_cast<float>(delay), paused);
        return true;
    });
}

bool js_CCScheduler_scheduleUpdateForTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const Rule rule{"js_CCScheduler_scheduleUpdateForTarget", 1, kAnyCount, true};
    return scheduling<Scheduler>(cx, argc, vp, rule, [&](JS::CallArgs& args, JS::HandleObject thisObj, Scheduler* scheduler) {
        if (!args[0].isObject()) return jsb::argumentError(cx, rule.bareSite());
        JS::RootedObject target(cx, &args[0].toObject());
        int32_t priority = 0;
        // For (target, 5, true) the priority is 5 and the schedule starts paused; with the target
        // alone it is priority 0 and running.
        if (argc >= 2 && !jsval_to_int32(cx, args[1], &priority)) return jsb::argumentError(cx, rule.bareSite());
        bool paused = argc >= 3 && JS::ToBoolean(args[2]);
        JS::RootedValue update(cx);
        if (!updateFunctionOf(cx, target, &update)) return true;
        if (!jsb::stillPaired(thisObj.get(), scheduler)) return jsb::invalidNative(cx, rule.site());
        // Passing true makes the wrapper hold a target that has no native proxy, which a script
        // may otherwise have dropped while it is still scheduled.
        scheduleUpdateOf(target, update, nullptr, scheduler, priority, paused, true);
        return true;
    });
}

// The first wrapper of the target (an object argument) scheduled on
// `scheduler` that `match` accepts; null when the argument is no object.
template <class Match>
JSScheduleWrapper* firstWrapperOn(Scheduler* scheduler, JS::HandleValue target, Match match) {
    if (!target.isObject()) return nullptr;
    // Adds the scheduler test to the caller's own, so wrappers the target has on another scheduler
    // are skipped and the search goes on past them.
    return firstWrapper(&target.toObject(),
                        [&](JSScheduleWrapper* w) { return w->getScheduler() == scheduler && match(w); });
}

bool js_CCScheduler_unscheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const Rule rule{"js_CCScheduler_unscheduleUpdate", 1, 1, false};
    return scheduling<Scheduler>(cx, argc, vp, rule, [&](JS::CallArgs& args, JS::HandleObject, Scheduler* scheduler) {
        // A wrapper is found only when args[0] is an object, which is why toObject below needs no
        // check of its own.
        if (JSScheduleWrapper* w =
                firstWrapperOn(scheduler, args[0], [](JSScheduleWrapper* w) { return w->isUpdateSchedule(); }))
            JSScheduleWrapper::removeWrapperForJSObject(&args[0].toObject(), w);
        return true;
    });
}

bool js_CCScheduler_unscheduleCallbackForTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const Rule rule{"js_CCScheduler_unscheduleCallbackForTarget", 2, 2, false};
    return scheduling<Scheduler>(cx, argc, vp, rule, [&](JS::CallArgs& args, JS::HandleObject, Scheduler* scheduler) {
        // The type of the first argument picks the form: a string means (key, target) for a keyed
        // schedule, anything else means (target, function) for a wrapper. A function is never
        // looked for in the keyed form.
        if (args[0].isString()) {
            std::string key;
            if (!jsval_to_std_string(cx, args[0], &key))
                return jsb::fail(cx, rule.bareSite(), "Error processing argument: key");
            // A target that is no object is ignored without an error, here as in the other form.
            if (!args[1].isObject()) return true;
            JS::RootedObject target(cx, &args[1].toObject());
            if (void* engineTarget = JSScheduleWrapper::keyedTargetFor(cx, target))
                scheduler->unschedule(key, engineTarget);
            return true;
        }
        if (!args[0].isObject()) return true;
        JS::RootedObject target(cx, &args[0].toObject());
        JSScheduleWrapper* w = JSScheduleWrapper::findWrapper(target, args[1]);
        // The lookup is by target and function alone, so the wrapper found may run on another
        // scheduler; that one is left in place.
        if (w && w->getScheduler() == scheduler) JSScheduleWrapper::removeWrapperForJSObject(target, w);
        return true;
    });
}

// pauseTarget, resumeTarget: every wrapper of the target on this scheduler.
bool pauseOrResumeTarget(JSContext* cx, unsigned argc, JS::Value* vp, const Rule& rule, bool pause,
                         jsb::Where at = jsb::Where::current()) {
    return scheduling<Scheduler>(
        cx, argc, vp, rule,
        [&](JS::CallArgs& args, JS::HandleObject, Scheduler* scheduler) {
            if (!args[0].isObject()) return true;
            // The target's whole list is copied and filtered here, so wrappers on other schedulers
            // keep their state.
            for (JSScheduleWrapper* w : wrappersOf(&args[0].toObject()))
                if (w->getScheduler() == scheduler) pause ? w->pause() : w->resume();
            return true;
        },
        at);
}

bool js_cocos2dx_CCScheduler_pauseTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const Rule rule{"js_cocos2dx_CCScheduler_pauseTarget", 1, 1, true};
    return pauseOrResumeTarget(cx, argc, vp, rule, true);
}

bool js_cocos2dx_CCScheduler_resumeTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const Rule rule{"js_cocos2dx_CCScheduler_resumeTarget", 1, 1, true};
    return pauseOrResumeTarget(cx, argc, vp, rule, false);
}

bool js_cocos2dx_CCScheduler_isTargetPaused(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const Rule rule{"js_cocos2dx_CCScheduler_isTargetPaused", 1, 1, false};
    return scheduling<Scheduler>(cx, argc, vp, rule, [&](JS::CallArgs& args, JS::HandleObject, Scheduler* scheduler) {
        // A target without wrappers gets no answer at all.
        if (!args[0].isObject() || !JSScheduleWrapper::getWrappersForJSObject(&args[0].toObject())) return true;
        // Three answers are possible: undefined for a target with no wrappers, false when its
        // wrappers all run on other schedulers, and otherwise the paused state of the first
        // wrapper on this one.
        JSScheduleWrapper* first = firstWrapperOn(scheduler, args[0], [](JSScheduleWrapper*) { return true; });
        // The engine is asked about the wrapper and not the JS object, because the wrapper is the
        // target it was given.
        args.rval().setBoolean(first && scheduler->isTargetPaused(first));
        return true;
    });
}

bool js_cocos2dx_CCScheduler_unscheduleAllForTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const Rule rule{"js_cocos2dx_CCScheduler_unscheduleAllForTarget", 1, 1, false};
    return scheduling<Scheduler>(cx, argc, vp, rule, [&](JS::CallArgs& args, JS::HandleObject, Scheduler* scheduler) {
        if (args[0].isObject()) JSScheduleWrapper::removeAllWrappersForJSObject(&args[0].toObject(), scheduler);
        return true;
    });
}

bool js_cocos2dx_CCScheduler_unscheduleAll(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const Rule rule{"js_cocos2dx_CCScheduler_unscheduleAll", 0, 0, false};
    return scheduling<Scheduler>(cx, argc, vp, rule, [&](JS::CallArgs&, JS::HandleObject, Scheduler* scheduler) {
        // The engine drops its schedules first, then the table entries for this scheduler go.
        // Without the second step later lookups would still find wrappers that no longer run.
        scheduler->unscheduleAll();
        JSScheduleWrapper::removeAllWrappers(scheduler);
        return true;
    });
}

bool js_cocos2dx_CCScheduler_unscheduleAllCallbacksWithMinPriority(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const Rule rule{"js_cocos2dx_CCScheduler_unscheduleAllCallbacksWithMinPriority", 1, 1, false};
    return scheduling<Scheduler>(cx, argc, vp, rule, [&](JS::CallArgs& args, JS::HandleObject thisObj, Scheduler* scheduler) {
        int32_t minPriority = 0;
        if (!jsval_to_int32(cx, args[0], &minPriority)) return jsb::argumentError(cx, rule.bareSite());
        // Converting the priority can run script, so the scheduler is checked again before use.
        if (!jsb::stillPaired(thisObj.get(), scheduler)) return jsb::invalidNative(cx, rule.site());
        scheduler->unscheduleAllWithMinPriority(minPriority);
        // The same minimum and scheduler go to both calls, to keep the wrapper tables in step with
        // what the engine has just dropped.
        JSScheduleWrapper::removeAllWrappersWithMinPriority(minPriority, scheduler);
        return true;
    });
}

// This file's rows of the core module, each naming its group (core_rows.h).
const jsb::GroupRow kSchedulingRowArray[] = {
    {core::SchedulingNodeFunctions, JSB_NATIVE("schedule", js_CCNode_schedule, 1)},
    {core::SchedulingNodeFunctions, JSB_NATIVE("scheduleOnce", js_CCNode_scheduleOnce, 1)},
    {core::SchedulingNodeFunctions,
     JSB_NATIVE("scheduleUpdateWithPriority", js_cocos2dx_CCNode_scheduleUpdateWithPriority, 1)},
    {core::SchedulingNodeFunctions, JSB_NATIVE("unscheduleUpdate", js_cocos2dx_CCNode_unscheduleUpdate, 0)},
    {core::SchedulingNodeFunctions, JSB_NATIVE("scheduleUpdate", js_cocos2dx_CCNode_scheduleUpdate, 0)},
    {core::SchedulingNodeFunctions, JSB_NATIVE("unschedule", js_CCNode_unschedule, 1)},
    {core::SchedulingNodeFunctions, JSB_NATIVE("unscheduleAllCallbacks", js_cocos2dx_CCNode_unscheduleAllCallbacks, 0)},
    {core::SchedulingNodePauseFunctions, JSB_NATIVE("pause", js_cocos2dx_CCNode_pause, 0)},
    {core::SchedulingNodePauseFunctions, JSB_NATIVE("resume", js_cocos2dx_CCNode_resume, 0)},
    {core::SchedulerFunctions, JSB_NATIVE("resumeTarget", js_cocos2dx_CCScheduler_resumeTarget, 1)},
    {core::SchedulerFunctions, JSB_NATIVE("pauseTarget", js_cocos2dx_CCScheduler_pauseTarget, 1)},
    {core::SchedulerFunctions, JSB_NATIVE("scheduleUpdateForTarget", js_CCScheduler_scheduleUpdateForTarget, 1)},
    {core::SchedulerFunctions, JSB_NATIVE("unscheduleUpdate", js_CCScheduler_unscheduleUpdate, 1)},
    {core::SchedulerFunctions, JSB_NATIVE("schedule", js_CCScheduler_schedule, 2)},
    {core::SchedulerFunctions, JSB_NATIVE("scheduleCallbackForTarget", js_CCScheduler_scheduleCallbackForTarget, 2)},
    {core::SchedulerFunctions, JSB_NATIVE("unschedule", js_CCScheduler_unscheduleCallbackForTarget, 2)},
    {core::SchedulerFunctions,
     JSB_NATIVE("unscheduleCallbackForTarget", js_CCScheduler_unscheduleCallbackForTarget, 2)},
    {core::SchedulerFunctions, JSB_NATIVE("unscheduleAllForTarget", js_cocos2dx_CCScheduler_unscheduleAllForTarget, 1)},
    {core::SchedulerFunctions, JSB_NATIVE("unscheduleAllCallbacks", js_cocos2dx_CCScheduler_unscheduleAll, 1)},
    {core::SchedulerFunctions,
     JSB_NATIVE("unscheduleAllCallbacksWithMinPriority",
                js_cocos2dx_CCScheduler_unscheduleAllCallbacksWithMinPriority, 1)},
    {core::SchedulerFunctions, JSB_NATIVE("isTargetPaused", js_cocos2dx_CCScheduler_isTargetPaused, 1)},
};

}  // namespace

// In the rows above, unschedule and unscheduleCallbackForTarget are two script names for one
// native, so a change to it shows under both.
const jsb::GroupTable kSchedulingRows = kSchedulingRowArray;
