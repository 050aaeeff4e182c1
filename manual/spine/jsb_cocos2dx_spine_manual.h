#pragma once

#include <jsapi.h>

// Publishes the hand-written `sp` natives.
void js_cocos2dx_spine_manual_registerAll(JSContext* cx, JS::HandleObject global);
