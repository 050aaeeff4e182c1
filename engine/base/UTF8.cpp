#include "base/UTF8.h"

#include <iterator>

#include <utf8.h>  // utfcpp

namespace cocos2d {
namespace utf8 {

namespace {

// Decodes `len` bytes strictly, calling `sink(char32_t)` for each character
// (U+FFFD for each ill-formed part). A character the end cuts is left: the
// bytes decoded are returned. utfcpp finds and decodes the well-formed runs;
// it replaces a different span of ill-formed bytes, so those are stepped
// over here.
template <class Sink>
std::size_t decodeStrict(const char* text, std::size_t len, Sink&& sink) {
    const char* at = text;
    const char* const end = text + len;
    while (at != end) {
        const char* bad = ::utf8::find_invalid(at, end);
        while (at != bad) sink(static_cast<char32_t>(::utf8::unchecked::next(at)));
        if (at == end) break;
        const Step step = strictStep(at, static_cast<std::size_t>(end - at));
        if (step.kind == Sequence::Cut) break;
        sink(step.kind == Sequence::Whole ? step.codePoint : kReplacement);
        at += step.length;
    }
    return static_cast<std::size_t>(at - text);
}

} // namespace

void append(char32_t codePoint, std::string& out) {
    ::utf8::unchecked::append(static_cast<::utf8::uint32_t>(codePoint), std::back_inserter(out));
}

std::u32string decodeAll(const char* text, std::size_t len) {
    std::u32string out;
    out.reserve(len);
    std::size_t done = decodeStrict(text, len, [&out](char32_t c) { out.push_back(c); });
    if (done < len) out.push_back(kReplacement);
    return out;
}

void StreamDecoder::decode(const char* bytes, std::size_t length, std::string& out) {
    const char* text = bytes;
    std::size_t len = length;
    if (!_pending.empty()) {
        _pending.append(bytes, length);
        text = _pending.data();
        len = _pending.size();
    }
    std::size_t done = decodeStrict(text, len, [&out](char32_t c) { append(c, out); });
    std::string rest(text + done, len - done);
    _pending.swap(rest);
}

void StreamDecoder::finish(std::string& out) {
    if (!_pending.empty()) append(kReplacement, out);
    _pending.clear();
}

} // namespace utf8
} // namespace cocos2d
