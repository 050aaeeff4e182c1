#include "jsb_cocos2dx_extension_auto.h"

#include "cocos2d_specifics.h"

void js_cocos2dx_extension_registerAll(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    getOrCreateNamespaceObject(cx, global, "cc", &ns);
}
