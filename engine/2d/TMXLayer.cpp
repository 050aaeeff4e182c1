/*
 * Draws one layer of a tile map as textured quads, working out at each draw which tiles the view
 * can show. Tile values, a GID with flip bits, sit row by row in one array, and the quads built
 * from them are kept until a tile, the visible span or the tint changes. A tile asked for as a
 * sprite gets a child sprite, which then draws it in place of the layer's own quad. Code that
 * changes tiles, tileset, texture or layer size must therefore mark the quads dirty, and both ways
 * of drawing must agree on position and flips.
 */
#include "2d/TMXLayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "2d/Director.h"
#include "2d/Sprite.h"
#include "base/Console.h"
#include "renderer/GLProgram.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

namespace {

// A size as whole tiles (NaN and negatives as 0).
std::size_t wholeTiles(float n) { return n >= 1 ? static_cast<std::size_t>(n) : 0; }

// A box of the layer's plane.
struct Box {
    double minX, minY, maxX, maxY;
};

// The box around what of `box` (in the z = 0 plane) falls inside the view
// volume, where `clip` takes the plane to clip space: the box cut by the
// volume's six planes, -w <= x, y, z <= w. False when nothing of it does.
bool shownPart(const Mat4& clip, Box& box) {
    struct Point {
        double x, y;
    };
    // Each cut adds at most one corner.
    std::array<Point, 12> polygon{
        {{box.minX, box.minY}, {box.maxX, box.minY}, {box.maxX, box.maxY}, {box.minX, box.maxY}}};
    // Six cuts of these four corners leave at most ten, so twelve slots are enough.
    std::size_t corners = 4;
    const float* m = clip.m;
    // Cutting in the layer's own plane avoids dividing by w, which could be zero or negative for
    // points beside or behind a perspective camera. The matrix is column-major and z is 0, so its
    // third column plays no part.
    for (int row = 0; row < 3; ++row) {
        for (double sign : {1.0, -1.0}) {
            // w + sign * (x, y or z) >= 0 as a x + b y + c >= 0.
            const double a = m[3] + sign * m[row], b = m[7] + sign * m[4 + row], c = m[15] + sign * m[12 + row];
            std::array<Point, 12> cut;
            std::size_t kept = 0;
            for (std::size_t i = 0; i < corners; ++i) {
                const Point p = polygon[i], q = polygon[(i + 1) % corners];
                const double dp = a * p.x + b * p.y + c, dq = a * q.x + b * q.y + c;
                if (dp >= 0) cut[kept++] = p;
                // The edge crosses the plane, so one distance is negative and the other is not,
                // and dp - dq cannot be zero. With dp = 3 and dq = -1, t is 0.75, three quarters
                // of the way from p to q.
                if ((dp >= 0) != (dq >= 0)) {
                    const double t = dp / (dp - dq);
                    cut[kept++] = Point{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
                }
            }
            polygon = cut;
            corners = kept;
            if (corners == 0) return false;
        }
    }
    // At least one corner is left here, so the first one can start the box that the others widen.
    box = Box{polygon[0].x, polygon[0].y, polygon[0].x, polygon[0].y};
    for (std::size_t i = 1; i < corners; ++i) {
        box.minX = std::min(box.minX, polygon[i].x);
        box.maxX = std::max(box.maxX, polygon[i].x);
        box.minY = std::min(box.minY, polygon[i].y);
        box.maxY = std::max(box.maxY, polygon[i].y);
    }
    return true;
}

// The t of [first, last] for which k t + c may fall in [lo, hi], with one to
// spare at each end for rounding; first > last for none.
std::pair<long long, long long> spanOf(double k, double c, double lo, double hi, long long first, long long last) {
    // The value is c for every t, so the whole range fits or none of it does. The slack grows with
    // the limits to absorb rounding in large coordinates.
    if (k == 0) {
        const double slack = 1e-6 * (1 + std::fabs(lo) + std::fabs(hi));
        return lo - slack <= c && c <= hi + slack ? std::pair(first, last) : std::pair(first, first - 1);
    }
    // A negative k, as for rows counted downwards, gives the ends in reverse order. With k = -32,
    // c = 288, lo = 0 and hi = 64 they come out as 9 and 7, are swapped and widened to 6 and 10,
    // and in a range of 0 to 9 end as 6 to 9.
    double from = (lo - c) / k, to = (hi - c) / k;
    if (from > to) std::swap(from, to);
    from = std::floor(from) - 1;
    to = std::ceil(to) + 1;
    // Compared as doubles: either may be far beyond a long long.
    if (!(from <= static_cast<double>(last) && to >= static_cast<double>(first))) return {first, first - 1};
    // Clamped while still doubles, since converting a double outside the range of long long is
    // undefined.
    return {std::max(first, static_cast<long long>(std::max(from, static_cast<double>(first)))),
            std::min(last, static_cast<long long>(std::min(to, static_cast<double>(last))))};
}

}  // namespace

// Copies the tiles, so the layer record can serve for further layers.
TMXLayer* TMXLayer::create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    return createAutoreleased<TMXLayer>(
        [&](TMXLayer* layer) { return layer->initWithTilesetInfo(tilesetInfo, layerInfo, mapInfo); });
}

// Moves the tile array out of the layer record when its length matches the layer's size, which
// saves a copy but leaves the record without tiles. An array of another length is copied and stays
// in the record.
TMXLayer* TMXLayer::createTakingTiles(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    return createAutoreleased<TMXLayer>(
        [&](TMXLayer* layer) { return layer->initFromRecords(tilesetInfo, layerInfo, mapInfo, true); });
}

TMXLayer::TMXLayer() = default;

// The map holds its own reference to each sprite, taken in getTileAt, apart from the one the layer
// has on it as a child.
TMXLayer::~TMXLayer() {
    for (auto& [index, sprite] : _tileSprites) sprite->release();
    safeRelease(_tileSet);
}

bool TMXLayer::initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    return initFromRecords(tilesetInfo, layerInfo, mapInfo, false);
}

// Does the work for both ways of creating a layer. The layer and map records are required, but a
// null tileset or an image that does not load still goes on with a null texture.
bool TMXLayer::initFromRecords(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo,
                               bool takeTiles) {
    if (!layerInfo || !mapInfo) {
        log("cocos2d: TMXLayer: a layer needs its layer and map records");
        return false;
    }
    std::size_t width = wholeTiles(layerInfo->_layerSize.width), height = wholeTiles(layerInfo->_layerSize.height);
    // Dividing the limit avoids multiplying two unchecked sizes, which could overflow. Once this
    // passes, width * height is at most kMaxLayerTiles.
    if (width && height > TMXMapInfo::kMaxLayerTiles / width) {
        log("cocos2d: TMXLayer: a layer of %zu x %zu tiles is refused", width, height);
        return false;
    }
    Texture2D* texture = nullptr;
    // A tileset record without a usable image size gets it from the loaded texture. This writes to
    // the caller's record, so others holding that record see the size too.
    if (tilesetInfo && !tilesetInfo->_sourceImage.empty()) {
        texture = Director::getInstance()->getTextureCache()->addImage(tilesetInfo->_sourceImage);
        if (!texture) log("cocos2d: TMXLayer: tileset image \"%s\" cannot be loaded", tilesetInfo->_sourceImage.c_str());
        else if (tilesetInfo->_imageSize.width <= 0 || tilesetInfo->_imageSize.height <= 0)
            tilesetInfo->_imageSize = texture->getContentSizeInPixels();
    }
    if (!initWithTexture(texture, DEFAULT_CAPACITY)) return false;
    _layerName = layerInfo->_name;
    _mapTileSize = mapInfo->getTileSize();
    _layerOrientation = mapInfo->getOrientation();
    _properties = layerInfo->getProperties();
    setTileSet(tilesetInfo);
    std::size_t count = width * height;
    _layerSize = Size(static_cast<float>(width), static_cast<float>(height));
    // From here on _tiles has exactly width * height entries, which the unchecked indexing
    // elsewhere relies on. The explicit clear leaves the record empty whatever state the move left
    // its vector in.
    if (layerInfo->_tiles.size() == count && takeTiles) {
        _tiles = std::move(layerInfo->_tiles);
        layerInfo->_tiles.clear();
    } else if (layerInfo->_tiles.size() == count) {
        _tiles = layerInfo->_tiles;
    } else {
        // A list of the wrong length is fitted to the layer: for 10 x 10 tiles, 90 entries are
        // followed by ten empty tiles, and of 120 entries the last twenty are ignored.
        _tiles.assign(count, 0);
        std::copy_n(layerInfo->_tiles.begin(), std::min(count, layerInfo->_tiles.size()), _tiles.begin());
    }
    setOpacity(layerInfo->_opacity);
    setVisible(layerInfo->_visible);
    // The record's offset grows downwards while node positions grow upwards, hence the changed
    // sign.
    setPosition(Vec2(layerInfo->_offset.x, -layerInfo->_offset.y));
    // Comes after the tile size, orientation, layer size and tiles are set, because the content
    // size and sprite shapes are worked out from them.
    setupTiles();
    return true;
}

std::string TMXLayer::getDescription() const {
    return "<TMXLayer | tag = " + std::to_string(_tag) + ", name = " + _layerName + ">";
}

// Texture coordinates are fractions of the texture's pixel size, so quads made for the old texture
// do not fit the new one.
void TMXLayer::setTexture(Texture2D* texture) {
    SpriteBatchNode::setTexture(texture);
    _quadsDirty = true;
}

void TMXLayer::setTileSet(TMXTilesetInfo* info) {
    retainAssign(_tileSet, info);
    _quadsDirty = true;
}

// Turns a coordinate into a position in _tiles, or -1 outside the layer. Fractions are dropped, so
// (2.7, 1.2) in a layer 10 tiles wide gives 12. The sum is done in doubles because a float cannot
// hold every whole number above 2^24.
long long TMXLayer::indexOf(const Vec2& tileCoordinate) const {
    // NaN fails both tests.
    if (!(tileCoordinate.x >= 0 && tileCoordinate.y >= 0)) return -1;
    double width = wholeTiles(_layerSize.width), height = wholeTiles(_layerSize.height);
    double x = std::floor(tileCoordinate.x), y = std::floor(tileCoordinate.y);
    if (x >= width || y >= height) return -1;
    return static_cast<long long>(x + y * width);
}

// Splits the stored value into the GID it returns and the flip bits it writes to flags, if given.
// Outside the layer both are 0, the same as for an empty tile.
uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags) {
    long long index = indexOf(tileCoordinate);
    uint32_t tile = index < 0 ? 0 : _tiles[static_cast<std::size_t>(index)];
    if (flags) *flags = static_cast<TMXTileFlags>(tile & kTMXFlipedAll);
    return tile & kTMXFlippedMask;
}

void TMXLayer::setTileGID(uint32_t gid, const Vec2& tileCoordinate) {
    setTileGID(gid, tileCoordinate, static_cast<TMXTileFlags>(0));
}

// The gid may already carry flip bits, which are joined with flags. A GID of 0 empties the tile
// whatever its flips. An existing sprite is reshaped in place, so a pointer from getTileAt still
// stands for this tile.
void TMXLayer::setTileGID(uint32_t gid, const Vec2& tileCoordinate, TMXTileFlags flags) {
    long long index = indexOf(tileCoordinate);
    if (index < 0) return;
    uint32_t tile = gid | flags;
    if ((tile & kTMXFlippedMask) == 0) return removeTileAt(tileCoordinate);
    _tiles[static_cast<std::size_t>(index)] = tile;
    if (Sprite* sprite = spriteAt(index)) shapeSprite(sprite, index);
    _quadsDirty = true;
}

void TMXLayer::removeTileAt(const Vec2& tileCoordinate) {
    long long index = indexOf(tileCoordinate);
    if (index < 0) return;
    _tiles[static_cast<std::size_t>(index)] = 0;
    dropSprite(index);
    _quadsDirty = true;
}

// Returns the tile's sprite while it is still a child of this layer, and otherwise lets go of it.
// Since a lookup can thus erase an entry, loops over _tileSprites must not call this while holding
// iterators into it.
Sprite* TMXLayer::spriteAt(long long index) {
    auto found = _tileSprites.find(index);
    if (found == _tileSprites.end()) return nullptr;
    if (found->second->getParent() == this) return found->second;
    // Taken out of the layer by a script: the tile is drawn by the layer again.
    found->second->release();
    _tileSprites.erase(found);
    _quadsDirty = true;
    return nullptr;
}

// The map's reference is released last, so the sprite stays alive while removeChild works on it.
void TMXLayer::dropSprite(long long index) {
    Sprite* sprite = spriteAt(index);
    if (!sprite) return;
    _tileSprites.erase(index);
    removeChild(sprite, true);
    sprite->release();
}

void TMXLayer::dropAllSprites() {
    // The keys are copied first because dropSprite erases entries from the map.
    std::vector<long long> indexes;
    for (auto& entry : _tileSprites) indexes.push_back(entry.first);
    for (long long index : indexes) dropSprite(index);
}

// Gives the sprite the picture, place and flips of the tile's stored value. It is placed by its
// centre so that turns and flips leave it on its own cell: a 32 x 32 tile with its corner at (64,
// 96) is put at (80, 112).
void TMXLayer::shapeSprite(Sprite* sprite, long long index) {
    uint32_t tile = _tiles[static_cast<std::size_t>(index)];
    Rect rect = _tileSet ? _tileSet->getRectForGID(tile) : Rect(Vec2::ZERO, _mapTileSize);
    sprite->setTextureRect(rect);
    auto width = static_cast<long long>(wholeTiles(_layerSize.width));
    Vec2 corner = getPositionAt(Vec2(static_cast<float>(index % width), static_cast<float>(index / width)));
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite->setPosition(Vec2(corner.x + rect.size.width / 2, corner.y + rect.size.height / 2));
    // The flips as a flip of the sprite and a quarter turn.
    uint32_t flips = tile & (kTMXTileHorizontalFlag | kTMXTileVerticalFlag);
    bool flipX = false, flipY = false;
    float rotation = 0;
    // These pairs must show what quadFor gets by swapping texture coordinates. The diagonal flag
    // alone exchanges the picture's top right and bottom left corners; mirroring left to right and
    // then turning 270 degrees clockwise does the same.
    if (tile & kTMXTileDiagonalFlag) {
        if (flips == kTMXTileHorizontalFlag) rotation = 90;
        else if (flips == kTMXTileVerticalFlag) rotation = 270;
        else if (flips) rotation = 90, flipX = true;
        else rotation = 270, flipX = true;
    } else {
        flipX = (tile & kTMXTileHorizontalFlag) != 0;
        flipY = (tile & kTMXTileVerticalFlag) != 0;
    }
    // All three are set each time, because the sprite may still have the turn or flips of an
    // earlier tile value.
    sprite->setRotation(rotation);
    sprite->setFlippedX(flipX);
    sprite->setFlippedY(flipY);
}

// Makes the sprite on first request and returns the same one while it stays in the layer. Returns
// null for an empty tile or a coordinate outside the layer.
Sprite* TMXLayer::getTileAt(const Vec2& tileCoordinate) {
    long long index = indexOf(tileCoordinate);
    if (index < 0 || (_tiles[static_cast<std::size_t>(index)] & kTMXFlippedMask) == 0) return nullptr;
    if (Sprite* sprite = spriteAt(index)) return sprite;
    Sprite* sprite = Sprite::createWithTexture(getTexture(), Rect::ZERO);
    if (!sprite) return nullptr;
    shapeSprite(sprite, index);
    sprite->setOpacity(getOpacity());
    // The index serves as both z order and tag, so sprites stack row by row like the quads. It is
    // capped because both are ints.
    int z = static_cast<int>(std::min<long long>(index, INT32_MAX));
    addChild(sprite, z, z);
    // If the layer did not take the child, nothing is recorded and the tile goes on being drawn
    // from the layer's own quads.
    if (sprite->getParent() != this) return nullptr;
    // This reference keeps the stored pointer valid after others remove the sprite from the layer,
    // so spriteAt can still ask for its parent.
    sprite->retain();
    _tileSprites[index] = sprite;
    // The tile's own quad has to leave the list, or the tile would be drawn twice.
    _quadsDirty = true;
    return sprite;
}

// Gives the bottom left corner of the tile in the layer's space, with row 0 at the top. shownTiles
// solves these same formulas for the tile, so the two must change together.
Vec2 TMXLayer::getPositionAt(const Vec2& tileCoordinate) const {
    float x = tileCoordinate.x, y = tileCoordinate.y;
    float tw = _mapTileSize.width, th = _mapTileSize.height;
    float width = _layerSize.width, height = _layerSize.height;
    switch (_layerOrientation) {
        case TMXOrientationIso:
            // In a 10 x 10 layer of 64 x 32 tiles, (0,0) lands at (288, 288), the middle of the
            // top edge, and (9,9) at (288, 0).
            return Vec2(tw / 2 * (width + x - y - 1), th / 2 * ((height * 2 - x - y) - 2));
        case TMXOrientationHex: {
            // Flat-topped hexagons, odd columns half a tile lower.
            bool odd = std::fmod(std::floor(x), 2.0f) != 0;
            return Vec2(x * tw * 3 / 4, (height - y - 1) * th + (odd ? -th / 2 : 0));
        }
        default: return Vec2(x * tw, (height - y - 1) * th);
    }
}

void TMXLayer::updateContentSize() {
    float tw = _mapTileSize.width, th = _mapTileSize.height;
    float width = _layerSize.width, height = _layerSize.height;
    switch (_layerOrientation) {
        case TMXOrientationIso: setContentSize(Size((width + height) * tw / 2, (width + height) * th / 2)); break;
        // Columns advance by three quarters of a tile, and the last needs its remaining quarter:
        // four columns of 40 take 120 + 10 = 130. The extra half tile of height is for the lowered
        // odd columns.
        case TMXOrientationHex: setContentSize(Size(width * tw * 3 / 4 + tw / 4, height * th + th / 2)); break;
        default: setContentSize(Size(width * tw, height * th)); break;
    }
}

// Keeps the tiles that lie in both the old and the new size, counted from the top left corner; new
// cells are empty. A refused size changes nothing.
void TMXLayer::setLayerSize(const Size& size) {
    std::size_t width = wholeTiles(size.width), height = wholeTiles(size.height);
    if (width && height > TMXMapInfo::kMaxLayerTiles / width) {
        log("cocos2d: TMXLayer: a layer of %zu x %zu tiles is refused", width, height);
        return;
    }
    std::size_t oldWidth = wholeTiles(_layerSize.width), oldHeight = wholeTiles(_layerSize.height);
    std::vector<uint32_t> tiles(width * height, 0);
    // Copied row by row because a new width moves the indexes: going from 4 to 6 columns, tile
    // (1,1) moves from 5 to 7.
    for (std::size_t y = 0; y < std::min(height, oldHeight); ++y)
        std::copy_n(_tiles.begin() + static_cast<std::ptrdiff_t>(y * oldWidth), std::min(width, oldWidth),
                    tiles.begin() + static_cast<std::ptrdiff_t>(y * width));
    // Sprites are keyed by index, which the new width changes.
    dropAllSprites();
    _tiles.swap(tiles);
    _layerSize = Size(static_cast<float>(width), static_cast<float>(height));
    _quadsDirty = true;
    updateContentSize();
}

// The caller must supply one value for every tile of the layer, row by row, as the length cannot
// be checked here. Null is ignored.
void TMXLayer::setTiles(const uint32_t* tiles) {
    if (!tiles) return;
    std::copy_n(tiles, _tiles.size(), _tiles.begin());
    setupTiles();
}

// Empties the tiles but keeps the array at its full length, so coordinates within the layer stay
// valid to read and set.
void TMXLayer::releaseMap() {
    std::fill(_tiles.begin(), _tiles.end(), 0);
    dropAllSprites();
    _quadsDirty = true;
}

void TMXLayer::setupTiles() {
    // The texture may have been set only after the tileset, so a missing image size is filled in
    // here as well.
    if (_tileSet && getTexture() && (_tileSet->_imageSize.width <= 0 || _tileSet->_imageSize.height <= 0))
        _tileSet->_imageSize = getTexture()->getContentSizeInPixels();
    // Walks a copy because spriteAt may erase entries. A sprite is touched only after spriteAt has
    // confirmed it, since a dropped one may already be gone.
    for (auto& [index, sprite] : std::vector<std::pair<long long, Sprite*>>(_tileSprites.begin(), _tileSprites.end()))
        if (spriteAt(index)) shapeSprite(sprite, index);
    updateContentSize();
    // Made when first drawn.
    _quadsDirty = true;
}

// An unknown name gives a null Value.
Value TMXLayer::getProperty(const std::string& propertyName) const {
    auto found = _properties.find(propertyName);
    return found == _properties.end() ? Value() : found->second;
}

V3F_C4B_T2F_Quad TMXLayer::quadFor(uint32_t tile, const Vec2& position) const {
    Rect rect = _tileSet ? _tileSet->getRectForGID(tile) : Rect(Vec2::ZERO, _mapTileSize);
    Texture2D* texture = getTexture();
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    // Without a usable texture the coordinates stay 0, which avoids dividing by zero. In a texture
    // 256 pixels wide, a rectangle at x = 64 of width 32 runs from 0.25 to 0.375.
    if (texture && texture->getPixelsWide() > 0 && texture->getPixelsHigh() > 0) {
        float w = static_cast<float>(texture->getPixelsWide()), h = static_cast<float>(texture->getPixelsHigh());
        u0 = rect.origin.x / w;
        u1 = (rect.origin.x + rect.size.width) / w;
        v0 = rect.origin.y / h;  // texture rows from the top
        v1 = (rect.origin.y + rect.size.height) / h;
    }
    V3F_C4B_T2F_Quad quad;
    float left = position.x, bottom = position.y;
    float right = left + rect.size.width, top = bottom + rect.size.height;
    quad.tl.vertices = Vec3(left, top, 0);
    quad.bl.vertices = Vec3(left, bottom, 0);
    quad.tr.vertices = Vec3(right, top, 0);
    quad.br.vertices = Vec3(right, bottom, 0);
    quad.tl.texCoords = Tex2F(u0, v0);
    quad.bl.texCoords = Tex2F(u0, v1);
    quad.tr.texCoords = Tex2F(u1, v0);
    quad.br.texCoords = Tex2F(u1, v1);
    // Diagonal first, then horizontal, then vertical.
    if (tile & kTMXTileDiagonalFlag) std::swap(quad.tr.texCoords, quad.bl.texCoords);
    // The order matters: after the diagonal swap this makes a quarter turn clockwise, while the
    // same two swaps in reverse order would turn the picture the other way.
    if (tile & kTMXTileHorizontalFlag) {
        std::swap(quad.tl.texCoords, quad.tr.texCoords);
        std::swap(quad.bl.texCoords, quad.br.texCoords);
    }
    if (tile & kTMXTileVerticalFlag) {
        std::swap(quad.tl.texCoords, quad.bl.texCoords);
        std::swap(quad.tr.texCoords, quad.br.texCoords);
    }
    Color4B tint = tileTint();
    quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = tint;
    return quad;
}

Color4B TMXLayer::tileTint() const {
    Color4B tint(_displayedColor, _displayedOpacity);
    // Premultiplied blending adds the colour as it stands, so it has to be scaled by the opacity
    // first: 200 at opacity 128 becomes 100.
    if (getBlendFunc() == BlendFunc::ALPHA_PREMULTIPLIED) {
        tint.r = static_cast<GLubyte>(tint.r * _displayedOpacity / 255);
        tint.g = static_cast<GLubyte>(tint.g * _displayedOpacity / 255);
        tint.b = static_cast<GLubyte>(tint.b * _displayedOpacity / 255);
    }
    return tint;
}

// Finds the tiles whose quads may be in view by running the position formulas backwards from the
// visible box. The result may hold some tiles too many, which costs a little drawing but leaves no
// gaps at the edges.
TMXLayer::TileSpan TMXLayer::shownTiles(const Mat4& clipFromLayer) const {
    const auto width = static_cast<long long>(wholeTiles(_layerSize.width));
    const auto height = static_cast<long long>(wholeTiles(_layerSize.height));
    // Starts as the whole layer in every measure: rows, columns, x + y and x - y. Only the two
    // measures that suit the orientation are narrowed below, so the others exclude nothing.
    TileSpan span{0, height - 1, 0, width - 1, 0, width + height - 2, 1 - height, width - 1};
    if (width == 0 || height == 0) return span;
    // Each tile's quad is the tileset's tile size from its corner.
    const Size quad = _tileSet ? _tileSet->_tileSize : _mapTileSize;
    const double tw = _mapTileSize.width, th = _mapTileSize.height, qw = quad.width, qh = quad.height;
    const double w = static_cast<double>(width), h = static_cast<double>(height);
    // The corners' x and y of every tile: x = xk t + xc, y = yk t + yc, t
    // the column (isometric: x - y) and the row (isometric: x + y);
    // hexagonal odd columns drop by half a tile.
    double xk = tw, xc = 0, yk = -th, yc = th * (h - 1), drop = 0;
    long long xFirst = 0, xLast = width - 1, yFirst = 0, yLast = height - 1;
    if (_layerOrientation == TMXOrientationIso) {
        xk = tw / 2, xc = tw / 2 * (w - 1), yk = -th / 2;
        xFirst = 1 - height, yLast = width + height - 2;
    } else if (_layerOrientation == TMXOrientationHex) {
        xk = tw * 3 / 4, drop = std::fabs(th) / 2;
    }
    bool usable = std::isfinite(xk) && std::isfinite(xc) && std::isfinite(yk) && std::isfinite(yc) &&
                  std::isfinite(qw) && std::isfinite(qh);
    for (float e : clipFromLayer.m) usable = usable && std::isfinite(e);
    // The renderer refuses such a layer (or a frame's worth of it) anyway.
    if (!usable) return span;
    const double x0 = xk * static_cast<double>(xFirst) + xc, x1 = xk * static_cast<double>(xLast) + xc;
    const double y0 = yk * static_cast<double>(yFirst) + yc, y1 = yk * static_cast<double>(yLast) + yc;
    // Holds every quad of the layer, with min and max allowing for tile sizes of either sign.
    // Cutting this box to the view gives the part of the layer that shows.
    Box shown{std::min(x0, x1) + std::min(0.0, qw), std::min(y0, y1) - drop + std::min(0.0, qh),
              std::max(x0, x1) + std::max(0.0, qw), std::max(y0, y1) + drop + std::max(0.0, qh)};
    if (!shownPart(clipFromLayer, shown)) return TileSpan{};
    // The corners whose quads reach into the box.
    const auto [xFrom, xTo] =
        spanOf(xk, xc, shown.minX - std::max(0.0, qw), shown.maxX - std::min(0.0, qw), xFirst, xLast);
    // A quad reaches past its corner, so the search starts one quad height below the box: with 32
    // high quads and a lower edge at 100, corners from 68 up count. The drop widens both ends
    // because the linear formula leaves out the shift of odd columns.
    const auto [yFrom, yTo] = spanOf(yk, yc, shown.minY - std::max(0.0, qh) - drop,
                                     shown.maxY - std::min(0.0, qh) + drop, yFirst, yLast);
    // Isometric columns on screen follow x - y and screen rows follow x + y, so the view narrows
    // those instead of the map's own rows and columns.
    if (_layerOrientation == TMXOrientationIso) {
        span.diffFirst = xFrom, span.diffLast = xTo;
        span.sumFirst = yFrom, span.sumLast = yTo;
    } else {
        span.colFirst = xFrom, span.colLast = xTo;
        span.rowFirst = yFrom, span.rowLast = yTo;
    }
    return span;
}

const std::vector<V3F_C4B_T2F_Quad>& TMXLayer::tileQuads(const TileSpan& span) {
    // The colour may have changed since the quads were made.
    if (!_quadsDirty && span == _quadsSpan && _quadsTint == tileTint()) return _tileQuads;
    _quadsTint = tileTint();
    _quadsSpan = span;
    _tileQuads.clear();
    // One more than a frame holds: the renderer refuses them all, saying so.
    constexpr std::size_t kMost = Renderer::kMaxVerticesPerFrame / 4 + 1;
    const auto width = static_cast<long long>(wholeTiles(_layerSize.width));
    for (long long y = span.rowFirst; y <= span.rowLast && _tileQuads.size() < kMost; ++y) {
        // Turns the limits on x + y and x - y into columns of this row. In row 4 of a layer 10
        // wide, sums 6 to 10 and differences -1 to 3 leave columns 3 to 6. A row with no tile in
        // view gets first > last and is skipped.
        const long long first = std::max({span.colFirst, span.sumFirst - y, span.diffFirst + y});
        const long long last = std::min({span.colLast, span.sumLast - y, span.diffLast + y});
        for (long long x = first; x <= last && _tileQuads.size() < kMost; ++x) {
            const long long index = y * width + x;
            const uint32_t tile = _tiles[static_cast<std::size_t>(index)];
            // A tile with a live sprite is left out, as that sprite's quad draws it. If spriteAt
            // finds the sprite was taken away, the tile gets its quad in this same pass.
            if ((tile & kTMXFlippedMask) == 0 || (_tileSprites.count(index) && spriteAt(index))) continue;
            _tileQuads.push_back(quadFor(tile, getPositionAt(Vec2(static_cast<float>(x), static_cast<float>(y)))));
        }
    }
    // Cleared after the loop because spriteAt may have set the flag again, for tiles this list
    // already includes.
    _quadsDirty = false;
    return _tileQuads;
}

void TMXLayer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!drawsInto(renderer)) return;
    // The projection times the layer's transform takes layer coordinates to clip space, so a moved
    // camera or layer gives a new span, and the quads are rebuilt only if that span differs.
    const std::vector<V3F_C4B_T2F_Quad>& tiles = tileQuads(shownTiles(renderer->getQueueProjection() * transform));
    TextureAtlas* atlas = getTextureAtlas();
    // The atlas holds the quads of the child sprites. They are all sent, whatever span of tiles is
    // in view.
    const std::size_t spriteQuads = atlas ? static_cast<std::size_t>(atlas->getTotalQuads()) : 0;
    if (tiles.empty() && spriteQuads == 0) return;
    // Two runs of one material and order: the renderer queues them as one
    // command, drawn in one batch.
    const RenderMaterial material =
        drawMaterial(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, getTexture(), getBlendFunc());
    renderer->addQuads(_globalZOrder, material, tiles.data(), tiles.size(), transform);
    if (spriteQuads) renderer->addQuads(_globalZOrder, material, atlas->getQuads(), spriteQuads, transform);
}

} // namespace cocos2d
