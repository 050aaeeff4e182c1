#pragma once

#include <jsapi.h>

// Publishes the `SocketIO` constructor.
void js_cocos2dx_SocketIO_register(JSContext* cx, JS::HandleObject global);
