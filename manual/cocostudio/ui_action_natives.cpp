#include "ui_action_natives.h"

#include <rapidjson/document.h>

#include <string>

#include "binder/conversions.h"
#include "binder/converters.h"
#include "binder/errors.h"
#include "bridge/object_bridge.h"
#include "cocos2d/cocos2d_specifics.h"
#include "cocostudio/studio_natives.h"
#include "cocostudio/UIActions.h"

namespace {

constexpr char kNative[] = "js_cocos2dx_studio_ActionManagerEx_initWithDictionaryEx";

}  // namespace

bool js_cocos2dx_studio_ActionManagerEx_initWithDictionaryEx(JSContext* cx, unsigned argc, JS::Value* vp) {
    constexpr jsb::Site kSite{kNative, kNative, kStudioManualSource};
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* manager = computedThisNative<cocostudio::ActionManagerEx>(cx, args);
    if (!manager) return jsb::invalidNative(cx, kSite);
    if (argc != 3) return jsb::wrongCount(cx, kSite, argc, {3});
    // Both names are read whatever the first gives; neither can run script.
    std::string file, text;
    bool ok = jsval_to_std_string(cx, args[0], &file);
    ok = jsval_to_std_string(cx, args[1], &text) && ok;
    // Text that is no JSON leaves the document null, which loads nothing.
    // Iterative: deeply nested text must not exhaust the stack.
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (!args[2].isObject()) return jsb::argumentError(cx, kSite);
    JSProxyRecord* record = findProxyByJSObject(&args[2].toObject());
    if (!record || !record->native) return jsb::invalidNative(cx, {kNative, "", kStudioManualSource});
    // A paired object that is no engine object is no root either.
    auto* root = jsb::nativeAs<cocos2d::Ref>(record);
    if (!ok || !root) return jsb::argumentError(cx, kSite);
    manager->initWithDictionary(file.c_str(), document, root);
    args.rval().setUndefined();
    return true;
}
