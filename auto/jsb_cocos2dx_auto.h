#pragma once

#include <jsapi.h>

// Publishes the generated core classes in `cc`.
void js_cocos2dx_registerAll(JSContext* cx, JS::HandleObject global);
