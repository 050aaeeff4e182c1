#pragma once

#include <jsapi.h>

#include <type_traits>

#include "audio/AudioEngine.h"
#include "bridge/object_bridge.h"

// Profiles a script makes with `new` belong to its JS object; the ones the
// engine returns (the default profile, profiles by name or audio id) stay
// the engine's, which unbinds each one it deletes.
template <>
struct jsb::EngineOwnsReturned<cocos2d::experimental::AudioProfile> : std::true_type {};

// The audio engine module: its classes on `jsb`.
#define JSB_MODULE_ID js_cocos2dx_audioengine
#define JSB_MODULE_CLASSES "audioengine_classes.inc"
#include "declare_module.inc"
