#pragma once

#include <jsapi.h>

// Publishes the Chipmunk classes and functions in a fresh `cp`.
void JSB_cp_registerAll(JSContext* cx, JS::HandleObject global);
