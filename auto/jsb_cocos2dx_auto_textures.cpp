// cc.Texture2D, cc.TextureCache and cc.Image: textures, the cache that loads
// them (also on its worker thread), and decoded images.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"
#include "platform/Image.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

using namespace cocos2d;

namespace jsb {
// Mipmap records and raw pixel bytes have no script form: the rows taking
// them always fail, and the getters giving them give null.
JSB_NO_CONVERSION(cocos2d::MipmapInfo*)
JSB_NO_CONVERSION(const unsigned char*)
JSB_NULL_RESULT(cocos2d::MipmapInfo*)
JSB_NULL_RESULT(unsigned char*)
}  // namespace jsb

namespace {

// Text in a font by name and size; the box, then the alignments, may be left
// out: no box (as large as the text), centred, from the top.
bool initWithString(Texture2D* texture, const char* text, const std::string& fontName, float fontSize,
                    std::optional<Size> dimensions, std::optional<TextHAlignment> hAlignment,
                    std::optional<TextVAlignment> vAlignment) {
    return texture->initWithString(text, fontName, fontSize, dimensions.value_or(Size(0, 0)),
                                   hAlignment.value_or(TextHAlignment::CENTER),
                                   vAlignment.value_or(TextVAlignment::TOP));
}

bool initWithRawData(Image* image, const unsigned char* data, ssize_t dataLen, int width, int height,
                     int bitsPerComponent, std::optional<bool> preMulti) {
    return image->initWithRawData(data, dataLen, width, height, bitsPerComponent, preMulti.value_or(false));
}

bool saveToFile(Image* image, const std::string& filename, std::optional<bool> isToRGB) {
    return image->saveToFile(filename, isToRGB.value_or(true));
}

struct Texture2DTable : jsb::Table<Texture2D, "js_cocos2dx_Texture2D"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD_AS("getShaderProgram", getGLProgram),
        JSB_METHOD(getMaxT),
        JSB_METHOD(getStringForFormat),
        JSB_OVERLOADS(initWithImage, bool(Image*, Texture2D::PixelFormat), bool(Image*)),
        JSB_METHOD_AS("setShaderProgram", setGLProgram),
        JSB_METHOD(getMaxS),
        JSB_METHOD(releaseGLTexture),
        JSB_METHOD(hasPremultipliedAlpha),
        JSB_METHOD(initWithMipmaps),  // the records have no script form: always fails
        JSB_METHOD(getPixelsHigh),
        JSB_OVERLOADS(getBitsPerPixelForFormat, unsigned int(Texture2D::PixelFormat) const, unsigned int() const),
        JSB_METHOD(getName),
        JSB_OVERLOADS_OF("initWithString", initWithString,
                         jsb::sig<bool(const char*, const FontDefinition&)>(&Class::initWithString),
                         &initWithString),
        JSB_METHOD(setMaxT),
        JSB_METHOD(drawInRect),
        JSB_METHOD(getContentSize),
        JSB_METHOD(setAliasTexParameters),
        JSB_METHOD(setAntiAliasTexParameters),
        JSB_METHOD(generateMipmap),
        JSB_METHOD(getDescription),
        JSB_METHOD(getPixelFormat),
        JSB_METHOD(getContentSizeInPixels),
        JSB_METHOD(getPixelsWide),
        JSB_METHOD(drawAtPoint),
        JSB_METHOD(hasMipmaps),
        JSB_METHOD(setMaxS),
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(setDefaultAlphaPixelFormat),
        JSB_STATIC(getDefaultAlphaPixelFormat),
        JS_FS_END,
    };
};

// A script's addImageAsync callback is called with the texture (null when
// the file did not load) and the cache's JS object as `this`.
struct TextureCacheTable : jsb::Table<TextureCache, "js_cocos2dx_TextureCache"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(reloadTexture),
        JSB_METHOD(unbindAllImageAsync),
        JSB_METHOD(removeTextureForKey),
        JSB_METHOD(removeAllTextures),
        JSB_METHOD(addImageAsync),
        JSB_METHOD(getDescription),
        JSB_METHOD(getCachedTextureInfo),
        JSB_OVERLOADS(addImage, Texture2D*(Image*, const std::string&), Texture2D*(const std::string&)),
        JSB_METHOD(unbindImageAsync),
        JSB_METHOD(getTextureForKey),
        JSB_METHOD(getTextureFilePath),
        JSB_METHOD(removeUnusedTextures),
        JSB_METHOD(removeTexture),
        JSB_METHOD(waitForQuit),
        JS_FS_END,
    };
};

struct ImageTable : jsb::Table<Image, "js_cocos2dx_Image"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(hasPremultipliedAlpha),
        JSB_METHOD(getDataLen),
        JSB_METHOD(saveToFile, &saveToFile),
        JSB_METHOD(hasAlpha),
        JSB_METHOD(isCompressed),
        JSB_METHOD(getHeight),
        JSB_METHOD(initWithImageFile),
        JSB_METHOD(getWidth),
        JSB_METHOD(getBitPerPixel),
        JSB_METHOD(getFileType),
        JSB_METHOD(getNumberOfMipmaps),
        JSB_METHOD(getRenderFormat),
        JSB_METHOD(getData),     // the bytes have no script form: null
        JSB_METHOD(getMipmaps),  // nor the records: null
        JSB_METHOD(initWithRawData, &initWithRawData),  // always fails
        JS_FS_END,
    };
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(setPVRImagesHavePremultipliedAlpha),
        JS_FS_END,
    };
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Texture2D, TextureCache, Image)
