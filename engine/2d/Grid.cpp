/*
 * Builds the grids whose corners or tiles can be moved, and the triangles that show a captured
 * picture through them. Initialising checks the size, stores rectangle and step, then calls the
 * virtual layout, which fills a lattice holding current and original positions. Moving a vertex or
 * tile changes the current position only. The mesh takes its positions from the current elements
 * and its texture coordinates from the originals, and that difference is the visible distortion. A
 * shared dirty flag decides whether the cached mesh is returned or built again.
 */
#include "2d/Grid.h"

#include <GL/glew.h>

#include <cmath>
#include <utility>

#include "2d/Director.h"
#include "2d/RenderTexture.h"
#include "2d/Sprite.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

namespace cocos2d {

namespace {

template <class Grid, class... Args>
Grid* createGrid(const Args&... args) {
    // The argument types pick the initWithSize overload, so one helper serves the create functions
    // of all three grid classes.
    return createAutoreleased<Grid>([&](Grid* grid) { return grid->initWithSize(args...); });
}

} // namespace

// GridBase.

GridBase* GridBase::create(const Size& gridSize) { return createGrid<GridBase>(gridSize); }

GridBase* GridBase::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    return createGrid<GridBase>(gridSize, texture, flipped);
}

// Gives back the texture held since initialisation and the render target retained in beginCapture.
GridBase::~GridBase() {
    safeRelease(_texture);
    safeRelease(_capture);
}

bool GridBase::initWithSize(const Size& gridSize) { return initWithSize(gridSize, nullptr, false, Rect::ZERO); }

bool GridBase::initWithSize(const Size& gridSize, const Rect& rect) {
    return initWithSize(gridSize, nullptr, false, rect);
}

bool GridBase::initWithSize(const Size& gridSize, Texture2D* texture, bool flipped) {
    return initWithSize(gridSize, texture, flipped, Rect::ZERO);
}

bool GridBase::initWithSize(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect) {
    Size cells;
    // Checked before any member changes, so a refused size leaves the grid as it was.
    if (!takesSize(gridSize, &cells)) return false;
    _gridSize = cells;
    retainAssign(_texture, texture);
    _isTextureFlipped = flipped;
    _active = false;
    _reuseGrid = 0;
    if (rect.equals(Rect::ZERO)) {
        // The window size is read once here; a later change of window does not move the grid.
        const Size& window = Director::getInstance()->getWinSize();
        _gridRect = Rect(0, 0, window.width, window.height);
    } else {
        _gridRect = rect;
    }
    // The whole cells are at least 1 each way, so this never divides by zero. A 480 x 320
    // rectangle with 16 x 10 cells gives a step of 30 x 32.
    _step.set(_gridRect.size.width / cells.width, _gridRect.size.height / cells.height);
    // Virtual, so each kind of grid fills its own lattice. It must come last because it reads the
    // size, rectangle and step set above.
    calculateVertexPoints();
    return true;
}

void GridBase::setGridSize(const Size& gridSize) {
    Size cells;
    if (!takesSize(gridSize, &cells)) return;
    _gridSize = cells;
    // Step and lattice keep their old layout until calculateVertexPoints runs. Meanwhile buildMesh
    // finds that lattice and size disagree, unless the cell counts are unchanged.
    _meshDirty = true;
}

const GridBase::Mesh& GridBase::mesh() {
    // A build that returns false leaves the flag set, so the next call builds again. Callers get a
    // reference to the one cached mesh, whose contents change with later moves and builds.
    if (_meshDirty) _meshDirty = !buildMesh(_mesh);
    return _mesh;
}

std::size_t GridBase::vertexCount(std::size_t columns, std::size_t rows) const { return cornerCount(columns, rows); }

bool GridBase::cellsOf(const Size& size, std::size_t (*count)(std::size_t, std::size_t), Size* cells) {
    // Bounded before the conversion, which is undefined for NaN and for
    // numbers beyond the target type.
    constexpr auto kMax = static_cast<float>(kMaxVertices);
    // Written as a negated conjunction so that NaN, which fails every comparison, is refused too.
    if (!(size.width >= 1 && size.height >= 1 && size.width <= kMax && size.height <= kMax)) return false;
    auto columns = static_cast<std::size_t>(size.width);
    auto rows = static_cast<std::size_t>(size.height);
    // For corners, 255 x 255 cells give exactly 65536 vertices and pass, while 256 x 255 give
    // 65792 and fail. A size of 10.7 x 5.2 passes as 10 x 5.
    if (count(columns, rows) > kMaxVertices) return false;
    *cells = Size(static_cast<float>(columns), static_cast<float>(rows));
    return true;
}

// The corner count is tested first, then the count of the actual kind of grid. 200 x 200 cells
// have 40401 corners and pass the first test, but a tiled grid needs 160000 vertices and refuses
// them. The second test can fail after `cells` is written, so callers use it only on true.
bool GridBase::takesSize(const Size& size, Size* cells) const {
    if (!cellsOf(size, cornerCount, cells)) return false;
    return vertexCount(static_cast<std::size_t>(cells->width), static_cast<std::size_t>(cells->height)) <=
           kMaxVertices;
}

// On true the target is left open in the renderer, and the caller has to end it.
bool GridBase::beginCapture(Renderer* renderer, float globalZ) {
    if (!renderer || !renderer->isActive()) return false;
    const Size& size = _gridRect.size;
    const float maxSide = static_cast<float>(RenderTexture::kMaxSide);
    if (!(size.width >= 1 && size.height >= 1 && size.width <= maxSide && size.height <= maxSide)) return false;
    // Rounded up so a fractional last pixel still has room: a width of 100.5 needs a target 101
    // wide.
    const int width = static_cast<int>(std::ceil(size.width));
    const int height = static_cast<int>(std::ceil(size.height));
    // The target is kept between captures and replaced only when its pixel size no longer matches
    // the rectangle.
    if (!_capture || _capture->getPixelsWide() != width || _capture->getPixelsHigh() != height) {
        safeRelease(_capture);
        _capture = RenderTexture::create(width, height);
        if (!_capture) return false;
        _capture->retain();
    }
    if (_capture->getFramebuffer() == 0) return false;
    // The scene's grid rectangle onto the whole target.
    Mat4 shift;
    // Moves the rectangle's origin to (0, 0) before the projection applies; with an origin of
    // (100, 50), the scene point (150, 50) lands at (50, 0). The clear to transparent keeps
    // undrawn parts of the capture see-through.
    Mat4::createTranslation(-_gridRect.origin.x, -_gridRect.origin.y, 0.0f, &shift);
    renderer->beginRenderTarget(globalZ, _capture->getFramebuffer(), width, height,
                                Renderer::targetProjection(width, height) * shift,
                                Renderer::TargetClear{GL_COLOR_BUFFER_BIT, Color4F(0, 0, 0, 0)});
    return true;
}

Texture2D* GridBase::getCaptureTexture() const {
    return _capture && _capture->getSprite() ? _capture->getSprite()->getTexture() : nullptr;
}

// With an origin of 100 and a width of 200, x = 150 gives u = 0.25. Nothing is clamped, so a point
// outside the rectangle falls outside 0 to 1; a side of no length gives 0.
Tex2F GridBase::captureCoords(const Vec3& original) const {
    // The target's rows run bottom to top, as the scene's y does.
    const float u = _gridRect.size.width > 0 ? (original.x - _gridRect.origin.x) / _gridRect.size.width : 0.0f;
    const float v = _gridRect.size.height > 0 ? (original.y - _gridRect.origin.y) / _gridRect.size.height : 0.0f;
    return Tex2F(u, v);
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
    // Laying out sets current and original positions alike, which discards any earlier distortion.
    // 4 x 3 cells make 5 x 4 corners.
    _vertices.layOut(wide, high, [this](std::size_t x, std::size_t y) {
        return Vec3(_gridRect.origin.x + static_cast<float>(x) * _step.x,
                    _gridRect.origin.y + static_cast<float>(y) * _step.y, 0.0f);
    });
    _meshDirty = true;
}

Vec3 Grid3D::getVertex(const Vec2& pos) const { return _vertices.get(pos); }

Vec3 Grid3D::getOriginalVertex(const Vec2& pos) const { return _vertices.getOriginal(pos); }

// The mesh numbers its vertices as the lattice does.
void Grid3D::setVertex(const Vec2& pos, const Vec3& vertex) {
    // For a position outside, the index equals the lattice's element count. A mesh that is not
    // dirty has just as many vertices, so the move below is ignored as well.
    const std::size_t index = _vertices.set(pos, vertex);
    moveMeshVertex(index, vertex);
}

// Afterwards current and original positions match, so the capture appears undistorted until
// vertices move again.
void Grid3D::reuse() { reuseLattice(_vertices); }

bool Grid3D::buildMesh(Mesh& mesh) const {
    std::vector<V3F_C4B_T2F>& vertices = mesh.vertices;
    std::vector<uint32_t>& indices = mesh.indices;
    vertices.clear();
    indices.clear();
    const std::size_t wide = columns() ? columns() + 1 : 0, high = rows() ? rows() + 1 : 0;
    for (std::size_t x = 0; x < wide; ++x)
        for (std::size_t y = 0; y < high; ++y) {
            const Vec2 pos(static_cast<float>(x), static_cast<float>(y));
            vertices.push_back(V3F_C4B_T2F{_vertices.get(pos), Color4B::WHITE, captureCoords(_vertices.getOriginal(pos))});
        }
    for (std::size_t x = 0; x < columns(); ++x)
        for (std::size_t y = 0; y < rows(); ++y) {
            // Corners run up each column, so the next one up is 1 further and the next column
            // `high` further. With 3 rows (`high` 4), cell (1, 2) has bl 6, tl 7, br 10 and tr 11.
            // Both triangles wind counter-clockwise.
            const auto bl = static_cast<uint32_t>(x * high + y), tl = bl + 1;
            const auto br = static_cast<uint32_t>(bl + high), tr = br + 1;
            indices.insert(indices.end(), {bl, br, tl, tl, br, tr});
        }
    return _vertices.spans(wide, high);
}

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

// Neighbouring tiles share no vertices, so they can move apart. This count is what takesSize
// checks: 128 x 128 cells just fit.
std::size_t TiledGrid3D::vertexCount(std::size_t columns, std::size_t rows) const {
    return tileVertexCount(columns, rows);
}

void TiledGrid3D::calculateVertexPoints() {
    _tiles.layOut(columns(), rows(), [this](std::size_t x, std::size_t y) {
        float left = _gridRect.origin.x + static_cast<float>(x) * _step.x;
        float bottom = _gridRect.origin.y + static_cast<float>(y) * _step.y;
        float right = left + _step.x, top = bottom + _step.y;
        return Quad3{Vec3(left, bottom, 0.0f), Vec3(right, bottom, 0.0f), Vec3(left, top, 0.0f),
                     Vec3(right, top, 0.0f)};
    });
    _meshDirty = true;
}

Quad3 TiledGrid3D::getTile(const Vec2& pos) const { return _tiles.get(pos); }

Quad3 TiledGrid3D::getOriginalTile(const Vec2& pos) const { return _tiles.getOriginal(pos); }

// The mesh holds each tile's four corners in a row, tiles numbered as the
// lattice numbers them.
void TiledGrid3D::setTile(const Vec2& pos, const Quad3& coords) {
    // With 3 rows, tile (2, 1) is number 7 and owns mesh vertices 28 to 31. The corner order bl,
    // br, tl, tr must stay the same as in buildMesh, or the wrong corners would move.
    const std::size_t first = _tiles.set(pos, coords) * 4;
    moveMeshVertex(first, coords.bl);
    moveMeshVertex(first + 1, coords.br);
    moveMeshVertex(first + 2, coords.tl);
    moveMeshVertex(first + 3, coords.tr);
}

void TiledGrid3D::reuse() { reuseLattice(_tiles); }

bool TiledGrid3D::buildMesh(Mesh& mesh) const {
    std::vector<V3F_C4B_T2F>& vertices = mesh.vertices;
    std::vector<uint32_t>& indices = mesh.indices;
    vertices.clear();
    indices.clear();
    for (std::size_t x = 0; x < columns(); ++x)
        for (std::size_t y = 0; y < rows(); ++y) {
            const Vec2 pos(static_cast<float>(x), static_cast<float>(y));
            const Quad3 now = _tiles.get(pos), was = _tiles.getOriginal(pos);
            // Taken before the four corners are pushed, so it is the index of bl; the second tile
            // gets the indices 4, 5, 6 and 6, 5, 7.
            const auto first = static_cast<uint32_t>(vertices.size());
            for (auto [corner, original] : {std::pair{now.bl, was.bl}, std::pair{now.br, was.br},
                                            std::pair{now.tl, was.tl}, std::pair{now.tr, was.tr}})
                vertices.push_back(V3F_C4B_T2F{corner, Color4B::WHITE, captureCoords(original)});
            indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
        }
    // False after a size change without a new layout, which keeps setTile from moving single
    // vertices in a mesh numbered differently.
    return _tiles.spans(columns(), rows());
}

} // namespace cocos2d
