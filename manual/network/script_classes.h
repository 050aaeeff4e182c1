#pragma once

// What the network classes (WebSocket, SocketIO, XMLHttpRequest) share: each
// is one script class on the global, made by its own constructor, with no
// parent class.

#include <jsapi.h>

#include <memory>

#include "binder/binder.h"
#include "bridge/type_registry.h"
#include "host/scripting_core.h"

namespace network_classes {

// The attributes of each class's properties and methods.
inline constexpr unsigned kMemberAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;

// Publishes the class on the global; its prototype, or null after reporting
// why it could not be made.
inline JSObject* initClass(JSContext* cx, JS::HandleObject global, const jsb::ClassSpec& spec) {
    JSObject* proto = JS_InitClass(cx, global, nullptr, spec.jsClass, spec.constructor, 0, spec.properties,
                                   spec.methods, nullptr, spec.statics);
    if (!proto) reportPendingException(cx);
    return proto;
}

// The object a constructor makes: with `new`, of the class and new.target's
// prototype; called as a function, with the callee's "prototype" (an object,
// else none). Null when it cannot be made.
inline JSObject* newInstance(JSContext* cx, const JS::CallArgs& args, const JSClass* jsClass) {
    if (args.isConstructing()) return JS_NewObjectForConstructor(cx, jsClass, args);
    JS::RootedObject callee(cx, &args.callee());
    JS::RootedValue proto(cx);
    if (!JS_GetProperty(cx, callee, "prototype", &proto)) return nullptr;
    JS::RootedObject protoObj(cx, proto.isObject() ? &proto.toObject() : nullptr);
    return JS_NewObjectWithGivenProto(cx, jsClass, protoObj);
}

// A type record kept out of the type registry, for a class no engine object
// is ever handed to scripts as: it tells `this` lookups that an object
// paired as `jsClass` holds a T.
template <class T>
std::unique_ptr<JSTypeRecord> unlistedType(const JSClass* jsClass) {
    auto record = std::make_unique<JSTypeRecord>();
    record->jsClass = jsClass;
    record->casts.push_back({jsb::typeKey<T>(), 0});
    return record;
}

}  // namespace network_classes
