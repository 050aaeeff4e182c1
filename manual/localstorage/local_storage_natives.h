#pragma once

#include <jsapi.h>

// Publishes the `localStorage` object in a fresh `sys`.
void JSB_localStorage_registerAll(JSContext* cx, JS::HandleObject global);
