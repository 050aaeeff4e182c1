#pragma once

#include <jsapi.h>

#include <type_traits>

#include "audio/AudioEngine.h"
#include "object_bridge.h"

// Profiles a script makes with `new` belong to its JS object; the ones the
// engine returns (the default profile, profiles by name or audio id) stay
// the engine's, which unbinds each one it deletes.
template <>
struct jsb::EngineOwnsReturned<cocos2d::experimental::AudioProfile> : std::true_type {};

// Publishes the audio-engine classes in `jsb`.
void js_cocos2dx_audioengine_registerAll(JSContext* cx, JS::HandleObject global);
