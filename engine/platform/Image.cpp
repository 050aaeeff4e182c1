/*
 * Turns PNG, JPEG or raw RGBA bytes into one tightly packed buffer of 8-bit pixels, and writes
 * that buffer back out as PNG or JPEG. Loading goes from a file or memory to a signature check,
 * then to a decoder, and colours are multiplied by alpha where there is alpha. Both codecs report
 * errors by longjmp, so each function that drives one sets its jump point before the work that can
 * fail. Saving expands the pixels to RGB or RGBA, encodes them in memory and only then touches the
 * disk.
 */
#include "platform/Image.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

// jpeglib.h needs FILE and size_t first; jerror.h lists some warnings only
// once jpeglib.h has said which codings the library decodes.
#include <jpeglib.h>
#include <jerror.h>

#include "platform/FileUtils.h"

namespace cocos2d {

using PixelFormat = Texture2D::PixelFormat;

static bool s_pvrHavePremultipliedAlpha = false;

void Image::setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied) {
    s_pvrHavePremultipliedAlpha = haveAlphaPremultiplied;
}

Image::Image() = default;
Image::~Image() = default;

// Each init from bytes starts here, and a failed decode ends here, so rows written before the
// failure do not stay behind. Emptying a vector keeps its capacity, hence the request to shrink
// it.
void Image::clear() {
    _data.clear();
    _data.shrink_to_fit();
    _width = _height = 0;
    _fileType = Format::UNKNOWN;
    _renderFormat = PixelFormat::NONE;
    _hasPremultipliedAlpha = false;
}

// The sides are taken as 64-bit values so that the product of two 32-bit sides cannot wrap round
// and slip under the pixel limit.
static bool sizeAllowed(unsigned long long width, unsigned long long height) {
    return width > 0 && height > 0 && width <= Image::kMaxSide && height <= Image::kMaxSide &&
           width * height <= static_cast<unsigned long long>(Image::kMaxPixels);
}

// Also the bytes per pixel, since each channel is 8 bits. Where there is alpha it is the last
// channel, which premultipliedAlpha relies on. 0 marks a format these pixels are not kept in, and
// saveToFile refuses it.
static int channelsOf(PixelFormat format) {
    switch (format) {
    case PixelFormat::RGBA8888: return 4;
    case PixelFormat::RGB888: return 3;
    case PixelFormat::AI88: return 2;
    case PixelFormat::I8: return 1;
    default: return 0;
    }
}

int Image::getBitPerPixel() const { return channelsOf(_renderFormat) * 8; }

bool Image::hasAlpha() const { return _renderFormat == PixelFormat::RGBA8888 || _renderFormat == PixelFormat::AI88; }

bool Image::initWithImageFile(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path);
    Data data = files->getDataFromFile(fullPath);
    if (data.isNull() || !initWithImageData(data.getBytes(), static_cast<ssize_t>(data.getSize()))) {
        _filePath.clear();
        return false;
    }
    _filePath = fullPath;
    return true;
}

// Reads the file with a stream of its own instead of the shared FileUtils, so the path is used as
// given, with no search. A file that cannot be opened gives no bytes and fails like an empty one.
bool Image::initWithImageFileThreadSafe(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty() || !initWithImageData(bytes.data(), static_cast<ssize_t>(bytes.size()))) {
        _filePath.clear();
        return false;
    }
    _filePath = fullPath;
    return true;
}

bool Image::initWithImageData(const unsigned char* data, ssize_t dataLen) {
    clear();
    if (!data || dataLen <= 0) return false;
    auto size = static_cast<std::size_t>(dataLen);
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    bool ok = false;
    // The content picks the decoder; a file's extension plays no part. Each size test stands
    // before the bytes it guards are read.
    if (size >= 8 && std::memcmp(data, pngSignature, 8) == 0)
        ok = decodePNG(data, size);
    else if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        ok = decodeJPEG(data, size);
    if (!ok) {
        clear();
        return false;
    }
    // Both file decoders leave colours as the file stores them, so this is where a decoded PNG
    // with alpha becomes premultiplied. JPEG yields no alpha and passes by.
    if (hasAlpha()) premultipliedAlpha();
    return true;
}

bool Image::initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height, int bitsPerComponent,
                            bool preMulti) {
    clear();
    if (!data || bitsPerComponent != 8 || width <= 0 || height <= 0 || !sizeAllowed(width, height)) return false;
    // Raw data is taken as four bytes a pixel: 2 x 2 needs 16. Fewer are refused, and bytes beyond
    // that are ignored. The colours are not touched; preMulti only records what the caller says of
    // them.
    std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    if (dataLen < 0 || static_cast<std::size_t>(dataLen) < bytes) return false;
    _data.assign(data, data + bytes);
    _width = width;
    _height = height;
    _fileType = Format::RAW_DATA;
    _renderFormat = PixelFormat::RGBA8888;
    _hasPremultipliedAlpha = preMulti;
    return true;
}

// The flag keeps a second call from darkening the colours again. Adding 127 rounds to the nearest
// value: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100. Opaque pixels would come out
// unchanged, so they are skipped.
void Image::premultipliedAlpha() {
    if (_hasPremultipliedAlpha || !hasAlpha()) return;
    int channels = channelsOf(_renderFormat);
    for (std::size_t i = 0; i + channels <= _data.size(); i += channels) {
        unsigned a = _data[i + channels - 1];
        if (a == 255) continue;
        for (int c = 0; c < channels - 1; ++c) _data[i + c] = static_cast<unsigned char>((_data[i + c] * a + 127) / 255);
    }
    _hasPremultipliedAlpha = true;
}

// --- PNG ---

namespace {

struct PngSource {
    const unsigned char* data;
    std::size_t size;
    std::size_t offset;
};

void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // The offset never passes the size, so the subtraction cannot wrap, whereas adding a huge
    // length to the offset could. png_error does not return: it jumps back into decodePNG.
    if (length > source->size - source->offset) png_error(png, "truncated");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

// libpng reports through these; a failed image is reported by its caller.
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

void pngWrite(png_structp png, png_bytep bytes, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + length);
}

// The encoded bytes go to a vector, so there is nothing to flush. Given no flush function, libpng
// would use its own, which takes the io pointer for a FILE.
void pngFlush(png_structp) {}

// Deflate turns at most 1032 bytes into one, so image data larger than that
// many times the file cannot be in it.
constexpr unsigned long long kMaxDeflateRatio = 1032;

// What libpng may keep of one ancillary chunk, and how many it may keep.
constexpr png_alloc_size_t kPngChunkBytes = 1 << 20;
constexpr png_uint_32 kPngChunks = 64;

}  // namespace

bool Image::decodePNG(const unsigned char* data, std::size_t size) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source{data, size, 0};
    // Declared ahead of the setjmp because a longjmp must not skip the destructor of a vector
    // created after it.
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, pngRead);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(png, kPngChunkBytes);
    png_set_chunk_cache_max(png, kPngChunks);
    // Those limits do not reach the buffer libpng reads a text, sPLT or eXIf
    // chunk into: it is as long as the chunk claims, before the file is found
    // short (a text chunk's is cleared: 2 GiB for a 96-byte file). No
    // ancillary chunk but tRNS changes a pixel of ours: libpng reads past
    // the others in small pieces.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);

    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    int colorType = png_get_color_type(png, info);
    // Estimates the unpacked data from the header alone, before pixel memory is reserved: each row
    // is rounded up to whole bytes, plus one filter byte. A 100 x 100 RGBA image at 8 bits has
    // (400 + 1) * 100 = 40100 bytes, so a file under 39 bytes is refused.
    unsigned long long fileRowBits = static_cast<unsigned long long>(width) * png_get_channels(png, info) * bitDepth;
    unsigned long long imageBytes = ((fileRowBits + 7) / 8 + 1) * height;
    if (!sizeAllowed(width, height) || imageBytes > kMaxDeflateRatio * size) png_error(png, "size");

    // These conversions bring each kind of PNG to 8 bits a sample and one to four channels. A
    // palette image becomes RGB, and its tRNS chunk, if present, adds a fourth channel, giving
    // RGBA8888. Grey with tRNS becomes AI88.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_strip_16(png);
    png_set_interlace_handling(png);
    // From here on libpng reports the channels and row size after the conversions, not those of
    // the file. The format and the buffer size below depend on that.
    png_read_update_info(png, info);

    PixelFormat format;
    switch (png_get_channels(png, info)) {
    case 1: format = PixelFormat::I8; break;
    case 2: format = PixelFormat::AI88; break;
    case 3: format = PixelFormat::RGB888; break;
    case 4: format = PixelFormat::RGBA8888; break;
    default: png_error(png, "channels");
    }
    std::size_t rowBytes = png_get_rowbytes(png, info);
    _data.resize(rowBytes * height);
    rows.resize(height);
    // libpng writes straight into _data through these pointers, so _data must not be resized until
    // the image is read.
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = _data.data() + y * rowBytes;
    png_read_image(png, rows.data());
    // Reads on to the end of the file's chunks, so a PNG cut off after its pixels also fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    _width = static_cast<int>(width);
    _height = static_cast<int>(height);
    _renderFormat = format;
    _fileType = Format::PNG;
    return true;
}

// --- JPEG ---

namespace {

// The manager has to stay the first member: libjpeg hands back only a pointer to it, and jpegFail
// casts that to the whole struct to find the jump buffer.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }

// Damaged data is only a warning to libjpeg, which then pads the image with
// grey or decodes what it misread; here it is a failed file. Warnings about
// metadata alone (an unknown JFIF revision or Adobe transform, a bad ICC
// marker) leave the pixels sound.
void jpegMessage(j_common_ptr info, int level) {
    // libjpeg gives warnings a negative level; zero and above are trace messages.
    if (level >= 0) return;
    switch (info->err->msg_code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL: jpegFail(info);
    default: break;
    }
}

// Replaces libjpeg's default, which prints to stderr.
void jpegQuiet(j_common_ptr) {}

// What libjpeg may allocate for one image (a progressive file keeps all its
// coefficients).
constexpr long kJpegMemoryLimit = 256L * 1024 * 1024;

// The most pixels one byte of a JPEG file can stand for. A Huffman-coded
// scan spends at least one bit on each 8 x 8 block of a component it codes,
// and a component may be sampled at a quarter of the image's resolution
// each way: one block per 32 x 32 pixels. (Arithmetic coding could go
// further, for a flat image; such files are held to the same bound.)
constexpr unsigned long long kMaxJpegPixelsPerByte = 32 * 32 * 8;

}  // namespace

bool Image::decodeJPEG(const unsigned char* data, std::size_t size) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFail;
    errors.manager.emit_message = jpegMessage;
    errors.manager.output_message = jpegQuiet;
    // Set before jpeg_create_decompress, which can itself report an error.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // The memory manager exists only once jpeg_create_decompress has run, so the limit cannot be
    // set sooner.
    cinfo.mem->max_memory_to_use = kJpegMemoryLimit;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    // The bound is 8192 pixels a byte: a 4000 x 3000 image has 12,000,000, so a file under 1465
    // bytes is turned down before any row is decoded.
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || !sizeAllowed(cinfo.image_width, cinfo.image_height) ||
        static_cast<unsigned long long>(cinfo.image_width) * cinfo.image_height > kMaxJpegPixelsPerByte * size)
        jpegFail(reinterpret_cast<j_common_ptr>(&cinfo));
    // Grey stays at one channel and the rest is asked for as RGB. libjpeg has no conversion from
    // CMYK to RGB, so such a file fails when decompression starts.
    cinfo.out_color_space = cinfo.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    std::size_t stride = static_cast<std::size_t>(cinfo.output_width) * cinfo.output_components;
    // Rows are kept as they arrive, so a truncated file costs no more than
    // the rows it holds.
    while (cinfo.output_scanline < cinfo.output_height) {
        std::size_t offset = cinfo.output_scanline * stride;
        // Growing may move the buffer, so the row pointer is taken afresh after each resize. For a
        // 640-pixel RGB image the stride is 1920 and row 2 starts at 3840.
        _data.resize(offset + stride);
        JSAMPROW row = _data.data() + offset;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    // Reads as far as the end marker; if the data stops short of it, libjpeg warns and jpegMessage
    // turns that into a failure.
    jpeg_finish_decompress(&cinfo);
    _width = static_cast<int>(cinfo.output_width);
    _height = static_cast<int>(cinfo.output_height);
    _renderFormat = cinfo.output_components == 1 ? PixelFormat::I8 : PixelFormat::RGB888;
    _fileType = Format::JPG;
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// --- saving ---

std::vector<unsigned char> Image::toRGB(bool withAlpha) const {
    // Grey is copied into all three colours, and a missing alpha counts as 255. Without alpha in
    // the output, premultiplied colours are written as they stand, which looks like the image laid
    // over black.
    int from = channelsOf(_renderFormat);
    int to = withAlpha ? 4 : 3;
    std::size_t pixels = static_cast<std::size_t>(_width) * _height;
    std::vector<unsigned char> out(pixels * to);
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned char* p = &_data[i * from];
        unsigned char rgba[4];
        if (from >= 3) {
            std::memcpy(rgba, p, 3);
            rgba[3] = from == 4 ? p[3] : 255;
        } else {
            rgba[0] = rgba[1] = rgba[2] = p[0];
            rgba[3] = from == 2 ? p[1] : 255;
        }
        // Image files hold plain colours, so the multiplication is undone, rounding to nearest.
        // What premultiplying rounded off is lost: 200 at alpha 128 was stored as 100 and returns
        // as (25500 + 64) / 128 = 199. Alpha 0 has no colour to recover and must not be divided
        // by. The cap serves raw data whose colour exceeds its alpha: 200 at alpha 100 would give
        // 510.
        if (withAlpha && _hasPremultipliedAlpha && rgba[3] != 255) {
            unsigned a = rgba[3];
            for (int c = 0; c < 3; ++c)
                rgba[c] = a == 0 ? 0 : static_cast<unsigned char>(std::min(255u, (rgba[c] * 255u + a / 2) / a));
        }
        std::memcpy(&out[i * to], rgba, to);
    }
    return out;
}

static bool writeWholeFile(const std::string& filename, const unsigned char* bytes, std::size_t size) {
    std::FILE* f = std::fopen(filename.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes, 1, size, f) == size;
    // Buffered bytes may reach the disk only at the close, so its result counts too. fclose stands
    // first in the expression so that it runs even after a short write. A partial file is removed.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::remove(filename.c_str());
    return ok;
}

bool Image::saveToFile(const std::string& filename, bool isToRGB) {
    if (_data.empty() || channelsOf(_renderFormat) == 0) return false;
    // The lowered copy serves only to compare the extension; the file is opened under the name as
    // given. A name that is nothing but an extension, such as ".png", is refused.
    std::string lower = filename;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    auto endsWith = [&](const char* suffix) {
        std::size_t n = std::strlen(suffix);
        return lower.size() > n && lower.compare(lower.size() - n, n, suffix) == 0;
    };
    if (endsWith(".png")) return savePNG(filename, !isToRGB && hasAlpha());
    if (endsWith(".jpg") || endsWith(".jpeg")) return saveJPEG(filename);
    return false;
}

bool Image::savePNG(const std::string& filename, bool withAlpha) const {
    std::vector<unsigned char> pixels = toRGB(withAlpha);
    std::size_t stride = static_cast<std::size_t>(_width) * (withAlpha ? 4 : 3);
    std::vector<png_bytep> rows(_height);
    for (int y = 0; y < _height; ++y) rows[y] = pixels.data() + y * stride;
    // Encoding into memory first means that a libpng error leaves a file already at that path
    // untouched.
    std::vector<unsigned char> encoded;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &encoded, pngWrite, pngFlush);
    png_set_IHDR(png, info, _width, _height, 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return writeWholeFile(filename, encoded.data(), encoded.size());
}

bool Image::saveJPEG(const std::string& filename) const {
    std::vector<unsigned char> pixels = toRGB(false);
    jpeg_compress_struct cinfo;
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFail;
    errors.manager.output_message = jpegQuiet;
    // Starting from a null buffer and size 0 makes libjpeg allocate the output with malloc. It
    // belongs to this function, which frees it, and the pointer and size are final only after
    // jpeg_finish_compress.
    unsigned char* encoded = nullptr;
    unsigned long encodedSize = 0;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(encoded);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &encoded, &encodedSize);
    cinfo.image_width = _width;
    cinfo.image_height = _height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Chooses its settings by in_color_space, so that must be set first; the quality call then
    // replaces the default tables.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::size_t stride = static_cast<std::size_t>(_width) * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = pixels.data() + cinfo.next_scanline * stride;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Uses the encoded buffer after the compressor is destroyed, which is possible because
    // jpeg_destroy_compress does not free it.
    bool ok = writeWholeFile(filename, encoded, encodedSize);
    std::free(encoded);
    return ok;
}

} // namespace cocos2d
