/*
 * Damages a copy of a file's bytes at random places, one kind of damage per call. mutate() hands
 * the original to the routine for the kind; that routine asks records(), numberTokens() or
 * lengthFields() where the format's parts lie and edits a copy by byte offset. A routine that
 * finds nothing to work on passes the job on: deepen() to duplicate(), length() to edgeNumber(),
 * and those two to flip(), which can change any non-empty input. Checksums are set after the edit,
 * since they are computed over the changed bytes. The caller's random generator is the one state
 * that lasts between calls, and every draw moves it on.
 */
#include "file_mutator.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "base/JsonText.h"

namespace file_mutator {

namespace {

using Random = std::mt19937;

// Stands for two things: a search that found nothing, and the end of a record whose closing
// bracket or tag has not been met. Code that uses a span's end as an offset has to rule this value
// out first.
constexpr std::size_t kOpen = std::string::npos;

// Gives an index from 0 to n - 1. n must not be 0: n - 1 would wrap round to the largest size_t,
// and the index would lie outside whatever it is used on.
std::size_t pick(Random& random, std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); }

template <class T, std::size_t N>
const T& pickOf(Random& random, const T (&items)[N]) {
    // N comes from the array's type, so a table can gain or lose entries without a count to keep
    // in step.
    return items[pick(random, N)];
}

// A record of the text: its bytes [begin, end) and the record it lies in
// (an index of the same list, -1 for none).
struct Span {
    std::size_t begin;
    std::size_t end;
    int parent;
};

// Objects and arrays, strings skipped.
std::vector<Span> jsonSpans(const std::string& text) {
    std::vector<Span> spans;
    // Indexes into spans, innermost last. Indexes stay good when push_back moves the list's
    // storage; pointers would not.
    std::vector<int> open;
    cocos2d::walkJsonBrackets(
        text,
        [&](std::size_t i) {
            spans.push_back({i, kOpen, open.empty() ? -1 : open.back()});
            open.push_back(static_cast<int>(spans.size()) - 1);
            return true;
        },
        [&](std::size_t i) {
            // A closing bracket with nothing open is passed over. One that has a partner ends the
            // innermost open record, whichever of the two bracket types it is.
            if (!open.empty()) {
                spans[open.back()].end = i + 1;
                open.pop_back();
            }
            return true;
        });
    return spans;
}

std::size_t lineStart(const std::string& text, std::size_t at) {
    // The search starts one byte before `at`, so a newline at `at` itself is not taken for the
    // start of its own line. At 0 there is no byte before, and at - 1 would wrap.
    const std::size_t newline = at == 0 ? kOpen : text.rfind('\n', at - 1);
    return newline == kOpen ? 0 : newline + 1;
}

std::size_t pastNewline(const std::string& text, std::size_t at) {
    return at < text.size() && text[at] == '\n' ? at + 1 : at;
}

// Namespaces, each from the start of the line that opens it to past its
// closing brace's line end; comments skipped.
std::vector<Span> braceSpans(const std::string& text) {
    std::vector<Span> spans;
    std::vector<int> open;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Braces in a comment must not count, so the scan jumps to the newline and the loop's ++i
        // steps over it. A comment on the last line without a newline ends the scan.
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == kOpen) break;
        } else if (text[i] == '{') {
            spans.push_back({lineStart(text, i), kOpen, open.empty() ? -1 : open.back()});
            open.push_back(static_cast<int>(spans.size()) - 1);
        } else if (text[i] == '}' && !open.empty()) {
            // Taking the newline along makes the record whole lines when its brace ends a line, so
            // copies put after it start on a line of their own.
            spans[open.back()].end = pastNewline(text, i + 1);
            open.pop_back();
        }
    }
    return spans;
}

// Reads a name from `at` up to white space, '>' or '/', so that "<a/>" and "<a x='1'>" both give
// "a". The cast is needed because isspace is undefined for negative char values.
std::string tagName(const std::string& text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '>' &&
           text[end] != '/')
        ++end;
    return text.substr(at, end - at);
}

// Elements, from their start tag to past their end tag (or the empty-element
// tag); declarations and comments skipped.
std::vector<Span> xmlSpans(const std::string& text) {
    std::vector<Span> spans;
    // The open elements, innermost last: each one's index in spans and its name, which the end tag
    // has to match.
    std::vector<std::pair<int, std::string>> open;
    std::size_t i = 0;
    while ((i = text.find('<', i)) != kOpen) {
        // "<!--" is tested before "<!", which it also matches: a comment may hold a '>' and ends
        // only at "-->".
        const char* skipTo = text.compare(i, 4, "<!--") == 0 ? "-->"
                             : text.compare(i, 2, "<?") == 0 ? "?>"
                             : text.compare(i, 2, "<!") == 0 ? ">"
                                                              : nullptr;
        if (skipTo) {
            const std::size_t end = text.find(skipTo, i);
            if (end == kOpen) break;
            i = end + std::strlen(skipTo);
            continue;
        }
        std::size_t end = i + 1;
        // A '>' inside a quoted attribute value does not end the tag. `quote` holds the quote
        // character that opened the value, 0 outside one, so the other quote character may stand
        // inside it.
        for (char quote = 0; end < text.size() && (quote || text[end] != '>'); ++end) {
            if (quote && text[end] == quote)
                quote = 0;
            else if (!quote && (text[end] == '"' || text[end] == '\''))
                quote = text[end];
        }
        if (end >= text.size()) break;
        if (text[i + 1] == '/') {
            // An end tag that does not name the innermost open element is ignored. In "<a><b></a>"
            // the element b is still innermost at "</a>", so both keep kOpen as their end.
            if (!open.empty() && open.back().second == tagName(text, i + 2)) {
                spans[open.back().first].end = end + 1;
                open.pop_back();
            }
        } else {
            // An empty-element tag is a finished record at once and is not put on the open list,
            // as no end tag will come to take it off.
            spans.push_back({i, text[end - 1] == '/' ? end + 1 : kOpen, open.empty() ? -1 : open.back().first});
            if (text[end - 1] != '/') open.emplace_back(static_cast<int>(spans.size()) - 1, tagName(text, i + 1));
        }
        i = end + 1;
    }
    return spans;
}

std::vector<Span> lineSpans(const std::string& text) {
    std::vector<Span> spans;
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t newline = text.find('\n', begin);
        // The newline belongs to its line, and a last line without one ends with the text: "a\nb"
        // gives [0, 2) and [2, 3).
        const std::size_t end = newline == kOpen ? text.size() : newline + 1;
        spans.push_back({begin, end, -1});
        begin = end;
    }
    return spans;
}

// The caller makes sure that at + width lies within the bytes; nothing is checked here. The cast
// keeps a byte of 0x80 or more from being sign-extended over the bytes already read.
std::uint32_t readBig(const std::string& bytes, std::size_t at, int width) {
    std::uint32_t v = 0;
    for (int i = 0; i < width; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

std::uint32_t readLittle(const std::string& bytes, std::size_t at, int width) {
    std::uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// Overwrites in place, so no other offset moves. Bits of v above the width are dropped: 0x12345
// written in two bytes becomes 0x2345.
void writeNumber(std::string& bytes, std::size_t at, int width, bool bigEndian, std::uint32_t v) {
    for (int i = 0; i < width; ++i) {
        const int shift = 8 * (bigEndian ? width - 1 - i : i);
        bytes[at + i] = static_cast<char>(v >> shift & 0xff);
    }
}

// PNG: the chunks after the signature, each its length, type, data and CRC.
std::vector<Span> pngChunks(const std::string& bytes) {
    std::vector<Span> chunks;
    // 12 is what a chunk has besides its data: four bytes each of length, type and CRC. An IHDR
    // chunk with 13 bytes of data right after the signature is thus [8, 33).
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::size_t length = readBig(bytes, at, 4);
        // The loop's condition keeps this subtraction from wrapping. A chunk that claims more data
        // than is left ends the list, and the chunks behind it are not listed either.
        if (length > bytes.size() - at - 12) break;
        chunks.push_back({at, at + 12 + length, -1});
        at += 12 + length;
    }
    return chunks;
}

void fixPngCrcs(std::string& bytes) {
    // The chunks are looked up in the changed bytes, so a changed length decides where the CRC
    // goes and which chunks are still reached.
    for (const Span& chunk : pngChunks(bytes)) {
        const auto* typeAndData = reinterpret_cast<const Bytef*>(bytes.data() + chunk.begin + 4);
        // The CRC covers type and data, not the length field or the CRC itself, hence 8 less than
        // the chunk: 17 bytes for an IHDR chunk of 25.
        const uLong crc = crc32(0, typeAndData, static_cast<uInt>(chunk.end - chunk.begin - 8));
        writeNumber(bytes, chunk.end - 4, 4, true, static_cast<std::uint32_t>(crc));
    }
}

// JPEG: the marker segments before the scan data, each with its length.
std::vector<Span> jpegSegments(const std::string& bytes) {
    std::vector<Span> segments;
    if (bytes.size() < 4 || bytes.compare(0, 2, "\xff\xd8") != 0) return segments;
    for (std::size_t at = 2; at + 4 <= bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) != 0xff) break;
        const unsigned marker = static_cast<unsigned char>(bytes[at + 1]);
        // A marker may be preceded by any number of 0xff fill bytes; stepping one byte on tries
        // the next as the start of the marker.
        if (marker == 0xff) {
            ++at;
            continue;
        }
        // These markers stand alone, with no length after them. Reading one would take the next
        // marker's bytes for a size.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd9)) {
            at += 2;
            continue;
        }
        // The stored length counts its own two bytes but not the two of the marker: a length of 16
        // makes a segment of 18 bytes. One that runs past the file is cut at its end.
        const std::size_t end = std::min(bytes.size(), at + 2 + readBig(bytes, at + 2, 2));
        segments.push_back({at, end, -1});
        if (marker == 0xda) break;  // the scan's entropy-coded data follows
        at = end;
    }
    return segments;
}

// Navigation meshes: the fixed header (64 bytes), then each layer as its
// size and bytes, then a checksum.
constexpr std::size_t kNavHeader = 64;
constexpr std::size_t kNavCount = 60;

std::vector<Span> navMeshLayers(const std::string& bytes) {
    std::vector<Span> layers;
    if (bytes.size() < kNavHeader + 4) return layers;
    const std::size_t count = readLittle(bytes, kNavCount, 4);
    // The last four bytes are the checksum, so layers have to end before them. The walk stops at
    // the stored count even if more bytes follow.
    for (std::size_t at = kNavHeader; layers.size() < count && at + 4 <= bytes.size() - 4;) {
        const std::size_t size = readLittle(bytes, at, 4);
        // A size larger than the room before the checksum ends the list. The loop's condition
        // keeps the subtraction from wrapping.
        if (size > bytes.size() - 4 - at - 4) break;
        layers.push_back({at, at + 4 + size, -1});
        at += 4 + size;
    }
    return layers;
}

void fixNavMeshChecksum(std::string& bytes) {
    // Below eight bytes the data is left alone; this also keeps size() - 4 from wrapping below.
    if (bytes.size() < 8) return;
    // 32-bit FNV-1a over everything but the last four bytes, where the result is stored
    // little-endian. On a truncated file those are the last four that remain, so the cut file
    // carries a matching checksum too.
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i + 4 < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 16777619u;
    writeNumber(bytes, bytes.size() - 4, 4, false, h);
}

// What a kind finds in a format: its records.
std::vector<Span> records(const std::string& text, Format format) {
    switch (format) {
        case Format::Json: return jsonSpans(text);
        case Format::Xml: return xmlSpans(text);
        case Format::Lines: return lineSpans(text);
        case Format::Braces: return braceSpans(text);
        case Format::Png: return pngChunks(text);
        case Format::Jpeg: return jpegSegments(text);
        case Format::NavMesh: return navMeshLayers(text);
        case Format::Tga: return {};
    }
    return {};
}

bool binary(Format format) {
    return format == Format::Png || format == Format::Jpeg || format == Format::Tga || format == Format::NavMesh;
}

// A field of a binary format that says how long or how large something is.
struct Field {
    std::size_t at;
    int width;
    bool bigEndian;
    bool checked;  // covered by a CRC, which is set right after the change
};

std::vector<Field> lengthFields(const std::string& bytes, Format format) {
    std::vector<Field> fields;
    switch (format) {
        case Format::Png:
            for (const Span& chunk : pngChunks(bytes)) {
                // Not marked as checked: the CRC does not cover the length, and fixPngCrcs() would
                // follow the changed length and write a CRC somewhere else in the file.
                fields.push_back({chunk.begin, 4, true, false});
                // IHDR: width, height, bit depth, colour type.
                if (bytes.compare(chunk.begin + 4, 4, "IHDR") == 0 && chunk.end - chunk.begin >= 12 + 10)
                    for (Field f : {Field{chunk.begin + 8, 4, true, true}, Field{chunk.begin + 12, 4, true, true},
                                    Field{chunk.begin + 16, 1, true, true}, Field{chunk.begin + 17, 1, true, true}})
                        fields.push_back(f);
            }
            break;
        case Format::Jpeg:
            for (const Span& segment : jpegSegments(bytes)) {
                fields.push_back({segment.begin + 2, 2, true, false});
                const unsigned marker = static_cast<unsigned char>(bytes[segment.begin + 1]);
                // The start-of-frame markers are 0xc0 to 0xcf except for three: 0xc4 defines
                // Huffman tables, 0xc8 is reserved and 0xcc sets arithmetic coding conditions.
                const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 &&
                                   marker != 0xcc;
                // A frame's height, width and component count; a scan's components.
                if (frame && segment.end - segment.begin >= 10)
                    for (Field f : {Field{segment.begin + 5, 2, true, false}, Field{segment.begin + 7, 2, true, false},
                                    Field{segment.begin + 9, 1, true, false}})
                        fields.push_back(f);
                if (marker == 0xda && segment.end - segment.begin >= 5)
                    fields.push_back({segment.begin + 4, 1, true, false});
            }
            break;
        case Format::Tga:
            // Id length, image type, colour-map length and entry size, width, height, depth.
            if (bytes.size() >= 18)
                fields = {{0, 1, false, false},  {2, 1, false, false},  {5, 2, false, false}, {7, 1, false, false},
                          {12, 2, false, false}, {14, 2, false, false}, {16, 1, false, false}};
            break;
        case Format::NavMesh:
            if (bytes.size() < kNavHeader + 4) break;
            // Tile width and height, max tiles and obstacles, layer count.
            for (std::size_t at : {28, 32, 52, 56, 60}) fields.push_back({at, 4, false, true});
            for (const Span& layer : navMeshLayers(bytes)) {
                fields.push_back({layer.begin, 4, false, true});
                // Detour's layer header: tile x, y and layer, then cells across and down.
                const std::size_t header = layer.begin + 4;
                // Too small to hold the header: only the layer's size, added above, can be
                // changed.
                if (layer.end - header < 56) continue;
                for (Field f : {Field{header + 8, 4, false, true}, Field{header + 12, 4, false, true},
                                Field{header + 16, 4, false, true}, Field{header + 48, 1, false, true},
                                Field{header + 49, 1, false, true}})
                    fields.push_back(f);
            }
            break;
        default: break;
    }
    return fields;
}

// Numbers in text: digits with an optional sign, fraction and exponent, not
// part of a name ("hero2", "#ff8000").
std::vector<std::pair<std::size_t, std::size_t>> numberTokens(const std::string& text) {
    std::vector<std::pair<std::size_t, std::size_t>> tokens;
    auto digit = [&](std::size_t i) { return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A sign or point starts a number only with a digit right after it. In "-.5" the token is
        // ".5" and the minus stays outside.
        const bool starts = digit(i) || ((c == '-' || c == '+' || c == '.') && digit(i + 1));
        if (!starts) continue;
        if (i > 0) {
            const unsigned char before = static_cast<unsigned char>(text[i - 1]);
            // The rest of the name is skipped in one go, or the second digit of "hero25" would be
            // looked at again. A sign right after a digit is caught here too: "1-2" gives the
            // token "1" alone.
            if (std::isalnum(before) || before == '_' || before == '.' || before == '#' || before == '$') {
                while (i + 1 < text.size() && std::isalnum(static_cast<unsigned char>(text[i + 1]))) ++i;
                continue;
            }
        }
        std::size_t end = i + 1;
        while (end < text.size()) {
            const char d = text[end];
            // A sign goes on with the number only right after an e. "3, -1.5e+3" gives the tokens
            // [0, 1) and [3, 10).
            const bool exponentSign = (d == '-' || d == '+') && (text[end - 1] == 'e' || text[end - 1] == 'E');
            if (!digit(end) && d != '.' && d != 'e' && d != 'E' && !exponentSign) break;
            ++end;
        }
        tokens.emplace_back(i, end);
        i = end - 1;
    }
    return tokens;
}

// Many lie just past a limit: 1e39 is too large for a float and 1e309 for a double, 1e-46 is
// rounded to 0 as a float, and 2147483648 is one more than an int32 holds. The last two are not
// complete numbers, for readers that expect digits.
const char* const kEdgeNumbers[] = {
    "0",          "-1",          "-0",          "1e-320",      "1e-46",       "1e39",       "-1e39",
    "1e308",      "1e309",       "-1e308",      "NaN",         "nan",         "inf",        "-Infinity",
    "2147483647", "2147483648",  "-2147483649", "4294967295",  "4294967296",  "99999999999",
    "1e18",       "18446744073709551616",       "65536",       "16777216",    "1000000",    "0.5",
    "-0.5",       "0x7fffffff",  "1e",          ".",
};

// As 32-bit words: 0, -1, the int limits, a denormal, FLT_MAX, infinity, NaN.
const std::uint32_t kEdgeWords[] = {0,          0xffffffffu, 0x7fffffffu, 0x80000000u, 0x00000001u, 0x00010000u,
                                    0x7f7fffffu, 0x7f800000u, 0xff800000u, 0x7fc00000u, 0x4e800000u};

std::uint32_t edgeValue(Random& random, int width, std::uint32_t current) {
    // The largest value of the width. Four bytes are a case of their own, because shifting a
    // 32-bit value by 32 is undefined.
    const std::uint32_t top = width == 4 ? 0xffffffffu : (1u << 8 * width) - 1;
    const std::uint32_t values[] = {0, 1, top, top >> 1, (top >> 1) + 1, current + 1, current - 1, current * 2,
                                    current * 256, width == 1 ? 255u : 16385u};
    // The mask wraps the result to the field. For a two-byte field holding 300 the values include
    // 65535, 32767, 32768, 301, 299, 600 and 11264, which is 76800 (300 * 256) less 65536. The
    // draw can equal the current value; mutate() then tries again.
    return pickOf(random, values) & top;
}

// One of `counts` copies, at most as many as keep the text within its bound
// (and at least one).
std::size_t copies(Random& random, std::size_t recordSize, std::size_t textSize, const std::size_t (&counts)[5]) {
    const std::size_t room =
        textSize < kMaxMutantBytes ? (kMaxMutantBytes - textSize) / std::max<std::size_t>(recordSize, 1) : 0;
    // With a text of 4304 bytes and a record of 100, the room is (4194304 - 4304) / 100 = 41900
    // copies, so a draw of 100000 becomes 41900 and a draw of 1000 stays.
    return std::max<std::size_t>(1, std::min(pickOf(random, counts), room));
}

std::string repeat(const std::string& s, std::size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

std::string truncate(const std::string& original, Random& random) {
    // The length drawn is at most size - 1, so the result is strictly shorter and may be empty.
    return original.substr(0, pick(random, original.size()));
}

std::string flip(const std::string& original, Format format, Random& random) {
    static const char kStructural[] = "{}[]<>/\"'\\:,=-.#$0 9\n\t";
    std::string m = original;
    const std::size_t n = 1 + pick(random, 4);
    for (std::size_t i = 0; i < n; ++i) {
        char& c = m[pick(random, m.size())];
        // Binary formats draw from the first two cases only. Inverting a bit changes the byte for
        // certain; the other cases may put back the value it had.
        switch (pick(random, binary(format) ? 2 : 3)) {
            case 0: c = static_cast<char>(c ^ (1 << pick(random, 8))); break;
            case 1: c = static_cast<char>(pick(random, 256)); break;
            default: c = kStructural[pick(random, sizeof kStructural)]; break;  // the NUL too
        }
    }
    return m;
}

std::string edgeNumber(const std::string& original, Format format, Random& random) {
    std::string m = original;
    if (binary(format)) {
        if (m.size() < 4) return flip(original, format, random);
        // The word may start at any byte, aligned or not, and goes in with either byte order. The
        // last start is size - 4, which the size test above makes at least 0.
        writeNumber(m, pick(random, m.size() - 3), 4, pick(random, 2) == 0, pickOf(random, kEdgeWords));
        return m;
    }
    const auto tokens = numberTokens(original);
    if (tokens.empty()) return flip(original, format, random);
    // Mostly one number, so that a fault points at it; now and then a few.
    std::vector<std::size_t> chosen;
    const std::size_t n = pick(random, 4) == 0 ? 1 + pick(random, 4) : 1;
    for (std::size_t i = 0; i < n; ++i) chosen.push_back(pick(random, tokens.size()));
    std::sort(chosen.begin(), chosen.end());
    // A token drawn twice must be replaced once only: a second replacement would use the old
    // token's length on the new text.
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    // From the last to the first, because a replacement of another length shifts all that follows
    // it but leaves the offsets of earlier tokens right.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        const auto [begin, end] = tokens[*it];
        m.replace(begin, end - begin, pickOf(random, kEdgeNumbers));
    }
    return m;
}

std::string duplicate(const std::string& original, Format format, Random& random) {
    std::vector<Span> spans = records(original, format);
    // The root of a JSON or XML document has no siblings to have.
    const bool rootless = format == Format::Json || format == Format::Xml;
    // Unclosed records have no end to copy up to. Erasing shifts the list, so the parent indexes
    // no longer fit it; nothing below reads them.
    std::erase_if(spans, [&](const Span& s) { return s.end == kOpen || (rootless && s.parent < 0); });
    if (spans.empty()) return flip(original, format, random);
    Span s = spans[pick(random, spans.size())];
    std::string separator;
    if (format == Format::Json) {
        // An array's element takes a comma; an object's member is copied
        // whole, key and all.
        std::size_t before = s.begin;
        while (before > 0 && std::isspace(static_cast<unsigned char>(original[before - 1]))) --before;
        separator = ",";
        // A colon before the value means an object's member, so the copy starts at the opening
        // quote of its key. In {"a": {}} the value is [6, 8); the start moves back to 1, and one
        // copy gives {"a": {},"a": {}}.
        if (before > 0 && original[before - 1] == ':') {
            const std::size_t close = original.find_last_of('"', before - 1);
            const std::size_t open = close == kOpen || close == 0 ? kOpen : original.find_last_of('"', close - 1);
            if (open != kOpen) s.begin = open;
        }
    } else if (format == Format::Lines && original[s.end - 1] != '\n') {
        // A last line without a newline would run into its copy. With the separator, "b" at the
        // end of the text becomes "b\nb".
        separator = "\n";
    }
    std::string record = separator + original.substr(s.begin, s.end - s.begin);
    static const std::size_t kCounts[] = {1, 10, 1000, 100000, 1000000};
    const std::size_t n = copies(random, record.size(), original.size(), kCounts);
    std::string m = original;
    m.insert(s.end, repeat(record, n));
    // The layer count counts the copies.
    if (format == Format::NavMesh)
        writeNumber(m, kNavCount, 4, false, readLittle(m, kNavCount, 4) + static_cast<std::uint32_t>(n));
    return m;
}

std::string deepen(const std::string& original, Format format, Random& random) {
    std::vector<Span> spans = records(original, format);
    std::vector<std::size_t> nested;
    // Indexes are collected rather than the other spans erased, as duplicate() does, because the
    // parent links have to stay valid for the climb below.
    for (std::size_t i = 0; i < spans.size(); ++i)
        if (spans[i].end != kOpen && spans[i].parent >= 0) nested.push_back(i);
    if (nested.empty()) return duplicate(original, format, random);
    // The record and an ancestor up to three levels out: the ancestor's text
    // around the record wraps it again at each level.
    const Span& inner = spans[nested[pick(random, nested.size())]];
    Span outer = spans[inner.parent];
    // Starts at the parent and climbs up to two levels more, stopping early at a record that has
    // no parent.
    for (std::size_t up = pick(random, 3); up > 0 && outer.parent >= 0; --up) outer = spans[outer.parent];
    const std::string before = original.substr(outer.begin, inner.begin - outer.begin);
    const std::string after = original.substr(inner.end, outer.end - inner.end);
    static const std::size_t kLevels[] = {1, 10, 300, 5000, 100000};
    const std::size_t n = copies(random, before.size() + after.size(), original.size(), kLevels);
    std::string m = original;
    // The later insertion comes first, as putting in the front part would move outer.end. For
    // [[1]] the parts are "[" and "]", and n = 2 gives [[[[1]]]]: each opening text has its
    // closing text.
    m.insert(outer.end, repeat(after, n));
    m.insert(outer.begin, repeat(before, n));
    return m;
}

std::string length(const std::string& original, Format format, Random& random) {
    const std::vector<Field> fields = lengthFields(original, format);
    if (fields.empty()) return edgeNumber(original, format, random);
    const Field& f = fields[pick(random, fields.size())];
    std::string m = original;
    const std::uint32_t current = f.bigEndian ? readBig(m, f.at, f.width) : readLittle(m, f.at, f.width);
    writeNumber(m, f.at, f.width, f.bigEndian, edgeValue(random, f.width, current));
    // Here only a changed IHDR field calls for new CRCs. A navigation mesh gets its checksum in
    // mutate(), whatever the kind.
    if (f.checked && format == Format::Png) fixPngCrcs(m);
    return m;
}

}  // namespace

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Truncate: return "truncate";
        case Kind::Flip: return "flip";
        case Kind::EdgeNumber: return "edge number";
        case Kind::Duplicate: return "duplicate";
        case Kind::Deepen: return "deepen";
        case Kind::Length: return "length";
    }
    // Reached only by a value outside the enum. With no default case, a compiler that checks enum
    // switches can point out a kind that lacks its name.
    return "?";
}

std::vector<Kind> kindsOf(Format format) {
    // The lists follow what the finders can deliver: lines have no parents to deepen, TGA has no
    // records to duplicate, and only binary formats have length fields. mutate() accepts other
    // pairs as well and then ends up in a fallback.
    switch (format) {
        case Format::Json:
        case Format::Xml:
        case Format::Braces: return {Kind::Truncate, Kind::Flip, Kind::EdgeNumber, Kind::Duplicate, Kind::Deepen};
        case Format::Lines: return {Kind::Truncate, Kind::Flip, Kind::EdgeNumber, Kind::Duplicate};
        case Format::Png:
        case Format::Jpeg:
        case Format::NavMesh: return {Kind::Truncate, Kind::Flip, Kind::EdgeNumber, Kind::Duplicate, Kind::Length};
        case Format::Tga: return {Kind::Truncate, Kind::Flip, Kind::EdgeNumber, Kind::Length};
    }
    return {};
}

std::string mutate(const std::string& original, Format format, Kind kind, std::mt19937& random) {
    // The routines draw positions with pick(), which needs at least one byte to choose from.
    if (original.empty()) return original;
    std::string m;
    // A change can leave the bytes as they were (a byte replaced by itself,
    // a number by its own text): try again.
    for (int attempt = 0; attempt < 8 && (attempt == 0 || m == original); ++attempt) {
        switch (kind) {
            case Kind::Truncate: m = truncate(original, random); break;
            case Kind::Flip: m = flip(original, format, random); break;
            case Kind::EdgeNumber: m = edgeNumber(original, format, random); break;
            case Kind::Duplicate: m = duplicate(original, format, random); break;
            case Kind::Deepen: m = deepen(original, format, random); break;
            case Kind::Length: m = length(original, format, random); break;
        }
        // Checksums are set right, so that the decoder sees the change.
        if (format == Format::Png && (kind == Kind::Flip || kind == Kind::EdgeNumber)) fixPngCrcs(m);
        // Done for each kind, since the checksum covers the whole file: any cut, copy or changed
        // byte makes the old one wrong.
        if (format == Format::NavMesh) fixNavMeshChecksum(m);
    }
    // After eight attempts without a difference this is the original's text.
    return m;
}

}  // namespace file_mutator
