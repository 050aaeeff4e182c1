#pragma once

#include <string>

#include "base/Ref.h"
#include "math/Geometry.h"

namespace cocos2d {

class Texture2D;

// A rectangle of a texture that a sprite can show: the rectangle, whether it
// is stored rotated (90 degrees clockwise in the texture), its offset from
// the centre of the untrimmed image and the untrimmed size. Each is held in
// points and in pixels, the two apart by the director's content scale
// factor at the time it is set.
//
// The short init and create forms take the rectangle in points, with no
// offset and the rectangle's own size as untrimmed size; the long forms take
// all three in pixels, as sprite sheets give them.
class SpriteFrame : public Ref {
public:
    // The texture file is loaded through the texture cache when the texture
    // is first asked for.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    // The texture may be null: a frame of no texture.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    SpriteFrame() = default;
    ~SpriteFrame() override;

    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);
    bool initWithTextureFilename(const std::string& filename, const Rect& rect);
    bool initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize);

    virtual std::string getDescription() const;
    // A new frame (autoreleased) with the same texture, file and geometry.
    SpriteFrame* clone() const;

    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect);
    const Rect& getRectInPixels() const { return _rectInPixels; }
    void setRectInPixels(const Rect& rectInPixels);
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset);
    const Vec2& getOffsetInPixels() const { return _offsetInPixels; }
    void setOffsetInPixels(const Vec2& offsetInPixels);
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& originalSize);
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }
    void setOriginalSizeInPixels(const Size& originalSizeInPixels);

    // The texture set, else the texture file's through the texture cache
    // (null when it cannot be loaded, and tried again at the next call).
    Texture2D* getTexture();
    // Retained; null leaves the frame without a texture (the file, if any,
    // is then what getTexture loads).
    void setTexture(Texture2D* texture);
    const std::string& getTextureFilename() const { return _textureFilename; }

private:
    // Reads the texture without loading it.
    friend class SpriteFrameCache;

    Rect _rect;
    Rect _rectInPixels;
    bool _rotated = false;
    Vec2 _offset;
    Vec2 _offsetInPixels;
    Size _originalSize;
    Size _originalSizeInPixels;
    Texture2D* _texture = nullptr;
    std::string _textureFilename;
};

} // namespace cocos2d
