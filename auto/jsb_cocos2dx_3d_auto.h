#pragma once

#include <jsapi.h>

// Publishes the generated 3D classes in `jsb`.
void js_cocos2dx_3d_registerAll(JSContext* cx, JS::HandleObject global);
