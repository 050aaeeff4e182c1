/*
 * Turns Chipmunk's walk and query callbacks into calls of a script function, and two first-hit
 * queries into script objects that own their result record. The adapters in cpq hand Chipmunk the
 * address of their own ScriptFunction parameter as the data pointer; a small callback per
 * signature passes it on to report, which looks up the script object paired with the reported
 * pointer and calls the function with it. The first-hit natives convert their arguments, check the
 * space again, run the query on a new record, then either pair that record with a new object or
 * release it.
 */
#include "chipmunk/query_natives.h"

#include <js/Wrapper.h>

#include "binder/errors.h"
#include "bridge/c_pointer_table.h"
#include "chipmunk/conversions.h"
#include "chipmunk/space_natives.h"
#include "host/script_context.h"

namespace {

using cpb::kSpaceKind;
using cpb::manualSite;

// A NaN computed by Chipmunk may carry any payload bits, and engines that pack type tags into NaNs
// could read those as another kind of value, so it is made canonical first.
JS::Value valueOf(JSContext*, cpFloat d) { return JS::NumberValue(JS::CanonicalizeNaN(d)); }
JS::Value valueOf(JSContext* cx, cpVect v) { return cpVect_to_jsval(cx, v); }

// Calls the script's function with the JS object of `object`, then `extra`;
// an object without one is skipped. A failure is set aside by
// callScriptForChipmunk for the native's ScriptCalls.
template <class... Extra>
void report(void* data, const void* object, Extra... extra) {
    if (!cpb::scriptsCallable()) return;
    JSObject* wrapper = c_pointer_table_find(const_cast<void*>(object));
    // Only this object is passed over; the walk goes on with the next one.
    if (!wrapper) return;
    JSContext* cx = jsb::hostContext();
    JS::RootedValueArray<1 + sizeof...(Extra)> args(cx);
    // The object goes into the rooted array before anything below can allocate: converting a
    // vector makes a new object, and a collection then could move or free what a bare pointer
    // refers to.
    args[0].setObject(*wrapper);
    jsb::AutoHostRealm realm(cx);
    // Slot 0 holds the object, so the extras start at 1. The comma fold runs left to right, which
    // keeps their order: for a nearest-point hit, distance lands in args[1] and the point in
    // args[2].
    std::size_t i = 1;
    ((args[i++].set(valueOf(cx, extra))), ...);
    // The paired object may belong to another compartment than the host realm entered above, and a
    // call may only take values of the current one.
    for (std::size_t k = 0; k < args.length(); ++k)
        if (!JS_WrapValue(cx, args[k])) return;
    // The function's return value is dropped, so a script cannot stop a walk or query by returning
    // something.
    JS::RootedValue rval(cx);
    (void)cpb::callScriptForChipmunk(JS::NullHandleValue, static_cast<cpb::ScriptFunction*>(data)->value(), args,
                                     &rval);
}

// --- what Chipmunk calls -----------------------------------------------------------

void mySpaceEachBody(cpBody* body, void* data) { report(data, body); }
void mySpaceEachShape(cpShape* shape, void* data) { report(data, shape); }
void mySpaceEachConstraint(cpConstraint* constraint, void* data) { report(data, constraint); }
void myBodyEachArbiter(cpBody*, cpArbiter* arb, void* data) { report(data, arb); }
void myBodyEachShape(cpBody*, cpShape* shape, void* data) { report(data, shape); }
void myBodyEachConstraint(cpBody*, cpConstraint* constraint, void* data) { report(data, constraint); }
void myShapeQuery(cpShape* shape, void* data) { report(data, shape); }
void myNearestPointQuery(cpShape* shape, cpFloat distance, cpVect point, void* data) {
    report(data, shape, distance, point);
}
void mySegmentQuery(cpShape* shape, cpFloat t, cpVect n, void* data) { report(data, shape, t, n); }

// --- first hits ------------------------------------------------------------------------

// The space of `this` and the four arguments (undefined where missing),
// converted as P says; null after a failure, which it reports.
template <class P>
cpSpace* firstHitArguments(JSContext* cx, const JS::CallArgs& args, const jsb::Site& s,
                           typename P::Storage& storage) {
    JS::RootedObject thisObj(cx);
    auto* space = static_cast<cpSpace*>(cpb::thisCObject(cx, args, s, kSpaceKind, &thisObj));
    if (!space) return nullptr;
    // Exactly P::arity values are converted whatever the call passed: segmentQueryFirst(a, b)
    // converts a, b, undefined, undefined, and a fifth argument is ignored.
    JS::RootedValueArray<P::arity> values(cx);
    for (unsigned i = 0; i < P::arity; ++i) values[i].set(args.get(i));
    bool ok = cpb::convertAll<P>(cx, values, storage);
    // Reading the arguments may have run a script that freed the space.
    if (cpb::usableObject(thisObj, kSpaceKind) != space) {
        // Tells two cases apart: the object no longer stands for this space at all, or it still
        // does but usableObject refuses it, which counts as a bad argument.
        if (get_c_pointer_proxy(thisObj) == nullptr || get_c_pointer_proxy(thisObj)->live(kSpaceKind) != space)
            (void)jsb::fail(cx, s, cpb::kNoObject);
        else
            (void)jsb::argumentError(cx, s);
        return nullptr;
    }
    // Tested only after the space, so when a conversion both fails and loses the space, the lost
    // space is what gets reported.
    if (!ok) {
        (void)jsb::argumentError(cx, s);
        return nullptr;
    }
    return space;
}

// Runs `query` with a new zeroed record of `Info`; a hit gives a new object
// of class `c` owning the record, a miss null.
template <class Info, class Query>
bool firstHit(JSContext* cx, const JS::CallArgs& args, const jsb::Site& s, cpSpace* space, CPClass c,
              Info* (*make)(), void (*release)(Info*), Query query) {
    Info* info = make();
    // A refusal left over from an earlier call would otherwise be taken for this query's.
    cp62::clearRefusal();
    // Unlocking the space runs the post-step functions queued before.
    cpb::ScriptCalls scriptCalls(cx);
    cpShape* hit = query(space, info);
    bool refused = cp62::takeRefusal() != nullptr;
    bool called = scriptCalls.finish();
    // A script failure wins over a refusal, and a refusal over a miss. Even a real hit is given up
    // when a post-step function failed, and in each of these cases no object owns the record yet,
    // so it is released here.
    if (!called || refused || !hit) {
        release(info);
        if (!called) return false;
        if (refused) return jsb::argumentError(cx, s);
        args.rval().setNull();
        return true;
    }
    JS::RootedObject obj(cx, cpb::newObjectOf(cx, c));
    if (!obj) {
        release(info);
        return false;
    }
    // From here the object owns the record, so nothing below may release it. The table entry lets
    // a later lookup by the record's address find this same object.
    set_c_pointer_proxy(obj, info, 0);
    c_pointer_table_add(obj, info);
    args.rval().setObject(*obj);
    return true;
}

// A first-hit query native: the space and its arguments (X, Y, layers,
// group), then `query` of them on a new record (firstHit).
template <const char* Name, CPClass C, class X, class Y, class Info>
bool firstHitNative(JSContext* cx, unsigned argc, JS::Value* vp, Info* (*make)(), void (*release)(Info*),
                    cpShape* (*query)(cpSpace*, X, Y, cp62::cpLayers, cp62::cpGroup, Info*)) {
    constexpr jsb::Site s = manualSite(Name);
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    using P = cpb::Params<X, Y, cp62::cpLayers, cp62::cpGroup>;
    typename P::Storage a{};
    cpSpace* space = firstHitArguments<P>(cx, args, s, a);
    // A null space has already reported its error, so the short circuit just returns false. The
    // lambda may capture the storage by reference because firstHit runs it before returning.
    return space && firstHit(cx, args, s, space, C, make, release, [&](cpSpace* sp, Info* info) {
               return query(sp, std::get<0>(a), std::get<1>(a), std::get<2>(a), cp62::cpGroup(std::get<3>(a)), info);
           });
}

// These are named arrays because a string literal cannot be a template argument.
constexpr char kSegmentQueryFirst[] = "JSB_cpSpace_segmentQueryFirst";
constexpr char kNearestPointQueryNearest[] = "JSB_cpSpace_nearestPointQueryNearest";

}  // namespace

namespace cpq {

// Passing the address of the parameter f works because the callbacks run before Chipmunk's
// function returns; the pointer must not be kept beyond that.
void spaceEachBody(cpSpace* space, ScriptFunction f) { cp62::cpSpaceEachBody(space, mySpaceEachBody, &f); }
void spaceEachShape(cpSpace* space, ScriptFunction f) { cp62::cpSpaceEachShape(space, mySpaceEachShape, &f); }
void spaceEachConstraint(cpSpace* space, ScriptFunction f) {
    cp62::cpSpaceEachConstraint(space, mySpaceEachConstraint, &f);
}

void bodyEachShape(cpBody* body, ScriptFunction f) { cp62::cpBodyEachShape(body, myBodyEachShape, &f); }
void bodyEachConstraint(cpBody* body, ScriptFunction f) {
    cp62::cpBodyEachConstraint(body, myBodyEachConstraint, &f);
}
void bodyEachArbiter(cpBody* body, ScriptFunction f) { cp62::cpBodyEachArbiter(body, myBodyEachArbiter, &f); }

void pointQuery(cpSpace* space, cpVect point, cpLayers layers, cpGroup group, ScriptFunction f) {
    cp62::cpSpacePointQuery(space, point, layers, group, myShapeQuery, &f);
}
void bbQuery(cpSpace* space, cpBB bb, cpLayers layers, cpGroup group, ScriptFunction f) {
    cp62::cpSpaceBBQuery(space, bb, layers, group, myShapeQuery, &f);
}
void nearestPointQuery(cpSpace* space, cpVect point, cpFloat maxDistance, cpLayers layers, cpGroup group,
                       ScriptFunction f) {
    cp62::cpSpaceNearestPointQuery(space, point, maxDistance, layers, group, myNearestPointQuery, &f);
}
void segmentQuery(cpSpace* space, cpVect start, cpVect end, cpLayers layers, cpGroup group, ScriptFunction f) {
    cp62::cpSpaceSegmentQuery(space, start, end, layers, group, mySegmentQuery, &f);
}

}  // namespace cpq

bool JSB_cpSpace_segmentQueryFirst(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Info is deduced from the record functions, so the class, the make and release pair and the
    // query must all belong to the same record type.
    return firstHitNative<kSegmentQueryFirst, CPClass::SegmentQueryInfo, cpVect, cpVect>(
        cx, argc, vp, cp62::segmentQueryInfoNew, cp62::segmentQueryInfoFree, cp62::cpSpaceSegmentQueryFirst);
}

bool JSB_cpSpace_nearestPointQueryNearest(JSContext* cx, unsigned argc, JS::Value* vp) {
    return firstHitNative<kNearestPointQueryNearest, CPClass::NearestPointQueryInfo, cpVect, cpFloat>(
        cx, argc, vp, cp62::nearestPointQueryInfoNew, cp62::nearestPointQueryInfoFree,
        cp62::cpSpaceNearestPointQueryNearest);
}
