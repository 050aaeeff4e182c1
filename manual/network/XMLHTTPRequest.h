#pragma once

#include <jsapi.h>

// Publishes the `XMLHttpRequest` constructor.
void js_MinXmlHttpRequest_register(JSContext* cx, JS::HandleObject global);
