#pragma once

#include <jsapi.h>

// Publishes the generated UI widget classes in `ccui`.
void js_cocos2dx_ui_registerAll(JSContext* cx, JS::HandleObject global);
