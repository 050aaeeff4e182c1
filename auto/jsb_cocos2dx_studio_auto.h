#pragma once

#include <jsapi.h>

// Publishes the generated Cocostudio classes in `ccs`.
void js_cocos2dx_studio_registerAll(JSContext* cx, JS::HandleObject global);
