#pragma once

#include <string>

#include "2d/Node.h"
#include "base/Protocols.h"

namespace cocos2d {

class Sprite;
class SpriteFrame;
class Texture2D;

namespace ui {

// A node that draws one sprite's image cut into nine slices by cap insets,
// so that it stretches to its preferred size with unscaled corners; with
// slicing off the image stretches as a whole. The sprite is the node's own
// (always the same object) and is not one of its children: updating from
// another sprite copies that sprite's texture and rectangle into it.
//
// The cap insets rectangle lies in the image's rectangle (its origin at the
// top left); a zero one means the middle third of each side.
class Scale9Sprite : public Node, public BlendProtocol {
public:
    enum class State { NORMAL, GRAY };

    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect);
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);

    Scale9Sprite();
    ~Scale9Sprite() override;

    bool init() override;
    // A null sprite leaves the node without an image.
    virtual bool init(Sprite* sprite, const Rect& rect, const Rect& capInsets);
    virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize,
                      const Rect& capInsets);
    // False, with the image left empty, when the file gives no texture.
    virtual bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithFile(const Rect& capInsets, const std::string& file);
    virtual bool initWithFile(const std::string& file);
    // False for a null frame or an unknown name.
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    virtual bool initWithSpriteFrameName(const std::string& name);

    // Shows `rect` of the sprite's texture (a zero rectangle: all of it); the
    // original size is the rectangle's unless given.
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize, const Rect& capInsets);
    // A null frame changes nothing.
    virtual void setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets = Rect::ZERO);
    // A new nine-slice sprite of the same image with other insets.
    Scale9Sprite* resizableSpriteWithCapInsets(const Rect& capInsets) const;

    // The image this node draws from.
    Sprite* getSprite() const { return _sprite; }
    // Whether an image is loaded.
    bool hasImage() const;
    // The image rectangle's place in its texture.
    const Rect& getImageRect() const;

    void setState(State state) { _state = state; }
    State getState() const { return _state; }
    // The size drawn; the node's content size.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return _contentSize; }
    void setContentSize(const Size& size) override;
    const Size& getOriginalSize() const { return _originalSize; }

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    void setInsetLeft(float inset);
    void setInsetTop(float inset);
    void setInsetRight(float inset);
    void setInsetBottom(float inset);
    float getInsetLeft() const { return _insetLeft; }
    float getInsetTop() const { return _insetTop; }
    float getInsetRight() const { return _insetRight; }
    float getInsetBottom() const { return _insetBottom; }

    void setScale9Enabled(bool enabled) { _scale9Enabled = enabled; }
    bool isScale9Enabled() const { return _scale9Enabled; }
    virtual void setFlippedX(bool flippedX) { _flippedX = flippedX; }
    virtual bool isFlippedX() const { return _flippedX; }
    virtual void setFlippedY(bool flippedY) { _flippedY = flippedY; }
    virtual bool isFlippedY() const { return _flippedY; }
    virtual void disableCascadeColor() { setCascadeColorEnabled(false); }
    virtual void disableCascadeOpacity() { setCascadeOpacityEnabled(false); }

    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    void clearImage();
    void insetsFromCapInsets();

    Sprite* _sprite = nullptr;
    Size _originalSize;
    Rect _capInsets;
    float _insetLeft = 0, _insetTop = 0, _insetRight = 0, _insetBottom = 0;
    bool _scale9Enabled = true;
    bool _flippedX = false;
    bool _flippedY = false;
    State _state = State::NORMAL;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

// The texture of an image file through the texture cache; null, with a log
// line, when there is none. An empty path is no image and logs nothing.
Texture2D* textureOfImageFile(const std::string& file);
// The frame of a name in the sprite-frame cache; null, with a log line, when
// there is none.
SpriteFrame* spriteFrameOfName(const std::string& name);

} // namespace ui
} // namespace cocos2d
