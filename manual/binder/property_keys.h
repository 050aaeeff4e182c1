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

#include "binder/names.h"

namespace jsb {

// Counts the runtimes the host has made and destroyed (setHost): keys
// pinned in one are never used in the next, even at the same context address.
inline uint64_t runtimeGeneration = 1;

// Atomizes and pins `name`; false with an exception pending when it cannot.
bool pinKey(JSContext* cx, const char* name, JS::PropertyKey* out);

// One name's key and the runtime it was pinned in.
struct PinnedKey {
    JS::PropertyKey key;
    JSContext* context = nullptr;
    uint64_t generation = 0;

    // Pins `name` in the runtime of `cx`; out of line, as it runs once.
    [[gnu::noinline]] bool pin(JSContext* cx, const char* name, JS::PropertyKey* out) {
        if (!pinKey(cx, name, &key)) return false;
        context = cx;
        generation = runtimeGeneration;
        *out = key;
        return true;
    }
};

// Read on every property access of the conversions: the test of the pinned
// key stays inline in them.
template <Name Key>
[[gnu::always_inline]] inline bool pinnedKey(JSContext* cx, JS::PropertyKey* out) {
    static PinnedKey pinned;
    if (pinned.context == cx && pinned.generation == runtimeGeneration) [[likely]] {
        *out = pinned.key;
        return true;
    }
    return pinned.pin(cx, Key.text, out);
}

}  // namespace jsb
