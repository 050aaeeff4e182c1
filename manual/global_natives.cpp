// The natives every script can use before any engine class exists.
#include <js/Conversions.h>
#include <js/String.h>

#include "ScriptingCore.h"
#include "cocos2d_specifics.h"

namespace {

constexpr unsigned kGlobalAttrs = JSPROP_READONLY | JSPROP_PERMANENT;

bool JSB_core_log(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc == 0) return true;
    JS::RootedString text(cx, JS::ToString(cx, args[0]));
    if (!text) {
        // The text could not be made; log writes nothing and still succeeds.
        JS_ClearPendingException(cx);
        return true;
    }
    JS::UniqueChars utf8 = JS_EncodeStringToUTF8(cx, text);
    if (utf8) scriptLog("%s", utf8.get());
    JS_ClearPendingException(cx);
    return true;
}

}  // namespace

void registerDefaultNatives(JSContext* cx, JS::HandleObject global) {
    JS::RootedValue value(cx);
    if (JS_GetProperty(cx, global, "cc", &value) && value.isUndefined()) {
        JS::RootedObject cc(cx);
        createNamespaceObject(cx, global, "cc", &cc);
    }

    JS::RootedObject jsc(cx);
    createNamespaceObject(cx, global, "__jsc__", &jsc);

    JS_DefineFunction(cx, global, "log", JSB_core_log, 0, kGlobalAttrs);
}
