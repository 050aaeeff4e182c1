/*
 * Draws an image as a three by three grid, so that the corners keep their size while the edges and
 * the middle stretch. The init variants turn a file, a frame or a sprite into a texture and a
 * rectangle, and updateWithSprite copies these into the node's own sprite. From the original size
 * and the cap insets it then derives four inset distances. Nothing is sliced until draw, which
 * reads the insets, the content size and the flags afresh and sends at most nine quads to the
 * renderer.
 */
#include "ui/Scale9Sprite.h"

#include <algorithm>
#include <array>

#include "2d/Director.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/Console.h"
#include "base/ContentScale.h"
#include "platform/FileUtils.h"
#include "renderer/GLProgram.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {
namespace ui {

Texture2D* textureOfImageFile(const std::string& file) {
    // The cache logs a file it cannot load.
    if (file.empty()) return nullptr;
    return Director::getInstance()->getTextureCache()->addImage(file);
}

SpriteFrame* spriteFrameOfName(const std::string& name) {
    // The cache logs a name it does not hold.
    return name.empty() ? nullptr : SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

namespace {

// Callers spell out the parameter types because the address of an overloaded init method does not
// say which overload is meant. type_identity_t keeps the passed values out of the deduction, so a
// reference type in A stays a reference.
template <class... A>
Scale9Sprite* made(bool (Scale9Sprite::*init)(A...), std::type_identity_t<A>... args) {
    return createAutoreleased<Scale9Sprite>([&](Scale9Sprite* s) { return (s->*init)(args...); });
}

} // namespace

Scale9Sprite* Scale9Sprite::create() {
    return createAutoreleased<Scale9Sprite>([](Scale9Sprite* s) { return s->init(); });
}
Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    return made<const std::string&, const Rect&, const Rect&>(&Scale9Sprite::initWithFile, file, rect, capInsets);
}
Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    return made<const Rect&, const std::string&>(&Scale9Sprite::initWithFile, capInsets, file);
}
Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect) {
    return made<const std::string&, const Rect&>(&Scale9Sprite::initWithFile, file, rect);
}
Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return made<const std::string&>(&Scale9Sprite::initWithFile, file);
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame) {
    return made<SpriteFrame*>(&Scale9Sprite::initWithSpriteFrame, spriteFrame);
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets) {
    return made<SpriteFrame*, const Rect&>(&Scale9Sprite::initWithSpriteFrame, spriteFrame, capInsets);
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    return made<const std::string&>(&Scale9Sprite::initWithSpriteFrameName, name);
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return made<const std::string&, const Rect&>(&Scale9Sprite::initWithSpriteFrameName, name, capInsets);
}

// The sprite is made before any init runs, so the other methods use it without a null check. The
// node holds the reference that `new` gives and drops it in the destructor.
Scale9Sprite::Scale9Sprite() {
    _anchorPoint = Vec2(0.5f, 0.5f);
    _sprite = new Sprite();
    _sprite->init();
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

Scale9Sprite::~Scale9Sprite() { _sprite->release(); }

bool Scale9Sprite::init() { return init(nullptr, Rect::ZERO, Rect::ZERO); }

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, const Rect& capInsets) {
    return init(sprite, rect, false, capInsets);
}

// A zero rectangle passes on a zero size here, which updateWithSprite takes as a request for the
// size of the whole texture rectangle.
bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets) {
    return init(sprite, rect, rotated, Vec2::ZERO, rect.size, capInsets);
}

// The other sprite overloads and the file variants end up here. Node::init comes first; a null
// sprite then counts as success and leaves an empty node.
bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize,
                        const Rect& capInsets) {
    if (!Node::init()) return false;
    if (sprite) return updateWithSprite(sprite, rect, rotated, offset, originalSize, capInsets);
    clearImage();
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    Texture2D* texture = textureOfImageFile(file);
    if (!texture) {
        // An earlier image is dropped as well, so a failed load does not go on showing the old
        // picture.
        clearImage();
        return false;
    }
    Sprite* sprite = Sprite::createWithTexture(texture);
    // The zero rectangle is resolved before init, which takes the original size from the rectangle
    // it is given.
    Rect whole = rect.equals(Rect::ZERO) ? sprite->getTextureRect() : rect;
    return init(sprite, whole, capInsets);
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect) {
    return initWithFile(file, rect, Rect::ZERO);
}

bool Scale9Sprite::initWithFile(const Rect& capInsets, const std::string& file) {
    return initWithFile(file, Rect::ZERO, capInsets);
}

bool Scale9Sprite::initWithFile(const std::string& file) { return initWithFile(file, Rect::ZERO, Rect::ZERO); }

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets) {
    // A null frame is turned away before Node::init, so the node stays as it was. An unknown name
    // comes here as a null frame too.
    if (!spriteFrame || !Node::init()) return false;
    setSpriteFrame(spriteFrame, capInsets);
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame) { return initWithSpriteFrame(spriteFrame, Rect::ZERO); }

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return initWithSpriteFrame(spriteFrameOfName(name), capInsets);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrameName(name, Rect::ZERO);
}

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets) {
    return updateWithSprite(sprite, rect, rotated, Vec2::ZERO, rect.size, capInsets);
}

// Takes the texture and rectangle of the given sprite and keeps no reference to the sprite itself.
// The steps depend on each other: the source is read first, then the node's sprite is changed,
// then the original size is set, and the insets come after that because they are computed from it.
bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Vec2&,
                                    const Size& originalSize, const Rect& capInsets) {
    if (!sprite) {
        clearImage();
        return true;
    }
    Texture2D* texture = sprite->getTexture();
    // Read before the copy: `sprite` may be this node's own.
    Rect whole = rect.equals(Rect::ZERO) ? sprite->getTextureRect() : rect;
    _sprite->setTexture(texture);
    _sprite->setTextureRect(whole, rotated, whole.size);
    // The original size can be larger than the rectangle: a 20 by 20 rectangle given with an
    // original size of 32 by 32 makes a node of 32 by 32.
    _originalSize = originalSize.equals(Size::ZERO) ? whole.size : originalSize;
    setCapInsets(capInsets);
    // This overwrites a preferred size set earlier, so a caller who wants another size has to set
    // it after changing the image.
    setContentSize(_originalSize);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets) {
    if (!spriteFrame) return;
    // The frame goes into the node's sprite first, because updateWithSprite reads the texture back
    // from that same sprite.
    _sprite->setSpriteFrame(spriteFrame);
    updateWithSprite(_sprite, spriteFrame->getRect(), spriteFrame->isRotated(), spriteFrame->getOffset(),
                     spriteFrame->getOriginalSize(), capInsets);
}

// The copy gets the texture, rectangle, original size and the new insets. Its preferred size
// starts at the original size, and flips, grey state, slicing flag and blend function start at
// their defaults.
Scale9Sprite* Scale9Sprite::resizableSpriteWithCapInsets(const Rect& capInsets) const {
    auto* copy = new Scale9Sprite();
    if (!copy->init(hasImage() ? _sprite : nullptr, getImageRect(), _sprite->isTextureRectRotated(), Vec2::ZERO,
                    _originalSize, capInsets)) {
        // Nobody else has seen the copy yet, so it can be deleted directly; on success autorelease
        // takes over the reference from `new`.
        delete copy;
        return nullptr;
    }
    copy->autorelease();
    return copy;
}

const Rect& Scale9Sprite::getImageRect() const { return _sprite->getTextureRect(); }

bool Scale9Sprite::hasImage() const { return _sprite->getTexture() != nullptr; }

void Scale9Sprite::clearImage() {
    _sprite->setTexture(static_cast<Texture2D*>(nullptr));
    _sprite->setTextureRect(Rect::ZERO);
    // The original size is zeroed before the insets are worked out, so that all four insets become
    // zero too.
    _originalSize = Size::ZERO;
    setCapInsets(Rect::ZERO);
    setContentSize(Size::ZERO);
}

void Scale9Sprite::setContentSize(const Size& size) { Node::setContentSize(size); }

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    insetsFromCapInsets();
}

// Turns the centre rectangle into distances from the four sides. With an original size of 60 by 40
// and cap insets at (10, 5) sized 30 by 20, left is 10, top 5, right 60 - 10 - 30 = 20 and bottom
// 40 - 5 - 20 = 15.
void Scale9Sprite::insetsFromCapInsets() {
    const Size& whole = _originalSize;
    if (_capInsets.equals(Rect::ZERO)) {
        _insetLeft = _insetRight = whole.width / 3;
        _insetTop = _insetBottom = whole.height / 3;
        return;
    }
    _insetLeft = _capInsets.origin.x;
    _insetTop = _capInsets.origin.y;
    _insetRight = whole.width - _capInsets.origin.x - _capInsets.size.width;
    _insetBottom = whole.height - _capInsets.origin.y - _capInsets.size.height;
}

// Each inset moves one side of the centre rectangle.
void Scale9Sprite::setInsetLeft(float inset) {
    // Rebuilds the whole rectangle from the four distances, which is why the other three setters
    // call this one with the left inset unchanged. For a 30 by 30 image with insets of 10, a left
    // inset of 5 gives the rectangle (5, 10) sized 15 by 10.
    _insetLeft = inset;
    _capInsets = Rect(_insetLeft, _insetTop, _originalSize.width - _insetLeft - _insetRight,
                      _originalSize.height - _insetTop - _insetBottom);
}
void Scale9Sprite::setInsetTop(float inset) {
    _insetTop = inset;
    setInsetLeft(_insetLeft);
}
void Scale9Sprite::setInsetRight(float inset) {
    _insetRight = inset;
    setInsetLeft(_insetLeft);
}
void Scale9Sprite::setInsetBottom(float inset) {
    _insetBottom = inset;
    setInsetLeft(_insetLeft);
}

namespace {

// The widths of three slices: the two outer ones as given, shrunk evenly
// when they do not fit, the middle one what is left.
std::array<float, 3> slices(float first, float last, float whole) {
    // Negative insets count as zero. Outer slices of 30 and 10 in a length of 20 shrink by 20 / 40
    // to 15 and 5, leaving nothing for the middle.
    first = std::max(first, 0.0f);
    last = std::max(last, 0.0f);
    if (first + last > whole) {
        // The sum can be zero here when the whole length is negative; the test avoids a division
        // by zero.
        float shrink = first + last > 0 ? whole / (first + last) : 0;
        first *= shrink;
        last *= shrink;
    }
    return {first, whole - first - last, last};
}

} // namespace

void Scale9Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    Texture2D* texture = _sprite->getTexture();
    const Rect& imageRect = _sprite->getTextureRect();
    // An image without area has nothing to sample, and the check on the texture size below
    // protects the divisions that give the texture coordinates.
    if (!texture || !drawsInto(renderer) || imageRect.size.width <= 0 || imageRect.size.height <= 0) return;
    const float wide = static_cast<float>(texture->getPixelsWide());
    const float high = static_cast<float>(texture->getPixelsHigh());
    if (!(wide > 0 && high > 0)) return;
    const float scale = contentScaleFactor();
    const Size& image = imageRect.size;
    // Source columns and rows of the image, rows from its top; the
    // destination ones, rows from the node's bottom. Without slicing, one
    // cell stretches over the whole node.
    std::array<float, 3> srcCols{0, image.width, 0}, srcRows{0, image.height, 0};
    std::array<float, 3> dstCols{0, _contentSize.width, 0}, dstRows{0, _contentSize.height, 0};
    if (_scale9Enabled) {
        srcCols = slices(_insetLeft, _insetRight, image.width);
        srcRows = slices(_insetTop, _insetBottom, image.height);
        // The destination takes the source slices as its outer widths, which keeps the corners
        // unscaled. Source slices of 10, 10 and 10 on a node 100 wide become 10, 80 and 10; on a
        // node 10 wide they become 5, 0 and 5.
        dstCols = slices(srcCols[0], srcCols[2], _contentSize.width);
        // Destination rows bottom first: bottom inset, middle, top inset.
        std::array<float, 3> top = slices(srcRows[0], srcRows[2], _contentSize.height);
        dstRows = {top[2], top[1], top[0]};
    }
    Color4B color(_displayedColor, _displayedOpacity);
    if (_state == State::GRAY) {
        // The weighted sum is cut to a whole number: pure red of 255 gives 76. The opacity is left
        // alone.
        GLubyte grey = static_cast<GLubyte>(0.299f * color.r + 0.587f * color.g + 0.114f * color.b);
        color.r = color.g = color.b = grey;
    }
    std::array<V3F_C4B_T2F_Quad, 9> quads;
    std::size_t count = 0;
    float srcY = 0;
    for (int row = 0; row < 3; ++row) {  // source rows, from the image's top
        float dstY = 0;
        // Adds up the rows lying below this one, since source rows run downwards and node
        // coordinates upwards. With heights of 10, 80 and 10 the top row starts at 90, the middle
        // one at 10 and the bottom one at 0.
        for (int below = 2; below > row; --below) dstY += dstRows[2 - below];
        float dstH = dstRows[2 - row];
        float srcX = 0, dstX = 0;
        for (int col = 0; col < 3; ++col) {
            // Cells without area are left out, though their widths still count in the running
            // offsets. With slicing off, the middle cell is the one that remains.
            if (srcCols[col] > 0 && srcRows[row] > 0 && dstCols[col] > 0 && dstH > 0) {
                // The scale factor turns the rectangle's units into texture pixels. At a factor of
                // 2, position 25 in a texture 200 pixels wide gives 25 * 2 / 200 = 0.25.
                float u1 = (imageRect.origin.x + srcX) * scale / wide;
                float u2 = (imageRect.origin.x + srcX + srcCols[col]) * scale / wide;
                float v1 = (imageRect.origin.y + srcY) * scale / high;  // the slice's top
                float v2 = (imageRect.origin.y + srcY + srcRows[row]) * scale / high;
                float x1 = dstX, x2 = dstX + dstCols[col], y1 = dstY, y2 = dstY + dstH;
                // Mirrors the positions and leaves the texture coordinates alone, so the left
                // slice lands on the right with its picture reversed. On a node 100 wide, a cell
                // from 0 to 10 goes to 100 and 90.
                if (_flippedX) {
                    x1 = _contentSize.width - x1;
                    x2 = _contentSize.width - x2;
                }
                if (_flippedY) {
                    y1 = _contentSize.height - y1;
                    y2 = _contentSize.height - y2;
                }
                V3F_C4B_T2F_Quad& q = quads[count++];
                // The bottom corners take v2, because v grows downwards in the image while y grows
                // upwards in the node.
                q.bl = {Vec3(x1, y1, 0), color, Tex2F(u1, v2)};
                q.br = {Vec3(x2, y1, 0), color, Tex2F(u2, v2)};
                q.tl = {Vec3(x1, y2, 0), color, Tex2F(u1, v1)};
                q.tr = {Vec3(x2, y2, 0), color, Tex2F(u2, v1)};
            }
            srcX += srcCols[col];
            dstX += dstCols[col];
        }
        srcY += srcRows[row];
    }
    if (count == 0) return;
    const RenderMaterial material = drawMaterial(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, texture, _blendFunc);
    renderer->addQuads(_globalZOrder, material, quads.data(), count, transform);
}

} // namespace ui
} // namespace cocos2d
