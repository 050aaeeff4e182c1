#pragma once

#include <jsapi.h>

// Publishes the hand-written `ccui` natives.
void js_cocos2dx_ui_manual_registerAll(JSContext* cx, JS::HandleObject global);
