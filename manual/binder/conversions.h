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
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

#include "base/Types.h"
#include "base/Value.h"
#include "cocostudio/AnimationInfo.h"
#include "binder/numbers.h"
#include "math/Geometry.h"

namespace cocos2d {
struct TTFConfig;
}  // namespace cocos2d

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
//
// The integer conversions are the readings of numbers.h, NaN refused.

// Out of range (and infinities) give INT32_MIN.
inline bool jsval_to_int32(JSContext* cx, JS::HandleValue v, int32_t* ret) {
    return jsb::readInteger<jsb::IntegerRule::Int32>(cx, v, ret);
}
inline bool jsval_to_int(JSContext* cx, JS::HandleValue v, int* ret) {
    return jsb::readInteger<jsb::IntegerRule::Int32>(cx, v, ret);
}
// The bit pattern of the int32 result.
inline bool jsval_to_uint(JSContext* cx, JS::HandleValue v, unsigned int* ret) {
    return jsb::readInteger<jsb::IntegerRule::Int32>(cx, v, ret);
}
// Writes 0 on failure.
inline bool jsval_to_ssize(JSContext* cx, JS::HandleValue v, ssize_t* ret) {
    if (jsb::readInteger<jsb::IntegerRule::Int32>(cx, v, ret)) return true;
    *ret = 0;
    return false;
}
// The low 16 bits of the int32 result.
inline bool jsval_to_uint16(JSContext* cx, JS::HandleValue v, uint16_t* ret) {
    return jsb::readInteger<jsb::IntegerRule::Int32>(cx, v, ret);
}
inline bool jsval_to_ushort(JSContext* cx, JS::HandleValue v, unsigned short* ret) {
    return jsb::readInteger<jsb::IntegerRule::Int32>(cx, v, ret);
}
// Truncated to 64 bits, then the low 32 bits; magnitudes from 2^63 give 0.
inline bool jsval_to_uint32(JSContext* cx, JS::HandleValue v, uint32_t* ret) {
    return jsb::readInteger<jsb::IntegerRule::Uint32>(cx, v, ret);
}
// A count. An int32 value is taken as it is, sign-extended (-1 gives
// SIZE_MAX); any other value is read as jsval_to_uint32 reads it, so NaN,
// undefined, a non-numeric string or an object with no numeric value fail,
// and a throwing valueOf fails with its exception pending. False also for a
// null `ret`.
bool jsval_to_size_t(JSContext* cx, JS::HandleValue v, size_t* ret);
// A byte offset carried where the engine takes a pointer (bound GL buffers).
// An int32 value is the offset, sign-extended; any other value is read as
// jsval_to_int32 reads it (out of range gives INT32_MIN), and where that
// fails (NaN, undefined, a non-numeric string, a throwing valueOf) the offset
// is 0 and the exception is cleared. Never fails.
bool jsval_to_raw_pointer(JSContext* cx, JS::HandleValue v, void** ret);
// The decimal text of the value, parsed as a saturating 64-bit integer.
bool jsval_to_long_long(JSContext* cx, JS::HandleValue v, long long* ret);
// Strings and numbers only; other values fail without an error.
bool jsval_to_std_string(JSContext* cx, JS::HandleValue v, std::string* ret);
// Any value's text, kept in an autoreleased engine string: valid until the
// end of the frame.
bool jsval_to_charptr(JSContext* cx, JS::HandleValue v, const char** ret);
// A Chipmunk handle (bridge/c_pointer_table.h has the typed forms): any
// live object the id names, null for 0; a number naming none fails with no
// error and is never taken for an address.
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
// A Chipmunk object as its handle (see chipmunk/chipmunk_handles.h): the
// number scripts hold, its id. The null pointer gives 0, and so does a
// pointer without an id (an object already freed, or none Chipmunk made
// through the 6.2 layer).
JS::Value opaque_to_jsval(JSContext* cx, void* pointer);

// --- geometry, colours and fonts ------------------------------------------
//
// Structures travel as plain objects with named numeric properties (a matrix
// as an array of its 16 floats in storage order). Reading one requires an
// object; each property follows the number rule, and a missing one reads as
// NaN, which the conversions noted "NaN fails" refuse and the others store.
// A script error raised while reading (a getter or valueOf threw) fails the
// conversion and stays pending. Objects made for scripts have enumerable,
// permanent properties; JS null when they cannot be made.

namespace cocos2d {
class __Array;
class __Dictionary;
}  // namespace cocos2d

// Points {x, y}: one reader, whose lenient forms are named policies of it.
enum class PointReading {
    Strict,       // an object; a NaN component fails (every point parameter)
    NaNKept,      // an object; NaN is stored (jsval_to_Point)
    AnyValue,     // primitives through their wrapper objects, NaN stored; null
                  // and undefined report "Not a valid JS object" (jsval_to_CCPoint)
};
bool readPoint(JSContext* cx, JS::HandleValue v, cocos2d::Vec2* ret, PointReading reading);
inline bool jsval_to_Vec2(JSContext* cx, JS::HandleValue v, cocos2d::Vec2* ret) {
    return readPoint(cx, v, ret, PointReading::Strict);
}
inline bool jsval_to_Point(JSContext* cx, JS::HandleValue v, cocos2d::Point* ret) {
    return readPoint(cx, v, ret, PointReading::NaNKept);
}
inline bool jsval_to_CCPoint(JSContext* cx, JS::HandleValue v, cocos2d::Point* ret) {
    return readPoint(cx, v, ret, PointReading::AnyValue);
}
// {x, y} into (u, v); NaN fails.
bool jsval_to_Tex2F(JSContext* cx, JS::HandleValue v, cocos2d::Tex2F* ret);
// NaN fails.
bool jsval_to_Vec3(JSContext* cx, JS::HandleValue v, cocos2d::Vec3* ret);
bool jsval_to_Vec4(JSContext* cx, JS::HandleValue v, cocos2d::Vec4* ret);
bool jsval_to_Quaternion(JSContext* cx, JS::HandleValue v, cocos2d::Quaternion* ret);
// NaN is stored.
bool jsval_to_Size(JSContext* cx, JS::HandleValue v, cocos2d::Size* ret);
bool jsval_to_Rect(JSContext* cx, JS::HandleValue v, cocos2d::Rect* ret);
// Colour bytes: each number truncated to int32 and cut to its low 8 bits, no
// clamping (300 gives 44, -1 gives 255, NaN gives 0).
bool jsval_to_Color3B(JSContext* cx, JS::HandleValue v, cocos2d::Color3B* ret);
bool jsval_to_Color4B(JSContext* cx, JS::HandleValue v, cocos2d::Color4B* ret);
// Each 0-255 number divided by 255, no clamping.
bool jsval_to_Color4F(JSContext* cx, JS::HandleValue v, cocos2d::Color4F* ret);
// Reads r, g and b of an object, a component that is no number giving 0;
// false only when a script error is pending (a getter or valueOf threw).
bool jsobject_to_Color3B(JSContext* cx, JS::HandleObject obj, cocos2d::Color3B* ret);
// The own or inherited data property "a", truncated; undefined fails.
bool jsval_to_opacity(JSContext* cx, JS::HandleValue v, int32_t* ret);
// {src, dst}, each read as jsval_to_uint32 reads it.
bool jsval_to_BlendFunc(JSContext* cx, JS::HandleValue v, cocos2d::BlendFunc* ret);
bool jsval_to_Acceleration(JSContext* cx, JS::HandleValue v, cocos2d::Acceleration* ret);
// Primitives read through their wrapper objects; null and undefined fail.
bool jsval_to_AffineTransform(JSContext* cx, JS::HandleValue v, cocos2d::AffineTransform* ret);
// An array of 16 numbers (strings are refused with "not supported type in
// matrix"), written into `ret` entry by entry. Another length is logged as a
// warning, and the entries the array has are still taken.
bool jsval_to_Mat4(JSContext* cx, JS::HandleValue v, cocos2d::Mat4* ret);
// Every component {x, y, z} object must convert (NaN fails).
bool jsval_to_OBB(JSContext* cx, JS::HandleValue v, cocos2d::OBB* ret);
// {origin, direction}; the direction is normalised.
bool jsval_to_Ray(JSContext* cx, JS::HandleValue v, cocos2d::Ray* ret);
// {v3f: {x, y, z}, c4b: {r, g, b, a}, t2f: {x, y}}.
bool jsval_to_V3F_C4B_T2F(JSContext* cx, JS::HandleValue v, cocos2d::V3F_C4B_T2F* ret);
// {tl, bl, tr, br}, each a vertex.
bool jsval_to_V3F_C4B_T2F_Quad(JSContext* cx, JS::HandleValue v, cocos2d::V3F_C4B_T2F_Quad* ret);
// {name, startIndex, endIndex}; the indices must be numbers (NaN fails).
bool jsval_to_AnimationInfo(JSContext* cx, JS::HandleValue v, cocostudio::timeline::AnimationInfo* ret);
// Fills a default-constructed definition from an object whose properties are
// all optional ("Arial", size 32, white fill, no shadow, no stroke when
// absent). Null and undefined report "Not a valid JS object"; a fillStyle or
// strokeStyle that is no object fails.
bool jsval_to_FontDefinition(JSContext* cx, JS::HandleValue v, cocos2d::FontDefinition* ret);
// An object's "fontFilePath", "fontSize", "outlineSize", "glyphs",
// "customGlyphs" and "distanceFieldEnable" onto `ret`; the two texts must be
// strings or numbers. No message of its own. The custom glyphs (a CUSTOM
// collection's non-empty text) are kept in `customGlyphs`, which `ret`
// points into: keep it for as long as `ret` is used.
bool jsval_to_TTFConfig(JSContext* cx, JS::HandleValue v, cocos2d::TTFConfig* ret, std::string* customGlyphs);

JS::Value Vec2_to_jsval(JSContext* cx, const cocos2d::Vec2& v);
JS::Value Point_to_jsval(JSContext* cx, const cocos2d::Point& v);
JS::Value Vec3_to_jsval(JSContext* cx, const cocos2d::Vec3& v);
JS::Value Vec4_to_jsval(JSContext* cx, const cocos2d::Vec4& v);
JS::Value Quaternion_to_jsval(JSContext* cx, const cocos2d::Quaternion& q);
JS::Value Size_to_jsval(JSContext* cx, const cocos2d::Size& v);
JS::Value Rect_to_jsval(JSContext* cx, const cocos2d::Rect& v);
JS::Value Color3B_to_jsval(JSContext* cx, const cocos2d::Color3B& v);
JS::Value Color4B_to_jsval(JSContext* cx, const cocos2d::Color4B& v);
// Each component times 255 (in float), truncated: 1.0 gives 255, 0.5 gives 127.
JS::Value Color4F_to_jsval(JSContext* cx, const cocos2d::Color4F& v);
JS::Value BlendFunc_to_jsval(JSContext* cx, const cocos2d::BlendFunc& v);
// Made in the main global's realm: accelerometer callbacks enter none.
JS::Value Acceleration_to_jsval(JSContext* cx, const cocos2d::Acceleration& v);
JS::Value AffineTransform_to_jsval(JSContext* cx, const cocos2d::AffineTransform& t);
JS::Value Mat4_to_jsval(JSContext* cx, const cocos2d::Mat4& v);
JS::Value MeshVertexAttrib_to_jsval(JSContext* cx, const cocos2d::MeshVertexAttrib& attrib);
JS::Value Uniform_to_jsval(JSContext* cx, const cocos2d::Uniform& uniform);
JS::Value AnimationInfo_to_jsval(JSContext* cx, const cocostudio::timeline::AnimationInfo& info);
JS::Value FontDefinition_to_jsval(JSContext* cx, const cocos2d::FontDefinition& t);

// --- containers and engine values -------------------------------------------
//
// Arrays become vector values (or nested __Arrays), other objects map values
// (or nested __Dictionaries, or the paired engine object itself), strings
// strings, numbers doubles, booleans booleans; null and undefined are skipped,
// and so is an element whose own conversion fails (an array too long to
// convert, too deep a nesting). A container that holds itself is not
// followed into. The conversions from scripts fail when a
// script error is pending (a getter, proxy trap or valueOf threw), and then
// convert nothing further. Arrays longer than kMaxConvertedArrayLength are
// refused, and so are value trees of more than kMaxConvertedElements elements
// (shared sub-objects count once per reference).

constexpr uint32_t kMaxConvertedArrayLength = 1u << 24;
constexpr uint32_t kMaxConvertedElements = 1u << 20;

// Null and undefined leave `ret` as it was.
bool jsval_to_Value(JSContext* cx, JS::HandleValue v, cocos2d::Value* ret);
// Null and undefined succeed, leaving the map as it was; string-named
// properties only; entries already in the map are kept.
bool jsval_to_ValueMap(JSContext* cx, JS::HandleValue v, cocos2d::ValueMap* ret);
// As jsval_to_ValueMap, taking the properties named by an int's decimal text.
bool jsval_to_ValueMapIntKey(JSContext* cx, JS::HandleValue v, cocos2d::ValueMapIntKey* ret);
// An array; its elements are appended.
bool jsval_to_ValueVector(JSContext* cx, JS::HandleValue v, cocos2d::ValueVector* ret);
// A native's arguments.
bool jsvals_to_ValueVector(JSContext* cx, const JS::HandleValueArray& args, cocos2d::ValueVector* ret);
// A new autoreleased array.
bool jsval_to_CCArray(JSContext* cx, JS::HandleValue v, cocos2d::__Array** ret);
// A new autoreleased dictionary; null for null, undefined and an object with
// no string-named property.
bool jsval_to_CCDictionary(JSContext* cx, JS::HandleValue v, cocos2d::__Dictionary** ret);
// Numbers become __Integer (truncated), strings __String, paired objects
// their engine object; anything else is skipped.
bool jsvals_to_CCArray(JSContext* cx, const JS::HandleValueArray& args, cocos2d::__Array** ret);
// Arrays of strings, of numbers: any other element raises "not supported type
// in array" and fails, the elements before it appended.
bool jsval_to_std_vector_string(JSContext* cx, JS::HandleValue v, std::vector<std::string>* ret);
// The lenient reading of a string list (search paths): a value that is no
// array fails with the logged "Object must be an array"; elements that are no
// strings, or cannot be read, are skipped.
bool jsval_to_string_vector(JSContext* cx, JS::HandleValue v, std::vector<std::string>* ret);
bool jsval_to_std_vector_int(JSContext* cx, JS::HandleValue v, std::vector<int>* ret);
bool jsval_to_std_vector_float(JSContext* cx, JS::HandleValue v, std::vector<float>* ret);
// Every element is appended, one that does not convert as (0, 0) (as a
// default vertex); false when any did not.
bool jsval_to_std_vector_Vec2(JSContext* cx, JS::HandleValue v, std::vector<cocos2d::Vec2>* ret);
bool jsval_to_std_vector_Vec3(JSContext* cx, JS::HandleValue v, std::vector<cocos2d::Vec3>* ret);
bool jsval_to_std_vector_V3F_C4B_T2F(JSContext* cx, JS::HandleValue v, std::vector<cocos2d::V3F_C4B_T2F>* ret);
// A new[] array of the points (read as jsval_to_Point reads them) that the
// caller deletes with delete[]; nothing is handed over on failure.
bool jsval_to_array_of_Vec2(JSContext* cx, JS::HandleValue v, cocos2d::Vec2** points, int* numPoints);
// Null and undefined succeed, leaving the map as it was; string-named
// properties with string values.
bool jsval_to_std_map_string_string(JSContext* cx, JS::HandleValue v, std::map<std::string, std::string>* ret);

// JS null for none and byte values.
JS::Value Value_to_jsval(JSContext* cx, const cocos2d::Value& v);
JS::Value ValueVector_to_jsval(JSContext* cx, const cocos2d::ValueVector& v);
// Arrays carrying one named property per entry, so index-like keys set
// elements (and the length).
JS::Value ValueMap_to_jsval(JSContext* cx, const cocos2d::ValueMap& v);
JS::Value ValueMapIntKey_to_jsval(JSContext* cx, const cocos2d::ValueMapIntKey& v);
// A null array gives an empty JS array, a null dictionary an empty object.
JS::Value CCArray_to_jsval(JSContext* cx, cocos2d::__Array* array);
JS::Value CCDictionary_to_jsval(JSContext* cx, cocos2d::__Dictionary* dict);
JS::Value std_vector_string_to_jsval(JSContext* cx, const std::vector<std::string>& v);
JS::Value string_vector_to_jsval(JSContext* cx, const std::vector<std::string>& v);
JS::Value std_vector_int_to_jsval(JSContext* cx, const std::vector<int>& v);
JS::Value std_vector_float_to_jsval(JSContext* cx, const std::vector<float>& v);
JS::Value std_vector_Vec2_to_jsval(JSContext* cx, const std::vector<cocos2d::Vec2>& v);
JS::Value std_vector_Vec3_to_jsval(JSContext* cx, const std::vector<cocos2d::Vec3>& v);
// Skips the empty key.
JS::Value std_map_string_string_to_jsval(JSContext* cx, const std::map<std::string, std::string>& v);
