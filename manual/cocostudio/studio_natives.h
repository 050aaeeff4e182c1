#pragma once

#include <jsapi.h>

// Publishes the hand-written `ccs` natives.
void js_cocos2dx_studio_manual_registerAll(JSContext* cx, JS::HandleObject global);

// The source file the hand-written ccs natives' log lines name.
inline constexpr char kStudioManualSource[] = "..\\manual\\cocostudio\\jsb_cocos2dx_studio_manual";
