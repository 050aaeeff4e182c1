#pragma once

// The flat functions on cp: Chipmunk function by function, its objects
// (spaces, bodies, shapes, constraints, arbiters) passed as handles, the
// numbers that jsval_to_opaque reads and opaque_to_jsval writes, the same
// ids that getHandle gives for the cp class objects. They neither find nor
// make JS objects and take no roots.
//
// Each native accepts exactly as many arguments as its Chipmunk function
// takes (only "pivotJointNew" takes 3 or 4: with 4 it is "pivotJointNew2"),
// converts every one in order whatever became of those before it, refuses
// a handle that names no live object of the parameter's kind, a destroyed
// object (but the free functions take one), and whatever the 6.2 layer
// refuses (a broken Chipmunk precondition: a joint accessor on another kind
// of joint, an object added twice, a change to a locked space ...), with
// "Error processing arguments"; then it calls the function once and converts
// the result by its C type: objects as handles (0 for none; only
// "spacePointQueryFirst" gives null), Chipmunk booleans as 0 and 1, layers
// and timestamps unsigned.
//
// Objects are handed back to Chipmunk ("bodyFree", "shapeDestroy", ...)
// only when nothing else holds them: a cp class object that owns one, a
// space that holds one, or shapes and constraints attached to a body make
// the free and destroy functions refuse it. Freeing a space takes its
// members out first. A removal from a space lets go of the member's JS
// object if a cp.Space method had added it.

#include <jsapi.h>

#include <cstddef>

// The flat natives in the ASCII order of their C names ("arbiterGetCount"
// ... "vunrotate"), ended by JS_FS_END, each enumerable and permanent.
const JSFunctionSpec* cpFlatFunctions();
std::size_t cpFlatFunctionCount();
