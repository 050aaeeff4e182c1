// The ease actions: three abstract bases and the 34 curves, each a class of
// one of four shapes (a plain curve, a rate, an elastic period, the Bezier
// ease).
#include <optional>

#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// --- the bases ---

// Its create gives a rate ease that passes the time through, although `new`
// on it fails.
struct EaseRateActionTable : jsb::CreateTable<EaseRateAction, "js_cocos2dx_EaseRateAction"> {
    JSB_METHOD_ROWS(JSB_METHODS(setRate, initWithAction, getRate));
};

// Applies only to initWithAction, when a script leaves the period out.
constexpr float kDefaultElasticPeriod = 0.3f;

bool initWithAction(EaseElastic* ease, ActionInterval* action, std::optional<float> period) {
    // A pointer to a member function carries no default arguments. Bound directly, the engine's
    // member would require the period, so this wrapper makes it optional.
    return ease->initWithAction(action, period.value_or(kDefaultElasticPeriod));
}

struct EaseElasticTable : jsb::Table<EaseElastic, "js_cocos2dx_EaseElastic"> {
    JSB_METHOD_ROWS(JSB_METHOD(setPeriod), JSB_METHOD(initWithAction, &initWithAction), JSB_METHOD(getPeriod));
};

// A bounce ease is initialised through the initWithAction that ActionEase publishes.
struct EaseBounceTable : jsb::Table<EaseBounce, "js_cocos2dx_EaseBounce"> {};

// create takes the action alone, so a script gives the curve's control values in a second step,
// through setBezierParamer.
struct EaseBezierActionTable : jsb::CreateTable<EaseBezierAction, "js_cocos2dx_EaseBezierAction"> {
    JSB_METHOD_ROWS(JSB_METHOD(setBezierParamer), JSB_CTOR());
};

// --- the curves, by shape ---

template <class E, class... A>
constexpr auto createFrom = static_cast<E* (*)(ActionInterval*, A...)>(&E::create);

// create(action).
template <class E, jsb::Name Prefix>
struct PlainEaseTable : jsb::Table<E, Prefix> {
    using Rows = jsb::Table<E, Prefix>;
    // The base depends on the template's parameters, so its members have to be reached through
    // Rows, with `template` before the argument list.
    JSB_METHOD_ROWS(Rows::template ctor<>());
    // createFrom casts E::create to one exact signature, here E*(ActionInterval*). That selects
    // the overload, and a class listed under a shape it does not have fails to compile.
    JSB_STATIC_ROWS(Rows::template staticFunction<"create", createFrom<E>>("create"));
};

// create(action, rate).
template <class E, jsb::Name Prefix>
struct RateEaseTable : jsb::Table<E, Prefix> {
    using Rows = jsb::Table<E, Prefix>;
    JSB_METHOD_ROWS(Rows::template ctor<>());
    // The extra float makes the signature E*(ActionInterval*, float). The rate has no default, so
    // create(action) alone matches no form.
    JSB_STATIC_ROWS(Rows::template staticFunction<"create", createFrom<E, float>>("create"));
};

// create(action), then create(action, period).
template <class E, jsb::Name Prefix>
struct ElasticEaseTable : jsb::Table<E, Prefix> {
    using Rows = jsb::Table<E, Prefix>;
    JSB_METHOD_ROWS(Rows::template ctor<>());
    // These are two engine functions told apart by the count. With the action alone, the period is
    // left to the engine's own create, not to kDefaultElasticPeriod.
    JSB_STATIC_ROWS(Rows::template staticOverloads<"create", createFrom<E>, createFrom<E, float>>("create"));
};

}  // namespace

// These four have structs of their own. The lists below instantiate a shape for each class
// instead, so a new curve needs no struct, just a place in the list that fits its create.
JSB_CLASS_TABLES(js_cocos2dx, EaseRateAction, EaseElastic, EaseBounce, EaseBezierAction)

JSB_SHAPED_CLASS_TABLES(js_cocos2dx, RateEaseTable, EaseIn, EaseOut, EaseInOut)
JSB_SHAPED_CLASS_TABLES(js_cocos2dx, ElasticEaseTable, EaseElasticIn, EaseElasticOut, EaseElasticInOut)
JSB_SHAPED_CLASS_TABLES(js_cocos2dx, PlainEaseTable, EaseBounceIn, EaseBounceOut, EaseBounceInOut, EaseBackIn,
                        EaseBackOut, EaseBackInOut, EaseCircleActionIn, EaseCircleActionOut, EaseCircleActionInOut,
                        EaseCubicActionIn, EaseCubicActionOut, EaseCubicActionInOut, EaseExponentialIn,
                        EaseExponentialOut, EaseExponentialInOut, EaseQuadraticActionIn, EaseQuadraticActionOut,
                        EaseQuadraticActionInOut, EaseQuarticActionIn, EaseQuarticActionOut, EaseQuarticActionInOut,
                        EaseQuinticActionIn, EaseQuinticActionOut, EaseQuinticActionInOut, EaseSineIn, EaseSineOut,
                        EaseSineInOut)
