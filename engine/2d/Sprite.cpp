/*
 * Keeps one quad (or a polygon's triangles) in step with a texture, a rectangle in it, flips,
 * colour and transform. The setters store their input and re-derive the parts of _quad that depend
 * on it: texture coordinates, corner positions and colours. Outside a batch node the corners stay
 * in node space and draw hands the geometry to the renderer. Inside one, corner changes only mark
 * the sprite dirty; updateTransform later computes the corners in the batch node's space and
 * writes them to the shared atlas at _atlasIndex. Child changes also reach the batch node.
 */
#include "2d/Sprite.h"

#include <vector>

#include "2d/Animation.h"
#include "2d/AnimationCache.h"
#include "2d/Director.h"
#include "2d/SpriteBatchNode.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/Console.h"
#include "base/ContentScale.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

namespace {

Texture2D* textureOfFile(const std::string& filename) {
    return Director::getInstance()->getTextureCache()->addImage(filename);
}

// A null texture gives an empty rectangle, which lets callers pass on a failed load without a test
// of their own.
Rect wholeTexture(const Texture2D* texture) { return texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect(); }

} // namespace

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame) {
    return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithSpriteFrame(spriteFrame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& spriteFrameName) {
    return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithSpriteFrameName(spriteFrameName); });
}

Sprite::Sprite() {
    _anchorPoint = Vec2(0.5f, 0.5f);
    updateColor();
}

Sprite::~Sprite() {
    // The batch node's set holds plain pointers, so the sprite has to take itself out before it
    // goes.
    if (_batchNode) _batchNode->_batchedSprites.erase(this);
    safeRelease(_textureAtlas);
    safeRelease(_spriteFrame);
    safeRelease(_texture);
}

bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO, false); }

bool Sprite::initWithTexture(Texture2D* texture) { return initWithTexture(texture, wholeTexture(texture), false); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) { return initWithTexture(texture, rect, false); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    // The batch check comes first, so a refused call leaves the sprite as it was.
    if (refusedByBatch(texture) || !Node::init()) return false;
    _flippedX = _flippedY = false;
    _offsetPosition = _unflippedOffsetPositionFromCenter = Vec2::ZERO;
    _opacityModifyRGB = true;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    safeRelease(_spriteFrame);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _polyInfo = PolygonInfo();
    retainAssign(_texture, texture);
    // Outside a batch node this replaces the blend function and opacity mode set above with those
    // that suit the texture; inside one the values above stand.
    updateBlendFunc();
    setTextureRect(rect, rotated, rect.size);
    // Needed even after updateBlendFunc, because setOpacityModifyRGB recomputes the colours only
    // when the mode changes.
    updateColor();
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame) {
    if (!spriteFrame) return false;
    if (!initWithTexture(spriteFrame->getTexture(), spriteFrame->getRect(), spriteFrame->isRotated())) return false;
    // The init above clears the frame and the offset and takes the trimmed size as content size,
    // so the frame has to be applied after it.
    setSpriteFrame(spriteFrame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& spriteFrameName) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName));
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = textureOfFile(filename);
    return texture && initWithTexture(texture, wholeTexture(texture), false);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = textureOfFile(filename);
    return texture && initWithTexture(texture, rect, false);
}

bool Sprite::initWithPolygon(const PolygonInfo& info) {
    Texture2D* texture = textureOfFile(info.filename);
    if (!texture || !initWithTexture(texture, info.rect, false)) return false;
    // Comes last because initWithTexture empties _polyInfo.
    setPolygonInfo(info);
    return true;
}

void Sprite::setPolygonInfo(const PolygonInfo& info) {
    _polyInfo = info;
    // Overwrites whatever colours the given vertices carry with the sprite's displayed colour.
    updateColor();
}

std::string Sprite::getDescription() const {
    return "<Sprite | Tag = " + std::to_string(_tag) +
           ", TextureID = " + std::to_string(_texture ? _texture->getName() : 0) + ">";
}

// Textures.

bool Sprite::refusedByBatch(Texture2D* texture) const {
    // Textures are compared by pointer, and null counts as a different texture when the batch node
    // has one.
    if (!_batchNode || texture == _batchNode->getTexture()) return false;
    log("cocos2d: Sprite: a sprite in a batch node keeps the batch node's texture");
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == _texture || refusedByBatch(texture)) return;
    retainAssign(_texture, texture);
    updateBlendFunc();
    // Coordinates are fractions of the texture's size, so the same rectangle needs new ones: at a
    // content scale of 1, a right edge at 32 is 0.25 in a texture 128 pixels wide and 0.125 in one
    // of 256.
    setTextureCoords(_rect);
}

void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = textureOfFile(filename);
    // setTexture would refuse silently to its caller, and the rectangle below would then be
    // applied to the old texture, so the refusal is tested here first.
    if (refusedByBatch(texture)) return;
    setTexture(texture);
    // Also needed when the texture is the one already shown, since setTexture then returns early
    // and a partial rectangle would remain.
    setTextureRect(wholeTexture(texture));
}

void Sprite::updateBlendFunc() {
    // Inside a batch node the batch node's blend function is the one drawn.
    if (_batchNode) return;
    _blendFunc = blendFuncFor(_texture);
    // The vertex colours have to match the blend function: multiplied by the opacity for
    // premultiplied alpha, straight otherwise.
    setOpacityModifyRGB(_blendFunc == BlendFunc::ALPHA_PREMULTIPLIED);
}

// Rectangles.

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// The order matters: setTextureCoords reads _rectRotated, updateOffsetPosition reads the content
// size and _rect, and updateVertices reads the offset position.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    _rect = rect;
    setTextureCoords(rect);
    updateOffsetPosition();
    updateVertices();
}

void Sprite::setVertexRect(const Rect& rect) {
    // Only the size moves the corners. The rectangle still starts at the last computed
    // _offsetPosition, which is not derived again here.
    _rect = rect;
    updateVertices();
}

// Centres the rectangle in the content size, then shifts it by the frame's offset. With content
// 100 x 80, a rectangle of 60 x 40 and an offset of (5, -10), the corner is (5 + 20, -10 + 20) =
// (25, 10). Flipped in x it is -5 + 20 = 15, which was the right-hand margin before the flip.
void Sprite::updateOffsetPosition() {
    Vec2 offset = _unflippedOffsetPositionFromCenter;
    if (_flippedX) offset.x = -offset.x;
    if (_flippedY) offset.y = -offset.y;
    _offsetPosition.x = offset.x + (_contentSize.width - _rect.size.width) / 2;
    _offsetPosition.y = offset.y + (_contentSize.height - _rect.size.height) / 2;
}

// Texture coordinates run from the texture's top-left corner, as its rows
// do. A rotated rectangle lies turned clockwise: the sprite's left edge
// along the top of the stored region, its bottom edge along the left.
void Sprite::setTextureCoords(const Rect& rect) {
    float wide = _texture ? static_cast<float>(_texture->getPixelsWide()) : 0.0f;
    float high = _texture ? static_cast<float>(_texture->getPixelsHigh()) : 0.0f;
    // Without a texture, or with one of no size, the divisions below would be by zero; all four
    // corners get the default coordinates instead.
    if (!(wide > 0 && high > 0)) {
        _quad.bl.texCoords = _quad.br.texCoords = _quad.tl.texCoords = _quad.tr.texCoords = Tex2F();
        writeQuad();
        return;
    }
    // The rectangle is in points and the texture's size in pixels, so the rectangle is scaled
    // before dividing.
    float scale = contentScaleFactor();
    float x = rect.origin.x * scale, y = rect.origin.y * scale;
    float w = rect.size.width * scale, h = rect.size.height * scale;
    // `across` runs from the sprite's left to its right, `up` from its bottom
    // to its top.
    auto corner = [&](float across, float up) {
        // A flip mirrors the coordinates, not the corners, so the quad's shape stays the same and
        // only the picture turns over.
        if (_flippedX) across = 1 - across;
        if (_flippedY) up = 1 - up;
        // Here the stored region is h wide and w high. For a 256 x 128 texture, scale 1 and a
        // rectangle at (32, 16) of 64 x 32, the bottom-left corner reads (32/256, 16/128) =
        // (0.125, 0.125) and the top-right (64/256, 80/128) = (0.25, 0.625).
        if (_rectRotated) return Tex2F((x + up * h) / wide, (y + across * w) / high);
        // Rows run downwards, hence 1 - up. With the same numbers the bottom-left corner reads
        // (0.125, 48/128 = 0.375) and the top-left (0.125, 0.125).
        return Tex2F((x + across * w) / wide, (y + (1 - up) * h) / high);
    };
    _quad.bl.texCoords = corner(0, 0);
    _quad.br.texCoords = corner(1, 0);
    _quad.tl.texCoords = corner(0, 1);
    _quad.tr.texCoords = corner(1, 1);
    writeQuad();
}

void Sprite::updateVertices() {
    // In a batch node the corners also depend on the transforms of the sprites above, so they are
    // left to updateTransform.
    if (_batchNode) {
        setDirty(true);
        return;
    }
    float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
    float x2 = x1 + _rect.size.width, y2 = y1 + _rect.size.height;
    _quad.bl.vertices = Vec3(x1, y1, 0);
    _quad.br.vertices = Vec3(x2, y1, 0);
    _quad.tl.vertices = Vec3(x1, y2, 0);
    _quad.tr.vertices = Vec3(x2, y2, 0);
}

// The atlas holds its own copy of the quad, so changed coordinates, colours or corners reach the
// batch's drawing through this call.
void Sprite::writeQuad() {
    if (_batchNode && _textureAtlas) _textureAtlas->updateQuad(_quad, _atlasIndex);
}

// Frames.

void Sprite::setSpriteFrame(SpriteFrame* spriteFrame) {
    if (!spriteFrame) return;
    Texture2D* texture = spriteFrame->getTexture();
    // Tested before anything is stored, so that a refusal leaves the old frame, offset and
    // rectangle together.
    if (refusedByBatch(texture)) return;
    retainAssign(_spriteFrame, spriteFrame);
    // Has to be set before setTextureRect, which derives the offset position from it. The texture
    // comes before the rectangle too, so that the coordinates are divided by the new texture's
    // size.
    _unflippedOffsetPositionFromCenter = spriteFrame->getOffset();
    setTexture(texture);
    setTextureRect(spriteFrame->getRect(), spriteFrame->isRotated(), spriteFrame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& spriteFrameName) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName))
        setSpriteFrame(frame);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares what is shown, not the frame object: another frame with the same texture, rectangle
    // and offset also counts.
    return frame && frame->getRect().equals(_rect) && frame->getTexture() == _texture &&
           frame->getOffset().equals(_unflippedOffsetPositionFromCenter);
}

void Sprite::setDisplayFrameWithAnimationName(const std::string& animationName, ssize_t frameIndex) {
    Animation* animation = AnimationCache::getInstance()->getAnimation(animationName);
    if (!animation) {
        log("cocos2d: Sprite: there is no animation named %s", animationName.c_str());
        return;
    }
    AnimationFrame* frame = animation->getFrames().at(frameIndex);
    if (!frame) {
        log("cocos2d: Sprite: animation %s has no frame %zd", animationName.c_str(), frameIndex);
        return;
    }
    setSpriteFrame(frame->getSpriteFrame());
}

// Flips.

void Sprite::setFlippedX(bool flippedX) {
    if (_flippedX == flippedX) return;
    _flippedX = flippedX;
    // Feeding the stored values back re-derives the mirrored coordinates and offset. The
    // one-argument overload would not do: it drops the rotation and shrinks the content size to
    // the trimmed rectangle.
    setTextureRect(_rect, _rectRotated, _contentSize);
}

void Sprite::setFlippedY(bool flippedY) {
    if (_flippedY == flippedY) return;
    _flippedY = flippedY;
    setTextureRect(_rect, _rectRotated, _contentSize);
}

// Colour.

void Sprite::setOpacityModifyRGB(bool modify) {
    if (_opacityModifyRGB == modify) return;
    _opacityModifyRGB = modify;
    updateColor();
}

// Gives all the vertices one colour, multiplied by the opacity if the mode asks for it: a red of
// 200 at opacity 128 becomes 200 * 128 / 255 = 100. The product is computed as int, so it does not
// overflow a byte.
void Sprite::updateColor() {
    Color4B color(_displayedColor, _displayedOpacity);
    if (_opacityModifyRGB) {
        color.r = static_cast<GLubyte>(color.r * _displayedOpacity / 255);
        color.g = static_cast<GLubyte>(color.g * _displayedOpacity / 255);
        color.b = static_cast<GLubyte>(color.b * _displayedOpacity / 255);
    }
    _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = color;
    for (V3F_C4B_T2F& vertex : _polyInfo.triangles.verts) vertex.colors = color;
    writeQuad();
}

// Batch node.

void Sprite::setBatchNode(SpriteBatchNode* spriteBatchNode) {
    // Registering in the batch node's set lets it reach the sprite to renumber it, switch its
    // atlas or let it go. Setting the same batch node again keeps the index but takes its current
    // atlas.
    if (spriteBatchNode != _batchNode) {
        if (_batchNode) _batchNode->_batchedSprites.erase(this);
        if (spriteBatchNode) spriteBatchNode->_batchedSprites.insert(this);
        _batchNode = spriteBatchNode;
        // An index into the last batch node's atlas would overwrite another
        // sprite's quad in this one.
        _atlasIndex = INDEX_NOT_INITIALIZED;
    }
    if (_batchNode) {
        _transformToBatch = Mat4::IDENTITY;
        setTextureAtlas(_batchNode->getTextureAtlas());
        return;
    }
    // Leaving a batch node: the corners are still in its space, or collapsed if the sprite was
    // hidden, so updateVertices puts them back in node space. It does so only because _batchNode
    // is already null here.
    _atlasIndex = INDEX_NOT_INITIALIZED;
    setTextureAtlas(nullptr);
    _recursiveDirty = false;
    _dirty = false;
    updateVertices();
}

void Sprite::setAtlasIndex(ssize_t atlasIndex) {
    // Changes the number only. No quad is moved in the atlas; the next write goes to the new
    // index.
    bool inAtlas = _textureAtlas && atlasIndex >= 0 && atlasIndex < _textureAtlas->getTotalQuads();
    if (atlasIndex == INDEX_NOT_INITIALIZED || inAtlas) _atlasIndex = atlasIndex;
}

void Sprite::setTextureAtlas(TextureAtlas* textureAtlas) { retainAssign(_textureAtlas, textureAtlas); }

void Sprite::setDirtyRecursively(bool value) {
    // Iterative: a deep chain of sprites must not exhaust the stack.
    std::vector<Sprite*> pending{this};
    while (!pending.empty()) {
        Sprite* sprite = pending.back();
        pending.pop_back();
        sprite->_recursiveDirty = value;
        sprite->setDirty(value);
        for (Node* child : sprite->_children)
            if (auto* childSprite = dynamic_cast<Sprite*>(child)) pending.push_back(childSprite);
        // The given value is for this sprite alone; the sprites below it are marked dirty whatever
        // it was.
        value = true;
    }
}

void Sprite::markTransformDirty() {
    Node::markTransformDirty();
    // While _recursiveDirty is set, the sprites below have been marked already, so several moves
    // before the next updateTransform cost one walk.
    if (_batchNode && !_recursiveDirty) setDirtyRecursively(true);
}

void Sprite::setVisible(bool visible) {
    if (visible == _visible) return;
    Node::setVisible(visible);
    // Visibility is inherited through _shouldBeHidden, so the sprites below must be worked out
    // again too.
    if (_batchNode) setDirtyRecursively(true);
}

// Relies on the parent being updated first: its _shouldBeHidden and _transformToBatch are read
// here. Node::updateTransform therefore comes last, and runs for a clean sprite too, since one
// below it may be dirty.
void Sprite::updateTransform() {
    if (_batchNode && _dirty) {
        auto* parentSprite = dynamic_cast<Sprite*>(_parent);
        bool underBatch = !_parent || _parent == _batchNode || !parentSprite;
        _shouldBeHidden = !_visible || (!underBatch && parentSprite->_shouldBeHidden);
        if (_shouldBeHidden) {
            // A hidden sprite keeps its place in the atlas, so no index has to change; its quad
            // shrinks to a single point and covers nothing.
            _quad.bl.vertices = _quad.br.vertices = _quad.tl.vertices = _quad.tr.vertices = Vec3();
        } else {
            // The parent's matrix already leads to the batch node's space, so one product per
            // sprite is enough: translations of (100, 50) above and (10, 0) here place the sprite
            // at (110, 50).
            _transformToBatch =
                underBatch ? getNodeToParentTransform() : parentSprite->_transformToBatch * getNodeToParentTransform();
            float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
            float x2 = x1 + _rect.size.width, y2 = y1 + _rect.size.height;
            auto corner = [this](float x, float y) {
                Vec3 point(x, y, 0);
                _transformToBatch.transformPoint(&point);
                return point;
            };
            _quad.bl.vertices = corner(x1, y1);
            _quad.br.vertices = corner(x2, y1);
            _quad.tl.vertices = corner(x1, y2);
            _quad.tr.vertices = corner(x2, y2);
        }
        writeQuad();
        _recursiveDirty = false;
        setDirty(false);
    }
    Node::updateTransform();
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // The batch node draws the atlas that holds this quad, so drawing here as well would show it
    // twice.
    if (_batchNode || !drawsInto(renderer)) return;
    const char* program =
        _texture ? GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR : GLProgram::SHADER_NAME_POSITION_COLOR;
    const RenderMaterial material = drawMaterial(program, _texture, _blendFunc);
    const PolygonInfo::Triangles& polygon = _polyInfo.triangles;
    if (!polygon.indices.empty())
        renderer->addTriangles(_globalZOrder, material, polygon.verts.data(), polygon.verts.size(),
                               polygon.indices.data(), polygon.indices.size(), transform);
    else
        renderer->addQuads(_globalZOrder, material, &_quad, 1, transform);
}

// Children: inside a batch node they join its atlas.

void Sprite::addChild(Node* child, int localZOrder, int tag) {
    // Asked before the child joins the tree, so a refused node is never attached. Acceptance also
    // proves the child is a sprite, which the cast below needs.
    if (_batchNode && !_batchNode->acceptsChild(child)) return;
    Node::addChild(child, localZOrder, tag);
    // Only a child that really was attached here may take a quad.
    if (_batchNode && child && child->getParent() == this) {
        _batchNode->appendChild(static_cast<Sprite*>(child));
        _batchNode->reorderBatch(true);
    }
}

void Sprite::addChild(Node* child, int localZOrder, const std::string& name) {
    if (_batchNode && !_batchNode->acceptsChild(child)) return;
    Node::addChild(child, localZOrder, name);
    if (_batchNode && child && child->getParent() == this) {
        _batchNode->appendChild(static_cast<Sprite*>(child));
        _batchNode->reorderBatch(true);
    }
}

void Sprite::removeChild(Node* child, bool cleanup) {
    if (!child || !_children.contains(child)) return;
    // The atlas goes first, while the child's own subtree can still be walked and the child is
    // still held by this node.
    if (_batchNode)
        if (auto* sprite = dynamic_cast<Sprite*>(child)) _batchNode->removeSpriteFromAtlas(sprite);
    Node::removeChild(child, cleanup);
}

void Sprite::removeAllChildrenWithCleanup(bool cleanup) {
    if (_batchNode) {
        std::vector<Sprite*> sprites;
        for (Node* child : _children)
            if (auto* sprite = dynamic_cast<Sprite*>(child)) sprites.push_back(sprite);
        // One call for all of them, so the remaining indexes are renumbered once and not per
        // child.
        _batchNode->removeSpritesFromAtlas(sprites);
    }
    Node::removeAllChildrenWithCleanup(cleanup);
}

void Sprite::reorderChild(Node* child, int localZOrder) {
    if (!child || !_children.contains(child)) return;
    // setLocalZOrder has set the child's z-order before it comes here.
    if (_batchNode) _batchNode->reorderBatch(true);
    Node::reorderChild(child, localZOrder);
}

} // namespace cocos2d
