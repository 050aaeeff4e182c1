#pragma once

#include <jsapi.h>

// Publishes the hand-written navigation-mesh native.
void js_cocos2dx_navmesh_manual_registerAll(JSContext* cx, JS::HandleObject global);
