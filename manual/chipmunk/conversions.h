#pragma once

// Chipmunk's vectors, boxes and vertex lists to and from script values: a
// vector is {x, y}, a box {l, b, r, t}, a polygon's vertices one flat array
// [x0, y0, x1, y1, ...]. The conversions from script write their outputs only
// on success; their failures log and raise as the natives' do.

#include <jsapi.h>

#include <vector>

#include "chipmunk/chipmunk62.h"

// Any value the engine makes an object of: "x" and "y" through ToNumber,
// missing ones NaN. Null and undefined fail with "Not a valid JS object".
bool jsval_to_cpVect(JSContext* cx, JS::HandleValue v, cpVect* ret);
// "l", "b", "r" and "t" through ToNumber.
bool jsval_to_cpBB(JSContext* cx, JS::HandleValue v, cpBB* ret);
// An array of even length, at most kMaxTypedArraySequenceLength elements,
// each through ToNumber, as vertices.
bool jsval_to_array_of_cpvect(JSContext* cx, JS::HandleValue v, std::vector<cpVect>* verts);

// A new object with the enumerable, permanent number properties "x" and "y"
// ("l", "b", "r", "t" for a box); undefined when it cannot be made.
JS::Value cpVect_to_jsval(JSContext* cx, cpVect v);
JS::Value cpBB_to_jsval(JSContext* cx, cpBB bb);
