#pragma once

// The accessor properties of the cp classes: fields of the Chipmunk objects
// that 6.2 scripts read (and some write) directly, as getters and setters on
// the class prototypes.
//
// An accessor takes the object in the this-slot itself (a non-object `this`
// is "Invalid jsthis object"), refuses an object that stands for no live
// Chipmunk object of its class's kinds ("Invalid private object") or a
// destroyed one, and checks no argument count; a setter converts its one
// value (undefined when none is given) as the method wrappers do and fails
// with the conversion when it does not convert, leaving the field as it was.
// An arbiter's shapes and bodies are the objects already paired with them:
// without one, the reading script ends (uncatchably, with its one line on
// standard error).

#include <jsapi.h>

extern const JSPropertySpec JSB_cpArbiter_properties[];
extern const JSPropertySpec JSB_cpBody_properties[];
extern const JSPropertySpec JSB_cpShape_properties[];
extern const JSPropertySpec JSB_cpSegmentShape_properties[];
extern const JSPropertySpec JSB_cpPolyShape_properties[];
extern const JSPropertySpec JSB_cpSegmentQueryInfo_properties[];
extern const JSPropertySpec JSB_cpNearestPointQueryInfo_properties[];
extern const JSPropertySpec JSB_cpSplittingPlane_properties[];
