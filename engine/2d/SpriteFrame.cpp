/*
 * Keeps a frame's rectangle, offset and untrimmed size in points and in pixels together, and loads
 * its texture late when it has only a file name. The create forms lead to the init forms; the
 * short ones turn points into pixels and pass on to the long ones, whose pixel setters work out
 * the point values again. Each setter reads the content scale factor as it runs, so values set
 * before a change of factor keep the old ratio until they are set again.
 */
#include "2d/SpriteFrame.h"

#include "2d/Director.h"
#include "base/ContentScale.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

namespace {

Rect scaled(const Rect& rect, float factor) {
    return Rect(rect.origin.x * factor, rect.origin.y * factor, rect.size.width * factor, rect.size.height * factor);
}

} // namespace

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    return createAutoreleased<SpriteFrame>([&](SpriteFrame* f) { return f->initWithTextureFilename(filename, rect); });
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    return createAutoreleased<SpriteFrame>(
        [&](SpriteFrame* f) { return f->initWithTextureFilename(filename, rect, rotated, offset, originalSize); });
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createAutoreleased<SpriteFrame>([&](SpriteFrame* f) { return f->initWithTexture(texture, rect); });
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    return createAutoreleased<SpriteFrame>(
        [&](SpriteFrame* f) { return f->initWithTexture(texture, rect, rotated, offset, originalSize); });
}

SpriteFrame::~SpriteFrame() { safeRelease(_texture); }

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect) {
    // With a scale factor of 2, a rectangle of (10, 10, 20, 20) points becomes (20, 20, 40, 40)
    // pixels and the untrimmed size 40 by 40; setRectInPixels then halves the rectangle back to
    // points.
    Rect inPixels = scaled(rect, contentScaleFactor());
    return initWithTexture(texture, inPixels, false, Vec2::ZERO, inPixels.size);
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    setTexture(texture);
    setRectInPixels(rect);
    setOffsetInPixels(offset);
    setOriginalSizeInPixels(originalSize);
    _rotated = rotated;
    return true;
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect) {
    Rect inPixels = scaled(rect, contentScaleFactor());
    return initWithTextureFilename(filename, inPixels, false, Vec2::ZERO, inPixels.size);
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize) {
    safeRelease(_texture);
    _textureFilename = filename;
    // The null texture matters for a frame used before: getTexture loads the file only while no
    // texture is set, so an old one would hide the new file name.
    return initWithTexture(nullptr, rect, rotated, offset, originalSize);
}

std::string SpriteFrame::getDescription() const {
    return "<SpriteFrame | TextureName=" + _textureFilename + ", Rect = (" + std::to_string(_rect.origin.x) + "," +
           std::to_string(_rect.origin.y) + "," + std::to_string(_rect.size.width) + "," +
           std::to_string(_rect.size.height) + ")>";
}

SpriteFrame* SpriteFrame::clone() const {
    auto* copy = new SpriteFrame();
    copy->_textureFilename = _textureFilename;
    // Copies the field, not getTexture's result, so cloning loads nothing; a copy without a
    // texture loads the file itself when asked.
    copy->setTexture(_texture);
    // Both units are copied as they stand instead of going through the setters, which would
    // recompute one from the other with the present scale factor.
    copy->_rect = _rect;
    copy->_rectInPixels = _rectInPixels;
    copy->_rotated = _rotated;
    copy->_offset = _offset;
    copy->_offsetInPixels = _offsetInPixels;
    copy->_originalSize = _originalSize;
    copy->_originalSizeInPixels = _originalSizeInPixels;
    copy->autorelease();
    return copy;
}

void SpriteFrame::setRect(const Rect& rect) {
    _rect = rect;
    _rectInPixels = scaled(rect, contentScaleFactor());
}

void SpriteFrame::setRectInPixels(const Rect& rectInPixels) {
    _rectInPixels = rectInPixels;
    // The inverse of setRect's step: at a factor of 2, a width of 40 pixels gives 20 points. The
    // factor must not be 0.
    _rect = scaled(rectInPixels, 1.0f / contentScaleFactor());
}

void SpriteFrame::setOffset(const Vec2& offset) {
    _offset = offset;
    _offsetInPixels = offset * contentScaleFactor();
}

void SpriteFrame::setOffsetInPixels(const Vec2& offsetInPixels) {
    _offsetInPixels = offsetInPixels;
    _offset = offsetInPixels / contentScaleFactor();
}

void SpriteFrame::setOriginalSize(const Size& originalSize) {
    _originalSize = originalSize;
    _originalSizeInPixels = originalSize * contentScaleFactor();
}

void SpriteFrame::setOriginalSizeInPixels(const Size& originalSizeInPixels) {
    _originalSizeInPixels = originalSizeInPixels;
    _originalSize = originalSizeInPixels / contentScaleFactor();
}

Texture2D* SpriteFrame::getTexture() {
    // A set texture wins over the file name; with neither, the answer is null.
    if (!_texture && !_textureFilename.empty()) {
        // The cache holds the texture; the frame holds it too, as a set one.
        setTexture(Director::getInstance()->getTextureCache()->addImage(_textureFilename));
    }
    return _texture;
}

void SpriteFrame::setTexture(Texture2D* texture) { retainAssign(_texture, texture); }

} // namespace cocos2d
