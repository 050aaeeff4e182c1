#pragma once

// Tiny image files made by the tests themselves, with libpng and libjpeg.
#include <string>
#include <vector>

namespace image_files {

using Bytes = std::vector<unsigned char>;

// A PNG of `colorType` (PNG_COLOR_TYPE_*) at 8 bits, rows of `pixels`
// packed; a palette of RGB triples and its alpha (tRNS) where given.
Bytes png(int width, int height, int colorType, const Bytes& pixels, const Bytes& palette = {},
          const Bytes& paletteAlpha = {}, bool interlaced = false);
// A PNG of transparent RGBA pixels, packed as tight as deflate packs them
// (some 1030 bytes of pixels to a byte of file), made a row at a time.
Bytes blankPng(int width, int height);
// A baseline JPEG of RGB (3 components) or grey (1) pixels.
Bytes jpeg(int width, int height, int components, const Bytes& pixels, int quality = 95);
// A valid PNG whose header then claims another size (CRC fixed up).
Bytes withClaimedSize(Bytes pngFile, unsigned width, unsigned height);
// The PNG with a chunk of `type` holding `data` after its header, whose
// length field claims `claimed` bytes (the data's own length when 0).
Bytes withChunk(Bytes pngFile, const char* type, const Bytes& data, unsigned claimed = 0);
// A JPEG whose frame header (SOF) then claims another size.
Bytes jpegWithClaimedSize(Bytes jpegFile, unsigned width, unsigned height);
// The first `keep` bytes.
Bytes truncated(const Bytes& file, std::size_t keep);

void write(const std::string& path, const Bytes& bytes);
Bytes read(const std::string& path);

}  // namespace image_files
