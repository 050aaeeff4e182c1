#include "chipmunk/chipmunk_natives.h"

#include <js/Array.h>
#include <js/Conversions.h>
#include <js/GCAPI.h>
#include <js/TracingAPI.h>

#include <memory>
#include <unordered_map>

#include "binder/errors.h"
#include "chipmunk/cp_binder.h"
#include "chipmunk/space_natives.h"

namespace {

using cpb::manualSite;

constexpr CPKinds kBodyKind = cpKindBit(CPKind::Body);
constexpr CPKinds kArbiterKind = cpKindBit(CPKind::Arbiter);

// --- user data -------------------------------------------------------------------
//
// A body's user data lives here, keyed by the body, not in Chipmunk's
// user-data pointer: a moving collector needs to find and update it. While
// the body has an owning cp.Body object the data is traced from that object
// (so data that refers back to its body keeps neither alive for ever), and
// rooted otherwise. It goes when replaced, cleared, or when the body is
// freed.

struct UserData {
    JS::Heap<JSObject*> object;
    // Traced by the owning object; false: rooted.
    bool owned = false;
};

std::unordered_map<const cpBody*, std::unique_ptr<UserData>> userData;

void traceRootedUserData(JSTracer* trc, void*) {
    for (auto& [body, data] : userData)
        if (!data->owned) JS::TraceEdge(trc, &data->object, "cp body user data");
}

void forgetFreedBody(const void* object, CPKind kind) {
    if (kind == CPKind::Body) userData.erase(static_cast<const cpBody*>(object));
}

void dropUserData(cpBody* body) {
    auto found = userData.find(body);
    if (found == userData.end()) return;
    found->second->object = nullptr;  // the incremental collector sees the edge go
    userData.erase(found);
}

JSObject* userDataOf(cpBody* body) {
    auto found = userData.find(body);
    if (found == userData.end()) return nullptr;
    // An owner that is being collected takes its data along; its finalizer
    // frees the body next.
    if (found->second->owned && !c_pointer_table_owner(body)) {
        userData.erase(found);
        return nullptr;
    }
    return found->second->object;
}

void setUserDataOf(cpBody* body, JSObject* object) {
    if (!object) {
        dropUserData(body);
        return;
    }
    std::unique_ptr<UserData>& data = userData[body];
    if (!data) data = std::make_unique<UserData>();
    data->object = object;
    data->owned = c_pointer_table_owner(body) != nullptr;
}

// `owner` stops owning its C object: the object's user data is rooted
// from now on (read first, so that an incremental collection that has not
// traced the owner yet still marks it).
void disown(CPointerProxy* owner) {
    if (owner->flags != 0) return;
    if (const void* space = owner->live(cpKindBit(CPKind::Space))) cpSpaceDisowned(space);
    auto* body = static_cast<cpBody*>(owner->live(kBodyKind));
    auto found = body ? userData.find(body) : userData.end();
    if (found == userData.end()) return;
    (void)found->second->object.get();
    found->second->owned = false;
}

bool getUserData(JSContext* cx, JS::MutableHandleValue rval, cpBody* body) {
    JSObject* object = userDataOf(body);
    rval.set(object ? JS::ObjectValue(*object) : JS::NullValue());
    return true;
}

// The script engine's value-to-object conversion: null and undefined clear.
bool setUserData(JSContext* cx, JS::MutableHandleValue rval, JS::HandleValue value, cpBody* body) {
    JS::RootedObject object(cx);
    if (!value.isNullOrUndefined()) {
        object = JS::ToObject(cx, value);
        if (!object) return jsb::fail(cx, manualSite("__jsb_cpBody_setUserData"), "Error parsing arguments");
    }
    // As Chipmunk's own setter does, the body wakes first.
    cp62::cpBodyActivate(body);
    setUserDataOf(body, object);
    rval.setUndefined();
    return true;
}

// --- arbiters -----------------------------------------------------------------------

// The object form's arbiter: `this` with no argument.
cpArbiter* thisArbiter(JSContext* cx, const JS::CallArgs& args, const jsb::Site& s) {
    if (args.length() != 0) {
        (void)jsb::fail(cx, s, cpb::kWrongCount);
        return nullptr;
    }
    JS::RootedObject obj(cx);
    return static_cast<cpArbiter*>(cpb::thisCObject(cx, args, s, kArbiterKind, &obj));
}

// The handle form's arbiter; a value that names none ends the script.
cpArbiter* handleArbiter(JSContext* cx, const JS::CallArgs& args, const jsb::Site& s) {
    return cpb::handleArgument<cpArbiter>(cx, args, 1, s, "the handle names no arbiter", false);
}

// An arbiter's two objects of one sort, in the order of the handler being
// called: for the object form (`this`) as their JS objects (made as plain
// objects of their class when they have none), for the handle form as handles.
template <class T, void (*Get)(const cpArbiter*, T**, T**), bool objectForm>
bool arbiterPair(JSContext* cx, unsigned argc, JS::Value* vp, const char* native) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpArbiter* arb =
        objectForm ? thisArbiter(cx, args, manualSite(native)) : handleArbiter(cx, args, manualSite(native));
    if (!arb) return false;
    T *a = nullptr, *b = nullptr;
    Get(arb, &a, &b);
    JS::RootedValueArray<2> pair(cx);
    pair[0].set(objectForm ? cpb::objectResult(cx, a) : opaque_to_jsval(cx, a));
    pair[1].set(objectForm ? cpb::objectResult(cx, b) : opaque_to_jsval(cx, b));
    JSObject* array = JS::NewArrayObject(cx, pair);
    if (!array) return false;
    args.rval().setObject(*array);
    return true;
}

// The object form's body: `this` with `count` arguments; null after a
// failure, which it reports (a destroyed body: "Error processing arguments").
cpBody* thisBody(JSContext* cx, const JS::CallArgs& args, unsigned count, const jsb::Site& s) {
    if (args.length() != count) {
        (void)jsb::fail(cx, s, cpb::kWrongCount);
        return nullptr;
    }
    JS::RootedObject obj(cx);
    auto* body = static_cast<cpBody*>(cpb::thisCObject(cx, args, s, kBodyKind, &obj));
    if (body && cpHandles::isDestroyed(cpHandles::idOf(body))) {
        (void)jsb::argumentError(cx, s);
        return nullptr;
    }
    return body;
}

// --- cp.Base ---------------------------------------------------------------------------

void JSB_cpBase_finalize(JS::GCContext*, JSObject* obj) {
    CPointerProxy* proxy = get_c_pointer_proxy(obj);
    if (!proxy) return;
    c_pointer_table_remove(obj);
    cpb::letGoOfBorrowed(proxy);
    free_c_pointer_proxy(obj);
}

const JSClassOps kBaseOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, JSB_cpBase_finalize};

}  // namespace

const JSClass JSB_cpBase_class = {"Base", kCPointerClassFlags, &kBaseOps};

const JSFunctionSpec JSB_cpBase_methods[] = {
    CP_NATIVE("getHandle", JSB_cpBase_getHandle, 0),
    CP_NATIVE("setHandle", JSB_cpBase_setHandle, 1),
    JS_FS_END,
};

bool JSB_cpBase_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    constexpr jsb::Site s = manualSite("JSB_cpBase_constructor");
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) return jsb::fail(cx, s, "Invalid arguments. Expecting 1");
    JS::RootedObject obj(cx, cpb::newObjectOf(cx, CPClass::Base));
    if (!obj) return false;
    void* handle = nullptr;
    if (!jsval_to_opaque(cx, args[0], &handle))
        return jsb::fail(cx, s, "Error converting arguments for JSB_cpBase_constructor");
    set_c_pointer_proxy(obj, handle, 1);
    c_pointer_table_add(obj, handle);
    args.rval().setObject(*obj);
    return true;
}

namespace {

// A cp.Base method named `Name`: `this`, with `Count` arguments; `Use` does
// the rest.
template <const char* Name, unsigned Count,
          bool (*Use)(JSContext* cx, const JS::CallArgs& args, JS::HandleObject obj, const jsb::Site& s)>
bool baseMethod(JSContext* cx, unsigned argc, JS::Value* vp) {
    constexpr jsb::Site s = manualSite(Name);
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject obj(cx);
    if (!cpb::thisObject(cx, args, &obj)) return jsb::fail(cx, s, cpb::kNoThis);
    if (argc != Count) return jsb::fail(cx, s, cpb::kWrongCount);
    return Use(cx, args, obj, s);
}

bool getHandle(JSContext* cx, const JS::CallArgs& args, JS::HandleObject obj, const jsb::Site& s) {
    CPointerProxy* proxy = get_c_pointer_proxy(obj);
    // A wrapper of a freed object has no handle to give.
    if (!proxy || (proxy->handle && !proxy->live(kCPAnyKind))) return jsb::fail(cx, s, cpb::kNoObject);
    args.rval().setInt32(proxy->id);
    return true;
}

bool setHandle(JSContext* cx, const JS::CallArgs& args, JS::HandleObject obj, const jsb::Site& s) {
    void* handle = nullptr;
    if (!jsval_to_opaque(cx, args[0], &handle)) return jsb::fail(cx, s, "Invalid parsing arguments");
    // Only an object of a cp class has room for a proxy.
    if (!is_c_pointer_object(obj)) return jsb::fail(cx, s, cpb::kNoObject);
    CPointerProxy* old = get_c_pointer_proxy(obj);
    if (old) {
        // The object it wrapped stays, unowned.
        disown(old);
        c_pointer_table_remove(obj);
    }
    set_c_pointer_proxy(obj, handle, 1);
    c_pointer_table_add(obj, handle);
    if (old) {
        // Let go of once the new pairing holds: a body that goes once unused
        // stays when it is the new handle too.
        cpb::letGoOfBorrowed(old);
        free_replaced_c_pointer_proxy(obj, old);
    }
    args.rval().setUndefined();
    return true;
}

constexpr char kGetHandle[] = "JSB_cpBase_getHandle", kSetHandle[] = "JSB_cpBase_setHandle";

}  // namespace

bool JSB_cpBase_getHandle(JSContext* cx, unsigned argc, JS::Value* vp) {
    return baseMethod<kGetHandle, 0, getHandle>(cx, argc, vp);
}

bool JSB_cpBase_setHandle(JSContext* cx, unsigned argc, JS::Value* vp) {
    return baseMethod<kSetHandle, 1, setHandle>(cx, argc, vp);
}

// --- cp.Body ------------------------------------------------------------------------------

bool JSB_cpBody_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    constexpr jsb::Site s = manualSite("JSB_cpBody_constructor");
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return jsb::fail(cx, s, cpb::kWrongCount);
    JS::RootedObject obj(cx, cpb::newObjectOf(cx, CPClass::Body));
    if (!obj) return false;
    using P = cpb::Params<cpFloat, cpFloat>;
    P::Storage numbers{};
    if (!cpb::convertAll<P>(cx, args, numbers)) return jsb::argumentError(cx, s);
    auto [mass, moment] = numbers;
    // Two infinities make a static body, which the object only borrows (a
    // space may use it after the object is gone): it goes once nothing uses it.
    bool isStatic = mass == INFINITY && moment == INFINITY;
    cp62::clearRefusal();
    cpBody* body = isStatic ? cp62::cpBodyNewStatic() : cp62::cpBodyNew(mass, moment);
    if (cp62::takeRefusal() || !body) return jsb::argumentError(cx, s);
    set_c_pointer_proxy(obj, body, isStatic ? 1 : 0);
    c_pointer_table_add(obj, body);
    if (isStatic) cp62::bodyFreeWhenUnused(body);
    args.rval().setObject(*obj);
    return true;
}

bool JSB_cpBody_getUserData(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpBody* body = thisBody(cx, args, 0, manualSite("JSB_cpBody_getUserData"));
    return body && getUserData(cx, args.rval(), body);
}

bool JSB_cpBody_setUserData(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpBody* body = thisBody(cx, args, 1, manualSite("JSB_cpBody_setUserData"));
    return body && setUserData(cx, args.rval(), args[0], body);
}

bool JSB_cpBodyGetUserData(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpBody* body = cpb::handleArgument<cpBody>(cx, args, 1, manualSite("JSB_cpBodyGetUserData"),
                                               "the handle names no body", true);
    return body && getUserData(cx, args.rval(), body);
}

bool JSB_cpBodySetUserData(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpBody* body = cpb::handleArgument<cpBody>(cx, args, 2, manualSite("JSB_cpBodySetUserData"), nullptr, true);
    return body && setUserData(cx, args.rval(), args[1], body);
}

void JSB_cpBody_trace(JSTracer* trc, JSObject* obj) {
    CPointerProxy* proxy = get_c_pointer_proxy(obj);
    if (!proxy || proxy->flags != 0) return;
    auto* body = static_cast<const cpBody*>(proxy->live(kBodyKind));
    if (!body) return;
    auto found = userData.find(body);
    if (found != userData.end() && found->second->owned)
        JS::TraceEdge(trc, &found->second->object, "cp body user data");
}

std::size_t cpUserDataCount() { return userData.size(); }

// --- cp.Arbiter ------------------------------------------------------------------------------

bool JSB_cpArbiter_getBodies(JSContext* cx, unsigned argc, JS::Value* vp) {
    return arbiterPair<cpBody, cp62::cpArbiterGetBodies, true>(cx, argc, vp, "JSB_cpArbiter_getBodies");
}
bool JSB_cpArbiter_getShapes(JSContext* cx, unsigned argc, JS::Value* vp) {
    return arbiterPair<cpShape, cp62::cpArbiterGetShapes, true>(cx, argc, vp, "JSB_cpArbiter_getShapes");
}
bool JSB_cpArbiterGetBodies(JSContext* cx, unsigned argc, JS::Value* vp) {
    return arbiterPair<cpBody, cp62::cpArbiterGetBodies, false>(cx, argc, vp, "JSB_cpArbiterGetBodies");
}
bool JSB_cpArbiterGetShapes(JSContext* cx, unsigned argc, JS::Value* vp) {
    return arbiterPair<cpShape, cp62::cpArbiterGetShapes, false>(cx, argc, vp, "JSB_cpArbiterGetShapes");
}

// --- the bindings' state -----------------------------------------------------------------

void cpBindingsAttach(JSContext* cx) {
    // A body left to go once unused stays while a wrapper of it is in the
    // table (the finalizer of one being collected lets go of it).
    cp62::heldByScript = c_pointer_table_wraps;
    JS_AddExtraGCRootsTracer(cx, traceRootedUserData, nullptr);
    cpHandles::addObserver(forgetFreedBody);
    cpSpacesAttach(cx);
}

void cpBindingsDetach(JSContext* cx) {
    cpSpacesDetach(cx);
    JS_RemoveExtraGCRootsTracer(cx, traceRootedUserData, nullptr);
    cpHandles::removeObserver(forgetFreedBody);
    // The objects go with the context; bodies that outlive it keep no data.
    userData.clear();
}
