#pragma once

#include <string>

namespace cocos2d {

// Writes one formatted line to standard output.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Says in one line that a file the game asked for cannot be loaded: what it
// is ("image", "sound"), its name as the game gave it, and why ("not
// found"): `cocos2d: cannot load the image "hero.png": not found`.
void logUnloadable(const char* what, const std::string& name, const std::string& why);

// The usual reasons.
inline constexpr const char* kFileNotFound = "not found";
inline constexpr const char* kFileUnreadable = "cannot be read";

} // namespace cocos2d
