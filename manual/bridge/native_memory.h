#pragma once

// Native memory that waits for the collection of a JS object. The script
// engine schedules collections by the memory they can free, but sees only
// its own: a game that makes and drops such objects every frame would grow
// until the JS heap alone asked for a collection (tens of MiB). So the
// engine is told of that memory (its associated-memory accounting), and a
// collection is started once the memory told has grown by half over what the
// last collection left, and by 1 MiB at least: a game's scale, not a browser
// tab's (the engine's own malloc trigger starts at 57 MiB).
//
// Told only for what a collection frees: a native its JS object owns (a weak
// pairing, a Chipmunk object its wrapper owns) and a wrapper's own record. A
// reference-counted native goes with its last reference whatever the
// collector does: its size would only run collections that free nothing.

#include <jsapi.h>

#include <cstddef>

// Tells that `obj` holds `bytes` of native memory; gives the bytes told,
// which whoever told them takes back with removeNativeMemory, with the same
// object, before or while it is finalized. An object in the nursery (which no
// finalizer follows) is told nothing: 0.
std::size_t addNativeMemory(JSObject* obj, std::size_t bytes);
void removeNativeMemory(JSObject* obj, std::size_t bytes);
// Bytes told and not yet taken back, across every object.
std::size_t nativeMemoryTold();

// Starts collections as the memory told grows, while `cx` lives: at the
// script's next interrupt check after the memory passes its mark (where a
// collection may run; a native that pairs an object may not collect).
void attachNativeMemory(JSContext* cx);
void detachNativeMemory(JSContext* cx);
