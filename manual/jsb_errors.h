#pragma once

#include <jsapi.h>

// The failure of a native: two log lines, "jsb: ERROR: File <file>: Line:
// <line>, Function: <function>" and the message, then the message raised as a
// script error unless an exception is already pending. Returns false, so a
// native can `return jsbError(...)`.
bool jsbError(JSContext* cx, const char* file, int line, const char* function, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

// Raises a script error (no log lines) unless one is already pending; false.
bool jsbRaise(JSContext* cx, const char* format, ...) __attribute__((format(printf, 2, 3)));

#define JSB_ERROR(cx, file, function, ...) jsbError((cx), (file), __LINE__, (function), __VA_ARGS__)
