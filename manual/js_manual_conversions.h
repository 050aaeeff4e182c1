#pragma once

// Conversions between JS values and native values: one function per type and
// direction. `jsval_to_X` returns whether it succeeded and writes its result
// only on success (unless its comment says otherwise); `X_to_jsval` never
// fails and gives JS null where no object or string can be made.
//
// Numbers follow the script engine's ToNumber: null reads as 0, booleans as 0
// and 1, numeric strings as their value, undefined as NaN. Integer
// conversions truncate toward zero.

#include <jsapi.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

// Owns the UTF-8 text of a JS string. An empty holder reads as "".
class JSUtf8String {
public:
    JSUtf8String() = default;
    JSUtf8String(JSString* string, JSContext* cx = nullptr) { set(string, cx); }
    JSUtf8String(JS::HandleValue value, JSContext* cx = nullptr) { set(value, cx); }
    JSUtf8String(const JSUtf8String&) = delete;
    JSUtf8String& operator=(const JSUtf8String&) = delete;

    // Encodes `string`; empty when that fails. A null context means the host's.
    void set(JSString* string, JSContext* cx = nullptr);
    // Encodes a string value; any other value leaves the holder empty.
    void set(JS::HandleValue value, JSContext* cx = nullptr);
    const char* get() const { return _utf8 ? _utf8.get() : ""; }
    bool empty() const { return !_utf8; }

private:
    JS::UniqueChars _utf8;
};

// --- script to native --------------------------------------------------

// NaN fails; out of range (and infinities) give INT32_MIN.
bool jsval_to_int32(JSContext* cx, JS::HandleValue v, int32_t* ret);
bool jsval_to_int(JSContext* cx, JS::HandleValue v, int* ret);
// The bit pattern of the int32 result.
bool jsval_to_uint(JSContext* cx, JS::HandleValue v, unsigned int* ret);
// Writes 0 on failure.
bool jsval_to_ssize(JSContext* cx, JS::HandleValue v, ssize_t* ret);
// The low 16 bits of the int32 result.
bool jsval_to_uint16(JSContext* cx, JS::HandleValue v, uint16_t* ret);
bool jsval_to_ushort(JSContext* cx, JS::HandleValue v, unsigned short* ret);
// Truncated to 64 bits, then the low 32 bits; magnitudes from 2^63 give 0.
bool jsval_to_uint32(JSContext* cx, JS::HandleValue v, uint32_t* ret);
// A count: int32 values as they are, other numbers as jsval_to_uint32 reads them.
bool jsval_to_size_t(JSContext* cx, JS::HandleValue v, size_t* ret);
// A byte offset carried where the engine takes a pointer (bound GL buffers).
bool jsval_to_raw_pointer(JSContext* cx, JS::HandleValue v, void** ret);
// The decimal text of the value, parsed as a saturating 64-bit integer.
bool jsval_to_long_long(JSContext* cx, JS::HandleValue v, long long* ret);
// Strings and numbers only; other values fail without an error.
bool jsval_to_std_string(JSContext* cx, JS::HandleValue v, std::string* ret);
// Any value's text, kept in an autoreleased engine string: valid until the
// end of the frame.
bool jsval_to_charptr(JSContext* cx, JS::HandleValue v, const char** ret);
// A handle made by opaque_to_jsval; anything else is refused, so a script can
// never make up a pointer.
bool jsval_to_opaque(JSContext* cx, JS::HandleValue v, void** ret);

// --- native to script --------------------------------------------------

JS::Value int32_to_jsval(JSContext* cx, int32_t number);
// 64-bit integers: an int32 value when they fit, else a double.
JS::Value ssize_to_jsval(JSContext* cx, ssize_t number);
JS::Value long_to_jsval(JSContext* cx, long number);
JS::Value uint32_to_jsval(JSContext* cx, uint32_t number);
JS::Value uint_to_jsval(JSContext* cx, unsigned int number);
JS::Value ushort_to_jsval(JSContext* cx, unsigned short number);
// Its decimal text as a JS string.
JS::Value long_long_to_jsval(JSContext* cx, long long number);
// UTF-8 bytes (length -1: up to the NUL) as a JS string; JS null for a null
// pointer or bytes that are not UTF-8.
JS::Value c_string_to_jsval(JSContext* cx, const char* text, std::ptrdiff_t length = -1);
JS::Value std_string_to_jsval(JSContext* cx, const std::string& text);
JS::Value charptr_to_jsval(JSContext* cx, const char* text);
// An opaque handle object for a native pointer (null gives JS null).
JS::Value opaque_to_jsval(JSContext* cx, void* pointer);
