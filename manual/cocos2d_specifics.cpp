#include "cocos2d_specifics.h"

#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>
#include <js/String.h>

#include <cstring>
#include <string>

#include "ScriptingCore.h"
#include "jsb_errors.h"

static const char kSourceFile[] = "..\\manual\\cocos2d_specifics";

JS::Value evaluateScriptSnippet(JSContext* cx, JS::HandleObject object, const char* source) {
    JS::RootedValue result(cx);
    bool ok;
    {
        JSAutoRealm realm(cx, object);
        JS::CompileOptions options(cx);
        options.setFileAndLine("(string)", 1);
        if (JS_IsGlobalObject(object)) {
            JS::SourceText<mozilla::Utf8Unit> text;
            ok = text.init(cx, source, std::strlen(source), JS::SourceOwnership::Borrowed) &&
                 JS::Evaluate(cx, options, text, &result);
        } else {
            // A scope other than the global goes on the environment chain,
            // which only takes UTF-16 text.
            JS::RootedString string(cx, JS_NewStringCopyUTF8Z(cx, JS::ConstUTF8CharsZ(source, std::strlen(source))));
            std::u16string wide(string ? JS_GetStringLength(string) : 0, u'\0');
            JS::SourceText<char16_t> text;
            JS::RootedObjectVector chain(cx);
            ok = string && JS_CopyStringChars(cx, mozilla::Range<char16_t>(wide.data(), wide.size()), string) &&
                 text.init(cx, wide.data(), wide.size(), JS::SourceOwnership::Borrowed) && chain.append(object) &&
                 JS::Evaluate(cx, chain, options, text, &result);
        }
        if (!ok) reportPendingException(cx);
    }
    if (!ok || !JS_WrapValue(cx, &result)) return JS::UndefinedValue();
    return result;
}

void getOrCreateNamespaceObject(JSContext* cx, JS::HandleObject parent, const char* name,
                                JS::MutableHandleObject result) {
    JS::RootedValue value(cx);
    if (JS_GetProperty(cx, parent, name, &value) && value.isObject()) {
        result.set(&value.toObject());
        return;
    }
    JS_ClearPendingException(cx);
    createNamespaceObject(cx, parent, name, result);
}

void createNamespaceObject(JSContext* cx, JS::HandleObject parent, const char* name, JS::MutableHandleObject result) {
    result.set(JS_NewPlainObject(cx));
    JS::RootedValue value(cx, result ? JS::ObjectValue(*result) : JS::NullValue());
    if (!JS_SetProperty(cx, parent, name, value)) JS_ClearPendingException(cx);
}

JSObject* getObjectFromNamespace(JSContext* cx, JS::HandleObject ns, const char* name) {
    JS::RootedValue value(cx);
    if (!JS_GetProperty(cx, ns, name, &value)) return nullptr;
    JS::RootedObject obj(cx);
    if (!JS_ValueToObject(cx, value, &obj) || !obj) {
        JSB_ERROR(cx, kSourceFile, "getObjectFromNamespace", "Error processing arguments");
        return nullptr;
    }
    return obj;
}

void setCallbackReservedSlots(JSObject* obj, JS::HandleValue callback, JS::HandleValue thisValue) {
    if (!callback.isUndefined()) ScriptingCore::getInstance()->storeInReservedSlot(0, obj, callback);
    if (!thisValue.isUndefined()) ScriptingCore::getInstance()->storeInReservedSlot(1, obj, thisValue);
}

static bool slotInRange(JSObject* obj, uint32_t index) {
    return obj && index < JSCLASS_RESERVED_SLOTS(JS::GetClass(obj));
}

bool getReservedSlotChecked(JSObject* obj, uint32_t index, JS::MutableHandleValue value) {
    if (!slotInRange(obj, index)) return false;
    value.set(JS::GetReservedSlot(obj, index));
    return true;
}

bool setReservedSlotChecked(JSObject* obj, uint32_t index, JS::HandleValue value) {
    if (!slotInRange(obj, index)) return false;
    JS::SetReservedSlot(obj, index, value);
    return true;
}

void js_cocos2dx_manual_registerAll(JSContext*, JS::HandleObject) {}
