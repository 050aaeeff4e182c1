/*
 * Encodes small PNG and JPEG files in memory with libpng and libjpeg, and edits finished files so
 * that they lie about their contents or stop short. The encoders return a whole file as a byte
 * vector; the editing functions work on a copy and return it, so one good file can serve several
 * broken variants and edits can be chained. The PNG edits count on IHDR being the first chunk, and
 * write matching CRCs so that the claimed size or length is the only lie.
 */
#include "image_files.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <jpeglib.h>

namespace image_files {

// libpng calls this for each piece of output; the io pointer is the Bytes given to
// png_set_write_fn, so the pieces land there in file order.
static void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

Bytes png(int width, int height, int colorType, const Bytes& pixels, const Bytes& palette, const Bytes& paletteAlpha,
          bool interlaced) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Bytes out;
    if (setjmp(png_jmpbuf(png))) throw std::runtime_error("png writing failed");
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, width, height, 8, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colors;
    // A trailing incomplete triple is dropped: 6 bytes give two colours, and 7 bytes still two.
    for (std::size_t i = 0; i + 2 < palette.size(); i += 3) colors.push_back({palette[i], palette[i + 1], palette[i + 2]});
    if (!colors.empty()) png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
    if (!paletteAlpha.empty())
        png_set_tRNS(png, info, paletteAlpha.data(), static_cast<int>(paletteAlpha.size()), nullptr);
    // The palette and its alpha must be set by now, since they are written here, ahead of the
    // pixels.
    png_write_info(png, info);
    // Rows carry no padding, so the length gives the stride: 16 bytes over 2 rows is 8. The height
    // must not be 0.
    std::size_t stride = pixels.size() / height;
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(pixels.data() + y * stride);
    // Adam7 goes over the image in seven passes, so libpng needs all the rows at hand.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes blankPng(int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Bytes out;
    if (setjmp(png_jmpbuf(png))) throw std::runtime_error("png writing failed");
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    Bytes row(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes jpeg(int width, int height, int components, const Bytes& pixels, int quality) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one and may replace it as the file grows; it belongs
    // to the caller, hence the free below.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, set above, and would undo a quality set earlier.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + cinfo.next_scanline * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // jpeg_finish_compress stores the final pointer and length, so the copy must come after it.
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

Bytes withClaimedSize(Bytes file, unsigned width, unsigned height) {
    // Signature (8), IHDR length (4) and type (4), then width and height.
    auto put32 = [&](std::size_t at, unsigned v) {
        file[at] = v >> 24, file[at + 1] = v >> 16, file[at + 2] = v >> 8, file[at + 3] = v;
    };
    put32(16, width);
    put32(20, height);
    // A PNG CRC covers a chunk's type and data but not its length: 4 + 13 = 17 bytes from offset
    // 12, with the CRC itself at 16 + 13 = 29.
    put32(29, static_cast<unsigned>(crc32(0, file.data() + 12, 17)));
    return file;
}

Bytes withChunk(Bytes file, const char* type, const Bytes& data, unsigned claimed) {
    const unsigned length = claimed ? claimed : static_cast<unsigned>(data.size());
    Bytes chunk = {static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
                   static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    const auto crc = static_cast<unsigned>(crc32(0, chunk.data() + 4, static_cast<unsigned>(chunk.size() - 4)));
    for (int shift : {24, 16, 8, 0}) chunk.push_back(static_cast<unsigned char>(crc >> shift));
    // After the signature (8) and IHDR (4 + 4 + 13 + 4).
    file.insert(file.begin() + 33, chunk.begin(), chunk.end());
    return file;
}

Bytes jpegWithClaimedSize(Bytes file, unsigned width, unsigned height) {
    // Marker segments from after SOI: FF, type, length (big-endian, itself
    // included); a frame header holds precision, height, then width.
    for (std::size_t at = 2; at + 9 < file.size();) {
        const unsigned char type = file[at + 1];
        if (type >= 0xC0 && type <= 0xC2) {
            file[at + 5] = static_cast<unsigned char>(height >> 8), file[at + 6] = static_cast<unsigned char>(height);
            file[at + 7] = static_cast<unsigned char>(width >> 8), file[at + 8] = static_cast<unsigned char>(width);
            break;
        }
        // The length counts its own two bytes but not the marker's: a length of 16 at offset 2
        // leads to 2 + 2 + 16 = 20.
        at += 2 + (static_cast<std::size_t>(file[at + 2]) << 8 | file[at + 3]);
    }
    return file;
}

// keep must not exceed the file's size.
Bytes truncated(const Bytes& file, std::size_t keep) { return Bytes(file.begin(), file.begin() + keep); }

void write(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace image_files
