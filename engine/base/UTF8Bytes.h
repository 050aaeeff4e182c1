#pragma once

#include <cstddef>

namespace cocos2d {
namespace utf8 {

// Bytes of UTF-8 text, counted by character. Every count walks forward by
// the length the lead byte gives: a byte that starts no character (a stray
// continuation byte, or 0xF8 and above) is a character of its own, and a
// character the end of the bytes cuts counts as one up to that end.

inline std::size_t characterLength(unsigned char lead) {
    if (lead >= 0xF0) return lead <= 0xF7 ? 4 : 1;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Where the character starting at `at` ends, at most `len`.
inline std::size_t nextCharacter(const char* text, std::size_t len, std::size_t at) {
    std::size_t step = characterLength(static_cast<unsigned char>(text[at]));
    return step < len - at ? at + step : len;
}

// The characters in `len` bytes, a cut last one included.
inline int characterCount(const char* text, std::size_t len) {
    int count = 0;
    for (std::size_t at = 0; at < len; at = nextCharacter(text, len, at)) ++count;
    return count;
}

// The bytes of the first `chars` characters (all of them when fewer).
inline std::size_t bytesOfCharacters(const char* text, std::size_t len, std::size_t chars) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < chars && at < len; ++n) at = nextCharacter(text, len, at);
    return at;
}

// The bytes of the whole characters at the start: a character the end of
// the `len` bytes cuts is left out.
inline std::size_t wholeCharacterBytes(const char* text, std::size_t len) {
    std::size_t at = 0;
    while (at < len) {
        std::size_t step = characterLength(static_cast<unsigned char>(text[at]));
        if (step > len - at) break;
        at += step;
    }
    return at;
}

// Where the last character starts (0 for no bytes).
inline std::size_t lastCharacterStart(const char* text, std::size_t len) {
    std::size_t last = 0;
    for (std::size_t at = 0; at < len; at = nextCharacter(text, len, at)) last = at;
    return last;
}

} // namespace utf8
} // namespace cocos2d
