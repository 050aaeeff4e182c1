#pragma once

// Raw data of a script's typed arrays, for natives that hand it to the engine
// (vertex data, uniforms, buffer uploads) without copying.
//
// The pointers point into the script engine's own storage: a collection can
// move or free it, so a native takes the pointer after all its other
// conversions and uses it at once.

#include <jsapi.h>
#include <js/ScalarType.h>

#include <cstddef>
#include <cstdint>

// Any ArrayBufferView (typed arrays, data views) over unshared memory: its
// data and byte length. A view of shared memory is refused as any other
// object that is no view: its bytes may change under the engine's feet.
bool JSB_get_arraybufferview_dataptr(JSContext* cx, JS::HandleValue v, std::size_t* count, void** data);
// An ArrayBuffer (not a shared one, refused as the views are): its data and
// byte length; a detached buffer gives a null pointer and 0.
bool JSB_get_arraybuffer_dataptr(JSContext* cx, JS::HandleValue v, std::size_t* count, void** data);

// A typed array of the expected element type over unshared memory (a shared
// one is refused as any other object that is neither typed array nor plain
// array): its data and element count. A
// plain array is accepted for Int32, Uint32 and Float32: its elements are
// converted into a buffer that lives until the end of the frame. A plain
// array longer than kMaxTypedArraySequenceLength is refused as no sequence
// ("Object shall be a TypedArray or Sequence"): its length is a script's to
// choose, and a sparse one of 2^32 - 1 elements would ask for 16 GiB.
constexpr uint32_t kMaxTypedArraySequenceLength = 1u << 24;
bool JSB_jsval_typedarray_to_dataptr(JSContext* cx, JS::HandleValue v, std::size_t* count, void** data,
                                     js::Scalar::Type expected);
