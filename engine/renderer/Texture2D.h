#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "math/Geometry.h"

namespace cocos2d {

class GLProgram;
class Image;

// One mipmap level of pixel data the caller owns.
struct MipmapInfo {
    unsigned char* address = nullptr;
    int len = 0;
};

// A 2D texture: its pixels, converted to the texture's pixel format, are kept
// in memory and, when a GL context is current on the calling thread, also
// uploaded to a GL texture (getName; 0 without a context). Main thread only.
class Texture2D : public Ref {
public:
    // The engine's pixel formats; as ints they are what scripts pass.
    enum class PixelFormat {
        AUTO,
        BGRA8888,
        RGBA8888,
        RGB888,
        RGB565,
        A8,
        I8,
        AI88,
        RGBA4444,
        RGB5A1,
        PVRTC4,
        PVRTC4A,
        PVRTC2,
        PVRTC2A,
        ETC,
        S3TC_DXT1,
        S3TC_DXT3,
        S3TC_DXT5,
        ATC_RGB,
        ATC_EXPLICIT_ALPHA,
        ATC_INTERPOLATED_ALPHA,
        DEFAULT = AUTO,
        NONE = -1,
    };

    struct PixelFormatInfo {
        GLenum internalFormat;
        GLenum format;
        GLenum type;
        int bpp;
        bool compressed;
        bool alpha;
    };
    using PixelFormatInfoMap = std::map<PixelFormat, const PixelFormatInfo>;

    // GL filter and wrap modes (GL_LINEAR, GL_CLAMP_TO_EDGE ...).
    struct TexParams {
        GLuint minFilter;
        GLuint magFilter;
        GLuint wrapS;
        GLuint wrapT;
    };
    using _TexParams = TexParams;

    // Every format the engine names, with its bits per pixel; the compressed
    // ones are listed but cannot be made here.
    static const PixelFormatInfoMap& getPixelFormatInfoMap();

    // The format initWithImage(image) gives images that have alpha; images
    // without alpha keep their own format. Any value is stored; one that is
    // not a format this texture can convert to makes those inits fail.
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();

    Texture2D();
    ~Texture2D() override;

    virtual std::string getDescription() const;

    // Uncompressed pixels of `pixelFormat`, rows top to bottom as images
    // keep them. Fails when `dataLen` is shorter than the pixels or the format is
    // compressed or unknown.
    bool initWithData(const void* data, ssize_t dataLen, PixelFormat pixelFormat, int pixelsWide, int pixelsHigh,
                      const Size& contentSize);
    // Level i is (pixelsWide >> i) x (pixelsHigh >> i), at least 1 x 1.
    bool initWithMipmaps(MipmapInfo* mipmaps, int mipmapsNum, PixelFormat pixelFormat, int pixelsWide,
                         int pixelsHigh);
    // Replaces a rectangle of the pixels; false when it does not fit.
    bool updateWithData(const void* data, int offsetX, int offsetY, int width, int height);

    // The image converted to `format` (AUTO: the image's own format). False
    // for a null image, a compressed or unknown target format, or a GL
    // upload that fails.
    bool initWithImage(Image* image);
    bool initWithImage(Image* image, PixelFormat format);

    // Text drawn with a system font or a font file (see FontFace), white on
    // transparent unless the definition says otherwise; premultiplied
    // RGBA8888. False for null or empty text or a font that cannot be found.
    bool initWithString(const char* text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size(0, 0), TextHAlignment hAlignment = TextHAlignment::CENTER,
                        TextVAlignment vAlignment = TextVAlignment::TOP);
    bool initWithString(const char* text, const FontDefinition& textDefinition);

    // Drawing is the renderer's: these draw nothing.
    void drawAtPoint(const Vec2& point);
    void drawInRect(const Rect& rect);

    // Deletes the GL texture; the pixels stay in memory.
    void releaseGLTexture();

    // Values GL does not know for a slot are ignored for that slot.
    void setTexParameters(const TexParams& texParams);
    // Nearest (alias) or linear (antialias) filtering, mipmapped when the
    // texture has mipmaps.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    // GL builds the levels; without a GL texture there is nothing to build.
    void generateMipmap();

    // The format's name, or null for one the engine does not know.
    const char* getStringForFormat() const;
    unsigned int getBitsPerPixelForFormat() const;
    // 0 for a format the engine does not know.
    unsigned int getBitsPerPixelForFormat(PixelFormat format) const;

    const Size& getContentSizeInPixels() const { return _contentSize; }
    // In points: pixels over the director's content scale factor.
    Size getContentSize() const;
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    bool hasMipmaps() const { return _hasMipmaps; }
    PixelFormat getPixelFormat() const { return _pixelFormat; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    // The GL texture's name; a cube texture gives its cube map's.
    virtual GLuint getName() const { return _name; }
    // Whether the texture can be drawn now: uploaded, of some size, under
    // the current GL context.
    bool isDrawable() const;
    GLfloat getMaxS() const { return _maxS; }
    void setMaxS(GLfloat maxS) { _maxS = maxS; }
    GLfloat getMaxT() const { return _maxT; }
    void setMaxT(GLfloat maxT) { _maxT = maxT; }
    const TexParams& getTexParameters() const { return _texParams; }

    // Retained; null clears.
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const { return _glProgram; }

    // The pixels in the texture's format, row after row.
    const std::vector<unsigned char>& getPixels() const { return _pixels; }

private:
    friend class TextureCache;

    // With `takePixels`, pixels already in the target format move out of
    // the image instead of being copied (the cache's images are its own).
    bool initWithImage(Image* image, PixelFormat format, bool takePixels);
    // The default alpha format for an image with alpha, else AUTO.
    static PixelFormat defaultFormatFor(const Image& image);
    // Replaces the pixels and dimensions, then uploads when GL is there.
    bool setPixels(std::vector<unsigned char> pixels, PixelFormat format, int wide, int high, const Size& contentSize,
                   const std::vector<std::vector<unsigned char>>& extraLevels);
    bool upload(const std::vector<std::vector<unsigned char>>& extraLevels);
    bool initWithText(const char* text, const FontDefinition& definition, float fontSize);
    void applyTexParameters() const;

    std::vector<unsigned char> _pixels;
    PixelFormat _pixelFormat = PixelFormat::NONE;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    Size _contentSize;
    GLfloat _maxS = 0.0f;
    GLfloat _maxT = 0.0f;
    bool _hasPremultipliedAlpha = false;
    bool _hasMipmaps = false;
    TexParams _texParams;
    GLuint _name = 0;
    // The GL context the name belongs to (GL::contextId).
    unsigned int _glContext = 0;
    GLProgram* _glProgram = nullptr;
};

// The blend function a texture's alpha asks for: premultiplied when the
// texture's is, straight otherwise (and for no texture).
inline BlendFunc blendFuncFor(const Texture2D* texture) {
    return texture && texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                       : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

} // namespace cocos2d
