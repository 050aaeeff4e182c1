#pragma once

// Property names the conversions read and write on every call (a point's
// "x", a colour's "r"), atomized and pinned once per runtime. A name given as
// a C string is atomized again on each JS_GetProperty, which cost more than
// the rest of a bound call.
//
//   JS::PropertyKey x;
//   if (!jsb::pinnedKey<"x">(cx, &x)) return false;
//   JS_GetPropertyById(cx, obj, JS::HandleId::fromMarkedLocation(&x), &value);
//
// A pinned atom is never collected nor moved, so its key needs no root.

#include <jsapi.h>

#include <cstdint>

#include "jsb_name.h"

namespace jsb {

// Counts the runtimes the host has made and destroyed (setHost): keys
// pinned in one are never used in the next, even at the same context address.
inline uint64_t runtimeGeneration = 1;

// Atomizes and pins `name`; false with an exception pending when it cannot.
bool pinKey(JSContext* cx, const char* name, JS::PropertyKey* out);

template <Name Key>
bool pinnedKey(JSContext* cx, JS::PropertyKey* out) {
    static JS::PropertyKey key;
    static JSContext* keyContext = nullptr;
    static uint64_t keyGeneration = 0;
    if (keyContext != cx || keyGeneration != runtimeGeneration) {
        if (!pinKey(cx, Key.text, &key)) return false;
        keyContext = cx;
        keyGeneration = runtimeGeneration;
    }
    *out = key;
    return true;
}

}  // namespace jsb
