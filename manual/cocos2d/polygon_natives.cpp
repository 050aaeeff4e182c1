// jsb.PolygonInfo and jsb.AutoPolygon, and the sprite natives that take a
// polygon.
#include "cocos2d/polygon_natives.h"

#include <optional>
#include <string>

#include "cocos2d.h"
#include "binder/binder.h"
#include "binder/errors.h"
#include "cocos2d/core_rows.h"

using namespace cocos2d;

namespace {

// The fields scripts reach as properties. Without a native, either accessor
// raises "<native> : Invalid native object."; a value that does not convert
// leaves the field as it was, and is no failure.
template <jsb::Name N, class T, T PolygonInfo::*Field>
bool getField(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PolygonInfo* info = jsb::thisNative<PolygonInfo>(args);
    if (!info) return jsb::fail(cx, jsb::quiet(N.text), "Invalid native object.");
    JS::Value value = jsb::Result<T>::to(cx, info->*Field);
    if (value.isNull()) return JS_IsExceptionPending(cx) ? false : jsb::endScript(cx, jsb::quiet(N.text), "no value could be made");
    args.rval().set(value);
    return true;
}

template <jsb::Name N, class T, T PolygonInfo::*Field>
bool setField(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PolygonInfo* info = jsb::thisNative<PolygonInfo>(args);
    if (!info) return jsb::fail(cx, jsb::quiet(N.text), "Invalid native object.");
    jsb::Call call{cx, args.thisv()};
    typename jsb::Arg<T>::Storage value{};
    // Reading the value can run script (a getter) that frees the native.
    if (jsb::Arg<T>::from(call, args.get(0), value) == jsb::Conv::Ok && jsb::stillThis(args, info))
        info->*Field = jsb::Arg<T>::pass(value);
    args.rval().setUndefined();
    // What the script's getter threw is the script's to see.
    return !JS_IsExceptionPending(cx);
}

constexpr unsigned kPropertyFlags = JSPROP_ENUMERATE | JSPROP_PERMANENT;

const JSPropertySpec kPolygonInfoProperties[] = {
    JS_PSG("__nativeObj", jsb::js_cocos2dx_nativeObjGetter, kPropertyFlags),
    JS_PSGS("rect", (getField<"js_get_PolygonInfo_rect", Rect, &PolygonInfo::rect>),
            (setField<"js_set_PolygonInfo_rect", Rect, &PolygonInfo::rect>), kPropertyFlags),
    JS_PSGS("filename", (getField<"js_get_PolygonInfo_filename", std::string, &PolygonInfo::filename>),
            (setField<"js_set_PolygonInfo_filename", std::string, &PolygonInfo::filename>), kPropertyFlags),
    JS_PS_END,
};

struct PolygonInfoTable : jsb::Table<PolygonInfo, "js_cocos2dx_PolygonInfo"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getArea),
        JSB_METHOD(getTriaglesCount),
        JSB_METHOD(getVertCount),
        JS_FS_END,
    };
};

// The whole image, epsilon 2 and threshold 0.05 unless given.
PolygonInfo generatePolygon(const std::string& filename, std::optional<Rect> rect, std::optional<float> epsilon,
                            std::optional<float> threshold) {
    return AutoPolygon::generatePolygon(filename, rect.value_or(Rect::ZERO), epsilon.value_or(2.0f),
                                        threshold.value_or(0.05f));
}

struct AutoPolygonTable : jsb::Table<AutoPolygon, "js_cocos2dx_AutoPolygon"> {
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(generatePolygon, &generatePolygon),
        JS_FS_END,
    };
};

constexpr JSNative js_cocos2dx_Sprite_initWithPolygon =
    jsb::method<"js_cocos2dx_Sprite_initWithPolygon", Sprite, &Sprite::initWithPolygon>;
constexpr JSNative js_cocos2dx_Sprite_setPolygonInfo =
    jsb::method<"js_cocos2dx_Sprite_setPolygonInfo", Sprite, &Sprite::setPolygonInfo>;

}  // namespace

void js_cocos2dx_PolygonInfo_register(JSContext* cx, JS::HandleObject ns) {
    static const JSClass jsClass = {"PolygonInfo", kBoundClassFlags, &kBoundClassOps};
    jsb::registerClass<PolygonInfo, void, jsb::Ownership::Owned>(
        cx, ns,
        {&jsClass, PolygonInfoTable::constructor<>, PolygonInfoTable::methods, nullptr, nullptr,
         kPolygonInfoProperties});
}

void js_cocos2dx_AutoPolygon_register(JSContext* cx, JS::HandleObject ns) {
    static const JSClass jsClass = {"AutoPolygon", kBoundClassFlags, &kBoundClassOps};
    jsb::registerClass<AutoPolygon, void, jsb::Ownership::Owned>(
        cx, ns, {&jsClass, AutoPolygonTable::constructor<std::string>, nullptr, AutoPolygonTable::statics});
}

namespace {

// This file's rows of the core module, each naming its group (core_rows.h).
const jsb::GroupRow kPolygonRowArray[] = {
    {core::SpritePolygonFunctions, JSB_NATIVE("initWithPolygon", js_cocos2dx_Sprite_initWithPolygon, 1)},
    {core::SpritePolygonFunctions, JSB_NATIVE("setPolygonInfo", js_cocos2dx_Sprite_setPolygonInfo, 1)},
};

}  // namespace

const jsb::GroupTable kPolygonRows = kPolygonRowArray;
