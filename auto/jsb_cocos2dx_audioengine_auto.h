#pragma once

#include <jsapi.h>

// Publishes the audio-engine classes in `jsb`.
void js_cocos2dx_audioengine_registerAll(JSContext* cx, JS::HandleObject global);
