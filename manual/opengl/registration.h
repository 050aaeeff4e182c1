#pragma once

#include <jsapi.h>

// Publishes the OpenGL functions in `gl`.
void JSB_gl_registerAll(JSContext* cx, JS::HandleObject global);
