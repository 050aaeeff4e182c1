// The fade, tint, blink and progress actions. Opacities and colour
// components reach the engine as bytes and tint amounts as 16-bit numbers:
// both keep the low bits of the integer read.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// create(duration, ...) and initWithDuration(duration, ...) of one signature.
template <class C, jsb::Name Prefix>
struct TimedTable : jsb::CreateTable<C, Prefix> {
    using Rows = jsb::Table<C, Prefix>;
    JSB_METHOD_ROWS(JSB_SHAPE_METHOD(initWithDuration), Rows::template ctor<>());
};

// FadeIn and FadeOut: create(duration); initialised through FadeTo's
// initWithDuration, which their prototypes inherit.
template <class C, jsb::Name Prefix>
struct FadeTable : jsb::CreateTable<C, Prefix> {
    using Rows = jsb::Table<C, Prefix>;
    JSB_METHOD_ROWS(JSB_SHAPE_METHOD(setReverseAction), Rows::template ctor<>());
};

// A colour object or three components, told apart by the count; the
// initialiser takes only the components.
struct TintToTable : jsb::Table<TintTo, "js_cocos2dx_TintTo"> {
    JSB_METHOD_ROWS(JSB_METHOD(initWithDuration), JSB_CTOR());
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, TintTo*(float, const Color3B&), TintTo*(float, GLubyte, GLubyte, GLubyte)));
};

}  // namespace

JSB_SHAPED_CLASS_TABLES(js_cocos2dx, TimedTable, FadeTo, TintBy, Blink, ProgressTo, ProgressFromTo)
JSB_SHAPED_CLASS_TABLES(js_cocos2dx, FadeTable, FadeIn, FadeOut)
JSB_CLASS_TABLES(js_cocos2dx, TintTo)
