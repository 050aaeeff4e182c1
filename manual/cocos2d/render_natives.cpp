// Hand-written natives of cc.RenderTexture.
#include "cocos2d/core_rows.h"

#include <memory>
#include <optional>
#include <string>

#include "2d/RenderTexture.h"
#include "bridge/function_wrapper.h"
#include "binder/conversions.h"
#include "binder/binder.h"

using namespace cocos2d;

namespace {

using core::kSourceFile;

// The engine's callback for a script's: called with the render texture and
// the path written. The value is wrapped whatever it is; one that cannot be
// called fails when the engine calls it, and that error is reported then.
RenderTexture::SaveCallback saveCallback(JSContext* cx, const JS::CallArgs& args, JS::HandleValue function) {
    JS::RootedObject thisObj(cx, args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
    auto wrapper = std::make_shared<JSFunctionWrapper>(cx, thisObj, function);
    return [wrapper](RenderTexture* texture, const std::string& path) {
        jsb::callScriptFunction<void>(*wrapper, texture, path);
    };
}

// (name), (name, format), (name, flag), (name, format, flag),
// (name, flag, callback) or (name, format, flag, callback): the second
// argument is a format when it reads as an int32, else a flag (ToBoolean).
bool js_cocos2dx_RenderTexture_saveToFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    const char* native = "js_cocos2dx_RenderTexture_saveToFile";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    RenderTexture* texture = jsb::thisNative<RenderTexture>(args);
    if (!texture) return jsb::invalidNative(cx, {native, native, kSourceFile});
    if (argc < 1 || argc > 4) return jsb::wrongCount(cx, jsb::quiet(native));
    std::string name;
    if (!jsval_to_std_string(cx, args[0], &name)) return JS_IsExceptionPending(cx) ? false : jsb::wrongCount(cx, jsb::quiet(native));
    std::optional<Image::Format> format;
    if (argc >= 2) {
        int32_t f;
        if (jsval_to_int32(cx, args[1], &f))
            format = static_cast<Image::Format>(f);
        else if (JS_IsExceptionPending(cx))
            return false;
    }
    if (argc == 4 && !format) return jsb::wrongCount(cx, jsb::quiet(native));
    bool rgba = true;
    RenderTexture::SaveCallback callback;
    if (format) {
        if (argc >= 3) rgba = JS::ToBoolean(args[2]);
        if (argc == 4) callback = saveCallback(cx, args, args[3]);
    } else if (argc >= 2) {
        rgba = JS::ToBoolean(args[1]);
        if (argc == 3) callback = saveCallback(cx, args, args[2]);
    }
    // Reading the arguments may have run a script that freed the texture.
    if (!jsb::stillThis(args, texture)) return jsb::invalidNative(cx, {native, native, kSourceFile});
    jsb::KeepAlive keep(texture);
    const bool saved = format ? texture->saveToFile(name, *format, rgba, std::move(callback))
                              : texture->saveToFile(name, rgba, std::move(callback));
    args.rval().setBoolean(saved);
    return true;
}

// This file's rows of the core module, each naming its group (core_rows.h).
const jsb::GroupRow kRenderRowArray[] = {
    {core::RenderTextureFunctions, JSB_NATIVE("saveToFile", js_cocos2dx_RenderTexture_saveToFile, 4)},
};

}  // namespace

const jsb::GroupTable kRenderRows = kRenderRowArray;
