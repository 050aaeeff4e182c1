#pragma once

// What a cp.Space keeps for scripts: its members' JS objects (alive while
// they are in it), the functions queued with addPostStepCallback, its
// collision handlers, and its teardown when its JS object is collected.
//
// Everything kept lives in tables here, so that a finalizer can drop it
// without calling the script engine. A space's owning cp.Space object
// traces its entries; those of a space without one (made through handles)
// are roots, traced by one extra-roots tracer:
//   - a member added through the object form: its JS object, until it is
//     removed, freed, or its space is taken apart;
//   - a queued post-step function, until Chipmunk has run it (or dropped
//     it with its space);
//   - a collision handler's functions and its `this` (unless that is the
//     space's own object, which only the record's space may keep alive).
//
// Chipmunk calls scripts only from inside calls that natives make (steps,
// removals, queries, iterations). Such a native holds a cpb::ScriptCalls
// while it calls Chipmunk: an exception thrown by a script function is set
// aside while Chipmunk goes on (later callbacks still run), and the native
// then fails with the first one.

#include <jsapi.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "chipmunk/chipmunk_handles.h"

struct cpSpace;

// The live C objects of `kinds` that a live wrapper owns (the table of
// bridge/c_pointer_table.h).
std::vector<void*> c_pointer_table_owned(CPKinds kinds);

// --- cp.Space members, post-step callbacks and collision handlers ----------------

bool JSB_cpSpace_addBody(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_addShape(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_addStaticShape(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_addConstraint(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_removeBody(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_removeShape(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_removeStaticShape(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_removeConstraint(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_addPostStepCallback(JSContext* cx, unsigned argc, JS::Value* vp);

bool JSB_cpSpace_addCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_setDefaultCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_removeCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpaceAddCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpaceRemoveCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp);

// The finalizer of cp.Space. An owning object takes its space apart: the
// collision handlers (Chipmunk's own functions back first), the members'
// roots, the queued post-step functions, then the space itself. A space
// that Chipmunk is still working on calls no more scripts and is taken
// apart once the outermost native working on it returns.
void JSB_cpSpace_finalize(JS::GCContext* gcx, JSObject* obj);
// The trace hook of cp.Space: an owning object keeps what its space keeps
// (members, handler functions, queued post-step functions) alive, so that
// those that refer back to the space keep neither alive for ever.
void JSB_cpSpace_trace(JSTracer* trc, JSObject* obj);
// An owning object stops owning its space (setHandle): the space's entries
// are roots from then on.
void cpSpaceDisowned(const void* space);

// The key of a collision-type pair, as 6.2's bindings hashed it:
// m + s(s+1)/2 for s = a + b and m the larger, in unsigned 32-bit
// arithmetic; the same for (a, b) and (b, a). A record is found by its
// space, its kind and its pair; the key only groups records.
uint32_t cpCollisionHandlerKey(uint32_t a, uint32_t b);

// What the tables hold (for tests): collision handler records, the
// functions and `this` objects they keep alive, member roots, post-step
// records (queued or due), and spaces waiting to be taken apart.
struct CPSpaceTables {
    std::size_t handlers = 0;
    std::size_t handlerRoots = 0;
    std::size_t memberRoots = 0;
    std::size_t postSteps = 0;
    std::size_t waitingSpaces = 0;
};
CPSpaceTables cpSpaceTables();

// A member left its space by a road that takes no roots (the functions on
// handles): its root, if it had one, goes.
void cpSpaceMemberLeft(const void* member);

// Runtime life: the tracer and the handle observer with the context; every
// live space owned by a cp.Space object taken apart, and every root and
// record released, before the context goes.
void cpSpacesAttach(JSContext* cx);
void cpSpacesTakeApartAll();
void cpSpacesDetach(JSContext* cx);

namespace cpb {

// Held by a native while it calls Chipmunk, which may call scripts.
//   cpb::ScriptCalls calls(cx);
//   cp62::cpSpaceStep(space, dt);
//   if (!calls.finish()) return false;
// Nested natives (a step inside a callback) each see only their own
// callbacks' failures.
class ScriptCalls {
public:
    explicit ScriptCalls(JSContext* cx);
    ~ScriptCalls();
    ScriptCalls(const ScriptCalls&) = delete;
    ScriptCalls& operator=(const ScriptCalls&) = delete;

    // Once Chipmunk has returned: the outermost one first takes apart the
    // spaces that waited and runs the post-step functions that could not
    // run during a collection. False when a callback failed: with its first
    // exception pending, or nothing pending when a script was ended.
    [[nodiscard]] bool finish();

private:
    JSContext* _cx;
    std::optional<JS::RootedValue> _outer;
    bool _outerEnded = false;
};

// Calls a script function for Chipmunk, in the main global's realm. A
// failure is set aside for the ScriptCalls in force (reported at once when
// there is none) and gives false. Scripts are not called during a
// collection or once a script was ended in this ScriptCalls: false.
bool callScriptForChipmunk(JS::HandleValue thisv, JS::HandleValue function, const JS::HandleValueArray& args,
                           JS::MutableHandleValue rval);
// Whether a callback may call a script now (not inside a collection, a
// runtime is up).
bool scriptsCallable();

}  // namespace cpb
