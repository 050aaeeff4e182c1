#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "base/Ref.h"
#include "renderer/Texture2D.h"

namespace cocos2d {

// A decoded image: PNG (libpng) or JPEG (libjpeg), or raw RGBA bytes.
// Pixels are 8 bits per channel, rows top to bottom, in the render format:
// RGBA8888, RGB888, I8 (grey) or AI88 (grey and alpha). Alpha is
// premultiplied when the image has it. Any thread may decode its own Image.
//
// A file that is corrupt, truncated, of a kind not decoded here, or whose
// declared size is larger than the limits below (or than its bytes could
// hold) fails to load and leaves the image empty.
class Image : public Ref {
public:
    enum class Format {
        JPG,
        PNG,
        TIFF,
        WEBP,
        PVR,
        ETC,
        S3TC,
        ATITC,
        TGA,
        RAW_DATA,
        UNKNOWN,
    };

    // The largest side, and the most pixels, an image may have.
    static constexpr int kMaxSide = 16384;
    static constexpr long long kMaxPixels = 64LL * 1024 * 1024;

    Image();
    ~Image() override;

    // The file's bytes through FileUtils.
    bool initWithImageFile(const std::string& path);
    // Reads an absolute path directly, without FileUtils, whose look-up
    // tables belong to the main thread.
    bool initWithImageFileThreadSafe(const std::string& fullPath);
    bool initWithImageData(const unsigned char* data, ssize_t dataLen);
    // width x height RGBA pixels of 8 bits per component (the only size
    // taken); false when dataLen is short of them.
    bool initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height, int bitsPerComponent,
                         bool preMulti = false);

    unsigned char* getData() { return _data.empty() ? nullptr : _data.data(); }
    ssize_t getDataLen() const { return static_cast<ssize_t>(_data.size()); }
    Format getFileType() const { return _fileType; }
    Texture2D::PixelFormat getRenderFormat() const { return _renderFormat; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // Decoded files carry no mipmap levels.
    int getNumberOfMipmaps() const { return 0; }
    MipmapInfo* getMipmaps() { return nullptr; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    const std::string& getFilePath() const { return _filePath; }
    int getBitPerPixel() const;
    bool hasAlpha() const;
    // Only GPU-compressed formats count, and none is decoded here.
    bool isCompressed() const { return false; }

    // Writes PNG or JPEG, chosen by the name's extension (.png, .jpg,
    // .jpeg); with `isToRGB`, or for JPEG, without alpha. Alpha that was
    // premultiplied is written straight, as PNG keeps it.
    bool saveToFile(const std::string& filename, bool isToRGB = true);

    // Multiplies the colour by alpha, once.
    void premultipliedAlpha();

    // Kept for PVR files, which are not decoded here.
    static void setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);

private:
    // A texture made for the cache's own image takes its pixels.
    friend class Texture2D;
    // Writes a format other than its name's extension says.
    friend class RenderTexture;

    void clear();
    bool decodePNG(const unsigned char* data, std::size_t size);
    bool decodeJPEG(const unsigned char* data, std::size_t size);
    bool savePNG(const std::string& filename, bool withAlpha) const;
    bool saveJPEG(const std::string& filename) const;
    // The pixels as RGB or straight RGBA, row after row.
    std::vector<unsigned char> toRGB(bool withAlpha) const;

    std::vector<unsigned char> _data;
    int _width = 0;
    int _height = 0;
    Format _fileType = Format::UNKNOWN;
    Texture2D::PixelFormat _renderFormat = Texture2D::PixelFormat::NONE;
    bool _hasPremultipliedAlpha = false;
    std::string _filePath;
};

} // namespace cocos2d
