#pragma once

#include <jsapi.h>

// Publishes the generated navigation-mesh classes in `jsb`.
void js_cocos2dx_navmesh_registerAll(JSContext* cx, JS::HandleObject global);
