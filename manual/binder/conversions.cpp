/*
 * Converts scalars, text and Chipmunk handles between JS values and native types. Script integers
 * go through the shared readInteger rules, apart from the int32 shortcuts and long long, which is
 * parsed from text. Text bound for native code passes through JSUtf8String, except where plain
 * Latin-1 digits suffice. Text bound for scripts passes through c_string_to_jsval, except for long
 * long. Handles travel as integer ids that cpHandles maps to objects and back.
 */
#include "binder/conversions.h"

#include <js/Conversions.h>
#include <js/Object.h>
#include <js/Realm.h>
#include <js/String.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "base/CCString.h"
#include "bridge/c_pointer_table.h"
#include "binder/errors.h"
#include "host/script_context.h"

using jsb::kConversionsSource;

// Lets callers that have no context at hand fall back to the host's; the result can still be null,
// so it is checked before use.
static JSContext* contextOr(JSContext* cx) { return cx ? cx : jsb::hostContext(); }

// --- JSUtf8String ---------------------------------------------------------

void JSUtf8String::set(JSString* string, JSContext* cx) {
    // Dropped first, so an early return or a failed encoding leaves the holder empty instead of
    // showing the previous text.
    _utf8.reset();
    cx = contextOr(cx);
    if (!string || !cx) return;
    // Encoding may allocate and so trigger a collection; the root keeps the string alive
    // meanwhile.
    JS::RootedString rooted(cx, string);
    _utf8 = JS_EncodeStringToUTF8(cx, rooted);
    // The method returns nothing, so a pending exception would surface later in unrelated script
    // code.
    if (!_utf8) JS_ClearPendingException(cx);
}

void JSUtf8String::set(JS::HandleValue value, JSContext* cx) {
    if (value.isString())
        set(value.toString(), cx);
    else
        _utf8.reset();
}

// --- numbers ----------------------------------------------------------------

bool jsval_to_size_t(JSContext* cx, JS::HandleValue v, size_t* ret) {
    if (!ret) return false;
    if (v.isInt32()) {
        *ret = static_cast<size_t>(v.toInt32());
        return true;
    }
    return jsb::readInteger<jsb::IntegerRule::Uint32>(cx, v, ret);
}

bool jsval_to_raw_pointer(JSContext* cx, JS::HandleValue v, void** ret) {
    int32_t offset = 0;
    if (!v.isInt32()) {
        // A failed read leaves offset at its initial 0, which is then the result.
        if (!jsval_to_int32(cx, v, &offset)) JS_ClearPendingException(cx);
    } else {
        offset = v.toInt32();
    }
    *ret = reinterpret_cast<void*>(static_cast<intptr_t>(offset));
    return true;
}

// --- strings ----------------------------------------------------------------

bool jsval_to_long_long(JSContext* cx, JS::HandleValue v, long long* ret) {
    // Going through text keeps digits a double would lose: "9007199254740993" arrives exact.
    // Parsing stops at the first non-digit, so 1.9 gives 1 and the number 1e21, whose text is
    // "1e+21", also gives 1.
    JS::RootedString string(cx, v.isString() ? v.toString() : JS::ToString(cx, v));
    if (!string)
        return jsb::fail(cx, {"jsval_to_long_long", "", kConversionsSource}, "Error converting value to string");
    JS::UniqueChars bytes = JS_EncodeStringToLatin1(cx, string);
    if (!bytes) return jsb::fail(cx, {"jsval_to_long_long", "", kConversionsSource}, "Error encoding string");
    errno = 0;
    *ret = std::strtoll(bytes.get(), nullptr, 10);  // saturates; no digits give 0
    return true;
}

bool jsval_to_std_string(JSContext* cx, JS::HandleValue v, std::string* ret) {
    JS::RootedString string(cx);
    if (v.isString())
        string = v.toString();
    else if (v.isNumber())
        string = JS::ToString(cx, v);
    // Still null for a value that is neither a string nor a number.
    if (!string) return false;
    JSUtf8String utf8(string, cx);
    *ret = utf8.get();  // up to the first NUL
    return true;
}

bool jsval_to_charptr(JSContext* cx, JS::HandleValue v, const char** ret) {
    JS::RootedString string(cx, v.isString() ? v.toString() : JS::ToString(cx, v));
    if (!string) return jsb::fail(cx, {"jsval_to_charptr", "", kConversionsSource}, "invalid string");
    JSUtf8String utf8(string, cx);
    // The bytes in utf8 are freed on return, so the pointer handed out must come from the engine
    // string's own copy.
    cocos2d::__String* text = cocos2d::__String::create(utf8.get());
    if (!text) return jsb::fail(cx, {"jsval_to_charptr", "", kConversionsSource}, "Error creating string from UTF8");
    *ret = text->getCString();
    return true;
}

// --- Chipmunk handles ----------------------------------------------------------

bool jsval_to_opaque(JSContext* cx, JS::HandleValue v, CPKinds kinds, void** ret) {
    int32_t id = 0;
    if (!jsval_to_int32(cx, v, &id)) return false;
    // Tested before the lookup, because find reports an unknown id as null too. JS null reads as 0
    // and so also gives the null pointer.
    if (id == 0) {
        *ret = nullptr;
        return true;
    }
    void* object = cpHandles::find(id, kinds);
    if (!object) return false;
    *ret = object;
    return true;
}

bool jsval_to_opaque(JSContext* cx, JS::HandleValue v, void** ret) { return jsval_to_opaque(cx, v, kCPAnyKind, ret); }

JS::Value opaque_to_jsval(JSContext*, void* pointer) { return JS::Int32Value(cpHandles::idOf(pointer)); }

// --- native to script -----------------------------------------------------

JS::Value int32_to_jsval(JSContext*, int32_t number) { return JS::Int32Value(number); }
// A double is exact only up to 2^53: 9007199254740993 reaches the script as 9007199254740992.
JS::Value ssize_to_jsval(JSContext*, ssize_t number) { return JS::NumberValue(static_cast<double>(number)); }
JS::Value long_to_jsval(JSContext*, long number) { return JS::NumberValue(static_cast<double>(number)); }
// NumberValue switches to a double above INT32_MAX, so 4294967295 stays positive instead of
// becoming -1.
JS::Value uint32_to_jsval(JSContext*, uint32_t number) { return JS::NumberValue(number); }
JS::Value uint_to_jsval(JSContext*, unsigned int number) { return JS::NumberValue(number); }
JS::Value ushort_to_jsval(JSContext*, unsigned short number) { return JS::Int32Value(number); }

// Text carries all 64 bits, which a JS number cannot. The longest result, -9223372036854775808,
// takes 20 characters and a NUL, well within the buffer.
JS::Value long_long_to_jsval(JSContext* cx, long long number) {
    char text[128];
    std::snprintf(text, sizeof text, "%lld", number);
    JSString* string = JS_NewStringCopyZ(cx, text);
    if (!string) {
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    return JS::StringValue(string);
}

JS::Value c_string_to_jsval(JSContext* cx, const char* text, std::ptrdiff_t length) {
    if (!text) return JS::NullValue();
    if (length < 0) length = static_cast<std::ptrdiff_t>(std::strlen(text));
    // Strings for scripts are made in the main global's realm; engine
    // callbacks call this with no realm entered.
    jsb::AutoHostRealm realm(cx);
    JSString* string = JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(text, static_cast<size_t>(length)));
    if (!string) {
        // Bytes that are not UTF-8.
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    return JS::StringValue(string);
}

// Passing the size keeps embedded NULs: a three-byte "a", NUL, "b" becomes a three-character JS
// string, though jsval_to_std_string would read it back as "a".
JS::Value std_string_to_jsval(JSContext* cx, const std::string& text) {
    return c_string_to_jsval(cx, text.data(), static_cast<std::ptrdiff_t>(text.size()));
}

JS::Value charptr_to_jsval(JSContext* cx, const char* text) { return c_string_to_jsval(cx, text, -1); }
