#pragma once

// Chipmunk's polygon functions on cp, and the cp.PolyShape constructor: a
// polygon's vertices come as one flat array [x0, y0, x1, y1, ...].
//
//   cp.areaForPoly(verts)                    positive for a clockwise polygon
//   cp.centroidForPoly(verts)                {x, y}
//   cp.momentForPoly(mass, verts, offset)    a number
//   cp.recenterPoly(...)                     ends the calling script
//   new cp.PolyShape(body, verts, offset)    a shape owned by its object
//
// A failed conversion raises its own message (the native's is logged after
// it). The constructor takes only what 6.2 took: a convex polygon wound
// clockwise, refused otherwise with "Error processing arguments".

#include <jsapi.h>

bool JSB_cpAreaForPoly(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpCentroidForPoly(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpMomentForPoly(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpRecenterPoly(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpPolyShape_constructor(JSContext* cx, unsigned argc, JS::Value* vp);
