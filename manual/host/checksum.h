#pragma once

// The CRC-32 the host writes into the files it keeps (compiled scripts, the
// engine's parsed built-in code): it finds damage, not design.

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace jsb {

inline uint32_t crc32Of(const unsigned char* bytes, std::size_t length) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most 4 GiB at a time.
    while (length > 0) {
        const auto chunk = static_cast<uInt>(std::min<std::size_t>(length, 1u << 30));
        crc = crc32(crc, bytes, chunk);
        bytes += chunk;
        length -= chunk;
    }
    return static_cast<uint32_t>(crc);
}

}  // namespace jsb
