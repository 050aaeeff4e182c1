#pragma once

// Engine vectors of objects and the JS arrays of their paired objects; engine
// maps of objects by name and the plain JS objects of their paired objects.

#include <jsapi.h>
#include <js/Array.h>

#include "base/Map.h"
#include "base/Vector.h"
#include "binder/converters.h"
#include "bridge/object_bridge.h"

// A new array of the elements' JS objects (undefined for an element of a
// class without bindings); JS null when no array can be made.
template <class T>
JS::Value refvector_to_jsval(JSContext* cx, const cocos2d::Vector<T*>& vector) {
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) {
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    JS::RootedValue element(cx);
    uint32_t index = 0;
    for (T* item : vector) {
        element.setUndefined();
        if (JSProxyRecord* record = native_to_proxy(cx, item))
            element = record->obj ? JS::ObjectValue(*record->obj) : JS::NullValue();
        if (!JS_SetElement(cx, array, index++, element)) {
            JS_ClearPendingException(cx);
            break;
        }
    }
    return JS::ObjectValue(*array);
}

// A new plain object holding, under each non-empty key of the map, the
// JS object of its element (undefined for an element of a class without
// bindings); JS null when no object can be made. A key that is no UTF-8
// text is skipped; a store that fails ends the filling, and the object keeps
// what was stored.
template <class T>
JS::Value refmap_to_jsval(JSContext* cx, const cocos2d::Map<std::string, T*>& map) {
    JS::RootedObject object(cx, JS_NewPlainObject(cx));
    if (!object) {
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    JS::RootedValue element(cx);
    for (const auto& [key, item] : map) {
        if (key.empty()) continue;
        element.setUndefined();
        if (JSProxyRecord* record = native_to_proxy(cx, item))
            element = record->obj ? JS::ObjectValue(*record->obj) : JS::NullValue();
        // A key that is no UTF-8 text names no property.
        JS::RootedValue name(cx, std_string_to_jsval(cx, key));
        if (!name.isString()) {
            JS_ClearPendingException(cx);
            continue;
        }
        JS::RootedId id(cx);
        if (!JS_ValueToId(cx, name, &id) || !JS_SetPropertyById(cx, object, id, element)) {
            JS_ClearPendingException(cx);
            break;
        }
    }
    return JS::ObjectValue(*object);
}

// Appends one value's engine object of class T to `out`; anything else is
// skipped. False for an object paired with an engine object of another
// class (skipped too), which a strict caller refuses.
template <class T>
bool appendEngineObject(JS::HandleValue value, cocos2d::Vector<T*>* out) {
    if (!value.isObject()) return true;
    JSProxyRecord* record = findProxyByJSObject(&value.toObject());
    if (!record || !record->native) return true;
    T* native = jsb::nativeAs<T>(record);
    if (native) out->pushBack(native);
    return native != nullptr;
}

// The engine objects of a JS array's elements, appended to `out`; elements
// without an engine object of class T are skipped. False (and `out`
// untouched) when the value is no array, or an array longer than the
// conversions take (kMaxConvertedArrayLength): a sparse one's length is the
// script's to choose.
// `otherClass`, when given, is set when an element is paired with an engine
// object of another class.
template <class T>
bool jsval_to_refvector(JSContext* cx, JS::HandleValue value, cocos2d::Vector<T*>* out, bool* otherClass = nullptr) {
    if (!value.isObject()) return false;
    JS::RootedObject array(cx, &value.toObject());
    bool isArray = false;
    if (!JS::IsArrayObject(cx, array, &isArray) || !isArray) {
        JS_ClearPendingException(cx);
        return false;
    }
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, array, &length)) {
        JS_ClearPendingException(cx);
        length = 0;
    }
    if (length > kMaxConvertedArrayLength) return false;
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        if (!JS_GetElement(cx, array, i, &element)) {
            JS_ClearPendingException(cx);
            continue;
        }
        if (!appendEngineObject(element, out) && otherClass) *otherClass = true;
    }
    return true;
}

// The engine objects among a native's arguments, appended to `out`.
template <class T>
bool jsvals_variadic_to_refvector(JSContext* cx, const JS::CallArgs& args, cocos2d::Vector<T*>* out) {
    for (unsigned i = 0; i < args.length(); ++i) appendEngineObject(args[i], out);
    return true;
}

namespace jsb {

template <class T>
struct Arg<cocos2d::Vector<T*>> {
    using Storage = cocos2d::Vector<T*>;
    static Conv from(Call& call, JS::HandleValue v, Storage& out) {
        return jsval_to_refvector(call.cx, v, &out) ? Conv::Ok : Conv::Failed;
    }
    static const Storage& pass(Storage& s) { return s; }
};

template <class T>
struct Result<cocos2d::Vector<T*>> {
    static JS::Value to(JSContext* cx, const cocos2d::Vector<T*>& v) { return refvector_to_jsval(cx, v); }
};

template <class T>
struct Result<cocos2d::Map<std::string, T*>> {
    static JS::Value to(JSContext* cx, const cocos2d::Map<std::string, T*>& m) { return refmap_to_jsval(cx, m); }
};

}  // namespace jsb
