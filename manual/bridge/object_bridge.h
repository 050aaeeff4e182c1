#pragma once

// Finding or making the one JS object of a native object, and the stock
// constructors and finalizers of bound classes.

#include <jsapi.h>

#include <type_traits>

#include "bridge/proxy_tables.h"
#include "bridge/type_registry.h"

// Makes a JS object of `type`'s class in the main global's realm, without
// running any constructor. Null when it cannot be made.
JSObject* newObjectOfType(JSContext* cx, const JSTypeRecord* type);

namespace jsb {
// Classes whose JS objects own the natives scripts make with `new`, while
// every native the engine hands out stays the engine's (a record the engine
// keeps and deletes itself, unbinding it first). Declared by specialising
// for the class, where its bindings are.
template <class T>
struct EngineOwnsReturned : std::false_type {};
}  // namespace jsb

// The pairing of `native`, made on first use with a JS object of the most
// specific class registered for it. Null when no class is registered for it.
// The native object is not retained. A class whose JS objects own their
// natives is paired weakly, as `new` pairs it: collecting the object deletes
// the native; unless the engine owns what it returns (EngineOwnsReturned):
// then the pairing is strong and nothing is deleted. `native` must not be null.
template <typename T>
JSProxyRecord* native_to_proxy(JSContext* cx, T* native) {
    void* address = const_cast<void*>(static_cast<const void*>(native));
    if (JSProxyRecord* record = findProxyByNative(address)) return record;
    const JSTypeRecord* type = native_to_type_record(native);
    if (!type) return nullptr;
    JSObject* obj = newObjectOfType(cx, type);
    if (!obj) return nullptr;
    const bool owned = type->deleteNative && !jsb::EngineOwnsReturned<std::remove_cv_t<T>>::value;
    return newProxy(address, obj, type, owned ? PairingStrength::Weak : PairingStrength::Strong);
}

// The JS object of `native` as a value; JS null when it has none.
template <typename T>
JS::Value native_to_jsval(JSContext* cx, T* native) {
    if (!native) return JS::NullValue();
    JSProxyRecord* record = native_to_proxy(cx, native);
    return record && record->obj ? JS::ObjectValue(*record->obj) : JS::NullValue();
}

// Constructor of classes that scripts may derive from but not make: works
// only while the global "initializing" is true, and then makes a bare object
// of the class with no native object behind it.
bool initializingOnlyConstruct(JSContext* cx, unsigned argc, JS::Value* vp, const std::type_info& type);

template <typename T>
bool initializing_only_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return initializingOnlyConstruct(cx, argc, vp, typeid(T));
}

// Constructor of classes scripts may not make at all: ends the calling script
// without a catchable error.
bool abstract_class_constructor_cocos2dx(JSContext* cx, unsigned argc, JS::Value* vp);
// The same for a module's own copy of that constructor, named `native` in
// the line that says the script was ended.
bool refuseConstruction(JSContext* cx, unsigned argc, JS::Value* vp, const char* native);

// Deleter of a class whose JS object owns its native object.
template <typename T>
void delete_native(void* native) {
    delete static_cast<T*>(native);
}
