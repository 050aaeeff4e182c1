#pragma once

#include <jsapi.h>

// Publishes the generated 3D particle classes in `jsb`.
void js_cocos2dx_3d_extension_registerAll(JSContext* cx, JS::HandleObject global);
