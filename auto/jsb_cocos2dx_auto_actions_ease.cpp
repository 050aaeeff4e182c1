// The ease actions: three abstract bases and the 34 curves, each a class of
// one of four shapes (a plain curve, a rate, an elastic period, the Bezier
// ease).
#include <optional>

#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// --- the bases ---

// Its create gives a rate ease that passes the time through, although `new`
// on it fails.
struct EaseRateActionTable : jsb::Table<EaseRateAction, "js_cocos2dx_EaseRateAction"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setRate),
        JSB_METHOD(initWithAction),
        JSB_METHOD(getRate),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

constexpr float kDefaultElasticPeriod = 0.3f;

bool initWithAction(EaseElastic* ease, ActionInterval* action, std::optional<float> period) {
    return ease->initWithAction(action, period.value_or(kDefaultElasticPeriod));
}

struct EaseElasticTable : jsb::Table<EaseElastic, "js_cocos2dx_EaseElastic"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setPeriod),
        JSB_METHOD(initWithAction, &initWithAction),
        JSB_METHOD(getPeriod),
        JS_FS_END,
    };
};

struct EaseBounceTable : jsb::Table<EaseBounce, "js_cocos2dx_EaseBounce"> {};

struct EaseBezierActionTable : jsb::Table<EaseBezierAction, "js_cocos2dx_EaseBezierAction"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setBezierParamer),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(create), JS_FS_END};
};

// --- the curves, by shape ---

template <class E, class... A>
constexpr auto createFrom = static_cast<E* (*)(ActionInterval*, A...)>(&E::create);

// create(action).
template <class E, jsb::Name Prefix>
struct PlainEaseTable : jsb::Table<E, Prefix> {
    using Rows = jsb::Table<E, Prefix>;
    static constexpr JSFunctionSpec methods[] = {Rows::template ctor<>(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        Rows::template staticFunction<"create", createFrom<E>>("create"),
        JS_FS_END,
    };
};

// create(action, rate).
template <class E, jsb::Name Prefix>
struct RateEaseTable : jsb::Table<E, Prefix> {
    using Rows = jsb::Table<E, Prefix>;
    static constexpr JSFunctionSpec methods[] = {Rows::template ctor<>(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        Rows::template staticFunction<"create", createFrom<E, float>>("create"),
        JS_FS_END,
    };
};

// create(action), then create(action, period).
template <class E, jsb::Name Prefix>
struct ElasticEaseTable : jsb::Table<E, Prefix> {
    using Rows = jsb::Table<E, Prefix>;
    static constexpr JSFunctionSpec methods[] = {Rows::template ctor<>(), JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {
        Rows::template staticOverloads<"create", createFrom<E>, createFrom<E, float>>("create"),
        JS_FS_END,
    };
};

}  // namespace

#define JSB_EASE(Shape, Fragment) \
    const jsb::ClassTables js_cocos2dx_##Fragment##_tables = jsb::tablesOf<Shape<Fragment, "js_cocos2dx_" #Fragment>>();

const jsb::ClassTables js_cocos2dx_EaseRateAction_tables = jsb::tablesOf<EaseRateActionTable>();
const jsb::ClassTables js_cocos2dx_EaseElastic_tables = jsb::tablesOf<EaseElasticTable>();
const jsb::ClassTables js_cocos2dx_EaseBounce_tables = jsb::tablesOf<EaseBounceTable>();
const jsb::ClassTables js_cocos2dx_EaseBezierAction_tables = jsb::tablesOf<EaseBezierActionTable>();

JSB_EASE(RateEaseTable, EaseIn)
JSB_EASE(RateEaseTable, EaseOut)
JSB_EASE(RateEaseTable, EaseInOut)
JSB_EASE(ElasticEaseTable, EaseElasticIn)
JSB_EASE(ElasticEaseTable, EaseElasticOut)
JSB_EASE(ElasticEaseTable, EaseElasticInOut)
JSB_EASE(PlainEaseTable, EaseBounceIn)
JSB_EASE(PlainEaseTable, EaseBounceOut)
JSB_EASE(PlainEaseTable, EaseBounceInOut)
JSB_EASE(PlainEaseTable, EaseBackIn)
JSB_EASE(PlainEaseTable, EaseBackOut)
JSB_EASE(PlainEaseTable, EaseBackInOut)
JSB_EASE(PlainEaseTable, EaseCircleActionIn)
JSB_EASE(PlainEaseTable, EaseCircleActionOut)
JSB_EASE(PlainEaseTable, EaseCircleActionInOut)
JSB_EASE(PlainEaseTable, EaseCubicActionIn)
JSB_EASE(PlainEaseTable, EaseCubicActionOut)
JSB_EASE(PlainEaseTable, EaseCubicActionInOut)
JSB_EASE(PlainEaseTable, EaseExponentialIn)
JSB_EASE(PlainEaseTable, EaseExponentialOut)
JSB_EASE(PlainEaseTable, EaseExponentialInOut)
JSB_EASE(PlainEaseTable, EaseQuadraticActionIn)
JSB_EASE(PlainEaseTable, EaseQuadraticActionOut)
JSB_EASE(PlainEaseTable, EaseQuadraticActionInOut)
JSB_EASE(PlainEaseTable, EaseQuarticActionIn)
JSB_EASE(PlainEaseTable, EaseQuarticActionOut)
JSB_EASE(PlainEaseTable, EaseQuarticActionInOut)
JSB_EASE(PlainEaseTable, EaseQuinticActionIn)
JSB_EASE(PlainEaseTable, EaseQuinticActionOut)
JSB_EASE(PlainEaseTable, EaseQuinticActionInOut)
JSB_EASE(PlainEaseTable, EaseSineIn)
JSB_EASE(PlainEaseTable, EaseSineOut)
JSB_EASE(PlainEaseTable, EaseSineInOut)
