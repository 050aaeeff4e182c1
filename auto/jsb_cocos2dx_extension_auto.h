#pragma once

#include <jsapi.h>

// Publishes the generated extension classes in `cc`.
void js_cocos2dx_extension_registerAll(JSContext* cx, JS::HandleObject global);
