/*
 * Formats printf-style messages into a stack buffer and returns false, so a native can return the
 * call directly; two entry points share a helper that raises the text, the third clears instead.
 */
#include "jsb_errors.h"

#include <cstdarg>
#include <cstdio>

#include "base/Console.h"

static void raise(JSContext* cx, const char* text) {
    // The text is passed as an argument because a percent sign in it would otherwise be read as a
    // format directive.
    if (!JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "%s", text);
}

bool jsbError(JSContext* cx, const char* file, int line, const char* function, const char* format, ...) {
    char message[1024];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 1023 bytes plus the terminator.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    cocos2d::log("jsb: ERROR: File %s: Line: %d, Function: %s", file, line, function);
    cocos2d::log("%s", message);
    raise(cx, message);
    return false;
}

bool jsbRaise(JSContext* cx, const char* format, ...) {
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    raise(cx, message);
    return false;
}

bool jsbEndScript(JSContext* cx, const char* native, const char* format, ...) {
    // An exception left pending here would make the false return catchable by the script.
    JS_ClearPendingException(cx);
    char why[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(why, sizeof why, format, args);
    va_end(args);
    std::fprintf(stderr, "%s: the script was ended: %s\n", native, why);
    std::fflush(stderr);
    return false;
}
