#pragma once

// UTF-8 text, walked two ways:
// - leniently, by the length each lead byte claims, for the text widgets'
//   character counts and cuts: any bytes count, nothing is replaced;
// - strictly, for text that must come out as well-formed UTF-8: only the
//   well-formed sequences (no overlong forms, surrogates or code points past
//   U+10FFFF) are characters, and each maximal ill-formed part becomes one
//   U+FFFD, as the Unicode standard recommends.

#include <cstddef>
#include <string>

namespace cocos2d {
namespace utf8 {

// --- lenient ---------------------------------------------------------------
// Every count walks forward by the length the lead byte gives: a byte that
// starts no character (a stray continuation byte, or 0xF8 and above) is a
// character of its own, and a character the end of the bytes cuts counts as
// one up to that end.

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

// --- strict ----------------------------------------------------------------

inline constexpr char32_t kReplacement = 0xFFFD;

enum class Sequence {
    Whole,      // a well-formed character
    IllFormed,  // bytes that start no well-formed character: one U+FFFD
    Cut,        // the start of a well-formed character that the end cuts
};

struct Step {
    Sequence kind;
    std::size_t length;      // the bytes the step covers, at least 1
    char32_t codePoint = 0;  // of a whole character
};

// The first step of `len` (> 0) bytes. An ill-formed step covers the
// longest start of a well-formed sequence that the next byte breaks, or one
// byte that starts none.
inline Step strictStep(const char* text, std::size_t len) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    const unsigned char lead = s[0];
    if (lead < 0x80) return {Sequence::Whole, 1, lead};
    std::size_t needed;
    // The second byte's bounds keep out overlong forms, surrogates and code
    // points past U+10FFFF; later bytes are any continuation byte.
    unsigned char lower = 0x80, upper = 0xBF;
    char32_t codePoint;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) lower = 0xA0;
        if (lead == 0xED) upper = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        codePoint = lead & 0x07;
        if (lead == 0xF0) lower = 0x90;
        if (lead == 0xF4) upper = 0x8F;
    } else {
        return {Sequence::IllFormed, 1};
    }
    for (std::size_t at = 1; at <= needed; ++at) {
        if (at == len) return {Sequence::Cut, len};
        const unsigned char next = s[at];
        if (next < lower || next > upper) return {Sequence::IllFormed, at};
        codePoint = (codePoint << 6) | (next & 0x3F);
        lower = 0x80;
        upper = 0xBF;
    }
    return {Sequence::Whole, needed + 1, codePoint};
}

// Appends the UTF-8 form of `codePoint`, a Unicode scalar value.
void append(char32_t codePoint, std::string& out);

// The characters of `len` bytes: a character the end cuts is ill-formed too.
std::u32string decodeAll(const char* text, std::size_t len);

// Well-formed UTF-8 from a stream of bytes cut at arbitrary points: a
// character cut by the end of one piece is completed by the next.
class StreamDecoder {
public:
    // Appends the characters `bytes` completes to `out`.
    void decode(const char* bytes, std::size_t length, std::string& out);
    // The stream ended: a character still open becomes U+FFFD.
    void finish(std::string& out);

private:
    std::string _pending;  // the start of a cut character, at most 3 bytes
};

} // namespace utf8
} // namespace cocos2d
