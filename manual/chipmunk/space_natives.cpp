#include "chipmunk/space_natives.h"

#include <js/CallAndConstruct.h>
#include <js/Exception.h>
#include <js/GCAPI.h>
#include <js/HeapAPI.h>
#include <js/TracingAPI.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "binder/errors.h"
#include "chipmunk/cp_binder.h"
#include "host/script_context.h"
#include "host/scripting_core.h"

namespace {

using cpb::manualSite;
using cpb::kSpaceKind;

// --- the tables ------------------------------------------------------------------
//
// Node-based containers: a JS::Heap never moves while the tracer knows it.

// A member's JS object, kept alive while the member is in `space`.
struct MemberRoot {
    cpSpace* space = nullptr;
    const char* name = nullptr;
    JS::Heap<JSObject*> object;
};
std::unordered_map<const void*, MemberRoot> members;

}  // namespace

// One registered collision handler: its pair (0, 0 for the default
// handler), its functions (null where none was given), the `this` of its
// calls, its space, its key and its form. Chipmunk holds it as the data of
// the four callbacks below.
struct JSCollisionHandler {
    uint32_t typeA = 0;
    uint32_t typeB = 0;
    JS::Heap<JSObject*> begin;
    JS::Heap<JSObject*> pre;
    JS::Heap<JSObject*> post;
    JS::Heap<JSObject*> separate;
    JS::Heap<JSObject*> jsthis;
    JSContext* cx = nullptr;
    cpSpace* space = nullptr;
    uint32_t key = 0;
    int is_oo = 0;
    // The space's default handler rather than a pair's.
    bool isDefault = false;
    // `this` is an object of the space itself: held weakly, as the space's
    // own object must stay collectable.
    bool thisIsSpace = false;
    // Its space is being taken apart: it calls no script any more.
    bool dead = false;
};

namespace {

std::unordered_multimap<uint32_t, std::unique_ptr<JSCollisionHandler>> handlers;

// A function queued with addPostStepCallback. Chipmunk holds the record as
// key and data; it goes when Chipmunk runs it.
struct PostStep {
    cpSpace* space = nullptr;
    JS::Heap<JS::Value> function;
    uint64_t serial = 0;
    // Its space is being taken apart (or went): the function does not run.
    bool dead = false;
    // Chipmunk ran it during a collection, when no script can run: it runs
    // when the outermost native working on Chipmunk returns.
    bool due = false;
};
std::map<uint64_t, std::unique_ptr<PostStep>> postSteps;
uint64_t nextSerial = 1;

// Spaces whose owner was collected while Chipmunk was working on them.
std::vector<cpSpace*> waiting;

// The cp.Space object owning a space that has entries here, held weakly:
// while it lives, it traces the space's entries (so that a handler or a
// post-step function referring back to its space keeps neither alive);
// entries of a space without one are roots.
std::unordered_map<cpSpace*, JS::Heap<JSObject*>> owners;

void noteSpace(cpSpace* space) {
    if (owners.count(space)) return;
    owners[space] = c_pointer_table_owner(space);
}

bool ownedNow(cpSpace* space) {
    auto found = owners.find(space);
    return found != owners.end() && found->second.unbarrieredGet();
}

// The state of the ScriptCalls in force: how deep they nest, the first
// exception a callback threw (set aside), and whether a script was ended.
struct CallState {
    int depth = 0;
    bool hasException = false;
    JS::Heap<JS::Value> exception;
    bool ended = false;
};
CallState calls;

// --- roots ----------------------------------------------------------------------------

constexpr const char* kFunctionRootNames[] = {"begin collision_handler", "pre collision_handler",
                                              "post collision_handler", "separate collision_handler"};

JS::Heap<JSObject*>* functionsOf(JSCollisionHandler& h, int i) {
    JS::Heap<JSObject*>* fields[] = {&h.begin, &h.pre, &h.post, &h.separate};
    return fields[i];
}

// The entries of one space (of every space without an owner when `space`
// is null).
void traceEntries(JSTracer* trc, cpSpace* space) {
    auto mine = [space](cpSpace* of) { return space ? of == space : !ownedNow(of); };
    for (auto& [member, root] : members)
        if (mine(root.space)) JS::TraceEdge(trc, &root.object, root.name);
    for (auto& [key, h] : handlers) {
        if (!mine(h->space)) continue;
        for (int i = 0; i < 4; ++i) JS::TraceEdge(trc, functionsOf(*h, i), kFunctionRootNames[i]);
        if (!h->thisIsSpace) JS::TraceEdge(trc, &h->jsthis, "collision_handler this");
    }
    for (auto& [serial, step] : postSteps)
        if (mine(step->space)) JS::TraceEdge(trc, &step->function, "post-step callback");
}

void traceRoots(JSTracer* trc, void*) {
    traceEntries(trc, nullptr);
    if (calls.hasException) JS::TraceEdge(trc, &calls.exception, "cp callback exception");
}

void silence(cpSpace* space);
void markSilent(cpSpace* space);

// Weak edges follow moves and go with what they point to: a handler's
// `this` that is its space's own object, and each space's owner, whose
// space calls no script from the moment its owner is found dying (its
// finalizer may run slices later).
void sweepWeak(JSTracer* trc, void*) {
    for (auto& [key, h] : handlers)
        if (h->thisIsSpace && h->jsthis.unbarrieredGet()) JS_UpdateWeakPointerAfterGC(trc, &h->jsthis);
    for (auto& [space, owner] : owners) {
        if (!owner.unbarrieredGet()) continue;
        JS_UpdateWeakPointerAfterGC(trc, &owner);
        if (!owner.unbarrieredGet()) markSilent(space);
    }
}

template <class Map, class Pred>
void eraseIf(Map& map, Pred pred) {
    for (auto it = map.begin(); it != map.end();)
        it = pred(*it) ? map.erase(it) : std::next(it);
}

void eraseHandlersOf(cpSpace* space) {
    eraseIf(handlers, [space](auto& entry) { return entry.second->space == space; });
}

void eraseMembersOf(cpSpace* space) {
    eraseIf(members, [space](auto& entry) { return entry.second.space == space; });
}

void markSilent(cpSpace* space) {
    for (auto& [key, h] : handlers)
        if (h->space == space) h->dead = true;
    for (auto& [serial, step] : postSteps)
        if (step->space == space) step->dead = true;
}

// From now on nothing of the space calls a script: its handlers are dead,
// its queued functions are let go (Chipmunk still holds their records,
// which go when it runs them) and those due go at once.
void silence(cpSpace* space) {
    for (auto& [key, h] : handlers)
        if (h->space == space) h->dead = true;
    for (auto& [serial, step] : postSteps)
        if (step->space == space) {
            step->dead = true;
            step->function.setUndefined();
        }
    eraseIf(postSteps, [space](auto& entry) { return entry.second->space == space && entry.second->due; });
}

void stopWaiting(cpSpace* space) {
    waiting.erase(std::remove(waiting.begin(), waiting.end(), space), waiting.end());
    owners.erase(space);
}

// Takes a space apart: its scripts silenced, Chipmunk's own handler
// functions back before the records go (the removals that follow call
// "separate"), its members' roots released, and the space freed when
// `owned` (its members are taken out first; Chipmunk runs the silenced
// post-step records, which then go).
void takeApart(cpSpace* space, bool owned) {
    cp62::KeepRefusal kept;
    silence(space);
    stopWaiting(space);
    bool busy = cp62::spaceIsBusy(space);
    if (!busy) cp62::spaceResetCollisionHandlers(space);
    eraseHandlersOf(space);
    eraseMembersOf(space);
    if (owned && !busy) cp62::cpSpaceFree(space);
}

// A freed Chipmunk object lets go of what was kept for it.
void forgetFreed(const void* object, CPKind kind) {
    if (kind == CPKind::Space) {
        auto* space = static_cast<cpSpace*>(const_cast<void*>(object));
        silence(space);
        stopWaiting(space);
        eraseHandlersOf(space);
        eraseMembersOf(space);
    } else if (kind != CPKind::Arbiter) {
        members.erase(object);
    }
}

// --- calling scripts -----------------------------------------------------------------------

void setAside(JSContext* cx) {
    JS::RootedValue exception(cx);
    if (!JS_GetPendingException(cx, &exception)) exception.setUndefined();
    JS_ClearPendingException(cx);
    if (calls.hasException) return;
    calls.exception = exception;
    calls.hasException = true;
}

enum class Called { Ran, Failed, Skipped };

// Calls `function`; a failure logs the diagnostic lines of `site` (when
// given) and is set aside for the ScriptCalls in force.
Called callForChipmunk(JS::HandleValue thisv, JS::HandleValue function, const JS::HandleValueArray& args,
                       JS::MutableHandleValue rval, const jsb::Site* failSite, const char* message) {
    if (!cpb::scriptsCallable() || calls.ended) return Called::Skipped;
    JSContext* cx = jsb::hostContext();
    jsb::AutoHostRealm realm(cx);
    // No script runs while an exception is pending: it waits aside.
    if (JS_IsExceptionPending(cx)) {
        if (calls.depth == 0) return Called::Skipped;
        setAside(cx);
    }
    if (JS::Call(cx, thisv, function, args, rval)) return Called::Ran;
    bool thrown = JS_IsExceptionPending(cx);
    // With the exception pending, the lines are logged and nothing is raised.
    if (failSite) (void)jsb::fail(cx, *failSite, message);
    if (!thrown) {
        // The script was ended (uncatchable): so is what called Chipmunk.
        JS_ClearPendingException(cx);
        if (calls.depth > 0) calls.ended = true;
    } else if (calls.depth == 0) {
        // No native waits to fail with it.
        reportPendingException(cx);
    } else {
        setAside(cx);
    }
    return Called::Failed;
}

void runPostStep(cpSpace* space, PostStep* step);

// What waited for the outermost native: spaces to take apart, then the
// post-step functions that came due during a collection, in call order.
void runWaiting() {
    for (std::size_t i = 0; i < waiting.size();) {
        cpSpace* space = waiting[i];
        if (cp62::spaceIsBusy(space)) {
            ++i;
            continue;
        }
        takeApart(space, true);
    }
    while (cpb::scriptsCallable()) {
        auto due = std::find_if(postSteps.begin(), postSteps.end(), [](auto& e) { return e.second->due; });
        if (due == postSteps.end()) break;
        runPostStep(due->second->space, due->second.get());
    }
}

// --- post-step callbacks ---------------------------------------------------------------------

// Runs (once) and lets go of a post-step record.
void runPostStep(cpSpace*, PostStep* step) {
    auto found = postSteps.find(step->serial);
    if (found == postSteps.end()) return;
    if (step->dead || !jsb::hostContext()) {
        postSteps.erase(found);
        return;
    }
    if (!cpb::scriptsCallable()) {
        step->due = true;
        return;
    }
    JSContext* cx = jsb::hostContext();
    JS::RootedValue function(cx, step->function);
    postSteps.erase(found);
    JS::RootedValue rval(cx);
    (void)callForChipmunk(JS::NullHandleValue, function, JS::HandleValueArray::empty(), &rval, nullptr, nullptr);
}

void myPostStepCallback(cpSpace* space, void*, void* data) { runPostStep(space, static_cast<PostStep*>(data)); }

// --- collision callbacks ----------------------------------------------------------------------

JS::Value thisOf(JSContext* cx, JSCollisionHandler* h, cpSpace* space) {
    if (JSObject* obj = h->jsthis) return JS::ObjectValue(*obj);
    // The space's own object was collected while the space lives on: it
    // gets one again.
    return h->thisIsSpace ? cpb::objectResult(cx, space) : JS::NullValue();
}

// Calls one of a record's functions with the arbiter and the space; gives
// the verdict for Chipmunk: false only for the boolean false or a failure.
bool callHandler(void* data, JS::Heap<JSObject*> JSCollisionHandler::*which, cpArbiter* arb, cpSpace* space,
                 const jsb::Site& failSite, const char* message) {
    auto* h = static_cast<JSCollisionHandler*>(data);
    if (!h || h->dead || !(h->*which).unbarrieredGet() || !cpb::scriptsCallable()) return true;
    JSContext* cx = jsb::hostContext();
    jsb::AutoHostRealm realm(cx);
    JS::RootedValue function(cx, JS::ObjectValue(*(h->*which)));
    JS::RootedValue thisv(cx, thisOf(cx, h, space));
    JS::RootedValueArray<2> args(cx);
    if (h->is_oo) {
        args[0].set(cpb::objectResult(cx, arb));
        args[1].set(cpb::objectResult(cx, space));
    } else {
        args[0].set(opaque_to_jsval(cx, arb));
        args[1].set(opaque_to_jsval(cx, space));
    }
    JS::RootedValue rval(cx);
    switch (callForChipmunk(thisv, function, args, &rval, &failSite, message)) {
        case Called::Skipped: return true;
        case Called::Failed: return false;
        case Called::Ran: break;
    }
    return !(rval.isBoolean() && !rval.toBoolean());
}

cp62::cpBool myCollisionBegin(cpArbiter* arb, cpSpace* space, void* data) {
    return callHandler(data, &JSCollisionHandler::begin, arb, space, manualSite("myCollisionBegin"),
                       "Error calling collision callback: begin");
}

cp62::cpBool myCollisionPre(cpArbiter* arb, cpSpace* space, void* data) {
    return callHandler(data, &JSCollisionHandler::pre, arb, space, manualSite("myCollisionPre"),
                       "Error calling collision callback: pre");
}

void myCollisionPost(cpArbiter* arb, cpSpace* space, void* data) {
    (void)callHandler(data, &JSCollisionHandler::post, arb, space, manualSite("myCollisionPost"),
                      "Error calling collision callback: Post");
}

void myCollisionSeparate(cpArbiter* arb, cpSpace* space, void* data) {
    auto* h = static_cast<JSCollisionHandler*>(data);
    if (!h || !h->cx || !h->space) return;
    (void)callHandler(data, &JSCollisionHandler::separate, arb, space, manualSite("myCollisionSeparate"),
                      "Error calling collision callback: Separate");
}

// --- the natives' shared steps -----------------------------------------------------------------

// `this`'s space for a method with `count` arguments; null after a failure,
// which it reports (a destroyed space: "Error processing arguments").
cpSpace* thisSpace(JSContext* cx, const JS::CallArgs& args, unsigned count, const jsb::Site& s,
                   JS::MutableHandleObject obj) {
    if (args.length() != count) {
        (void)jsb::fail(cx, s, cpb::kWrongCount);
        return nullptr;
    }
    auto* space = static_cast<cpSpace*>(cpb::thisCObject(cx, args, s, kSpaceKind, obj));
    if (space && cpHandles::isDestroyed(cpHandles::idOf(space))) {
        (void)jsb::argumentError(cx, s);
        return nullptr;
    }
    return space;
}

// A method of the space behind `this` with `Count` arguments (thisSpace);
// `use(args, space, thisObj)` does the rest.
template <unsigned Count, class Use>
bool withThisSpace(JSContext* cx, unsigned argc, JS::Value* vp, const jsb::Site& s, Use use) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject thisObj(cx);
    cpSpace* space = thisSpace(cx, args, Count, s, &thisObj);
    return space && use(args, space, thisObj);
}

// Whether the space (its id taken before scripts could run) is still the
// live, undestroyed space it was, and not being taken apart.
bool spaceStillUsable(cpSpace* space, int32_t id) {
    return cpHandles::find(id, kSpaceKind) == space && !cpHandles::isDestroyed(id) &&
           std::find(waiting.begin(), waiting.end(), space) == waiting.end();
}

// The member a method adds or removes (argument 0): a live, undestroyed T,
// with the space still usable; null after the failure, which it reports.
template <class T>
T* memberArgument(JSContext* cx, const JS::CallArgs& args, cpSpace* space, const jsb::Site& s) {
    T* member = nullptr;
    CPointerProxy* proxy = nullptr;
    if (!jsval_to_c_class(cx, args[0], &member, &proxy) || cpHandles::isDestroyed(proxy->id) ||
        !spaceStillUsable(space, cpHandles::idOf(space))) {
        (void)jsb::argumentError(cx, s);
        return nullptr;
    }
    return member;
}

template <class T, T* (*Add)(cpSpace*, T*)>
bool addMember(JSContext* cx, unsigned argc, JS::Value* vp, const jsb::Site& s, const char* rootName) {
    return withThisSpace<1>(cx, argc, vp, s, [&](const JS::CallArgs& args, cpSpace* space, JS::HandleObject thisObj) {
        T* member = memberArgument<T>(cx, args, space, s);
        if (!member) return false;
        cp62::clearRefusal();
        Add(space, member);
        if (cp62::takeRefusal()) return jsb::argumentError(cx, s);
        noteSpace(space);
        MemberRoot& root = members[member];
        root.space = space;
        root.name = rootName;
        root.object = &args[0].toObject();
        args.rval().set(args[0]);
        return true;
    });
}

template <class T, void (*Remove)(cpSpace*, T*)>
bool removeMember(JSContext* cx, unsigned argc, JS::Value* vp, const jsb::Site& s) {
    return withThisSpace<1>(cx, argc, vp, s, [&](const JS::CallArgs& args, cpSpace* space, JS::HandleObject thisObj) {
        T* member = memberArgument<T>(cx, args, space, s);
        if (!member) return false;
        cp62::clearRefusal();
        // Chipmunk calls "separate" for the contacts the member leaves.
        cpb::ScriptCalls scriptCalls(cx);
        Remove(space, member);
        bool refused = cp62::takeRefusal() != nullptr;
        if (!refused) members.erase(member);
        if (!scriptCalls.finish()) return false;
        if (refused) return jsb::argumentError(cx, s);
        args.rval().setUndefined();
        return true;
    });
}

// A function argument: an object (callable or not), else none.
JSObject* functionArgument(JS::HandleValue v) { return v.isObject() ? &v.toObject() : nullptr; }

// Reads both collision types, the second even when the first fails (the
// first exception stays pending).
bool readTypes(JSContext* cx, JS::HandleValue a, JS::HandleValue b, int* typeA, int* typeB) {
    bool ok = jsval_to_int(cx, a, typeA);
    std::optional<JS::AutoSaveExceptionState> first;
    if (JS_IsExceptionPending(cx)) first.emplace(cx);
    ok = jsval_to_int(cx, b, typeB) && ok;
    if (first) {
        JS_ClearPendingException(cx);
        first->restore();
    }
    return ok;
}

JSCollisionHandler* findHandler(cpSpace* space, bool isDefault, uint32_t a, uint32_t b) {
    uint32_t lo = std::min(a, b), hi = std::max(a, b);
    auto [first, last] = handlers.equal_range(cpCollisionHandlerKey(a, b));
    for (auto it = first; it != last; ++it) {
        JSCollisionHandler& h = *it->second;
        if (h.space == space && h.isDefault == isDefault && std::min(h.typeA, h.typeB) == lo &&
            std::max(h.typeA, h.typeB) == hi)
            return &h;
    }
    return nullptr;
}

void eraseHandler(JSCollisionHandler* h) {
    if (!h) return;
    eraseIf(handlers, [h](auto& entry) { return entry.second.get() == h; });
}

// A new record of `space` for the call's `this` and the four functions from
// args[first] on.
std::unique_ptr<JSCollisionHandler> newHandler(JSContext* cx, const JS::CallArgs& args, unsigned first,
                                               cpSpace* space, JS::HandleObject thisObj, bool objectForm) {
    auto h = std::make_unique<JSCollisionHandler>();
    h->begin = functionArgument(args[first]);
    h->pre = functionArgument(args[first + 1]);
    h->post = functionArgument(args[first + 2]);
    h->separate = functionArgument(args[first + 3]);
    h->jsthis = thisObj;
    CPointerProxy* proxy = thisObj ? get_c_pointer_proxy(thisObj) : nullptr;
    h->thisIsSpace = proxy && proxy->live(kSpaceKind) == space;
    h->cx = cx;
    h->space = space;
    h->is_oo = objectForm ? 1 : 0;
    return h;
}

template <class F>
F present(const JS::Heap<JSObject*>& function, F callback) {
    return function.unbarrieredGet() ? callback : nullptr;
}

bool addHandler(JSContext* cx, const JS::CallArgs& args, unsigned first, cpSpace* space, JS::HandleObject thisObj,
                bool objectForm, const jsb::Site& s) {
    int32_t id = cpHandles::idOf(space);
    int a = 0, b = 0;
    if (!readTypes(cx, args[first], args[first + 1], &a, &b))
        return jsb::fail(cx, manualSite("__jsb_cpSpace_addCollisionHandler"), "Error parsing arguments");
    if (!spaceStillUsable(space, id)) return jsb::argumentError(cx, s);
    std::unique_ptr<JSCollisionHandler> h = newHandler(cx, args, first + 2, space, thisObj, objectForm);
    h->typeA = static_cast<uint32_t>(a);
    h->typeB = static_cast<uint32_t>(b);
    h->key = cpCollisionHandlerKey(h->typeA, h->typeB);
    cp62::clearRefusal();
    cp62::cpSpaceAddCollisionHandler(space, cp62::cpCollisionType(h->typeA), cp62::cpCollisionType(h->typeB),
                                     present(h->begin, myCollisionBegin), present(h->pre, myCollisionPre),
                                     present(h->post, myCollisionPost), present(h->separate, myCollisionSeparate),
                                     h.get());
    if (cp62::takeRefusal()) return jsb::argumentError(cx, s);
    // Chipmunk now calls the new record: the pair's old one goes.
    eraseHandler(findHandler(space, false, h->typeA, h->typeB));
    uint32_t key = h->key;
    noteSpace(space);
    handlers.emplace(key, std::move(h));
    args.rval().setUndefined();
    return true;
}

bool removeHandler(JSContext* cx, const JS::CallArgs& args, unsigned first, cpSpace* space, const jsb::Site& s) {
    int32_t id = cpHandles::idOf(space);
    int a = 0, b = 0;
    if (!readTypes(cx, args[first], args[first + 1], &a, &b))
        return jsb::fail(cx, manualSite("__jsb_cpSpace_removeCollisionHandler"), "Error parsing arguments");
    if (!spaceStillUsable(space, id)) return jsb::argumentError(cx, s);
    cp62::clearRefusal();
    cp62::cpSpaceRemoveCollisionHandler(space, cp62::cpCollisionType(a), cp62::cpCollisionType(b));
    if (cp62::takeRefusal()) return jsb::argumentError(cx, s);
    eraseHandler(findHandler(space, false, static_cast<uint32_t>(a), static_cast<uint32_t>(b)));
    args.rval().setUndefined();
    return true;
}

// The handle form's space: the first argument; a destroyed one is refused.
cpSpace* handleSpace(JSContext* cx, const JS::CallArgs& args, unsigned count, const jsb::Site& s) {
    return cpb::handleArgument<cpSpace>(cx, args, count, s, nullptr, true);
}

}  // namespace

// --- cp.Space members ----------------------------------------------------------------------------

bool JSB_cpSpace_addBody(JSContext* cx, unsigned argc, JS::Value* vp) {
    return addMember<cpBody, cp62::cpSpaceAddBody>(cx, argc, vp, manualSite("JSB_cpSpace_addBody"), "cpBody");
}
bool JSB_cpSpace_addShape(JSContext* cx, unsigned argc, JS::Value* vp) {
    return addMember<cpShape, cp62::cpSpaceAddShape>(cx, argc, vp, manualSite("JSB_cpSpace_addShape"), "cpShape");
}
bool JSB_cpSpace_addStaticShape(JSContext* cx, unsigned argc, JS::Value* vp) {
    return addMember<cpShape, cp62::cpSpaceAddStaticShape>(cx, argc, vp, manualSite("JSB_cpSpace_addStaticShape"),
                                                           "cpShape (static)");
}
bool JSB_cpSpace_addConstraint(JSContext* cx, unsigned argc, JS::Value* vp) {
    return addMember<cpConstraint, cp62::cpSpaceAddConstraint>(cx, argc, vp, manualSite("JSB_cpSpace_addConstraint"),
                                                               "cpConstraint");
}
bool JSB_cpSpace_removeBody(JSContext* cx, unsigned argc, JS::Value* vp) {
    return removeMember<cpBody, cp62::cpSpaceRemoveBody>(cx, argc, vp, manualSite("JSB_cpSpace_removeBody"));
}
bool JSB_cpSpace_removeShape(JSContext* cx, unsigned argc, JS::Value* vp) {
    return removeMember<cpShape, cp62::cpSpaceRemoveShape>(cx, argc, vp, manualSite("JSB_cpSpace_removeShape"));
}
bool JSB_cpSpace_removeStaticShape(JSContext* cx, unsigned argc, JS::Value* vp) {
    return removeMember<cpShape, cp62::cpSpaceRemoveStaticShape>(cx, argc, vp,
                                                                 manualSite("JSB_cpSpace_removeStaticShape"));
}
bool JSB_cpSpace_removeConstraint(JSContext* cx, unsigned argc, JS::Value* vp) {
    return removeMember<cpConstraint, cp62::cpSpaceRemoveConstraint>(cx, argc, vp,
                                                                     manualSite("JSB_cpSpace_removeConstraint"));
}

bool JSB_cpSpace_addPostStepCallback(JSContext* cx, unsigned argc, JS::Value* vp) {
    constexpr jsb::Site s = manualSite("JSB_cpSpace_addPostStepCallback");
    return withThisSpace<1>(cx, argc, vp, s, [&](const JS::CallArgs& args, cpSpace* space, JS::HandleObject thisObj) {
        if (!spaceStillUsable(space, cpHandles::idOf(space))) return jsb::argumentError(cx, s);
        auto step = std::make_unique<PostStep>();
        step->space = space;
        step->function = args[0];
        step->serial = nextSerial++;
        PostStep* record = step.get();
        noteSpace(space);
        postSteps.emplace(record->serial, std::move(step));
        cp62::clearRefusal();
        // Every record is a key of its own: each call queues a callback.
        if (!cp62::cpSpaceAddPostStepCallback(space, myPostStepCallback, record, record) || cp62::takeRefusal()) {
            postSteps.erase(record->serial);
            return jsb::argumentError(cx, s);
        }
        args.rval().setUndefined();
        return true;
    });
}

// --- collision handlers ---------------------------------------------------------------------------

bool JSB_cpSpace_addCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    constexpr jsb::Site s = manualSite("JSB_cpSpace_addCollisionHandler");
    return withThisSpace<6>(cx, argc, vp, s, [&](const JS::CallArgs& args, cpSpace* space, JS::HandleObject thisObj) {
        return addHandler(cx, args, 0, space, thisObj, true, s);
    });
}

bool JSB_cpSpace_setDefaultCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    constexpr jsb::Site s = manualSite("JSB_cpSpace_setDefaultCollisionHandler");
    return withThisSpace<4>(cx, argc, vp, s, [&](const JS::CallArgs& args, cpSpace* space, JS::HandleObject thisObj) {
        if (!spaceStillUsable(space, cpHandles::idOf(space))) return jsb::argumentError(cx, s);
        std::unique_ptr<JSCollisionHandler> h = newHandler(cx, args, 0, space, thisObj, true);
        h->isDefault = true;
        cp62::clearRefusal();
        cp62::cpSpaceSetDefaultCollisionHandler(space, present(h->begin, myCollisionBegin),
                                                present(h->pre, myCollisionPre), present(h->post, myCollisionPost),
                                                present(h->separate, myCollisionSeparate), h.get());
        if (cp62::takeRefusal()) return jsb::argumentError(cx, s);
        eraseHandler(findHandler(space, true, 0, 0));
        noteSpace(space);
        handlers.emplace(0u, std::move(h));
        args.rval().setUndefined();
        return true;
    });
}

bool JSB_cpSpace_removeCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    constexpr jsb::Site s = manualSite("JSB_cpSpace_removeCollisionHandler");
    return withThisSpace<2>(cx, argc, vp, s, [&](const JS::CallArgs& args, cpSpace* space, JS::HandleObject thisObj) {
        return removeHandler(cx, args, 0, space, s);
    });
}

bool JSB_cpSpaceAddCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    constexpr jsb::Site s = manualSite("JSB_cpSpaceAddCollisionHandler");
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpSpace* space = handleSpace(cx, args, 7, s);
    if (!space) return false;
    JS::RootedObject thisObj(cx);
    if (!cpb::thisObject(cx, args, &thisObj)) thisObj = nullptr;
    return addHandler(cx, args, 1, space, thisObj, false, s);
}

bool JSB_cpSpaceRemoveCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    constexpr jsb::Site s = manualSite("JSB_cpSpaceRemoveCollisionHandler");
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpSpace* space = handleSpace(cx, args, 3, s);
    return space && removeHandler(cx, args, 1, space, s);
}

// --- teardown ----------------------------------------------------------------------------------------

void JSB_cpSpace_finalize(JS::GCContext*, JSObject* obj) {
    CPointerProxy* proxy = get_c_pointer_proxy(obj);
    if (!proxy) return;
    c_pointer_table_remove(obj);
    // A borrowed object takes nothing apart: the space is its owner's.
    if (proxy->flags == 0)
        if (auto* space = static_cast<cpSpace*>(proxy->live(kSpaceKind))) {
            if (cp62::spaceIsBusy(space)) {
                silence(space);
                if (std::find(waiting.begin(), waiting.end(), space) == waiting.end()) waiting.push_back(space);
            } else {
                takeApart(space, true);
            }
        }
    free_c_pointer_proxy(obj);
}

void JSB_cpSpace_trace(JSTracer* trc, JSObject* obj) {
    CPointerProxy* proxy = get_c_pointer_proxy(obj);
    if (!proxy || proxy->flags != 0) return;
    auto* space = static_cast<cpSpace*>(proxy->live(kSpaceKind));
    if (space && ownedNow(space)) traceEntries(trc, space);
}

void cpSpaceDisowned(const void* space) {
    auto found = owners.find(static_cast<cpSpace*>(const_cast<void*>(space)));
    // Read first: an incremental collection that has not traced the owner
    // yet still marks what it held.
    if (found != owners.end() && found->second.get()) {
        for (auto& [member, root] : members)
            if (root.space == found->first) (void)root.object.get();
        for (auto& [key, h] : handlers)
            if (h->space == found->first)
                for (int i = 0; i < 4; ++i) (void)functionsOf(*h, i)->get();
        for (auto& [serial, step] : postSteps)
            if (step->space == found->first) (void)step->function.get();
        found->second = nullptr;
    }
}

uint32_t cpCollisionHandlerKey(uint32_t a, uint32_t b) {
    uint32_t s = a + b;
    uint32_t m = a > b ? a : b;
    return m + s * (s + 1) / 2;
}

CPSpaceTables cpSpaceTables() {
    CPSpaceTables t;
    t.handlers = handlers.size();
    for (auto& [key, h] : handlers) {
        for (int i = 0; i < 4; ++i) t.handlerRoots += functionsOf(*h, i)->unbarrieredGet() ? 1 : 0;
        t.handlerRoots += !h->thisIsSpace && h->jsthis.unbarrieredGet() ? 1 : 0;
    }
    t.memberRoots = members.size();
    t.postSteps = postSteps.size();
    t.waitingSpaces = waiting.size();
    return t;
}

void cpSpaceMemberLeft(const void* member) { members.erase(member); }

void cpSpacesAttach(JSContext* cx) {
    JS_AddExtraGCRootsTracer(cx, traceRoots, nullptr);
    JS_AddWeakPointerZonesCallback(cx, sweepWeak, nullptr);
    cpHandles::addObserver(forgetFreed);
}

void cpSpacesTakeApartAll() {
    std::vector<cpSpace*> spaces;
    for (void* space : c_pointer_table_owned(kSpaceKind)) spaces.push_back(static_cast<cpSpace*>(space));
    spaces.insert(spaces.end(), waiting.begin(), waiting.end());
    for (cpSpace* space : spaces)
        if (cpHandles::idOf(space)) takeApart(space, true);
    // Spaces made through handles stay, with nothing of the scripts' left.
    std::vector<cpSpace*> rest;
    for (auto& [key, h] : handlers) rest.push_back(h->space);
    for (auto& [member, root] : members) rest.push_back(root.space);
    for (auto& [serial, step] : postSteps) rest.push_back(step->space);
    for (cpSpace* space : rest) takeApart(space, false);
    owners.clear();
    calls.hasException = false;
    calls.exception.setUndefined();
    calls.ended = false;
}

void cpSpacesDetach(JSContext* cx) {
    cpSpacesTakeApartAll();
    JS_RemoveExtraGCRootsTracer(cx, traceRoots, nullptr);
    JS_RemoveWeakPointerZonesCallback(cx, sweepWeak);
    cpHandles::removeObserver(forgetFreed);
}

// --- cpb::ScriptCalls ---------------------------------------------------------------------------------

namespace cpb {

ScriptCalls::ScriptCalls(JSContext* cx) : _cx(cx) {
    // A callback's own native: what the callbacks before it set aside waits.
    if (calls.hasException) {
        _outer.emplace(cx, calls.exception.get());
        calls.hasException = false;
        calls.exception.setUndefined();
    }
    _outerEnded = std::exchange(calls.ended, false);
    ++calls.depth;
}

ScriptCalls::~ScriptCalls() {
    --calls.depth;
    // Most calls run no script: the slot is written (with its barriers) only
    // when it changes.
    if (_outer) {
        calls.hasException = true;
        calls.exception = _outer->get();
    } else if (calls.hasException || !calls.exception.get().isUndefined()) {
        calls.hasException = false;
        calls.exception.setUndefined();
    }
    calls.ended = _outerEnded;
}

bool ScriptCalls::finish() {
    if (calls.depth == 1 && (!waiting.empty() || !postSteps.empty())) runWaiting();
    if (calls.ended) {
        calls.ended = false;
        calls.hasException = false;
        calls.exception.setUndefined();
        JS_ClearPendingException(_cx);
        return false;
    }
    if (!calls.hasException) return true;
    JS::RootedValue exception(_cx, calls.exception);
    calls.hasException = false;
    calls.exception.setUndefined();
    JS_SetPendingException(_cx, exception);
    return false;
}

bool callScriptForChipmunk(JS::HandleValue thisv, JS::HandleValue function, const JS::HandleValueArray& args,
                           JS::MutableHandleValue rval) {
    return callForChipmunk(thisv, function, args, rval, nullptr, nullptr) == Called::Ran;
}

bool scriptsCallable() { return jsb::hostContext() && jsb::hostGlobal() && !JS::RuntimeHeapIsBusy(); }

}  // namespace cpb
