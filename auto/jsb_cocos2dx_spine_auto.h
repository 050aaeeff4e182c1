#pragma once

#include <jsapi.h>

// Publishes the generated Spine classes in `sp`.
void js_cocos2dx_spine_registerAll(JSContext* cx, JS::HandleObject global);
