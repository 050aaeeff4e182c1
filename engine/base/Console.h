#pragma once

namespace cocos2d {

// Writes one formatted line to standard output.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace cocos2d
