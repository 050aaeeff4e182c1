/*
 * Formats each message in a fixed stack buffer, then writes and flushes it as a line.
 */
#include "base/Console.h"

#include <cstdarg>
#include <cstdio>

namespace cocos2d {

void log(const char* format, ...) {
    char buffer[16 * 1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return;
    // vsnprintf returns the length the whole text needs: 20000 is cut to 16383, leaving out the
    // terminator.
    std::size_t len = static_cast<std::size_t>(n) < sizeof buffer ? static_cast<std::size_t>(n) : sizeof buffer - 1;
    std::fwrite(buffer, 1, len, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace cocos2d

namespace cocos2d {

void logUnloadable(const char* what, const std::string& name, const std::string& why) {
    log("cocos2d: cannot load the %s \"%s\": %s", what, name.c_str(), why.c_str());
}

} // namespace cocos2d
