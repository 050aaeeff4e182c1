#include "bridge/object_bridge.h"

#include "binder/errors.h"
#include "host/script_context.h"

static JSObject* newObjectHere(JSContext* cx, const JSTypeRecord* type) {
    // The registry traces its prototypes, so the field itself is a root.
    auto proto = JS::Handle<JSObject*>::fromMarkedLocation(type->prototype.address());
    JSObject* obj = JS_NewObjectWithGivenProto(cx, type->jsClass, proto);
    if (!obj) JS_ClearPendingException(cx);  // out of memory: the caller gets null
    return obj;
}

JSObject* newObjectOfType(JSContext* cx, const JSTypeRecord* type) {
    // Objects for scripts live in the main global's realm, whatever realm (or
    // none) the caller is in.
    jsb::AutoHostRealm realm(cx);
    if (!realm.inHostRealm()) return nullptr;
    return newObjectHere(cx, type);
}

bool initializingOnlyConstruct(JSContext* cx, unsigned argc, JS::Value* vp, const std::type_info& type) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject global(cx, jsb::hostGlobal());
    JS::RootedValue initializing(cx);
    bool ok = false;
    if (global) {
        JSAutoRealm realm(cx, global);
        ok = JS_GetProperty(cx, global, "initializing", &initializing);
    }
    const JSTypeRecord* record = JSTypeRegistry::find(type);
    if (!ok || !initializing.isTrue() || !record)
        return jsb::fail(cx, jsb::quiet(),
                         "Constructor for the requested class is not available, please refer to the API reference.");
    JS::RootedObject proto(cx, record->prototype);
    JSObject* obj = JS_NewObjectWithGivenProto(cx, record->jsClass, proto);
    if (!obj) JS_ClearPendingException(cx);
    args.rval().set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
    return true;
}

bool abstract_class_constructor_cocos2dx(JSContext* cx, unsigned argc, JS::Value* vp) {
    return refuseConstruction(cx, argc, vp, "abstract_class_constructor_cocos2dx");
}

bool refuseConstruction(JSContext* cx, unsigned argc, JS::Value* vp, const char* native) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedValue callee(cx, args.calleev());
    JSFunction* constructor = JS_ValueToFunction(cx, callee);
    JS::RootedString id(cx, constructor ? JS_GetFunctionId(constructor) : nullptr);
    JS::UniqueChars name = id ? JS_EncodeStringToUTF8(cx, id) : nullptr;
    JS_ClearPendingException(cx);  // a name that cannot be had is left out
    return jsb::endScript(cx, jsb::quiet(native), std::string(name ? name.get() : "this class") + " cannot be made with new");
}
