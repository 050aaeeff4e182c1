/*
 * Ensures the script global has a "gl" namespace object, adding no functions to it here.
 */
#include "jsb_opengl_registration.h"

#include "cocos2d/cocos2d_specifics.h"

void JSB_gl_registerAll(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    getOrCreateNamespaceObject(cx, global, "gl", &ns);
}
