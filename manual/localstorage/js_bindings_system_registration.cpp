/*
 * Requests a "sys" namespace object on the global and adds nothing to it.
 */
#include "js_bindings_system_registration.h"

#include "cocos2d/cocos2d_specifics.h"

void JSB_localStorage_registerAll(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    createNamespaceObject(cx, global, "sys", &ns);
}
