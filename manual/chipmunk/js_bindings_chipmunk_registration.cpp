#include "js_bindings_chipmunk_registration.h"

#include "cocos2d/cocos2d_specifics.h"

void JSB_cp_registerAll(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    createNamespaceObject(cx, global, "cp", &ns);
}
