/*
 * Draws a tile map stored as a TGA image, where each pixel is a tile and its red channel picks the
 * item from the tile texture, 0 meaning no tile. tgaLoad decodes the file, initWithTileFile checks
 * its size against the atlas and frame limits, and setTGAInfo takes ownership and has
 * updateAtlasValues build the quads. _tileQuads maps each tile to its quad, or -1, with quads
 * numbered in tile order. setTile relies on that map to change one quad through updateTileQuad,
 * which falls back to a full rebuild when the map no longer matches the atlas.
 */
#include "2d/TileMapAtlas.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/Console.h"
#include "platform/FileUtils.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"

namespace cocos2d {

// Returns an image the caller must delete, or null for any input that is truncated, too large or
// of another format. Whatever the file's layout, the result has its bottom row first and its
// channels in RGB(A) order.
sImageTGA* tgaLoad(const std::vector<uint8_t>& bytes) {
    constexpr std::size_t kHeader = 18;
    if (bytes.size() < kHeader) return nullptr;
    int idLength = bytes[0], colorMapType = bytes[1], type = bytes[2];
    // Sizes are 16-bit little-endian: bytes 0x2C 0x01 give 0x012C, 300.
    int width = bytes[12] | bytes[13] << 8, height = bytes[14] | bytes[15] << 8;
    int depth = bytes[16];
    bool topFirst = (bytes[17] & 0x20) != 0;
    // Type 2 is uncompressed true colour and type 10 is its run-length encoded form; colour-mapped
    // files are refused.
    if (colorMapType != 0 || (type != 2 && type != 10) || (depth != 24 && depth != 32)) return nullptr;
    // Checked before the buffers are allocated, since the header alone sets their size. Two 16-bit
    // factors cannot overflow the product, even in 32 bits.
    if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > kMaxTGAPixels) return nullptr;
    std::size_t pixelBytes = static_cast<std::size_t>(depth / 8);
    std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::size_t at = kHeader + static_cast<std::size_t>(idLength);
    std::vector<uint8_t> bgr(count * pixelBytes);
    if (type == 2) {
        // The first test keeps the subtraction in the second from wrapping below zero.
        if (bytes.size() < at || bytes.size() - at < bgr.size()) return nullptr;
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), bgr.size(), bgr.begin());
    } else {
        // Packets: a header byte (top bit: run), then one pixel repeated, or
        // that many raw pixels.
        std::size_t done = 0;
        while (done < count) {
            if (at >= bytes.size()) return nullptr;
            uint8_t packet = bytes[at++];
            // The low seven bits hold the count less one, so a packet covers 1 to 128 pixels: 0x82
            // repeats one pixel 3 times, 0x02 is followed by 3 raw pixels.
            std::size_t n = (packet & 0x7f) + 1u;
            // A packet running past the last pixel would write beyond bgr, so it fails the whole
            // image.
            if (n > count - done) return nullptr;
            std::size_t take = (packet & 0x80) ? pixelBytes : n * pixelBytes;
            if (bytes.size() - at < take) return nullptr;
            for (std::size_t i = 0; i < n; ++i)
                std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at + ((packet & 0x80) ? 0 : i * pixelBytes)),
                            pixelBytes, bgr.begin() + static_cast<std::ptrdiff_t>((done + i) * pixelBytes));
            at += take;
            done += n;
        }
    }
    auto image = std::make_unique<sImageTGA>();
    image->width = width;
    image->height = height;
    image->pixelDepth = depth;
    image->imageData.resize(bgr.size());
    std::size_t row = static_cast<std::size_t>(width) * pixelBytes;
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        // Rows stored top first are read in reverse: with height 3, output row 0 comes from stored
        // row 2.
        std::size_t from = (topFirst ? static_cast<std::size_t>(height) - 1 - y : y) * row;
        for (std::size_t x = 0; x < row; x += pixelBytes) {
            uint8_t* out = &image->imageData[y * row + x];
            const uint8_t* in = &bgr[from + x];
            // TGA stores blue first, so the outer channels are swapped.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            if (pixelBytes == 4) out[3] = in[3];
        }
    }
    return image.release();
}

TileMapAtlas* TileMapAtlas::create(const std::string& tile, const std::string& mapFile, int tileWidth,
                                   int tileHeight) {
    return createAutoreleased<TileMapAtlas>(
        [&](TileMapAtlas* atlas) { return atlas->initWithTileFile(tile, mapFile, tileWidth, tileHeight); });
}

TileMapAtlas::~TileMapAtlas() { delete _TGAInfo; }

bool TileMapAtlas::initWithTileFile(const std::string& tile, const std::string& mapFile, int tileWidth,
                                    int tileHeight) {
    Data data = FileUtils::getInstance()->getDataFromFile(mapFile);
    std::vector<uint8_t> bytes(data.getBytes(), data.getBytes() + data.getSize());
    sImageTGA* image = bytes.empty() ? nullptr : tgaLoad(bytes);
    if (!image) {
        log("cocos2d: TileMapAtlas: \"%s\" is not a true-colour TGA image", mapFile.c_str());
        return false;
    }
    std::size_t tiles = static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height);
    // Counts tiles with a non-zero red channel, as the others get no quad.
    std::size_t drawn = 0;
    const auto depth = static_cast<std::size_t>(image->pixelDepth / 8);
    for (std::size_t i = 0; i < tiles; ++i) drawn += image->imageData[i * depth] != 0;
    // Each tile drawn is a quad made here, and a frame that holds more
    // quads than the renderer takes draws none of them.
    constexpr std::size_t kMostDrawn = Renderer::kMaxVerticesPerFrame / 4;
    bool refused = true;
    if (tiles > static_cast<std::size_t>(TextureAtlas::kMaxCapacity))
        log("cocos2d: TileMapAtlas: \"%s\" is refused: %zu tiles (at most %zd)", mapFile.c_str(), tiles,
            TextureAtlas::kMaxCapacity);
    else if (drawn > kMostDrawn)
        log("cocos2d: TileMapAtlas: \"%s\" is refused: %zu tiles to draw (a frame draws at most %zu)",
            mapFile.c_str(), drawn, kMostDrawn);
    else
        refused = false;
    // Capacity is asked for all tiles, not just the drawn ones, leaving room for setTile to fill
    // empty ones later. Until setTGAInfo the image belongs to this method, so a failure must
    // delete it.
    if (refused || !AtlasNode::initWithTileFile(tile, tileWidth, tileHeight, static_cast<int>(tiles))) {
        delete image;
        return false;
    }
    setTGAInfo(image);
    return true;
}

std::string TileMapAtlas::getDescription() const { return "<TileMapAtlas | Tag = " + std::to_string(_tag) + ">"; }

// Takes ownership of the image and deletes the former one. Passing the image already held returns
// at once, as deleting it would leave a dangling pointer; its quads are not rebuilt then.
void TileMapAtlas::setTGAInfo(sImageTGA* info) {
    if (info == _TGAInfo) return;
    delete _TGAInfo;
    _TGAInfo = info;
    if (_TGAInfo && _textureAtlas) {
        std::size_t tiles = static_cast<std::size_t>(_TGAInfo->width) * static_cast<std::size_t>(_TGAInfo->height);
        // The atlas only grows here; a smaller map keeps the larger capacity.
        if (static_cast<ssize_t>(tiles) > _textureAtlas->getCapacity()) _textureAtlas->resizeCapacity(static_cast<ssize_t>(tiles));
    }
    updateAtlasValues();
}

std::optional<std::size_t> TileMapAtlas::tileIndexAt(const Vec2& position) const {
    // Written as a negated test so that NaN coordinates are rejected too.
    if (!_TGAInfo || !(position.x >= 0 && position.y >= 0)) return std::nullopt;
    double x = std::floor(position.x), y = std::floor(position.y);
    // Compared as doubles before any conversion, so a huge coordinate cannot overflow an integer.
    // In a map 10 wide, (2.7, 1.2) gives 2 + 1 * 10 = 12.
    if (x >= _TGAInfo->width || y >= _TGAInfo->height) return std::nullopt;
    return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(_TGAInfo->width);
}

// Needs a loaded map and an index below width * height; the pointer lasts only as long as the
// map's pixel data.
uint8_t* TileMapAtlas::pixelAt(std::size_t tile) const {
    return &_TGAInfo->imageData[tile * static_cast<std::size_t>(_TGAInfo->pixelDepth / 8)];
}

Color3B TileMapAtlas::getTileAt(const Vec2& position) const {
    const std::optional<std::size_t> tile = tileIndexAt(position);
    // Black is also what an empty tile holds, so callers cannot tell the two apart.
    if (!tile) return Color3B(0, 0, 0);
    const uint8_t* pixel = pixelAt(*tile);
    return Color3B(pixel[0], pixel[1], pixel[2]);
}

void TileMapAtlas::setTile(const Color3B& tile, const Vec2& position) {
    const std::optional<std::size_t> index = tileIndexAt(position);
    if (!index) return;
    uint8_t* pixel = pixelAt(*index);
    const uint8_t was = pixel[0];
    pixel[0] = tile.r;
    pixel[1] = tile.g;
    pixel[2] = tile.b;
    // Only the red channel, the item, is drawn.
    if (was != tile.r) updateTileQuad(*index);
}

// The item must be non-negative and _itemsPerRow above zero, which both callers check. With 8
// items per row, item 10 is column 2, row 1; if items are 16 pixels in a 128-pixel-wide texture, u
// runs from 0.25 to 0.375. The quad's top takes the smaller v, as texture rows count downward
// while map rows count upward.
V3F_C4B_T2F_Quad TileMapAtlas::quadFor(std::size_t x, std::size_t y, int item) const {
    Texture2D* texture = getTexture();
    float wide = texture ? static_cast<float>(texture->getPixelsWide()) : 0;
    float high = texture ? static_cast<float>(texture->getPixelsHigh()) : 0;
    float col = static_cast<float>(item % _itemsPerRow), row = static_cast<float>(item / _itemsPerRow);
    float u0 = wide > 0 ? col * _itemWidth / wide : 0, u1 = wide > 0 ? (col + 1) * _itemWidth / wide : 0;
    float v0 = high > 0 ? row * _itemHeight / high : 0, v1 = high > 0 ? (row + 1) * _itemHeight / high : 0;
    float left = static_cast<float>(static_cast<int>(x) * _itemWidth);
    float bottom = static_cast<float>(static_cast<int>(y) * _itemHeight);
    float right = left + static_cast<float>(_itemWidth), top = bottom + static_cast<float>(_itemHeight);
    V3F_C4B_T2F_Quad quad;
    quad.tl = {Vec3(left, top, 0), Color4B(255, 255, 255, 255), Tex2F(u0, v0)};
    quad.bl = {Vec3(left, bottom, 0), Color4B(255, 255, 255, 255), Tex2F(u0, v1)};
    quad.tr = {Vec3(right, top, 0), Color4B(255, 255, 255, 255), Tex2F(u1, v0)};
    quad.br = {Vec3(right, bottom, 0), Color4B(255, 255, 255, 255), Tex2F(u1, v1)};
    return quad;
}

// Updates one tile's quad after its red channel changed. If the atlas was replaced, its quad count
// differs or no map entry exists for the tile, the stored indices cannot be relied on and
// everything is rebuilt.
void TileMapAtlas::updateTileQuad(std::size_t tile) {
    // A full atlas may have left tiles out, which a removal would let in.
    if (!_textureAtlas || _textureAtlas != _quadsAtlas || _textureAtlas->getTotalQuads() != _quadsMade ||
        _quadsMade >= _textureAtlas->getCapacity() || tile >= _tileQuads.size() || _itemsPerRow <= 0)
        return updateAtlasValues();
    const auto width = static_cast<std::size_t>(_TGAInfo->width);
    const int item = *pixelAt(tile);
    ssize_t& quad = _tileQuads[tile];
    if (quad >= 0 && item != 0) {
        _textureAtlas->updateQuad(quadFor(tile % width, tile / width, item), quad);
        return;
    }
    // Added or removed in its place: the quads of the later tiles move by one.
    const ssize_t shift = item != 0 ? 1 : quad >= 0 ? -1 : 0;
    if (shift == 0) return;
    // An added quad goes where the first later one was, else at the end.
    ssize_t at = -1;
    // Later tiles hold higher indices, so all of them move. With indices {0, -1, 1}, filling tile
    // 1 finds 1 at tile 2, raises it to 2 and inserts the new quad at 1.
    for (std::size_t later = tile + 1; later < _tileQuads.size(); ++later) {
        ssize_t& laterQuad = _tileQuads[later];
        if (laterQuad < 0) continue;
        if (at < 0) at = laterQuad;
        laterQuad += shift;
    }
    if (item != 0) {
        if (at < 0) at = _quadsMade;
        _textureAtlas->insertQuad(quadFor(tile % width, tile / width, item), at);
        quad = at;
    } else {
        // The old index is needed for the removal, so it is cleared only afterwards.
        _textureAtlas->removeQuadAtIndex(quad);
        quad = -1;
    }
    _quadsMade += shift;
    _quadsToDraw = _quadsMade;
}

// Removes the quads along with the map but leaves the content size as it was.
void TileMapAtlas::releaseMap() {
    delete _TGAInfo;
    _TGAInfo = nullptr;
    updateAtlasValues();
}

void TileMapAtlas::updateAtlasValues() {
    // The records are reset even without an atlas, so no index from an earlier one survives.
    _tileQuads.clear();
    _quadsAtlas = _textureAtlas;
    _quadsMade = 0;
    if (!_textureAtlas) return;
    _textureAtlas->removeAllQuads();
    ssize_t quads = 0;
    if (_TGAInfo && _itemsPerRow > 0) {
        const auto width = static_cast<std::size_t>(_TGAInfo->width), height = static_cast<std::size_t>(_TGAInfo->height);
        const auto depth = static_cast<std::size_t>(_TGAInfo->pixelDepth / 8);
        _tileQuads.assign(width * height, -1);
        for (std::size_t tile = 0; tile < _tileQuads.size(); ++tile) {
            int item = _TGAInfo->imageData[tile * depth];
            // Numbering quads in tile order is what lets updateTileQuad shift later ones by one.
            // Once the atlas is full, the remaining tiles stay at -1.
            if (item == 0 || quads >= _textureAtlas->getCapacity()) continue;
            _tileQuads[tile] = quads;
            _textureAtlas->insertQuad(quadFor(tile % width, tile / width, item), quads++);
        }
    }
    _quadsMade = quads;
    _quadsToDraw = quads;
    // The size spans the whole map, empty tiles included: 30 by 20 tiles of 16 pixels give 480 by
    // 320.
    if (_TGAInfo)
        setContentSize(Size(static_cast<float>(_TGAInfo->width * _itemWidth),
                            static_cast<float>(_TGAInfo->height * _itemHeight)));
}

} // namespace cocos2d
