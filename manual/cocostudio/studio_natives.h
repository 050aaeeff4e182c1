#pragma once

#include <jsapi.h>

// Publishes the hand-written `ccs` natives.
void js_cocos2dx_studio_manual_registerAll(JSContext* cx, JS::HandleObject global);
