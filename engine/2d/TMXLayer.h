#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "2d/SpriteBatchNode.h"
#include "2d/TMXXMLParser.h"
#include "base/Value.h"

namespace cocos2d {

class Sprite;

// One tile layer of a TMX map: a grid of GIDs (with their flip flags) drawn
// from one tileset's texture, all tiles in one batch.
//
// The GID array always holds width x height entries (zero-filled; resized
// with setLayerSize). Tile coordinates count from the top-left tile; those
// outside the layer read 0 (or null) and change nothing. getTileAt makes a
// sprite for a tile on first use, a child of the layer drawn in the tile's
// place until the tile changes or goes.
class TMXLayer : public SpriteBatchNode {
public:
    // Null when a record is missing.
    static TMXLayer* create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);
    // For records nothing else holds (a map's own): the layer takes the
    // layer record's tile array instead of copying it, leaving it empty.
    static TMXLayer* createTakingTiles(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    TMXLayer();
    ~TMXLayer() override;

    // Takes the layer's name, size, GIDs, properties, opacity and offset,
    // the map's tile size and orientation, and the tileset's image (a null
    // tileset: no texture). False for a null layer or map record.
    bool initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    std::string getDescription() const override;

    // The GID at a tile coordinate, without its flags; the flags go to
    // `flags` when given.
    uint32_t getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags = nullptr);
    // Sets the GID (with the flags; a GID of 0 removes the tile).
    void setTileGID(uint32_t gid, const Vec2& tileCoordinate);
    void setTileGID(uint32_t gid, const Vec2& tileCoordinate, TMXTileFlags flags);
    void removeTileAt(const Vec2& tileCoordinate);
    // The tile's sprite, made on first use; null for an empty tile.
    Sprite* getTileAt(const Vec2& tileCoordinate);
    // The tile's bottom-left corner in the layer, by the orientation.
    Vec2 getPositionAt(const Vec2& tileCoordinate) const;

    // Drops the GIDs: every tile reads 0 and nothing is drawn.
    void releaseMap();
    // Builds what is drawn from the GIDs.
    void setupTiles();

    const std::string& getLayerName() const { return _layerName; }
    void setLayerName(const std::string& layerName) { _layerName = layerName; }
    const Size& getLayerSize() const { return _layerSize; }
    // Whole tiles; tiles inside both sizes keep their GIDs. A size beyond
    // TMXMapInfo::kMaxLayerTiles is refused.
    void setLayerSize(const Size& size);
    const Size& getMapTileSize() const { return _mapTileSize; }
    void setMapTileSize(const Size& size) { _mapTileSize = size; _quadsDirty = true; }
    int getLayerOrientation() const { return _layerOrientation; }
    void setLayerOrientation(int orientation) { _layerOrientation = orientation; _quadsDirty = true; }
    // Retained; the texture stays the one the layer was made with.
    TMXTilesetInfo* getTileSet() const { return _tileSet; }
    void setTileSet(TMXTilesetInfo* info);

    // Width x height GIDs, row by row from the top.
    const uint32_t* getTiles() const { return _tiles.data(); }
    std::size_t getTileCount() const { return _tiles.size(); }
    // Copies width x height GIDs from `tiles`.
    void setTiles(const uint32_t* tiles);

    Value getProperty(const std::string& propertyName) const;
    ValueMap& getProperties() { return _properties; }
    const ValueMap& getProperties() const { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }

    // The tiles are drawn from the new texture.
    void setTexture(Texture2D* texture) override;

    // The tiles the view can show (and the tile sprites) in one command.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

private:
    // The tiles a view can show: those of rows y and columns x in these
    // ranges (inclusive) whose x + y and x - y are in theirs too (what bounds
    // an isometric view's diamond of tiles).
    struct TileSpan {
        long long rowFirst = 0, rowLast = -1;
        long long colFirst = 0, colLast = -1;
        long long sumFirst = 0, sumLast = -1;
        long long diffFirst = 0, diffLast = -1;
        bool operator==(const TileSpan&) const = default;
    };
    // The span of the tiles whose quads may fall inside the view that
    // `clipFromLayer` (the layer's plane to clip space) gives.
    TileSpan shownTiles(const Mat4& clipFromLayer) const;
    // The quads drawn for the tiles of the span without a sprite, in the
    // layer's space and order; at most one more than a frame holds.
    const std::vector<V3F_C4B_T2F_Quad>& tileQuads(const TileSpan& span);

    bool initFromRecords(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo, bool takeTiles);
    // The index of a tile coordinate inside the layer, or -1.
    long long indexOf(const Vec2& tileCoordinate) const;
    void updateContentSize();
    // The sprite of a tile, if it still is one of this layer's.
    Sprite* spriteAt(long long index);
    void dropSprite(long long index);
    void dropAllSprites();
    void shapeSprite(Sprite* sprite, long long index);
    V3F_C4B_T2F_Quad quadFor(uint32_t gidAndFlags, const Vec2& position) const;
    // The displayed colour and opacity the tiles are drawn in.
    Color4B tileTint() const;

    std::string _layerName;
    Size _layerSize;
    Size _mapTileSize;
    int _layerOrientation = TMXOrientationOrtho;
    TMXTilesetInfo* _tileSet = nullptr;
    std::vector<uint32_t> _tiles;
    ValueMap _properties;
    // Tile index -> its sprite (retained).
    std::unordered_map<long long, Sprite*> _tileSprites;
    std::vector<V3F_C4B_T2F_Quad> _tileQuads;
    TileSpan _quadsSpan;
    Color4B _quadsTint;
    bool _quadsDirty = true;
};

} // namespace cocos2d
