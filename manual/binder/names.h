#pragma once

// A name given as a template argument: a bound native's name (and the source
// file its first log line names), or a property name pinned once per runtime
// (property_keys.h).

#include <algorithm>
#include <cstddef>

namespace jsb {

// Tables name the core module's file unless their module has one of its own,
// which it gives to its tables' prefix: Table<C, Name{"js_cocos2dx_x_C",
// kFile}>, with kFile a char array of static storage.
template <std::size_t N>
struct Name {
    char text[N];
    const char* file = nullptr;
    // Whether `file` was given: a compile-time test of the pointer itself is
    // not a constant expression for every build (sanitized builds keep
    // null checks of addresses).
    bool hasFile = false;
    constexpr Name(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr Name(const char (&s)[N], const char* sourceFile) : file(sourceFile), hasFile(true) {
        std::copy_n(s, N, text);
    }
    constexpr Name() : text{} {}
};

}  // namespace jsb
