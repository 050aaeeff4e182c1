#pragma once

#include <jsapi.h>

// Publishes the `WebSocket` constructor.
void js_cocos2dx_extension_WebSocket_register(JSContext* cx, JS::HandleObject global);
