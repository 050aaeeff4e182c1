#pragma once

#include <jsapi.h>

// Publishes the hand-written extension natives.
void js_cocos2dx_extension_manual_registerAll(JSContext* cx, JS::HandleObject global);
