/*
 * Turns script values into a raw data pointer and a count that natives can pass to the engine. The
 * three readers share one course: toObject makes an object of the value, a class check refuses
 * what does not fit, and the storage address and size go to the out parameters. The first two
 * readers only ever point into script memory. The third can also convert a plain array, and then
 * points into a FrameBuffer instead.
 */
#include "binder/typed_arrays.h"

#include <js/Array.h>
#include <js/ArrayBuffer.h>
#include <js/Conversions.h>
#include <js/SharedArrayBuffer.h>
#include <js/experimental/TypedData.h>

#include <cstring>
#include <vector>

#include "base/Ref.h"
#include "binder/errors.h"

namespace {

using jsb::kConversionsSource;

// Element storage for a plain array handed where a typed array is expected:
// released with the frame's autorelease pool.
class FrameBuffer : public cocos2d::Ref {
public:
    // The new object's single reference goes to the autorelease pool, so a caller must not release
    // it, and must retain it to keep the bytes past the pool's next clearing.
    static FrameBuffer* create(std::size_t bytes) {
        auto* buffer = new FrameBuffer();
        buffer->_bytes.resize(bytes);
        buffer->autorelease();
        return buffer;
    }
    void* data() { return _bytes.data(); }

private:
    // Sized once in create and not resized later, so the address data() gives holds for the
    // object's whole life.
    std::vector<unsigned char> _bytes;
};

// Primitives other than null and undefined are boxed, as the script
// engine's ToObject does.
bool toObject(JSContext* cx, JS::HandleValue v, JS::MutableHandleObject obj, const char* function) {
    // Boxing lets a primitive such as 5 through to the caller's class check, so it fails with that
    // reader's own message; only null, undefined or a failed boxing end here.
    if (v.isNullOrUndefined() || !JS_ValueToObject(cx, v, obj) || !obj)
        return jsb::fail(cx, {function, "", kConversionsSource}, "Error converting value to object");
    return true;
}

}  // namespace

// The count is in bytes whatever the element type: a Float32Array of 3 elements gives 12.
bool JSB_get_arraybufferview_dataptr(JSContext* cx, JS::HandleValue v, std::size_t* count, void** data) {
    JS::RootedObject obj(cx);
    if (!toObject(cx, v, &obj, "JSB_get_arraybufferview_dataptr")) return false;
    if (!JS_IsArrayBufferViewObject(obj) || JS::IsArrayBufferViewShared(obj))
        return jsb::fail(cx, {"JSB_get_arraybufferview_dataptr", "", kConversionsSource},
                         "Not an ArrayBufferView object");
    // Covers only the reads up to the return. The caller holds the pointer with no such guard, so
    // nothing that can collect may run before it is used.
    JS::AutoCheckCannotGC nogc;
    bool shared = false;
    *data = JS_GetArrayBufferViewData(obj, &shared, nogc);
    *count = JS_GetArrayBufferViewByteLength(obj);
    return true;
}

bool JSB_get_arraybuffer_dataptr(JSContext* cx, JS::HandleValue v, std::size_t* count, void** data) {
    JS::RootedObject obj(cx);
    if (!toObject(cx, v, &obj, "JSB_get_arraybuffer_dataptr")) return false;
    // Shared memory is another class (SharedArrayBuffer), no ArrayBuffer.
    if (!JS::IsArrayBufferObject(obj))
        return jsb::fail(cx, {"JSB_get_arraybuffer_dataptr", "", kConversionsSource}, "Not an ArrayBuffer object");
    JS::AutoCheckCannotGC nogc;
    bool shared = false;
    uint8_t* bytes = nullptr;
    JS::GetArrayBufferLengthAndData(obj, count, &shared, &bytes);
    *data = bytes;
    return true;
}

bool JSB_jsval_typedarray_to_dataptr(JSContext* cx, JS::HandleValue v, std::size_t* count, void** data,
                                     js::Scalar::Type expected) {
    static const char name[] = "JSB_jsval_typedarray_to_dataptr";
    JS::RootedObject obj(cx);
    if (!toObject(cx, v, &obj, name)) return false;

    // A data view or a shared typed array does not enter this branch; being no plain array either,
    // it reaches the error at the end.
    if (JS_IsTypedArrayObject(obj) && !JS::IsArrayBufferViewShared(obj)) {
        *count = JS_GetTypedArrayLength(obj);
        // The count is already written when this check fails, so callers may use the out
        // parameters only after a true result.
        if (JS_GetArrayBufferViewType(obj) != expected)
            return jsb::fail(cx, {name, "", kConversionsSource}, "TypedArray type different than expected type");
        switch (expected) {
            case js::Scalar::Int8: case js::Scalar::Uint8:
            case js::Scalar::Int16: case js::Scalar::Uint16:
            case js::Scalar::Int32: case js::Scalar::Uint32:
            case js::Scalar::Float32: {
                JS::AutoCheckCannotGC nogc;
                bool shared = false;
                *data = JS_GetArrayBufferViewData(obj, &shared, nogc);
                return true;
            }
            default:
                return jsb::fail(cx, {name, "", kConversionsSource}, "Unsupported typedarray type");
        }
    }

    bool isArray = false;
    if (JS::IsArrayObject(cx, obj, &isArray) && isArray) {
        // The buffer has 4 bytes for each element, so the 8-bit and 16-bit types that a typed
        // array may have are refused for a plain one.
        if (expected != js::Scalar::Int32 && expected != js::Scalar::Uint32 && expected != js::Scalar::Float32)
            return jsb::fail(cx, {name, "", kConversionsSource}, "Unsupported typedarray type");
        uint32_t length = 0;
        if (!JS::GetArrayLength(cx, obj, &length)) return false;
        if (length > kMaxTypedArraySequenceLength)
            return jsb::fail(cx, {name, "", kConversionsSource}, "Object shall be a TypedArray or Sequence");
        FrameBuffer* buffer = FrameBuffer::create(static_cast<std::size_t>(length) * 4);
        JS::RootedValue element(cx);
        for (uint32_t i = 0; i < length; ++i) {
            // Can run script through a getter, and the length is not read again: an element
            // removed meanwhile, like a hole, normally reads as undefined, which is stored as NaN
            // for Float32 and 0 for the integer types.
            if (!JS_GetElement(cx, obj, i, &element)) return false;
            unsigned char* slot = static_cast<unsigned char*>(buffer->data()) + i * 4;
            if (expected == js::Scalar::Float32) {
                double d;
                if (!JS::ToNumber(cx, element, &d)) return false;
                float f = static_cast<float>(d);
                std::memcpy(slot, &f, 4);
            } else {
                int32_t n;
                // Serves Uint32 as well, because ToInt32 wraps modulo 2^32 and keeps the bits:
                // 4294967295 becomes -1, whose four bytes read back as 4294967295.
                if (!JS::ToInt32(cx, element, &n)) return false;
                std::memcpy(slot, &n, 4);
            }
        }
        *count = length;
        *data = buffer->data();
        return true;
    }
    return jsb::fail(cx, {name, "", kConversionsSource}, "Object shall be a TypedArray or Sequence");
}
