#pragma once

// What scripts ask a space and a body through a function of theirs: the
// walks over a space's bodies, shapes and constraints and over a body's
// shapes, constraints and arbiters, the four queries that report each shape
// found, and the two that give only the first or nearest hit as a new
// query record.
//
// The walks and callback queries are rows of the wrapper pattern
// (cp_binder.h) over the adapters below, whose last argument is the script's
// function: every other argument is converted before Chipmunk runs. The
// function gets the JS object of each object reported, with a null `this`,
// in the main global's realm; objects that no script has a JS object for
// (made through handles, arbiters no handler has shown) are skipped. While
// Chipmunk walks or searches a space the space is locked: changes to it go
// through addPostStepCallback, which runs them when the walk ends. An
// exception thrown by the function is set aside while the walk goes on, and
// the native then fails with the first one.

#include <jsapi.h>

#include "chipmunk/chipmunk62.h"
#include "chipmunk/cp_binder.h"

namespace cpq {

inline constexpr char kSource[] = "..\\manual\\chipmunk\\js_bindings_chipmunk_manual";

// The rows of the hand-written members, logged from the manual bindings'
// source.
using SpaceRows = cpb::Table<jsb::Name{"JSB_cpSpace", kSource}>;
using BodyRows = cpb::Table<jsb::Name{"JSB_cpBody", kSource}>;

using cpb::ScriptFunction;
using cp62::cpGroup;
using cp62::cpLayers;

void spaceEachBody(cpSpace* space, ScriptFunction f);
// Static shapes included.
void spaceEachShape(cpSpace* space, ScriptFunction f);
void spaceEachConstraint(cpSpace* space, ScriptFunction f);

// Chipmunk does not lock anything while it walks a body's lists, so these
// take the list first and then report each object that is still alive.
void bodyEachShape(cpBody* body, ScriptFunction f);
void bodyEachConstraint(cpBody* body, ScriptFunction f);
void bodyEachArbiter(cpBody* body, ScriptFunction f);

// f(shape)
void pointQuery(cpSpace* space, cpVect point, cpLayers layers, cpGroup group, ScriptFunction f);
// f(shape)
void bbQuery(cpSpace* space, cpBB bb, cpLayers layers, cpGroup group, ScriptFunction f);
// f(shape, distance, nearest point {x, y})
void nearestPointQuery(cpSpace* space, cpVect point, cpFloat maxDistance, cpLayers layers, cpGroup group,
                       ScriptFunction f);
// f(shape, t, normal {x, y})
void segmentQuery(cpSpace* space, cpVect start, cpVect end, cpLayers layers, cpGroup group, ScriptFunction f);

}  // namespace cpq

// space.segmentQueryFirst(start, end, layers, group) and
// space.nearestPointQueryNearest(point, maxDistance, layers, group): a new
// cp.SegmentQueryInfo or cp.NearestPointQueryInfo owning its record, or
// null when nothing is hit. Missing arguments read as undefined.
bool JSB_cpSpace_segmentQueryFirst(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_nearestPointQueryNearest(JSContext* cx, unsigned argc, JS::Value* vp);

// A hand-written member of the wrapper pattern; its script name is `script`.
#define CP_SPACE_WALK(script, adapter) cpq::SpaceRows::method<#script, &cpq::adapter>(#script)
#define CP_BODY_WALK(script, adapter) cpq::BodyRows::method<#script, &cpq::adapter>(#script)
