#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "2d/AtlasNode.h"
#include "base/Types.h"
#include "math/Vec2.h"

namespace cocos2d {

// A true-colour TGA image, bottom row first, 3 or 4 bytes a pixel (RGB or
// RGBA).
struct sImageTGA {
    int width = 0;
    int height = 0;
    int pixelDepth = 0;  // 24 or 32
    std::vector<uint8_t> imageData;
};

// Reads an uncompressed (type 2) or run-length (type 10) true-colour TGA of
// 24 or 32 bits; null for anything else, truncated data or more than
// kMaxTGAPixels pixels.
constexpr std::size_t kMaxTGAPixels = std::size_t{1} << 24;
sImageTGA* tgaLoad(const std::vector<uint8_t>& bytes);

// A tile map held as a TGA image: each pixel a tile, its red channel the
// item of the atlas texture drawn there (0: none). Tile coordinates count
// from the bottom-left; those outside the map read black and change nothing.
class TileMapAtlas : public AtlasNode {
public:
    // Null when a file cannot be read, or, said in one line, when the map
    // has more tiles than an atlas holds (TextureAtlas::kMaxCapacity) or
    // more to draw than a frame draws (a quarter of
    // Renderer::kMaxVerticesPerFrame).
    static TileMapAtlas* create(const std::string& tile, const std::string& mapFile, int tileWidth, int tileHeight);

    TileMapAtlas() = default;
    ~TileMapAtlas() override;

    bool initWithTileFile(const std::string& tile, const std::string& mapFile, int tileWidth, int tileHeight);
    using AtlasNode::initWithTileFile;

    std::string getDescription() const override;

    Color3B getTileAt(const Vec2& position) const;
    void setTile(const Color3B& tile, const Vec2& position);
    // Drops the image: every tile reads black and nothing is drawn.
    void releaseMap();

    // The image, or null once released. Owned by the node.
    sImageTGA* getTGAInfo() const { return _TGAInfo; }
    // Takes over `info` (null: none) and draws it.
    void setTGAInfo(sImageTGA* info);

    // The quads of the map's non-empty tiles.
    void updateAtlasValues() override;

private:
    // The tile (y * width + x) at a position, or none outside the map.
    std::optional<std::size_t> tileIndexAt(const Vec2& position) const;
    // The pixel of tile `tile` of the map.
    uint8_t* pixelAt(std::size_t tile) const;
    // The quad that draws `item` at tile (x, y).
    V3F_C4B_T2F_Quad quadFor(std::size_t x, std::size_t y, int item) const;
    // After tile `tile` (y * width + x) changed its item: its quad alone is
    // updated, added or removed, or all are made again when the atlas is
    // no longer the one they were made in.
    void updateTileQuad(std::size_t tile);

    sImageTGA* _TGAInfo = nullptr;
    // For each tile, its quad in the atlas (-1: none). The quads are those
    // of the non-empty tiles in the map's order. Made by updateAtlasValues,
    // in `_quadsAtlas` (only compared, never used), holding `_quadsMade`.
    std::vector<ssize_t> _tileQuads;
    const TextureAtlas* _quadsAtlas = nullptr;
    ssize_t _quadsMade = 0;
};

} // namespace cocos2d
