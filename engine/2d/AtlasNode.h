#pragma once

#include <sys/types.h>

#include <string>

#include "2d/Node.h"
#include "base/Types.h"

namespace cocos2d {

class Texture2D;
class TextureAtlas;

// A node drawn from the tiles of a texture atlas: a texture cut into items
// of one size, of which the atlas holds up to a given count of quads.
// Subclasses (character-map labels, tile-map atlases) fill the quads in
// updateAtlasValues; the first getQuadsToDraw() of them are drawn.
class AtlasNode : public Node {
public:
    // Null when the tile file cannot be loaded or the sizes are refused.
    static AtlasNode* create(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender);

    AtlasNode() = default;
    ~AtlasNode() override;

    // The texture through the texture cache.
    virtual bool initWithTileFile(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender);
    // False for a null texture, an item width or height below 1, and an item
    // count below 0 or above TextureAtlas::kMaxCapacity.
    virtual bool initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender);

    std::string getDescription() const override;

    // Fills the quads from the node's content; this node has none.
    virtual void updateAtlasValues();

    // The atlas's texture; null without an atlas.
    virtual Texture2D* getTexture() const;
    // Without an atlas nothing happens.
    virtual void setTexture(Texture2D* texture);
    // Retained; null leaves the node without quads.
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setTextureAtlas(TextureAtlas* textureAtlas);
    // From 0 to the atlas's capacity; anything else changes nothing.
    ssize_t getQuadsToDraw() const { return _quadsToDraw; }
    void setQuadsToDraw(ssize_t quadsToDraw);

    // Premultiplied alpha for a texture that has it, straight otherwise,
    // until set.
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // The first getQuadsToDraw() quads, in the node's displayed colour.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

    void setOpacityModifyRGB(bool modify) override { _opacityModifyRGB = modify; }
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

protected:
    // The items in a row and a column of the texture.
    void calculateMaxItems();
    void updateBlendFunc();

    int _itemWidth = 0;
    int _itemHeight = 0;
    int _itemsPerRow = 0;
    int _itemsPerColumn = 0;
    TextureAtlas* _textureAtlas = nullptr;
    ssize_t _quadsToDraw = 0;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _opacityModifyRGB = false;
};

} // namespace cocos2d
