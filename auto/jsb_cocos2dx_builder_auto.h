#pragma once

#include <jsapi.h>

// Publishes the generated CocosBuilder classes in `cc`.
void js_cocos2dx_builder_registerAll(JSContext* cx, JS::HandleObject global);
