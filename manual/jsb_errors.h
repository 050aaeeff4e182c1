#pragma once

// How natives fail. A native that fails returns false with a script error
// pending, and a native that returns true leaves none pending; the one
// exception is jsbEndScript, for the ends that are meant to be uncatchable.

#include <jsapi.h>

// A logged failure: two log lines, "jsb: ERROR: File <file>: Line: <line>,
// Function: <function>" and the message, then the message raised as a script
// error unless an exception is already pending (a conversion's own error, or
// what a script's valueOf threw, is what the script then sees). False.
bool jsbError(JSContext* cx, const char* file, int line, const char* function, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

// A failure raised at once, without log lines (a wrong argument count): the
// message raised unless an exception is already pending. False.
bool jsbRaise(JSContext* cx, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Ends the calling script without a catchable error: false with nothing
// pending. Only where ending the script is the answer (a constructor of a
// class scripts may not make, a failed run of a required script). Nothing
// else would tell: it says so in one line on standard error, "<native>: the
// script was ended: <why>".
bool jsbEndScript(JSContext* cx, const char* native, const char* format, ...) __attribute__((format(printf, 3, 4)));

#define JSB_ERROR(cx, file, function, ...) jsbError((cx), (file), __LINE__, (function), __VA_ARGS__)
