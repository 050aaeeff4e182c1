#pragma once

#include <algorithm>
#include <cstddef>

namespace cocos2d {
namespace utf8 {

// Bytes of UTF-8 text, counted by character.

inline bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The characters in `len` bytes, a cut last one included.
inline int characterCount(const char* text, std::size_t len) {
    return static_cast<int>(std::count_if(text, text + len, [](char c) { return !isContinuationByte(c); }));
}

// The bytes of the first `chars` characters (all of them when fewer).
inline std::size_t bytesOfCharacters(const char* text, std::size_t len, int chars) {
    std::size_t at = 0;
    for (int n = 0; n < chars && at < len; ++n) {
        ++at;
        while (at < len && isContinuationByte(text[at])) ++at;
    }
    return at;
}

// The bytes of the whole characters at the start: a character the end of
// the `len` bytes cuts is left out.
inline std::size_t wholeCharacterBytes(const char* text, std::size_t len) {
    std::size_t at = 0;
    while (at < len) {
        unsigned char lead = static_cast<unsigned char>(text[at]);
        std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (need > len - at) break;
        at += need;
    }
    return at;
}

} // namespace utf8
} // namespace cocos2d
