#include "module_registration.h"

#include "cocos2d/cocos2d_specifics.h"

namespace jsb::registration {

// Gives the class's own prototype its ctor (a second registration of a type
// keeps the first record, but its new prototype still gets its ctor).
void registerModuleClass(JSContext* cx, JS::HandleObject ns, const JSClass* jsClass, JSTypeRecord* record,
                         JSNative ctor) {
    if (!record || !ctor) return;
    JS::RootedValue ctorHolder(cx);
    if (!JS_GetProperty(cx, ns, jsClass->name, &ctorHolder) || !ctorHolder.isObject()) return;
    JS::RootedObject classObject(cx, &ctorHolder.toObject());
    JS::RootedValue protoValue(cx);
    if (!JS_GetProperty(cx, classObject, "prototype", &protoValue) || !protoValue.isObject()) return;
    JS::RootedObject proto(cx, &protoValue.toObject());
    // A ctor row of the class's own table (a hand-written ctor) stands.
    bool ownCtor = false;
    if (!JS_HasOwnProperty(cx, proto, "ctor", &ownCtor) || ownCtor) return;
    JS_DefineFunction(cx, proto, "ctor", ctor, 0, kFunctionFlags);
}

void registerModule(JSContext* cx, JS::HandleObject global, const char* nsName,
                    std::initializer_list<ClassRegistration> classes) {
    JS::RootedObject ns(cx);
    getOrCreateNamespaceObject(cx, global, nsName, &ns);
    if (!ns) return;
    for (ClassRegistration registerClass : classes) registerClass(cx, ns);
}

}  // namespace jsb::registration
