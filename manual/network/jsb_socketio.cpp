/*
 * Registration here is a no-op that reads neither context nor global.
 */
#include "jsb_socketio.h"

void js_cocos2dx_SocketIO_register(JSContext*, JS::HandleObject) {}
