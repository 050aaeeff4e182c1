#pragma once

#include <jsapi.h>

// Publishes the generated 3D physics classes in `jsb`.
void js_cocos2dx_physics3d_registerAll(JSContext* cx, JS::HandleObject global);
