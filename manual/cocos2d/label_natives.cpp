// Hand-written natives of labels: TrueType configurations, which the class
// tables have no conversion for.
#include "2d/Label.h"
#include "cocos2d/cocos2d_specifics.h"
#include "binder/conversions.h"
#include "binder/binder.h"
#include "binder/errors.h"
#include "cocos2d/core_rows.h"

using namespace cocos2d;

namespace {

using core::kSourceFile;

// (configuration, text [, alignment [, maximum line width]]).
bool js_cocos2dx_Label_createWithTTF(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char kName[] = "js_cocos2dx_Label_createWithTTF";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc < 2) return jsb::endScript(cx, jsb::quiet(kName), "fewer than two arguments");
    TTFConfig config;
    // Holds the configuration's custom glyphs through the engine call.
    std::string customGlyphs;
    std::string text;
    int32_t alignment = 0, maxLineWidth = 0;
    bool ok = jsval_to_TTFConfig(cx, args[0], &config, &customGlyphs) && jsval_to_std_string(cx, args[1], &text);
    if (ok && argc >= 3) ok = jsval_to_int32(cx, args[2], &alignment);
    if (ok && argc == 4) ok = jsval_to_int32(cx, args[3], &maxLineWidth);
    if (!ok) return jsb::argumentError(cx, {kName, kName, kSourceFile});
    if (argc > 4) return jsb::wrongCount(cx, jsb::quiet(kName));
    Label* label = Label::createWithTTF(config, text, static_cast<TextHAlignment>(alignment), maxLineWidth);
    args.rval().set(jsb::Result<Label*>::to(cx, label));
    return true;
}

bool js_cocos2dx_Label_setTTFConfig(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char kName[] = "js_cocos2dx_Label_setTTFConfig";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Label* label = jsb::thisNative<Label>(args);
    if (!label) return jsb::invalidNative(cx, {kName, kName, kSourceFile});
    if (argc != 1) return jsb::wrongCount(cx, jsb::quiet(kName));
    TTFConfig config;
    std::string customGlyphs;
    if (!jsval_to_TTFConfig(cx, args[0], &config, &customGlyphs)) return jsb::argumentError(cx, {kName, kName, kSourceFile});
    // Reading the configuration can run script that frees the label.
    if (jsb::thisNative<Label>(args) != label) return jsb::invalidNative(cx, {kName, kName, kSourceFile});
    jsb::KeepAlive keep(label);
    label->setTTFConfig(config);
    args.rval().setUndefined();
    return true;
}

// This file's rows of the core module, each naming its group (core_rows.h).
const jsb::GroupRow kLabelRowArray[] = {
    {core::LabelStatics, JSB_NATIVE("createWithTTF", js_cocos2dx_Label_createWithTTF, 4), "Label"},
    {core::LabelFunctions, JSB_NATIVE("setTTFConfig", js_cocos2dx_Label_setTTFConfig, 1)},
};

}  // namespace

const jsb::GroupTable kLabelRows = kLabelRowArray;
