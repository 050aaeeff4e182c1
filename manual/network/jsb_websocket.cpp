/*
 * Calling this registration has no effect and cannot raise a script exception.
 */
#include "jsb_websocket.h"

void js_cocos2dx_extension_WebSocket_register(JSContext*, JS::HandleObject) {}
