#include "object_bridge.h"

#include <js/Realm.h>

#include <optional>

JSObject* newObjectOfType(JSContext* cx, const JSTypeRecord* type) {
    ScriptingCore* host = ScriptingCore::getInstance();
    JSObject* global = host->mainGlobal();
    if (!global) return nullptr;
    // Objects for scripts live in the main global's realm, whatever realm (or
    // none) the caller is in.
    std::optional<JSAutoRealm> realm;
    if (JS::GetCurrentRealmOrNull(cx) != host->mainRealm()) realm.emplace(cx, global);
    // The registry traces its prototypes, so the field itself is a root.
    auto proto = JS::Handle<JSObject*>::fromMarkedLocation(type->prototype.address());
    JSObject* obj = JS_NewObjectWithGivenProto(cx, type->jsClass, proto);
    if (!obj) JS_ClearPendingException(cx);  // out of memory: the caller gets null
    return obj;
}

bool initializingOnlyConstruct(JSContext* cx, unsigned argc, JS::Value* vp, const std::type_info& type) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject global(cx, ScriptingCore::getInstance()->mainGlobal());
    JS::RootedValue initializing(cx);
    bool ok;
    {
        JSAutoRealm realm(cx, global);
        ok = JS_GetProperty(cx, global, "initializing", &initializing);
    }
    const JSTypeRecord* record = JSTypeRegistry::find(type);
    if (!ok || !initializing.isTrue() || !record) {
        if (!JS_IsExceptionPending(cx))
            JS_ReportErrorUTF8(cx, "%s", "Constructor for the requested class is not available, please refer to the API reference.");
        return false;
    }
    JS::RootedObject proto(cx, record->prototype);
    JSObject* obj = JS_NewObjectWithGivenProto(cx, record->jsClass, proto);
    if (!obj) JS_ClearPendingException(cx);
    args.rval().set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
    return true;
}

bool abstract_class_constructor_cocos2dx(JSContext*, unsigned, JS::Value*) { return false; }
