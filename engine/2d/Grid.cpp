#include "2d/Grid.h"

#include "base/Director.h"
#include "renderer/Texture2D.h"

namespace cocos2d {

namespace {

template <class Grid, class... Args>
Grid* createGrid(const Args&... args) {
    return createAutoreleased<Grid>([&](Grid* grid) { return grid->initWithSize(args...); });
}

} // namespace

// GridBase.

GridBase* GridBase::create(const Size& gridSize) { return createGrid<GridBase>(gridSize); }

GridBase* GridBase::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    return createGrid<GridBase>(gridSize, texture, flipped);
}

GridBase::~GridBase() { safeRelease(_texture); }

bool GridBase::initWithSize(const Size& gridSize) { return initWithSize(gridSize, nullptr, false, Rect::ZERO); }

bool GridBase::initWithSize(const Size& gridSize, const Rect& rect) {
    return initWithSize(gridSize, nullptr, false, rect);
}

bool GridBase::initWithSize(const Size& gridSize, Texture2D* texture, bool flipped) {
    return initWithSize(gridSize, texture, flipped, Rect::ZERO);
}

bool GridBase::initWithSize(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect) {
    Size cells;
    if (!takesSize(gridSize, &cells)) return false;
    _gridSize = cells;
    retainAssign(_texture, texture);
    _isTextureFlipped = flipped;
    _active = false;
    _reuseGrid = 0;
    if (rect.equals(Rect::ZERO)) {
        const Size& window = Director::getInstance()->getWinSize();
        _gridRect = Rect(0, 0, window.width, window.height);
    } else {
        _gridRect = rect;
    }
    _step.set(_gridRect.size.width / cells.width, _gridRect.size.height / cells.height);
    calculateVertexPoints();
    return true;
}

void GridBase::setGridSize(const Size& gridSize) {
    Size cells;
    if (takesSize(gridSize, &cells)) _gridSize = cells;
}

std::size_t GridBase::vertexCount(std::size_t columns, std::size_t rows) const { return (columns + 1) * (rows + 1); }

bool GridBase::takesSize(const Size& size, Size* cells) const {
    // Bounded before the conversion, which is undefined for NaN and for
    // numbers beyond the target type.
    constexpr auto kMax = static_cast<float>(kMaxVertices);
    if (!(size.width >= 1 && size.height >= 1 && size.width <= kMax && size.height <= kMax)) return false;
    auto columns = static_cast<std::size_t>(size.width);
    auto rows = static_cast<std::size_t>(size.height);
    if (vertexCount(columns, rows) > kMaxVertices) return false;
    *cells = Size(static_cast<float>(columns), static_cast<float>(rows));
    return true;
}

// Grid3D.

Grid3D* Grid3D::create(const Size& gridSize) { return createGrid<Grid3D>(gridSize); }

Grid3D* Grid3D::create(const Size& gridSize, const Rect& rect) { return createGrid<Grid3D>(gridSize, rect); }

Grid3D* Grid3D::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    return createGrid<Grid3D>(gridSize, texture, flipped);
}

Grid3D* Grid3D::create(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect) {
    return createGrid<Grid3D>(gridSize, texture, flipped, rect);
}

void Grid3D::calculateVertexPoints() {
    // A size never taken has no cells, and so no corners.
    std::size_t wide = columns() ? columns() + 1 : 0, high = rows() ? rows() + 1 : 0;
    _vertices.layOut(wide, high, [this](std::size_t x, std::size_t y) {
        return Vec3(_gridRect.origin.x + static_cast<float>(x) * _step.x,
                    _gridRect.origin.y + static_cast<float>(y) * _step.y, 0.0f);
    });
}

Vec3 Grid3D::getVertex(const Vec2& pos) const { return _vertices.get(pos); }

Vec3 Grid3D::getOriginalVertex(const Vec2& pos) const { return _vertices.getOriginal(pos); }

void Grid3D::setVertex(const Vec2& pos, const Vec3& vertex) { _vertices.set(pos, vertex); }

void Grid3D::reuse() { reuseLattice(_vertices); }

// TiledGrid3D.

TiledGrid3D* TiledGrid3D::create(const Size& gridSize) { return createGrid<TiledGrid3D>(gridSize); }

TiledGrid3D* TiledGrid3D::create(const Size& gridSize, const Rect& rect) {
    return createGrid<TiledGrid3D>(gridSize, rect);
}

TiledGrid3D* TiledGrid3D::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    return createGrid<TiledGrid3D>(gridSize, texture, flipped);
}

TiledGrid3D* TiledGrid3D::create(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect) {
    return createGrid<TiledGrid3D>(gridSize, texture, flipped, rect);
}

std::size_t TiledGrid3D::vertexCount(std::size_t columns, std::size_t rows) const { return 4 * columns * rows; }

void TiledGrid3D::calculateVertexPoints() {
    _tiles.layOut(columns(), rows(), [this](std::size_t x, std::size_t y) {
        float left = _gridRect.origin.x + static_cast<float>(x) * _step.x;
        float bottom = _gridRect.origin.y + static_cast<float>(y) * _step.y;
        float right = left + _step.x, top = bottom + _step.y;
        return Quad3{Vec3(left, bottom, 0.0f), Vec3(right, bottom, 0.0f), Vec3(left, top, 0.0f),
                     Vec3(right, top, 0.0f)};
    });
}

Quad3 TiledGrid3D::getTile(const Vec2& pos) const { return _tiles.get(pos); }

Quad3 TiledGrid3D::getOriginalTile(const Vec2& pos) const { return _tiles.getOriginal(pos); }

void TiledGrid3D::setTile(const Vec2& pos, const Quad3& coords) { _tiles.set(pos, coords); }

void TiledGrid3D::reuse() { reuseLattice(_tiles); }

} // namespace cocos2d
