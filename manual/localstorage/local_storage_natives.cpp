#include "local_storage_natives.h"

#include <array>
#include <string>

#include "binder/conversions.h"
#include "binder/errors.h"
#include "cocos2d/cocos2d_specifics.h"
#include "platform/FileUtils.h"
#include "storage/LocalStorage.h"

namespace {

const char kSourceFile[] = "..\\manual\\localstorage\\js_bindings_system_registration";

// The exactly `N` arguments of a store native, each as text. All are
// converted before any is looked at; a wrong count or a refused kind fails
// the native, with its two log lines, before the store is touched.
template <std::size_t N>
bool readTexts(JSContext* cx, const JS::CallArgs& args, const char* native, std::array<std::string, N>& texts,
               jsb::Where at = jsb::Where::current()) {
    const jsb::Site site{native, "", kSourceFile};
    if (args.length() != N) return jsb::fail(cx, site, "Invalid number of arguments", at);
    bool converted = true;
    for (std::size_t i = 0; i < N; ++i) converted &= jsval_to_std_string(cx, args[i], &texts[i]);
    if (!converted) return jsb::argumentError(cx, site, at);
    return true;
}

// A store native: its texts read, then `Use` does the work and gives the
// result, or fails the native with why.
template <const char* Name, std::size_t N,
          bool (*Use)(JSContext* cx, const std::array<std::string, N>& texts, JS::MutableHandleValue result)>
bool storeNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::array<std::string, N> texts;
    if (!readTexts(cx, args, Name, texts)) return false;
    if (Use(cx, texts, args.rval())) return true;
    // A write the store could not make: what SQLite said, or why there is
    // no store, with the native's two log lines.
    return jsb::fail(cx, jsb::Site{Name, "", kSourceFile}, localStorageError());
}

// The value, or null for a key the store does not have (or cannot read,
// which the store logs).
bool getItem(JSContext* cx, const std::array<std::string, 1>& key, JS::MutableHandleValue result) {
    std::string value;
    result.set(localStorageGetItem(key[0], &value) ? std_string_to_jsval(cx, value) : JS::NullValue());
    return true;
}

bool removeItem(JSContext*, const std::array<std::string, 1>& key, JS::MutableHandleValue result) {
    result.setUndefined();
    return localStorageRemoveItem(key[0]);
}

bool setItem(JSContext*, const std::array<std::string, 2>& keyAndValue, JS::MutableHandleValue result) {
    result.setUndefined();
    return localStorageSetItem(keyAndValue[0], keyAndValue[1]);
}

bool clear(JSContext*, const std::array<std::string, 0>&, JS::MutableHandleValue result) {
    result.setUndefined();
    return localStorageClear();
}

constexpr char kGetItem[] = "JSB_localStorageGetItem", kRemoveItem[] = "JSB_localStorageRemoveItem",
               kSetItem[] = "JSB_localStorageSetItem", kClear[] = "JSB_localStorageClear";

constexpr JSNative JSB_localStorageGetItem = storeNative<kGetItem, 1, getItem>;
constexpr JSNative JSB_localStorageRemoveItem = storeNative<kRemoveItem, 1, removeItem>;
constexpr JSNative JSB_localStorageSetItem = storeNative<kSetItem, 2, setItem>;
constexpr JSNative JSB_localStorageClear = storeNative<kClear, 0, clear>;

constexpr unsigned kAttrs = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;
const JSFunctionSpec kFunctions[] = {
    JS_FN("getItem", JSB_localStorageGetItem, 1, kAttrs),
    JS_FN("removeItem", JSB_localStorageRemoveItem, 1, kAttrs),
    JS_FN("setItem", JSB_localStorageSetItem, 2, kAttrs),
    JS_FN("clear", JSB_localStorageClear, 0, kAttrs),
    JS_FS_END,
};

}  // namespace

void JSB_localStorage_registerAll(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject sys(cx);
    createNamespaceObject(cx, global, "sys", &sys);
    if (!sys) return;
    JS::RootedObject localStorage(cx);
    createNamespaceObject(cx, sys, "localStorage", &localStorage);
    if (!localStorage || !JS_DefineFunctions(cx, localStorage, kFunctions)) return;
    // The functions are there before the store opens, and stay whether or
    // not it does.
    localStorageInit(cocos2d::FileUtils::getInstance()->getWritablePath() + "/jsb.sqlite");
}
