#pragma once

#include <jsapi.h>

// Publishes the CocosBuilder reader natives.
void js_cocos2dx_builder_manual_registerAll(JSContext* cx, JS::HandleObject global);
