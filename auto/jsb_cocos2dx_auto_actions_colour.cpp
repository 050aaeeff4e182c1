// The fade, tint, blink and progress actions. Opacities and colour
// components reach the engine as bytes and tint amounts as 16-bit numbers:
// both keep the low bits of the integer read.
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// create(duration, ...) and initWithDuration(duration, ...) of one signature.
template <class C, jsb::Name Prefix>
struct TimedTable : jsb::Table<C, Prefix> {
    using Rows = jsb::Table<C, Prefix>;
    static constexpr JSFunctionSpec methods[] = {
        Rows::template method<"initWithDuration", &C::initWithDuration>("initWithDuration"),
        Rows::template ctor<>(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {
        Rows::template staticFunction<"create", &C::create>("create"),
        JS_FS_END,
    };
};

// FadeIn and FadeOut: create(duration); initialised through FadeTo's
// initWithDuration, which their prototypes inherit.
template <class C, jsb::Name Prefix>
struct FadeTable : jsb::Table<C, Prefix> {
    using Rows = jsb::Table<C, Prefix>;
    static constexpr JSFunctionSpec methods[] = {
        Rows::template method<"setReverseAction", &C::setReverseAction>("setReverseAction"),
        Rows::template ctor<>(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {
        Rows::template staticFunction<"create", &C::create>("create"),
        JS_FS_END,
    };
};

// A colour object or three components, told apart by the count; the
// initialiser takes only the components.
struct TintToTable : jsb::Table<TintTo, "js_cocos2dx_TintTo"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithDuration),
        JSB_CTOR(),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC_OVERLOADS(create, TintTo*(float, const Color3B&), TintTo*(float, GLubyte, GLubyte, GLubyte)),
        JS_FS_END,
    };
};

}  // namespace

#define JSB_COLOUR_ACTION(Shape, Fragment) \
    const jsb::ClassTables js_cocos2dx_##Fragment##_tables = jsb::tablesOf<Shape<Fragment, "js_cocos2dx_" #Fragment>>();

JSB_COLOUR_ACTION(TimedTable, FadeTo)
JSB_COLOUR_ACTION(FadeTable, FadeIn)
JSB_COLOUR_ACTION(FadeTable, FadeOut)
const jsb::ClassTables js_cocos2dx_TintTo_tables = jsb::tablesOf<TintToTable>();
JSB_COLOUR_ACTION(TimedTable, TintBy)
JSB_COLOUR_ACTION(TimedTable, Blink)
JSB_COLOUR_ACTION(TimedTable, ProgressTo)
JSB_COLOUR_ACTION(TimedTable, ProgressFromTo)
