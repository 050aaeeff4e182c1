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
    JSB_METHOD_ROWS(
        JSB_METHOD_AS("getShaderProgram", getGLProgram),
        JSB_METHODS(getMaxT, getStringForFormat),
        JSB_OVERLOADS(initWithImage, bool(Image*, Texture2D::PixelFormat), bool(Image*)),
        JSB_METHOD_AS("setShaderProgram", setGLProgram),
        JSB_METHODS(getMaxS, releaseGLTexture, hasPremultipliedAlpha),
        JSB_METHOD(initWithMipmaps),  // the records have no script form: always fails
        JSB_METHOD(getPixelsHigh),
        JSB_OVERLOADS(getBitsPerPixelForFormat, unsigned int(Texture2D::PixelFormat) const, unsigned int() const),
        JSB_METHOD(getName),
        JSB_OVERLOADS_OF("initWithString", initWithString,
                         jsb::sig<bool(const char*, const FontDefinition&)>(&Class::initWithString),
                         &initWithString),
        JSB_METHODS(setMaxT, drawInRect, getContentSize, setAliasTexParameters, setAntiAliasTexParameters,
                    generateMipmap, getDescription, getPixelFormat, getContentSizeInPixels, getPixelsWide,
                    drawAtPoint, hasMipmaps, setMaxS));
    JSB_STATIC_ROWS(JSB_STATICS(setDefaultAlphaPixelFormat, getDefaultAlphaPixelFormat));
};

// A script's addImageAsync callback is called with the texture (null when
// the file did not load) and the cache's JS object as `this`.
struct TextureCacheTable : jsb::Table<TextureCache, "js_cocos2dx_TextureCache"> {
    JSB_METHOD_ROWS(
        JSB_METHODS(reloadTexture, unbindAllImageAsync, removeTextureForKey, removeAllTextures, addImageAsync,
                    getDescription, getCachedTextureInfo),
        JSB_OVERLOADS(addImage, Texture2D*(Image*, const std::string&), Texture2D*(const std::string&)),
        JSB_METHODS(unbindImageAsync, getTextureForKey, getTextureFilePath, removeUnusedTextures, removeTexture,
                    waitForQuit));
};

struct ImageTable : jsb::Table<Image, "js_cocos2dx_Image"> {
    JSB_METHOD_ROWS(
        JSB_METHODS(hasPremultipliedAlpha, getDataLen),
        JSB_METHOD(saveToFile, &saveToFile),
        JSB_METHODS(hasAlpha, isCompressed, getHeight, initWithImageFile, getWidth, getBitPerPixel, getFileType,
                    getNumberOfMipmaps, getRenderFormat),
        JSB_METHOD(getData),  // the bytes have no script form: null
        JSB_METHOD(getMipmaps),  // nor the records: null
        JSB_METHOD(initWithRawData, &initWithRawData));  // always fails
    JSB_STATIC_ROWS(JSB_STATIC(setPVRImagesHavePremultipliedAlpha));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Texture2D, TextureCache, Image)
