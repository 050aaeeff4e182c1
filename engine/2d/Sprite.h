#pragma once

#include <sys/types.h>

#include <string>

#include "2d/AutoPolygon.h"
#include "2d/Node.h"
#include "base/Types.h"

namespace cocos2d {

class SpriteBatchNode;
class SpriteFrame;
class Texture2D;
class TextureAtlas;

// A node that shows a rectangle of a texture: by itself, as one quad in
// node space, or as one quad of a sprite batch node's atlas, in the batch
// node's space.
//
// The rectangle is in points; a rotated one is stored turned 90 degrees
// clockwise in the texture. The content size is the untrimmed size, and the
// rectangle sits in it at the frame's offset from the centre (mirrored by
// the flips). Null textures, frames, atlases and batch nodes mean "none":
// a sprite without a texture shows an untextured quad.
//
// Inside a batch node the sprite keeps the batch node's texture (other
// textures are refused), takes only sprites as children, and writes its quad
// at its atlas index whenever it is updated while dirty.
class Sprite : public Node {
public:
    // The atlas index of a sprite without a place in an atlas.
    static constexpr ssize_t INDEX_NOT_INITIALIZED = -1;

    static Sprite* create();
    // Null when the image cannot be loaded.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    // Null for a null frame or an unknown name.
    static Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    static Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);

    Sprite();
    ~Sprite() override;

    // A sprite of no texture and an empty rectangle.
    bool init() override;
    // The whole texture (none for null).
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    // Resets flips, offset, blend function, frame and anchor point (the
    // centre). Inside a batch node only the batch node's texture is taken.
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame);
    // The frame from the sprite frame cache.
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);
    // The image through the texture cache; false when it cannot be loaded.
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);

    // The polygon's image through the texture cache, with the polygon's
    // rectangle as the texture rectangle; false when the image cannot be
    // loaded. Its triangles are then drawn in place of the quad.
    virtual bool initWithPolygon(const PolygonInfo& info);
    // Triangles to draw in place of the quad (outside a batch node, which
    // draws quads; flips do not apply to them); a polygon without triangles
    // goes back to the quad, as every init does.
    void setPolygonInfo(const PolygonInfo& info);
    const PolygonInfo& getPolygonInfo() const { return _polyInfo; }

    std::string getDescription() const override;

    // Keeps the rectangle (the texture coordinates follow the new texture's
    // size). Retained; null leaves the sprite without a texture.
    virtual void setTexture(Texture2D* texture);
    // The image through the texture cache, shown whole; a file that cannot
    // be loaded leaves no texture and an empty rectangle.
    virtual void setTexture(const std::string& filename);
    virtual Texture2D* getTexture() const { return _texture; }

    // Not rotated, untrimmed size the rectangle's.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    // The rectangle drawn, leaving texture coordinates and size alone.
    virtual void setVertexRect(const Rect& rect);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    // Where the rectangle's corner sits in the content size.
    const Vec2& getOffsetPosition() const { return _offsetPosition; }

    // Shows the frame (its texture, rectangle, rotation, offset and
    // untrimmed size) and keeps it; a null frame is refused.
    virtual void setSpriteFrame(SpriteFrame* spriteFrame);
    // The frame from the sprite frame cache; an unknown name changes nothing.
    virtual void setSpriteFrame(const std::string& spriteFrameName);
    // The frame set last, or null since the last init without one.
    virtual SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    // Whether the sprite shows the frame's texture, rectangle and offset.
    virtual bool isFrameDisplayed(SpriteFrame* frame) const;
    // Frame `frameIndex` of the named animation of the shared animation
    // cache; an unknown name or an index out of range changes nothing
    // (logged).
    virtual void setDisplayFrameWithAnimationName(const std::string& animationName, ssize_t frameIndex);

    void setFlippedX(bool flippedX);
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flippedY);
    bool isFlippedY() const { return _flippedY; }

    // Premultiplied alpha for a texture that has it, straight otherwise,
    // until set.
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // The batch node the sprite is drawn by; null for none. Setting it does
    // not add the sprite to the batch node (see SpriteBatchNode); another
    // batch node leaves the sprite without an atlas index.
    virtual SpriteBatchNode* getBatchNode() const { return _batchNode; }
    virtual void setBatchNode(SpriteBatchNode* spriteBatchNode);
    ssize_t getAtlasIndex() const { return _atlasIndex; }
    // INDEX_NOT_INITIALIZED, or the index of a quad in use in the sprite's
    // atlas; anything else changes nothing.
    void setAtlasIndex(ssize_t atlasIndex);
    // The atlas the quad is written to (the batch node's); retained.
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setTextureAtlas(TextureAtlas* textureAtlas);
    // Whether the quad must be written to the atlas again.
    virtual bool isDirty() const { return _dirty; }
    virtual void setDirty(bool dirty) { _dirty = dirty; }
    // Marks the sprite, and the sprites below it, dirty.
    virtual void setDirtyRecursively(bool value);
    // The quad: in node space, or in the batch node's space inside one.
    const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }
    // Inside a batch node: the quad of a dirty sprite into the atlas, then
    // the children's.
    void updateTransform() override;

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int localZOrder) override;

    // Its quad, unless a batch node draws it.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;
    // Its box, transparent pixels included.
    bool coversPoint(const Vec2& point) override { return Rect(Vec2::ZERO, _contentSize).containsPoint(point); }

    void setVisible(bool visible) override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

protected:
    void updateColor() override;
    void markTransformDirty() override;

private:
    friend class SpriteBatchNode;

    // A sprite refused inside a batch node, logged.
    bool refusedByBatch(Texture2D* texture) const;
    void updateBlendFunc();
    void setTextureCoords(const Rect& rect);
    // The corner from the offset, flips and sizes.
    void updateOffsetPosition();
    // The quad's corners in node space, or dirty inside a batch node.
    void updateVertices();
    // Writes the quad at the atlas index, if it has one.
    void writeQuad();

    Texture2D* _texture = nullptr;
    SpriteFrame* _spriteFrame = nullptr;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _offsetPosition;
    Vec2 _unflippedOffsetPositionFromCenter;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _opacityModifyRGB = true;
    V3F_C4B_T2F_Quad _quad;
    PolygonInfo _polyInfo;

    SpriteBatchNode* _batchNode = nullptr;
    TextureAtlas* _textureAtlas = nullptr;
    ssize_t _atlasIndex = INDEX_NOT_INITIALIZED;
    Mat4 _transformToBatch;
    bool _dirty = false;
    bool _recursiveDirty = false;
    bool _shouldBeHidden = false;
};

} // namespace cocos2d
