// Hand-written natives of the action classes.
#include "cocos2d/action_natives.h"

#include <js/CallAndConstruct.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>

#include "cocos2d.h"
#include "bridge/callback_holders.h"
#include "bridge/function_wrapper.h"
#include "binder/binder.h"
#include "binder/errors.h"
#include "binder/numbers.h"
#include "binder/object_vectors.h"
#include "cocos2d/core_rows.h"

using namespace cocos2d;

namespace {

using core::kSourceFile;

// A native that logs this file's source, with bare messages.
constexpr jsb::Site bare(const char* native) { return {native, "", kSourceFile}; }
// A native whose messages start with `named` and whose log lines name the
// binder's source, as the generated natives without a file of their own do.
constexpr jsb::Site asBound(const char* native, const char* named) { return {native, named, jsb::kBinderSource}; }

// --- curves ---------------------------------------------------------------------

// The points of a script's point list, each read as a point (NaN kept).
class PointList {
public:
    bool read(JSContext* cx, JS::HandleValue v) {
        Vec2* points = nullptr;
        if (!jsval_to_array_of_Vec2(cx, v, &points, &_count)) return false;
        _points.reset(points);
        return true;
    }

    // The Bezier curve of the first three points: the two control points,
    // then the end. A list of fewer has none.
    bool bezier(ccBezierConfig* config) const {
        if (_count < 3) return false;
        config->controlPoint_1 = _points[0];
        config->controlPoint_2 = _points[1];
        config->endPosition = _points[2];
        return true;
    }

    // A new point array of all the points, in order.
    PointArray* array() const {
        PointArray* array = PointArray::create(_count);
        for (int i = 0; i < _count; ++i) array->addControlPoint(_points[i]);
        return array;
    }

private:
    std::unique_ptr<Vec2[]> _points;
    int _count = 0;
};

// A point list of at least three points as a Bezier curve.
bool readBezier(JSContext* cx, JS::HandleValue v, ccBezierConfig* config) {
    PointList points;
    return points.read(cx, v) && points.bezier(config);
}

template <class T>
bool js_BezierActions_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    constexpr jsb::Site site = bare("js_BezierActions_create");
    if (argc != 2) return jsb::wrongCount(cx, site, argc, {2});
    double duration;
    if (!jsb::readNumber(cx, args[0], &duration)) return false;
    ccBezierConfig config;
    if (!readBezier(cx, args[1], &config)) return jsb::argumentError(cx, site);
    args.rval().set(native_to_jsval(cx, T::create(static_cast<float>(duration), config)));
    return true;
}

template <class T>
bool js_BezierActions_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp) {
    constexpr jsb::Site site = asBound("js_BezierActions_initWithDuration", "js_cocos2dx_Bezier_initWithDuration");
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    T* action = jsb::thisNative<T>(args);
    if (!action) return jsb::invalidNative(cx, site);
    if (argc != 2) return jsb::wrongCount(cx, jsb::quiet("js_cocos2dx_BezierTo_initWithDuration"), argc, {2});
    double duration;
    ccBezierConfig config;
    if (!jsb::readNumber(cx, args[0], &duration) || !readBezier(cx, args[1], &config))
        return jsb::argumentError(cx, site);
    if (!jsb::stillThis(args, action)) return jsb::invalidNative(cx, site);
    args.rval().setBoolean(action->initWithDuration(static_cast<float>(duration), config));
    return true;
}

// The arguments of the spline natives: a duration, a point list and, for the
// cardinal splines, a tension. Each is read unless reading an earlier one
// threw (nothing may call into scripts with an exception pending).
struct SplineArguments {
    double duration = 0;
    PointList points;
    double tension = 0;

    bool read(JSContext* cx, const JS::CallArgs& args, bool withTension) {
        bool ok = jsb::readNumber(cx, args[0], &duration);
        ok = !JS_IsExceptionPending(cx) && points.read(cx, args[1]) && ok;
        if (withTension) ok = !JS_IsExceptionPending(cx) && jsb::readNumber(cx, args[2], &tension) && ok;
        return ok;
    }
};

template <class T, bool WithTension>
bool splineCreate(JSContext* cx, unsigned argc, JS::Value* vp, const char* native) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    constexpr unsigned expected = WithTension ? 3 : 2;
    if (argc != expected) return jsb::wrongCount(cx, bare(native), argc, {expected});
    SplineArguments in;
    if (!in.read(cx, args, WithTension)) return jsb::argumentError(cx, bare(native));
    T* action;
    if constexpr (WithTension)
        action = T::create(static_cast<float>(in.duration), in.points.array(), static_cast<float>(in.tension));
    else
        action = T::create(static_cast<float>(in.duration), in.points.array());
    args.rval().set(native_to_jsval(cx, action));
    return true;
}

template <class T>
bool js_CardinalSplineActions_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return splineCreate<T, true>(cx, argc, vp, "js_CardinalSplineActions_create");
}

template <class T>
bool js_CatmullRomActions_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return splineCreate<T, false>(cx, argc, vp, "js_CatmullRomActions_create");
}

// initWithDuration of a spline class T; `named` starts the messages.
template <class T, bool WithTension>
bool splineInit(JSContext* cx, unsigned argc, JS::Value* vp, const char* native, const char* named) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const jsb::Site site = asBound(native, named);
    T* action = jsb::thisNative<T>(args);
    if (!action) return jsb::invalidNative(cx, site);
    constexpr unsigned expected = WithTension ? 3 : 2;
    if (argc != expected) return jsb::wrongCount(cx, site, argc, {expected});
    SplineArguments in;
    if (!in.read(cx, args, WithTension)) return jsb::argumentError(cx, site);
    if (!jsb::stillThis(args, action)) return jsb::invalidNative(cx, site);
    bool ok;
    if constexpr (WithTension)
        ok = action->initWithDuration(static_cast<float>(in.duration), in.points.array(),
                                      static_cast<float>(in.tension));
    else
        ok = action->initWithDuration(static_cast<float>(in.duration), in.points.array());
    args.rval().setBoolean(ok);
    return true;
}

template <class T>
bool js_CatmullRomActions_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp) {
    return splineInit<T, false>(cx, argc, vp, "js_CatmullRomActions_initWithDuration",
                                "js_cocos2dx_CatmullRom_initWithDuration");
}

bool js_cocos2dx_CardinalSplineTo_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* name = "js_cocos2dx_CardinalSplineTo_initWithDuration";
    return splineInit<CardinalSplineTo, true>(cx, argc, vp, name, name);
}

// --- wrapping operations ------------------------------------------------------
//
// `this` must stand for an action of the class each operation wraps (a
// finite-time action for repeat, an interval action for the others): after
// _speed an object stands for a Speed, which is neither, and is refused.

// Makes `this` stand for `wrapper`, the new action that runs the one `this`
// stood for: the JS object keeps its class and prototype, and the old action
// has no JS object any more. Neither action's count changes: the wrapper
// holds the old one as the engine does.
bool standFor(JSContext* cx, const JS::CallArgs& args, Action* wrapper, const char* native) {
    // The engine refuses no fresh wrapper of a live action; were it to, the
    // pairing would stay as it is.
    const JSTypeRecord* type = wrapper ? native_to_type_record(wrapper) : nullptr;
    if (!type) return jsb::invalidNative(cx, asBound(native, native));
    JS::RootedObject obj(cx, &args.thisv().toObject());
    removeProxy(findProxyByJSObject(obj));
    newProxy(wrapper, obj, type);
    args.rval().setObject(*obj);
    return true;
}

// A wrapping operation on the T behind `this` with `Count` arguments: the
// number (when there is one) read with ToNumber and `this` checked again,
// then `Wrap` makes the wrapper, or fails (reported) on a number it refuses.
template <class T, unsigned Count, bool (*Wrap)(JSContext* cx, const jsb::Site& site, T* action, double number,
                                              Action** wrapper)>
bool wrapThis(JSContext* cx, unsigned argc, JS::Value* vp, const jsb::Site& site) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* action = jsb::thisNative<T>(args);
    if (!action) return jsb::invalidNative(cx, site);
    if (argc != Count) return jsb::wrongCount(cx, site, argc, {Count});
    double number = 0;
    if constexpr (Count == 1) {
        if (!jsb::readNumber(cx, args[0], &number)) return false;
        if (!jsb::stillThis(args, action)) return jsb::invalidNative(cx, site);
    }
    Action* wrapper = nullptr;
    if (!Wrap(cx, site, action, number, &wrapper)) return false;
    return standFor(cx, args, wrapper, site.native);
}

bool repeatTimes(JSContext* cx, const jsb::Site& site, FiniteTimeAction* action, double times, Action** wrapper) {
    // NaN, and counts past the int32 range, truncate to the lowest int32.
    int32_t count = jsb::truncateToInt32(times);
    if (count < 1) return jsb::fail(cx, jsb::quiet(site.named), "Repeat times must be greater than 0");
    *wrapper = Repeat::create(action, static_cast<unsigned>(count));
    return true;
}

bool repeatForever(JSContext*, const jsb::Site&, ActionInterval* action, double, Action** wrapper) {
    *wrapper = RepeatForever::create(action);
    return true;
}

bool atSpeed(JSContext* cx, const jsb::Site& site, ActionInterval* action, double speed, Action** wrapper) {
    if (speed < 0) return jsb::fail(cx, jsb::quiet(site.named), "Speed must not be negative");
    *wrapper = Speed::create(action, static_cast<float>(speed));
    return true;
}

bool js_cocos2dx_ActionInterval_repeat(JSContext* cx, unsigned argc, JS::Value* vp) {
    return wrapThis<FiniteTimeAction, 1, repeatTimes>(
        cx, argc, vp, asBound("js_cocos2dx_ActionInterval_repeat", "js_cocos2dx_ActionInterval_repeat"));
}

bool js_cocos2dx_ActionInterval_repeatForever(JSContext* cx, unsigned argc, JS::Value* vp) {
    return wrapThis<ActionInterval, 0, repeatForever>(
        cx, argc, vp, asBound("js_cocos2dx_ActionInterval_repeatForever", "js_cocos2dx_ActionInterval_repeatForever"));
}

bool js_cocos2dx_ActionInterval_speed(JSContext* cx, unsigned argc, JS::Value* vp) {
    return wrapThis<ActionInterval, 1, atSpeed>(
        cx, argc, vp, asBound("js_cocos2dx_ActionInterval_speed", "js_cocos2dx_ActionInterval_speed"));
}

// The ease of each tag, made around the current action; `parameter` is the
// rate or the period where the curve has one.
template <class E>
ActionInterval* makeEase(ActionInterval* action, float parameter) {
    return E::make(action, parameter);
}
ActionInterval* makeBezierEase(ActionInterval* action, float) { return EaseBezierAction::create(action); }

using EaseMaker = ActionInterval* (*)(ActionInterval*, float);
constexpr EaseMaker kEaseMakers[] = {
    makeEase<EaseIn>,                    // 0
    makeEase<EaseOut>,                   // 1
    makeEase<EaseInOut>,                 // 2
    makeEase<EaseExponentialIn>,         // 3
    makeEase<EaseExponentialOut>,        // 4
    makeEase<EaseExponentialInOut>,      // 5
    makeEase<EaseSineIn>,                // 6
    makeEase<EaseSineOut>,               // 7
    makeEase<EaseSineInOut>,             // 8
    makeEase<EaseElasticIn>,             // 9
    makeEase<EaseElasticOut>,            // 10
    makeEase<EaseElasticInOut>,          // 11
    makeEase<EaseBounceIn>,              // 12
    makeEase<EaseBounceOut>,             // 13
    makeEase<EaseBounceInOut>,           // 14
    makeEase<EaseBackIn>,                // 15
    makeEase<EaseBackOut>,               // 16
    makeEase<EaseBackInOut>,             // 17
    makeBezierEase,                      // 18
    makeEase<EaseQuadraticActionIn>,     // 19
    makeEase<EaseQuadraticActionOut>,    // 20
    makeEase<EaseQuadraticActionInOut>,  // 21
    makeEase<EaseQuarticActionIn>,       // 22
    makeEase<EaseQuarticActionOut>,      // 23
    makeEase<EaseQuarticActionInOut>,    // 24
    makeEase<EaseQuinticActionIn>,       // 25
    makeEase<EaseQuinticActionOut>,      // 26
    makeEase<EaseQuinticActionInOut>,    // 27
    makeEase<EaseCircleActionIn>,        // 28
    makeEase<EaseCircleActionOut>,       // 29
    makeEase<EaseCircleActionInOut>,     // 30
    makeEase<EaseCubicActionIn>,         // 31
    makeEase<EaseCubicActionOut>,        // 32
    makeEase<EaseCubicActionInOut>,      // 33
};
constexpr int kBezierEaseTag = 18;
constexpr float kDefaultElasticPeriod = 0.3f;

bool needsRate(int tag) { return tag >= 0 && tag <= 2; }
bool isElastic(int tag) { return tag >= 9 && tag <= 11; }

// A property of a descriptor read with ToNumber; false, with nothing left
// pending, when reading or converting it throws.
bool numberProperty(JSContext* cx, JS::HandleObject obj, const char* name, double* out) {
    JS::RootedValue value(cx);
    if (JS_GetProperty(cx, obj, name, &value) && jsb::readNumber(cx, value, out)) return true;
    JS_ClearPendingException(cx);
    return false;
}

// An ease descriptor {tag, param} ({tag: 18, param, param2, param3, param4}
// for the Bezier ease). Arguments that are none are skipped.
struct EaseDescriptor {
    int tag = -1;
    std::optional<float> param;
    float bezier[3] = {};

    bool read(JSContext* cx, JS::HandleValue v) {
        if (!v.isObject()) return false;
        JS::RootedObject obj(cx, &v.toObject());
        double number;
        if (!numberProperty(cx, obj, "tag", &number)) return false;
        if (!(number >= 0 && number < static_cast<double>(std::size(kEaseMakers))) || number != std::trunc(number))
            return false;
        tag = static_cast<int>(number);
        double p;
        if (numberProperty(cx, obj, "param", &p) && !std::isnan(p)) param = static_cast<float>(p);
        if (tag == kBezierEaseTag) {
            const char* names[] = {"param2", "param3", "param4"};
            for (int i = 0; i < 3; ++i) {
                if (!numberProperty(cx, obj, names[i], &p)) return false;
                bezier[i] = static_cast<float>(p);
            }
        }
        return true;
    }
};

bool js_cocos2dx_ActionInterval_easing(JSContext* cx, unsigned argc, JS::Value* vp) {
    constexpr jsb::Site site = asBound("js_cocos2dx_ActionInterval_easing", "js_cocos2dx_ActionInterval_easing");
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* action = jsb::thisNative<ActionInterval>(args);
    if (!action) return jsb::invalidNative(cx, site);
    // Eases made for earlier descriptors of a failing call are left to the
    // autorelease pool.
    ActionInterval* current = action;
    for (unsigned i = 0; i < argc; ++i) {
        EaseDescriptor ease;
        bool read = ease.read(cx, args[i]);
        // Reading a descriptor runs its getters, which may free the action.
        if (!jsb::stillThis(args, action)) return jsb::invalidNative(cx, site);
        if (!read) continue;
        if (needsRate(ease.tag) && !ease.param)
            return jsb::fail(cx, jsb::quiet(site.named), "Invalid action: At least one action was expecting parameter");
        float parameter = ease.param.value_or(isElastic(ease.tag) ? kDefaultElasticPeriod : 0.0f);
        ActionInterval* eased = kEaseMakers[ease.tag](current, parameter);
        if (!eased)
            return jsb::fail(cx, jsb::quiet(site.named), "Invalid action: At least one action was expecting parameter");
        if (ease.tag == kBezierEaseTag)
            static_cast<EaseBezierAction*>(eased)->setBezierParamer(ease.param.value_or(std::numeric_limits<float>::quiet_NaN()), ease.bezier[0],
                                                                    ease.bezier[1], ease.bezier[2]);
        current = eased;
    }
    if (current == action) {
        args.rval().set(args.thisv());
        return true;
    }
    return standFor(cx, args, current, site.native);
}

// --- sequences and spawns -----------------------------------------------------------

// One array of actions (elements that are none are left out), or the actions
// as arguments (each must be one).
template <class Group>
bool groupCreate(JSContext* cx, unsigned argc, JS::Value* vp, const char* native) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc == 0) return jsb::wrongCount(cx, jsb::quiet());
    Vector<FiniteTimeAction*> actions;
    bool isArray = false;
    if (argc == 1 && args[0].isObject() && !JS::IsArrayObject(cx, args[0], &isArray)) return false;
    if (isArray) {
        if (!jsval_to_refvector(cx, args[0], &actions)) return jsb::argumentError(cx, bare(native));
    } else {
        for (unsigned i = 0; i < argc; ++i) {
            JSProxyRecord* record = args[i].isObject() ? findProxyByJSObject(&args[i].toObject()) : nullptr;
            auto* action = record ? jsb::nativeAs<FiniteTimeAction>(record) : nullptr;
            if (!action) return jsb::invalidNative(cx, jsb::quiet());
            actions.pushBack(action);
        }
    }
    args.rval().set(native_to_jsval(cx, Group::create(actions)));
    return true;
}

bool js_cocos2dx_CCSequence_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return groupCreate<Sequence>(cx, argc, vp, "js_cocos2dx_CCSequence_create");
}

bool js_cocos2dx_CCSpawn_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return groupCreate<Spawn>(cx, argc, vp, "js_cocos2dx_CCSpawn_create");
}

// --- callbacks ----------------------------------------------------------------------

// What a cc.CallFunc's closure does with its holder when the action runs.
void callScriptFunction(const JSCallbackWrapper& holder, Node* target) {
    if (!holder.isArmed()) return;
    runAsEngineEntry([&](JSContext* cx) {
        JS::RootedValue function(cx, holder.getCallbackFunction());
        if (function.isNullOrUndefined()) return;
        // A `this` that is no object is passed as it is. Extra data is null
        // only when none was given (null cannot be stored): the script sees
        // undefined then.
        JS::RootedValue thisValue(cx, holder.getCallbackThis());
        JS::RootedValue data(cx, holder.getExtraData());
        if (data.isNull()) data.setUndefined();
        JS::RootedValueArray<2> arguments(cx);
        arguments[0].set(native_to_jsval(cx, target));
        arguments[1].set(data);
        JS::RootedValue ignored(cx);
        JS::Call(cx, thisValue, function, arguments, &ignored);
    });
}

// The callback function, `this` and extra data of a CallFunc native's call.
std::function<void(Node*)> callbackOf(const JS::CallArgs& args) {
    return scriptCallFuncCallback(args[0], args.get(1), args.get(2));
}

bool js_cocos2dx_CallFunc_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc < 1 || argc > 3) return jsb::wrongCount(cx, jsb::quiet(), "Invalid number of arguments");
    args.rval().set(native_to_jsval(cx, CallFuncN::create(callbackOf(args))));
    return true;
}

bool js_cocos2dx_CallFunc_initWithFunction(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc < 1 || argc > 3) return jsb::wrongCount(cx, jsb::quiet(), "Invalid number of arguments");
    auto* action = jsb::thisNative<CallFuncN>(args);
    if (!action) return jsb::invalidNative(cx, bare("js_cocos2dx_CallFunc_initWithFunction"));
    // The engine's answer is not passed on; the result slot still holds the
    // callee until it is set.
    action->initWithFunction(callbackOf(args));
    args.rval().setUndefined();
    return true;
}

}  // namespace

std::function<void(Node*)> scriptCallFuncCallback(JS::HandleValue function, JS::HandleValue thisValue,
                                                  JS::HandleValue data) {
    // The last copy of the closure lets the holder go, and its roots with it.
    std::shared_ptr<JSCallbackWrapper> holder(new JSCallbackWrapper(),
                                              [](JSCallbackWrapper* h) { h->release(); });
    holder->setCallbackFunction(function);
    holder->setCallbackThis(thisValue);
    holder->setExtraData(data);
    return [holder](Node* target) { callScriptFunction(*holder, target); };
}

namespace {

// This file's rows of the core module, each naming its group (core_rows.h).
const jsb::GroupRow kActionRowArray[] = {
    {core::CurveActionStatics, JSB_NATIVE("create", js_BezierActions_create<BezierBy>, 2), "BezierBy"},
    {core::CurveActionStatics, JSB_NATIVE("create", js_BezierActions_create<BezierTo>, 2), "BezierTo"},
    {core::CurveActionStatics,
     JSB_NATIVE("create", js_CardinalSplineActions_create<CardinalSplineBy>, 2), "CardinalSplineBy"},
    {core::CurveActionStatics,
     JSB_NATIVE("create", js_CardinalSplineActions_create<CardinalSplineTo>, 2), "CardinalSplineTo"},
    {core::CurveActionStatics, JSB_NATIVE("create", js_CatmullRomActions_create<CatmullRomBy>, 2), "CatmullRomBy"},
    {core::CurveActionStatics, JSB_NATIVE("create", js_CatmullRomActions_create<CatmullRomTo>, 2), "CatmullRomTo"},
    {core::BezierByFunctions, JSB_NATIVE("initWithDuration", js_BezierActions_initWithDuration<BezierBy>, 2)},
    {core::BezierToFunctions, JSB_NATIVE("initWithDuration", js_BezierActions_initWithDuration<BezierTo>, 2)},
    {core::CardinalSplineToFunctions, JSB_NATIVE("initWithDuration", js_cocos2dx_CardinalSplineTo_initWithDuration, 3)},
    {core::CatmullRomByFunctions,
     JSB_NATIVE("initWithDuration", js_CatmullRomActions_initWithDuration<CatmullRomBy>, 2)},
    {core::CatmullRomToFunctions,
     JSB_NATIVE("initWithDuration", js_CatmullRomActions_initWithDuration<CatmullRomTo>, 2)},
    {core::ActionIntervalFunctions, JSB_NATIVE("repeat", js_cocos2dx_ActionInterval_repeat, 1)},
    {core::ActionIntervalFunctions, JSB_NATIVE("repeatForever", js_cocos2dx_ActionInterval_repeatForever, 0)},
    {core::ActionIntervalFunctions, JSB_NATIVE("_speed", js_cocos2dx_ActionInterval_speed, 1)},
    {core::ActionIntervalFunctions, JSB_NATIVE("easing", js_cocos2dx_ActionInterval_easing, 0)},
    {core::SequenceSpawnStatics, JSB_NATIVE("create", js_cocos2dx_CCSequence_create, 0), "Sequence"},
    {core::SequenceSpawnStatics, JSB_NATIVE("create", js_cocos2dx_CCSpawn_create, 0), "Spawn"},
    {core::CallFuncStatics, JSB_NATIVE("create", js_cocos2dx_CallFunc_create, 1), "CallFunc"},
    {core::CallFuncFunctions, JSB_NATIVE("initWithFunction", js_cocos2dx_CallFunc_initWithFunction, 1)},
};

}  // namespace

const jsb::GroupTable kActionRows = kActionRowArray;
