#pragma once

// The hand-written members of the cp classes: cp.Base, the cp.Body
// constructor, a body's user data and an arbiter's two bodies and two
// shapes. User data and the arbiter's pairs come in two forms: methods of
// the objects (results are JS objects) and functions on cp taking the C
// object's handle (results are handles).

#include <jsapi.h>

#include <cstddef>

// cp.Base: a wrapper of any Chipmunk object by its handle, borrowing it.
extern const JSClass JSB_cpBase_class;
extern const JSFunctionSpec JSB_cpBase_methods[];
bool JSB_cpBase_constructor(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpBase_getHandle(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpBase_setHandle(JSContext* cx, unsigned argc, JS::Value* vp);

// new cp.Body(mass, moment): static (and borrowed) for two +Infinity, going
// once nothing uses it (cp62::bodyFreeWhenUnused), else owned: kinematic for
// an infinite mass alone, dynamic otherwise; a NaN, zero or negative mass or
// moment is refused.
bool JSB_cpBody_constructor(JSContext* cx, unsigned argc, JS::Value* vp);

// User data: an object (a primitive is stored as its wrapper object) or
// none, kept alive while it is stored.
bool JSB_cpBody_getUserData(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpBody_setUserData(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpBodyGetUserData(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpBodySetUserData(JSContext* cx, unsigned argc, JS::Value* vp);
// Traces the user data of the body an owning cp.Body object stands for: the
// trace hook of cp.Body.
void JSB_cpBody_trace(JSTracer* trc, JSObject* obj);
// How many bodies have user data (for tests).
std::size_t cpUserDataCount();

// The arbiter's bodies and shapes, in the order of the collision types of
// the handler being called.
bool JSB_cpArbiter_getBodies(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpArbiter_getShapes(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpArbiterGetBodies(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpArbiterGetShapes(JSContext* cx, unsigned argc, JS::Value* vp);

// What the cp bindings keep beside the JS heap, set up for a new context
// and let go before it is destroyed (the script host calls both).
void cpBindingsAttach(JSContext* cx);
void cpBindingsDetach(JSContext* cx);
