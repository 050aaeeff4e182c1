/*
 * Turns tile numbers into layer text in three steps that a test chains: littleEndian lays out the
 * bytes, compress packs them if wanted, and base64 makes the result printable. Each step takes and
 * returns a whole buffer, and they share no state.
 */
#pragma once

// The pieces of a TMX layer's text, for tests that write maps: GIDs as
// little-endian bytes, compressed with zlib or gzip, in base64.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tmx_text {

inline std::string littleEndian(const std::vector<uint32_t>& gids) {
    std::string bytes;
    bytes.reserve(gids.size() * 4);
    // Shifting puts the lowest byte first whatever the host's byte order: 258 becomes 02 01 00 00.
    for (uint32_t g : gids)
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(g >> (8 * i)));
    return bytes;
}

inline std::string compress(const std::string& bytes, bool gzip) {
    z_stream stream{};
    // Window bits of 15 ask for a zlib wrapper; adding 16, hence 31, asks for gzip.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    // A single deflate call has to finish the stream, so the output gets its worst-case size
    // first.
    std::string out(deflateBound(&stream, bytes.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

inline std::string base64(const std::string& bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts keep bytes from 0x80 up from sign-extending over their neighbours.
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16 | static_cast<uint8_t>(bytes[i + 1]) << 8 |
                     static_cast<uint8_t>(bytes[i + 2]);
        for (int k = 3; k >= 0; --k) out.push_back(kAlphabet[(n >> (6 * k)) & 63]);
    }
    if (bytes.size() - i == 1) {
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
        out += {kAlphabet[n >> 18], kAlphabet[(n >> 12) & 63], '=', '='};
    } else if (bytes.size() - i == 2) {
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16 | static_cast<uint8_t>(bytes[i + 1]) << 8;
        out += {kAlphabet[n >> 18], kAlphabet[(n >> 12) & 63], kAlphabet[(n >> 6) & 63], '='};
    }
    return out;
}

}  // namespace tmx_text
