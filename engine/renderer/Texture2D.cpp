/*
 * Keeps a texture's pixels in memory and mirrors them into a GL texture when a context exists. Raw
 * data, mipmaps, images and rendered text all end in setPixels, which drops the old GL texture,
 * stores the new state and calls upload. An existing GL name is used only while the context that
 * made it is current, so a texture loaded without a context holds its pixels and size but isn't
 * drawable. Formats are looked up in one table, whose uncompressed entries alone can be stored.
 * Filters and wraps live in _texParams and are applied again at each upload.
 */
#include "renderer/Texture2D.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "base/Console.h"
#include "base/ContentScale.h"
#include "platform/Image.h"
#include "platform/TextRenderer.h"
#include "renderer/GLProgram.h"
#include "renderer/GLStateCache.h"

namespace cocos2d {

using PixelFormat = Texture2D::PixelFormat;

namespace {

// Shared by all textures and read when an image with alpha is loaded without a format; a change
// affects later loads, not textures already made.
PixelFormat s_defaultAlphaPixelFormat = PixelFormat::RGBA8888;

// GL names of formats GL itself may lack.
constexpr GLenum kPVRTC4 = 0x8C00, kPVRTC4A = 0x8C02, kPVRTC2 = 0x8C01, kPVRTC2A = 0x8C03, kETC1 = 0x8D64,
                 kDXT1 = 0x83F1, kDXT3 = 0x83F2, kDXT5 = 0x83F3, kATCRGB = 0x8C92, kATCExplicit = 0x8C93,
                 kATCInterpolated = 0x87EE, kNoGL = 0xFFFFFFFF;

struct FormatName {
    PixelFormat format;
    const char* name;
};
// Searched by getStringForFormat; a format without a row here has no name and gives null.
constexpr FormatName kFormatNames[] = {
    {PixelFormat::AUTO, "AUTO"},
    {PixelFormat::BGRA8888, "BGRA8888"},
    {PixelFormat::RGBA8888, "RGBA8888"},
    {PixelFormat::RGB888, "RGB888"},
    {PixelFormat::RGB565, "RGB565"},
    {PixelFormat::A8, "A8"},
    {PixelFormat::I8, "I8"},
    {PixelFormat::AI88, "AI88"},
    {PixelFormat::RGBA4444, "RGBA4444"},
    {PixelFormat::RGB5A1, "RGB5A1"},
    {PixelFormat::PVRTC4, "PVRTC4"},
    {PixelFormat::PVRTC4A, "PVRTC4A"},
    {PixelFormat::PVRTC2, "PVRTC2"},
    {PixelFormat::PVRTC2A, "PVRTC2A"},
    {PixelFormat::ETC, "ETC"},
    {PixelFormat::S3TC_DXT1, "S3TC_DXT1"},
    {PixelFormat::S3TC_DXT3, "S3TC_DXT3"},
    {PixelFormat::S3TC_DXT5, "S3TC_DXT5"},
    {PixelFormat::ATC_RGB, "ATC_RGB"},
    {PixelFormat::ATC_EXPLICIT_ALPHA, "ATC_EXPLICIT_ALPHA"},
    {PixelFormat::ATC_INTERPOLATED_ALPHA, "ATC_INTERPOLATED_ALPHA"},
};

// The info of a format pixels can be converted to and kept here; null for
// compressed and unknown ones.
const Texture2D::PixelFormatInfo* uncompressedInfo(PixelFormat format) {
    const auto& map = Texture2D::getPixelFormatInfoMap();
    auto found = map.find(format);
    // AUTO has no row in the map and gives null too, so code that accepts AUTO must replace it
    // first, as initWithImage does.
    return found != map.end() && !found->second.compressed ? &found->second : nullptr;
}

std::size_t bytesOf(const Texture2D::PixelFormatInfo& info, int wide, int high) {
    // Widening before the multiplication keeps the product out of int. A 3 x 2 RGB888 level takes
    // 3 * 2 * 24 / 8 = 18 bytes, without row padding.
    return static_cast<std::size_t>(wide) * high * info.bpp / 8;
}

bool sizeAllowed(int wide, int high) {
    // The area is computed in long long, so two large sides can't overflow before the comparison
    // with kMaxPixels.
    return wide > 0 && high > 0 && wide <= Image::kMaxSide && high <= Image::kMaxSide &&
           static_cast<long long>(wide) * high <= Image::kMaxPixels;
}

// Conversion through RGBA: each source format read into four bytes, each
// target written from them.
void readRGBA(PixelFormat from, const unsigned char* p, unsigned char rgba[4]) {
    // A missing channel gets a neutral value: RGB888 and I8 read as opaque, and A8 reads as white
    // carrying its alpha.
    switch (from) {
    case PixelFormat::RGBA8888: std::memcpy(rgba, p, 4); break;
    case PixelFormat::BGRA8888:
        rgba[0] = p[2], rgba[1] = p[1], rgba[2] = p[0], rgba[3] = p[3];
        break;
    case PixelFormat::RGB888:
        std::memcpy(rgba, p, 3);
        rgba[3] = 255;
        break;
    case PixelFormat::AI88:
        rgba[0] = rgba[1] = rgba[2] = p[0];
        rgba[3] = p[1];
        break;
    case PixelFormat::I8:
        rgba[0] = rgba[1] = rgba[2] = p[0];
        rgba[3] = 255;
        break;
    case PixelFormat::A8:
        rgba[0] = rgba[1] = rgba[2] = 255;
        rgba[3] = p[0];
        break;
    default: std::memset(rgba, 0, 4);
    }
}

unsigned char luminance(const unsigned char rgba[4]) {
    // The weights sum to 1000 and the 500 rounds to nearest, so grays stay unchanged: 200 gives
    // 200500 / 1000 = 200. Pure red gives (76245 + 500) / 1000 = 76.
    return static_cast<unsigned char>((rgba[0] * 299 + rgba[1] * 587 + rgba[2] * 114 + 500) / 1000);
}

void writeRGBA(PixelFormat to, const unsigned char rgba[4], unsigned char* p) {
    auto store16 = [p](unsigned v) { std::memcpy(p, &v, 2); };
    switch (to) {
    case PixelFormat::RGBA8888: std::memcpy(p, rgba, 4); break;
    case PixelFormat::BGRA8888:
        p[0] = rgba[2], p[1] = rgba[1], p[2] = rgba[0], p[3] = rgba[3];
        break;
    case PixelFormat::RGB888: std::memcpy(p, rgba, 3); break;
    case PixelFormat::I8: p[0] = luminance(rgba); break;
    case PixelFormat::AI88:
        p[0] = luminance(rgba);
        p[1] = rgba[3];
        break;
    case PixelFormat::A8: p[0] = rgba[3]; break;
    // The packed formats are native-endian shorts, as GL reads them.
    case PixelFormat::RGB565:
        // Keeps the top 5, 6 and 5 bits, red highest. For (255, 128, 0) that is 31 << 11 plus 32
        // << 5, or 63488 + 1024 = 0xFC00.
        store16(static_cast<std::uint16_t>(((rgba[0] >> 3) << 11) | ((rgba[1] >> 2) << 5) | (rgba[2] >> 3)));
        break;
    case PixelFormat::RGBA4444:
        // Each channel keeps its high four bits, so 0x12, 0x34, 0x56, 0x78 pack to 0x1357.
        store16(static_cast<std::uint16_t>(((rgba[0] >> 4) << 12) | ((rgba[1] >> 4) << 8) | ((rgba[2] >> 4) << 4) |
                                           (rgba[3] >> 4)));
        break;
    case PixelFormat::RGB5A1:
        // Alpha shrinks to one bit: 128 and above become 1, 127 and below become 0.
        store16(static_cast<std::uint16_t>(((rgba[0] >> 3) << 11) | ((rgba[1] >> 3) << 6) | ((rgba[2] >> 3) << 1) |
                                           (rgba[3] >> 7)));
        break;
    default: break;
    }
}

// Both formats must have passed uncompressedInfo, as initWithImage checks before calling, since
// the infos are dereferenced at once. `data` must hold `pixels` tightly packed pixels.
std::vector<unsigned char> convertPixels(const unsigned char* data, std::size_t pixels, PixelFormat from,
                                         PixelFormat to) {
    const auto* fromInfo = uncompressedInfo(from);
    const auto* toInfo = uncompressedInfo(to);
    std::size_t fromBytes = fromInfo->bpp / 8, toBytes = toInfo->bpp / 8;
    // Equal formats skip the RGBA step and are copied byte for byte, so nothing is rounded.
    if (from == to) return std::vector<unsigned char>(data, data + pixels * fromBytes);
    std::vector<unsigned char> out(pixels * toBytes);
    unsigned char rgba[4];
    for (std::size_t i = 0; i < pixels; ++i) {
        readRGBA(from, data + i * fromBytes, rgba);
        writeRGBA(to, rgba, out.data() + i * toBytes);
    }
    return out;
}

// Binds a texture for the scope and restores the previous binding.
class BoundTexture {
public:
    // Reads and changes the binding of the active texture unit, so that unit must stay active
    // while the object lives; otherwise the destructor would restore the name on another unit.
    explicit BoundTexture(GLuint name) {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &_previous);
        glBindTexture(GL_TEXTURE_2D, name);
    }
    ~BoundTexture() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(_previous)); }
    BoundTexture(const BoundTexture&) = delete;
    BoundTexture& operator=(const BoundTexture&) = delete;

private:
    GLint _previous = 0;
};

void clearGLErrors() {
    // glGetError hands out one recorded error per call, so it is repeated until none is left. The
    // limit ends the loop where errors never stop, as can happen without a current context.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

bool isMinFilter(GLuint v) {
    return v == GL_NEAREST || v == GL_LINEAR || v == GL_NEAREST_MIPMAP_NEAREST || v == GL_LINEAR_MIPMAP_NEAREST ||
           v == GL_NEAREST_MIPMAP_LINEAR || v == GL_LINEAR_MIPMAP_LINEAR;
}
// Magnification doesn't use mipmaps, so GL takes just these two and answers a mipmap filter with
// an error.
bool isMagFilter(GLuint v) { return v == GL_NEAREST || v == GL_LINEAR; }
bool isWrap(GLuint v) {
    return v == GL_REPEAT || v == GL_CLAMP_TO_EDGE || v == GL_MIRRORED_REPEAT || v == GL_CLAMP_TO_BORDER;
}

}  // namespace

const Texture2D::PixelFormatInfoMap& Texture2D::getPixelFormatInfoMap() {
    // Fields run internal format, transfer format, type, bits per pixel, compressed flag.
    // Compressed rows have kNoGL for transfer format and type, and uncompressedInfo keeps them
    // away from upload. The map is static, so the pointers uncompressedInfo returns stay valid
    // between calls.
    static const PixelFormatInfoMap map = {
        {PixelFormat::BGRA8888, {GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE, 32, false, true}},
        {PixelFormat::RGBA8888, {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true}},
        {PixelFormat::RGB888, {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false}},
        {PixelFormat::RGB565, {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false}},
        {PixelFormat::A8, {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, true}},
        {PixelFormat::I8, {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false}},
        {PixelFormat::AI88, {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true}},
        {PixelFormat::RGBA4444, {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true}},
        {PixelFormat::RGB5A1, {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true}},
        {PixelFormat::PVRTC4, {kPVRTC4, kNoGL, kNoGL, 4, true, false}},
        {PixelFormat::PVRTC4A, {kPVRTC4A, kNoGL, kNoGL, 4, true, true}},
        {PixelFormat::PVRTC2, {kPVRTC2, kNoGL, kNoGL, 2, true, false}},
        {PixelFormat::PVRTC2A, {kPVRTC2A, kNoGL, kNoGL, 2, true, true}},
        {PixelFormat::ETC, {kETC1, kNoGL, kNoGL, 4, true, false}},
        {PixelFormat::S3TC_DXT1, {kDXT1, kNoGL, kNoGL, 4, true, false}},
        {PixelFormat::S3TC_DXT3, {kDXT3, kNoGL, kNoGL, 8, true, false}},
        {PixelFormat::S3TC_DXT5, {kDXT5, kNoGL, kNoGL, 8, true, false}},
        {PixelFormat::ATC_RGB, {kATCRGB, kNoGL, kNoGL, 4, true, false}},
        {PixelFormat::ATC_EXPLICIT_ALPHA, {kATCExplicit, kNoGL, kNoGL, 8, true, false}},
        {PixelFormat::ATC_INTERPOLATED_ALPHA, {kATCInterpolated, kNoGL, kNoGL, 8, true, false}},
    };
    return map;
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { s_defaultAlphaPixelFormat = format; }

PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return s_defaultAlphaPixelFormat; }

// These defaults need no mipmaps, so a texture with a single level is complete from the start.
Texture2D::Texture2D() : _texParams{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE} {}

Texture2D::~Texture2D() {
    releaseGLTexture();
    safeRelease(_glProgram);
}

std::string Texture2D::getDescription() const {
    char text[160];
    std::snprintf(text, sizeof text, "<Texture2D | Name = %u | Dimensions = %d x %d | Coordinates = (%.2f, %.2f)>",
                  _name, _pixelsWide, _pixelsHigh, _maxS, _maxT);
    return text;
}

// --- making ---

bool Texture2D::setPixels(std::vector<unsigned char> pixels, PixelFormat format, int wide, int high,
                          const Size& contentSize, const std::vector<std::vector<unsigned char>>& extraLevels) {
    // Done first, while _glContext still tells which context the old name belongs to. If the
    // upload then fails, the old texture isn't brought back.
    releaseGLTexture();
    _pixels = std::move(pixels);
    _pixelFormat = format;
    _pixelsWide = wide;
    _pixelsHigh = high;
    _contentSize = contentSize;
    // The share of each side the content covers, used as the far texture coordinate. The sides are
    // divisors and must not be zero.
    _maxS = contentSize.width / static_cast<float>(wide);
    _maxT = contentSize.height / static_cast<float>(high);
    _hasMipmaps = !extraLevels.empty();
    // Reset on each load, so initWithImage and initWithText set the flag after this method
    // returns; set earlier, it would be lost.
    _hasPremultipliedAlpha = false;
    return upload(extraLevels);
}

bool Texture2D::upload(const std::vector<std::vector<unsigned char>>& extraLevels) {
    // Without a context the load still succeeds: the pixels are kept and the name stays 0, so
    // isDrawable answers false.
    if (!GL::contextId()) return true;
    const PixelFormatInfo& info = *uncompressedInfo(_pixelFormat);
    // Errors left by earlier GL calls would otherwise be taken for a refusal of this texture by
    // the check at the end.
    clearGLErrors();
    glGenTextures(1, &_name);
    _glContext = GL::contextId();
    {
        // The scope closes before the error check, so the previous binding is back before
        // releaseGLTexture may delete the name.
        BoundTexture bound(_name);
        // The alignment is global to the context, so it is saved and put back. With GL's default
        // of 4, a 3-pixel RGB888 row of 9 bytes would be read as 12, running past the buffer.
        GLint previousAlignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
        // Rows are packed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(info.internalFormat), _pixelsWide, _pixelsHigh, 0,
                     info.format, info.type, _pixels.data());
        // Index 0 holds level 1, hence the shift of index plus one. Sides halve and stop at 1: an
        // 8 x 2 base is followed by 4 x 1, 2 x 1 and 1 x 1.
        for (std::size_t level = 0; level < extraLevels.size(); ++level) {
            int shift = static_cast<int>(level) + 1;
            glTexImage2D(GL_TEXTURE_2D, shift, static_cast<GLint>(info.internalFormat),
                         std::max(1, _pixelsWide >> shift), std::max(1, _pixelsHigh >> shift), 0, info.format,
                         info.type, extraLevels[level].data());
        }
        // GL expects levels down to 1 x 1 unless told where they end; a shorter chain would be
        // incomplete under a mipmap filter. Two extra levels make 2 the last level.
        if (!extraLevels.empty()) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(extraLevels.size()));
        glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
        // Parameters belong to the GL texture object, so a new name starts with GL's defaults and
        // needs the stored ones.
        applyTexParameters();
    }
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        log("Texture2D: GL refused a %d x %d %s texture (GL error 0x%04x)", _pixelsWide, _pixelsHigh,
            getStringForFormat(), error);
        releaseGLTexture();
        return false;
    }
    return true;
}

bool Texture2D::initWithData(const void* data, ssize_t dataLen, PixelFormat pixelFormat, int pixelsWide,
                             int pixelsHigh, const Size& contentSize) {
    // The const_cast only fits the pointer into MipmapInfo; initWithMipmaps just reads through it.
    // A length too large for int is clamped, as wrapping could make it negative and get valid data
    // refused.
    MipmapInfo level{static_cast<unsigned char*>(const_cast<void*>(data)), static_cast<int>(std::min<ssize_t>(
                                                                                dataLen, std::numeric_limits<int>::max()))};
    if (!initWithMipmaps(&level, 1, pixelFormat, pixelsWide, pixelsHigh)) return false;
    // initWithMipmaps used the full pixel size as content size, so the caller's size replaces it
    // here. Content of 100 x 50 in a 128 x 64 texture gives 0.78125 for both coordinates.
    _contentSize = contentSize;
    _maxS = contentSize.width / static_cast<float>(pixelsWide);
    _maxT = contentSize.height / static_cast<float>(pixelsHigh);
    return true;
}

bool Texture2D::initWithMipmaps(MipmapInfo* mipmaps, int mipmapsNum, PixelFormat pixelFormat, int pixelsWide,
                                int pixelsHigh) {
    const PixelFormatInfo* info = uncompressedInfo(pixelFormat);
    // A level count past 1 x 1 would describe levels GL has no room for.
    if (!mipmaps || mipmapsNum < 1 || mipmapsNum > 15 || !info || !sizeAllowed(pixelsWide, pixelsHigh)) return false;
    // All levels are checked before the old texture is dropped, so a refusal leaves the object
    // unchanged. A 4 x 4 RGBA8888 chain needs 64, 16 and 4 bytes; longer buffers are accepted and
    // the rest is ignored.
    for (int i = 0; i < mipmapsNum; ++i) {
        std::size_t needed = bytesOf(*info, std::max(1, pixelsWide >> i), std::max(1, pixelsHigh >> i));
        if (!mipmaps[i].address || mipmaps[i].len < 0 || static_cast<std::size_t>(mipmaps[i].len) < needed) return false;
    }
    // The levels are copied, so the caller may free its buffers after the call.
    std::vector<unsigned char> base(mipmaps[0].address, mipmaps[0].address + bytesOf(*info, pixelsWide, pixelsHigh));
    std::vector<std::vector<unsigned char>> extra;
    for (int i = 1; i < mipmapsNum; ++i) {
        std::size_t n = bytesOf(*info, std::max(1, pixelsWide >> i), std::max(1, pixelsHigh >> i));
        extra.emplace_back(mipmaps[i].address, mipmaps[i].address + n);
    }
    return setPixels(std::move(base), pixelFormat, pixelsWide, pixelsHigh,
                     Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)), extra);
}

// `data` must hold width * height tightly packed pixels in the texture's own format; nothing is
// converted.
bool Texture2D::updateWithData(const void* data, int offsetX, int offsetY, int width, int height) {
    const PixelFormatInfo* info = uncompressedInfo(_pixelFormat);
    // Subtracting the size from the side avoids the overflow that offset plus size could cause. In
    // a 100-pixel row a width of 30 allows offsets up to 70; a width of 101 gives -1 and refuses
    // them all.
    if (!data || !info || width <= 0 || height <= 0 || offsetX < 0 || offsetY < 0 ||
        offsetX > _pixelsWide - width || offsetY > _pixelsHigh - height)
        return false;
    std::size_t pixelBytes = info->bpp / 8;
    std::size_t rowBytes = static_cast<std::size_t>(width) * pixelBytes;
    const auto* source = static_cast<const unsigned char*>(data);
    for (int y = 0; y < height; ++y) {
        // Source rows are packed while kept rows are _pixelsWide long, so each is copied by
        // itself. With 4-byte pixels and a width of 10, offset (2, 3) starts at (3 * 10 + 2) * 4 =
        // 128.
        std::size_t at = (static_cast<std::size_t>(offsetY + y) * _pixelsWide + offsetX) * pixelBytes;
        std::memcpy(&_pixels[at], source + y * rowBytes, rowBytes);
    }
    // The kept pixels change and the result is true even when GL can't be reached. Only level 0 is
    // written; generateMipmap rebuilds the smaller ones.
    if (_name && GL::contextId() == _glContext) {
        BoundTexture bound(_name);
        GLint previousAlignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, offsetX, offsetY, width, height, info->format, info->type, data);
        glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
    }
    return true;
}

PixelFormat Texture2D::defaultFormatFor(const Image& image) {
    // AUTO makes initWithImage keep the image's own format, so images without alpha ignore the
    // default.
    return image.hasAlpha() ? s_defaultAlphaPixelFormat : PixelFormat::AUTO;
}

bool Texture2D::initWithImage(Image* image) { return image && initWithImage(image, defaultFormatFor(*image), false); }

bool Texture2D::initWithImage(Image* image, PixelFormat format) { return initWithImage(image, format, false); }

bool Texture2D::initWithImage(Image* image, PixelFormat format, bool takePixels) {
    if (!image || !image->getData() || !uncompressedInfo(image->getRenderFormat())) return false;
    if (format == PixelFormat::AUTO) format = image->getRenderFormat();
    if (!uncompressedInfo(format)) return false;
    int wide = image->getWidth(), high = image->getHeight();
    // With takePixels and no conversion the buffer is moved out, which saves a copy; the image's
    // pixels must not be used afterwards. Otherwise the image keeps its data.
    std::vector<unsigned char> pixels =
        takePixels && format == image->getRenderFormat()
            ? std::move(image->_data)
            : convertPixels(image->getData(), static_cast<std::size_t>(wide) * high, image->getRenderFormat(), format);
    bool ok = setPixels(std::move(pixels), format, wide, high,
                        Size(static_cast<float>(wide), static_cast<float>(high)), {});
    // Conversion neither multiplies nor divides by alpha, so the image's flag still holds for the
    // new pixels.
    _hasPremultipliedAlpha = image->hasPremultipliedAlpha();
    return ok;
}

// --- text ---

bool Texture2D::initWithString(const char* text, const std::string& fontName, float fontSize, const Size& dimensions,
                               TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // _fontSize stays unset because initWithText doesn't read it; the size travels as the float
    // argument. Color, alpha and wrapping keep the definition's defaults.
    FontDefinition definition;
    definition._fontName = fontName;
    definition._dimensions = dimensions;
    definition._alignment = hAlignment;
    definition._vertAlignment = vAlignment;
    return initWithText(text, definition, fontSize);
}

bool Texture2D::initWithString(const char* text, const FontDefinition& textDefinition) {
    return initWithText(text, textDefinition, static_cast<float>(textDefinition._fontSize));
}

bool Texture2D::initWithText(const char* text, const FontDefinition& definition, float fontSize) {
    // Null or empty text, a font that doesn't open and an empty bitmap all return before
    // setPixels, leaving the existing texture as it was.
    if (!text || !*text) return false;
    std::shared_ptr<FontFace> face = FontFace::open(definition._fontName, fontSize);
    if (!face) return false;
    TextLayoutOptions options;
    options.dimensions = definition._dimensions;
    options.hAlignment = definition._alignment;
    options.vAlignment = definition._vertAlignment;
    options.wrap = definition._enableWrap;
    TextBitmap bitmap = renderText(layoutText(face, text, options),
                                   Color4B(definition._fontFillColor, definition._fontAlpha));
    if (bitmap.rgba.empty()) return false;
    // The bitmap's size, not the requested dimensions, becomes both pixel and content size, so
    // _maxS and _maxT are 1.
    bool ok = setPixels(std::move(bitmap.rgba), PixelFormat::RGBA8888, bitmap.width, bitmap.height,
                        Size(static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)), {});
    _hasPremultipliedAlpha = true;
    return ok;
}

// --- drawing and GL state ---

void Texture2D::drawAtPoint(const Vec2&) {}

void Texture2D::drawInRect(const Rect&) {}

void Texture2D::releaseGLTexture() {
    // A name from a context that is gone went with it.
    if (_name && GL::contextId() == _glContext) glDeleteTextures(1, &_name);
    // Cleared even when nothing was deleted, so a second release does nothing.
    _name = 0;
    _glContext = 0;
}

// Acts on whichever texture is bound, so callers hold a BoundTexture on _name first.
void Texture2D::applyTexParameters() const {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(_texParams.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(_texParams.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(_texParams.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(_texParams.wrapT));
}

void Texture2D::setTexParameters(const TexParams& texParams) {
    // Each value is checked by itself: an unknown one keeps its old setting while the others are
    // stored. Without the texture's context they wait in _texParams for the next upload.
    if (isMinFilter(texParams.minFilter)) _texParams.minFilter = texParams.minFilter;
    if (isMagFilter(texParams.magFilter)) _texParams.magFilter = texParams.magFilter;
    if (isWrap(texParams.wrapS)) _texParams.wrapS = texParams.wrapS;
    if (isWrap(texParams.wrapT)) _texParams.wrapT = texParams.wrapT;
    if (_name && GL::contextId() == _glContext) {
        BoundTexture bound(_name);
        applyTexParameters();
    }
}

void Texture2D::setAntiAliasTexParameters() {
    // A mipmap filter on a texture lacking the smaller levels makes it incomplete, and GL samples
    // that as black, so the choice follows _hasMipmaps. The wraps are passed back unchanged.
    setTexParameters({static_cast<GLuint>(_hasMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR), GL_LINEAR,
                      _texParams.wrapS, _texParams.wrapT});
}

void Texture2D::setAliasTexParameters() {
    // The filter is chosen at the time of the call, so call this or setAntiAliasTexParameters
    // again after generateMipmap to make use of the new levels.
    setTexParameters({static_cast<GLuint>(_hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST), GL_NEAREST,
                      _texParams.wrapS, _texParams.wrapT});
}

void Texture2D::generateMipmap() {
    // GLEW loads glGenerateMipmap as a function pointer that is null where the driver lacks it, so
    // it is tested before use.
    if (!_name || GL::contextId() != _glContext || !glGenerateMipmap) return;
    BoundTexture bound(_name);
    // A limit set in upload for supplied levels would stop generation there, so it is raised past
    // any real chain first.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1000);
    glGenerateMipmap(GL_TEXTURE_2D);
    _hasMipmaps = true;
}

// --- formats ---

const char* Texture2D::getStringForFormat() const {
    for (const FormatName& entry : kFormatNames)
        if (entry.format == _pixelFormat) return entry.name;
    return nullptr;
}

unsigned int Texture2D::getBitsPerPixelForFormat() const { return getBitsPerPixelForFormat(_pixelFormat); }

unsigned int Texture2D::getBitsPerPixelForFormat(PixelFormat format) const {
    const auto& map = getPixelFormatInfoMap();
    auto found = map.find(format);
    // 0 stands for a format without a row, such as AUTO; compressed formats do have a value.
    return found != map.end() ? static_cast<unsigned int>(found->second.bpp) : 0;
}

bool Texture2D::isDrawable() const {
    // A name means nothing in another context, so the current one must match. The test against 0
    // keeps two zeros from counting as a match when there is no context.
    return _name != 0 && _pixelsWide > 0 && _pixelsHigh > 0 && _glContext != 0 && _glContext == GL::contextId();
}

Size Texture2D::getContentSize() const {
    // Applied at each call, so a changed factor shows at once. With a factor of 2, a stored 256 x
    // 128 is reported as 128 x 64.
    float scale = contentScaleFactor();
    return Size(_contentSize.width / scale, _contentSize.height / scale);
}

void Texture2D::setGLProgram(GLProgram* program) {
    if (program == _glProgram) return;
    // The new program is retained before the old one is released, in case the old one holds the
    // last other reference to it.
    if (program) program->retain();
    safeRelease(_glProgram);
    _glProgram = program;
}

} // namespace cocos2d
