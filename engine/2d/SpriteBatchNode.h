#pragma once

#include <sys/types.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "2d/Node.h"
#include "base/Types.h"
#include "base/Vector.h"

namespace cocos2d {

class Sprite;
class Texture2D;
class TextureAtlas;

// Draws the sprites below it, which share its texture, in one batch: each
// sprite's quad sits in the batch node's texture atlas at the sprite's atlas
// index, in the batch node's space.
//
// The descendants (the sprites added to the atlas, held while they are in
// it) are kept in atlas-index order. After sortAllChildren (each visit
// runs it) the sprites below the batch node hold the atlas places they held
// before, given out in drawing order: for each node, its children of
// negative z-order, then the node, then its other children, children by
// z-order then arrival. Sprites added only to the atlas (appendChild,
// insertQuadFromSprite) keep their places.
//
// Only sprites of the batch node's texture are taken as children. A null
// texture, atlas or sprite is "none": without an atlas no quads are kept,
// but children and atlas indexes still are. Indexes outside the atlas's
// quads change nothing.
class SpriteBatchNode : public Node {
public:
    static constexpr ssize_t DEFAULT_CAPACITY = 29;

    // Null when the image cannot be loaded or the capacity is refused (below
    // 0 or above TextureAtlas::kMaxCapacity).
    static SpriteBatchNode* create(const std::string& fileImage, ssize_t capacity = DEFAULT_CAPACITY);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, ssize_t capacity = DEFAULT_CAPACITY);

    SpriteBatchNode();
    ~SpriteBatchNode() override;

    // No texture, the default capacity.
    bool init() override;
    // A fresh atlas of the texture (which may be null). A batch node that
    // already holds sprites is not initialised again.
    virtual bool initWithTexture(Texture2D* texture, ssize_t capacity = DEFAULT_CAPACITY);
    virtual bool initWithFile(const std::string& fileImage, ssize_t capacity = DEFAULT_CAPACITY);

    std::string getDescription() const override;

    // Retained. The sprites of the batch node write to the new atlas (null:
    // to none).
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setTextureAtlas(TextureAtlas* textureAtlas);
    const Vector<Sprite*>& getDescendants() const { return _descendants; }

    // The atlas's texture; sprites already added keep theirs.
    virtual Texture2D* getTexture() const;
    virtual void setTexture(Texture2D* texture);
    // Premultiplied alpha for a texture that has it, straight otherwise,
    // until set.
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // Grows the atlas by a third (and one).
    void increaseAtlasCapacity();

    // Adds the sprite and the sprites below it to the atlas after the
    // descendants, without making it a child. A sprite already in this or
    // another batch node is refused.
    void appendChild(Sprite* sprite);
    // Takes the sprite and the sprites below it out of the atlas: their
    // quads go, later indexes move down, and they leave the batch node.
    void removeSpriteFromAtlas(Sprite* sprite);
    // The child at `index` of the children; outside them nothing happens.
    void removeChildAtIndex(ssize_t index, bool doCleanup);
    // Makes the sprite a child at `z` with the atlas index `z` (0 to the
    // quads in use), leaving the quad to the caller; returns this node.
    SpriteBatchNode* addSpriteWithoutQuad(Sprite* child, int z, int tag);
    // Inserts the sprite's quad at `index` (0 to the quads in use) without
    // making it a child; the sprites from that index move up one.
    void insertQuadFromSprite(Sprite* sprite, ssize_t index);

    // The atlas-index queries, from the children in z-order. Indexes are
    // given to, and read from, the sprites of this batch node; a null sprite
    // answers INDEX_NOT_INITIALIZED.
    //
    // Gives the sprite and the sprites below it consecutive indexes from
    // `index` in drawing order (moving no quads); returns the next index.
    ssize_t rebuildIndexInOrder(Sprite* parent, ssize_t index);
    // The first and last index in drawing order of the sprite and the
    // sprites below it.
    ssize_t lowestAtlasIndexInChild(Sprite* sprite);
    ssize_t highestAtlasIndexInChild(Sprite* sprite);
    // The index the sprite takes among its siblings at z-order `z`.
    ssize_t atlasIndexForChild(Sprite* sprite, int z);
    // Whether the next sortAllChildren puts the atlas in drawing order.
    void reorderBatch(bool reorder) { _reorderChildDirty = reorder; }

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void sortAllChildren() override;
    // Sorts, then brings every dirty sprite's quad up to date; the sprites
    // are drawn with the batch node, never on their own.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;
    // All the quads of the atlas in one command.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

private:
    friend class Sprite;

    // Whether `child` may be a child (logged when not).
    bool acceptsChild(Node* child) const;
    // Room for one more quad; false (logged) when the atlas cannot grow.
    bool reserveQuad();
    bool inAtlas(ssize_t index, bool orEnd) const;
    // removeSpriteFromAtlas for several sprites at once, moving each quad
    // that stays once.
    void removeSpritesFromAtlas(const std::vector<Sprite*>& sprites);
    void updateBlendFunc();

    TextureAtlas* _textureAtlas = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    Vector<Sprite*> _descendants;
    // Every sprite whose batch node this is, so that none outlives it
    // pointing here.
    std::unordered_set<Sprite*> _batchedSprites;
};

} // namespace cocos2d
