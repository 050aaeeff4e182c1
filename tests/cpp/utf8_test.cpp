// The engine's UTF-8 walks: the lenient one the text widgets count and cut
// with, and the strict one that turns any bytes into well-formed text.
#include <gtest/gtest.h>

#include <utf8.h>  // utfcpp, the reference for well-formedness

#include <cstdint>
#include <string>

#include "base/UTF8.h"

namespace {

namespace walk = cocos2d::utf8;

// Strict stepping agrees with utfcpp on which sequences are characters and
// what they encode, for every lead byte followed by every pair of bytes
// (two continuation bytes stand in for the rest of a four-byte sequence).
TEST(Utf8, StrictStepAgreesWithUtfcppOnEveryShortSequence) {
    int disagreements = 0;
    for (int lead = 0; lead < 256; ++lead)
        for (int second = 0; second < 256; ++second)
            for (int third : {0x41, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0}) {
                const unsigned char bytes[] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(second),
                                               static_cast<unsigned char>(third), 0x80};
                const char* text = reinterpret_cast<const char*>(bytes);
                const walk::Step step = walk::strictStep(text, sizeof bytes);
                // utfcpp finds the first sequence invalid, or decodes it.
                const bool whole = ::utf8::find_invalid(text, text + sizeof bytes) != text;
                const char* at = text;
                const std::uint32_t expected = whole ? ::utf8::unchecked::next(at) : 0;
                const bool agree = (step.kind == walk::Sequence::Whole) == whole &&
                                   (!whole || (step.codePoint == expected &&
                                               step.length == static_cast<std::size_t>(at - text)));
                if (!agree && ++disagreements <= 5)
                    ADD_FAILURE() << std::hex << "bytes " << lead << " " << second << " " << third;
            }
    EXPECT_EQ(disagreements, 0);
}

// Each maximal ill-formed part becomes one U+FFFD; a character the end cuts
// is one too.
TEST(Utf8, StrictDecodingReplacesEachIllFormedPartOnce) {
    const char32_t R = 0xFFFD;
    const struct {
        std::string bytes;
        std::u32string characters;
    } cases[] = {
        {"", U""},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", U"caf\u00E9 \u20AC \U0001F600"},
        {"\xEF\xBF\xBD", std::u32string(1, R)},  // a replacement character is text
        {"a\xE2\x82" "b", U"a" + std::u32string(1, R) + U"b"},
        {"\xE0\x80\xAF", std::u32string(3, R)},   // overlong: no part starts a character
        {"\xED\xA0\x80", std::u32string(3, R)},   // a surrogate
        {"\xF4\x90\x80\x80", std::u32string(4, R)},  // past U+10FFFF
        {"\xC3", std::u32string(1, R)},
        {"\xF0\x9F\x98", std::u32string(1, R)},
        {"\x80\xBF", std::u32string(2, R)},
        {"\xF8\x88\x80\x80\x80", std::u32string(5, R)},
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(walk::decodeAll(c.bytes.data(), c.bytes.size()), c.characters);
        // The stream decoder gives the same characters, as UTF-8.
        walk::StreamDecoder decoder;
        std::string streamed;
        decoder.decode(c.bytes.data(), c.bytes.size(), streamed);
        decoder.finish(streamed);
        std::string expected;
        for (char32_t ch : c.characters) walk::append(ch, expected);
        EXPECT_EQ(streamed, expected);
    }
}

// The lenient walk counts whatever the lead bytes claim and never reads
// past the end.
TEST(Utf8, LenientCountsFollowTheLeadBytes) {
    const struct {
        std::string bytes;
        int characters;
        std::size_t firstTwo, whole, lastStart;
    } cases[] = {
        {"", 0, 0, 0, 0},
        {"ab\xC3\xA9", 3, 2, 4, 2},
        {"\xE2\x82\xAC" "a", 2, 4, 4, 3},
        {"\x80\xBF" "a", 3, 2, 3, 2},       // stray continuation bytes count alone
        {"a\xF8\xFF", 3, 2, 3, 2},          // so do bytes past 0xF7
        {"a\xF0\x9F\x98", 2, 4, 1, 1},      // a cut character counts, but is not whole
        {"\xE0\x80\xAF" "b", 2, 4, 4, 3},   // ill-formed, yet one character by its lead
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const char* text = c.bytes.data();
        const std::size_t len = c.bytes.size();
        EXPECT_EQ(walk::characterCount(text, len), c.characters);
        EXPECT_EQ(walk::bytesOfCharacters(text, len, 2), c.firstTwo);
        EXPECT_EQ(walk::wholeCharacterBytes(text, len), c.whole);
        EXPECT_EQ(walk::lastCharacterStart(text, len), c.lastStart);
    }
}

}  // namespace
