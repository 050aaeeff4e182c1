#pragma once

#include <jsapi.h>

// Publishes the hand-written 3D physics natives.
void js_cocos2dx_physics3d_manual_registerAll(JSContext* cx, JS::HandleObject global);
