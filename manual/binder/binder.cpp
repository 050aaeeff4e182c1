#include "binder/binder.h"

#include <string>

#include "host/scripting_core.h"
#include "cocos2d/cocos2d_specifics.h"

namespace jsb {

// Calls "_ctor" on a newly paired object when its class or a script subclass
// defines it. What it throws propagates to the caller of `new` or `ctor`.
static bool callScriptCtor(JSContext* cx, const JS::CallArgs& args, JS::HandleObject obj) {
    bool found = false;
    if (!JS_HasProperty(cx, obj, "_ctor", &found)) return false;
    if (!found) return true;
    JS::RootedValue owner(cx, JS::ObjectValue(*obj));
    JS::HandleValueArray ctorArgs = JS::HandleValueArray::fromMarkedLocation(args.length(), args.array());
    ScriptingCore::getInstance()->callFunctionOnOwner(owner, "_ctor", ctorArgs);
    return !JS_IsExceptionPending(cx);
}

// Pairs a new JS object with a new native. A native that its own constructor
// paired already (a script component with its script object) keeps that
// pairing as the one the engine finds; the new object reaches it through a
// secondary one.
static void pairNewObject(void* native, JSObject* obj, const JSTypeRecord* record, PairingStrength strength) {
    if (findProxyByNative(native))
        newSecondaryProxy(native, obj, record);
    else
        newProxy(native, obj, record, strength);
}

bool finishConstruction(JSContext* cx, const JS::CallArgs& args, void* native, const std::type_info& type,
                        void (*discard)(void*), const char* name) {
    // A native with no object to pair with goes now; a reference-counted one
    // goes with the autorelease pool.
    const JSTypeRecord* record = JSTypeRegistry::find(type);
    if (!record) {
        if (discard) discard(native);
        return fail(cx, {name, name, kBinderSource}, "class is not registered");
    }
    auto proto = JS::Handle<JSObject*>::fromMarkedLocation(record->prototype.address());
    JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, record->jsClass, proto));
    if (!obj) {
        if (discard) discard(native);
        return false;
    }
    // The JS object owns the native only where the class's registration says
    // so (its record has a deleter); every other pairing keeps its object.
    const bool owned = discard && record->deleteNative;
    pairNewObject(native, obj, record, owned ? PairingStrength::Weak : PairingStrength::Strong);
    args.rval().setObject(*obj);
    return callScriptCtor(cx, args, obj);
}

bool finishCtor(JSContext* cx, const JS::CallArgs& args, void* native, const std::type_info& type, const char* name) {
    const JSTypeRecord* record = JSTypeRegistry::find(type);
    if (!record) return fail(cx, {name, name, kBinderSource}, "class is not registered");
    JS::RootedObject obj(cx, &args.thisv().toObject());
    // A second ctor on the same object replaces its native object. A native
    // the object owned is reachable from nothing else once unpaired: it goes.
    if (JSProxyRecord* old = findProxyByJSObject(obj)) {
        void* oldNative = old->native;
        const JSTypeRecord* oldType = old->type();
        const bool owned = old->isWeak();
        removeProxy(old);
        if (owned && oldType && oldType->deleteNative) oldType->deleteNative(oldNative);
    }
    pairNewObject(native, obj, record, PairingStrength::Strong);
    if (!callScriptCtor(cx, args, obj)) return false;
    args.rval().setUndefined();
    return true;
}

bool js_cocos2dx_nativeObjGetter(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setBoolean(true);
    return true;
}

const JSPropertySpec kNativeObjProperties[] = {
    JS_PSG("__nativeObj", js_cocos2dx_nativeObjGetter, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_PS_END,
};

JSTypeRecord* initClass(JSContext* cx, JS::HandleObject ns, const ClassSpec& spec, const std::type_info& type,
                        const std::type_info* parent,
                        JSTypeRecord* (*enter)(const JSClass*, JSObject*, const JSTypeRecord*)) {
    const JSTypeRecord* parentRecord = parent ? JSTypeRegistry::find(*parent) : nullptr;
    JS::RootedObject parentProto(cx, parentRecord ? parentRecord->prototype.get() : nullptr);
    JS::RootedObject proto(cx, JS_InitClass(cx, ns, parentProto, spec.jsClass, spec.constructor, 0, spec.properties,
                                            spec.methods, nullptr, spec.statics));
    if (!proto) {
        reportPendingException(cx);
        return nullptr;
    }
    JSTypeRecord* record = enter(spec.jsClass, proto, parentRecord);
    if (spec.extendNamespace) {
        std::string snippet = std::string("(function () { ") + spec.extendNamespace + "." + spec.jsClass->name +
                              ".extend = cc.Class.extend; })()";
        evaluateScriptSnippet(cx, ns, snippet.c_str());
    }
    return record;
}

}  // namespace jsb
