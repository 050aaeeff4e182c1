#pragma once

#include <cstddef>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "math/Geometry.h"

namespace cocos2d {

class Node;
class Renderer;
class RenderTexture;
class Texture2D;

// The off-screen grids that grid actions distort: whole cells laid over a
// rectangle of the screen, `step` points apart. A grid node with an active
// grid draws its children into the grid's render target (capture) and then
// that texture through the grid's vertices (mesh). The script-visible
// drawing hooks (beforeDraw, blit ...) do nothing: the grid node draws.
//
// A grid size is a number of cells each way: at least one, with no more
// vertices than 16-bit indices reach (kMaxVertices); fractions of a cell are
// dropped. Any other size (NaN, negative, infinite, too large) is refused:
// the initialisers return false, create gives null, setGridSize keeps the
// size it had, and no buffer is ever sized from it.
class GridBase : public Ref {
public:
    static constexpr std::size_t kMaxVertices = 65536;

    static GridBase* create(const Size& gridSize);
    static GridBase* create(const Size& gridSize, Texture2D* texture, bool flipped);
    // The vertices of a grid of corners and of a grid of tiles with these cells.
    static std::size_t cornerCount(std::size_t columns, std::size_t rows) { return (columns + 1) * (rows + 1); }
    static std::size_t tileVertexCount(std::size_t columns, std::size_t rows) { return 4 * columns * rows; }
    // Whether a grid whose vertices `count` gives takes `size`, and its whole cells.
    static bool cellsOf(const Size& size, std::size_t (*count)(std::size_t, std::size_t), Size* cells);

    GridBase() = default;
    ~GridBase() override;

    // A zero rectangle stands for the window. The step divides the
    // rectangle into the cells, and the vertices are laid out. The texture
    // (null allowed) is retained.
    bool initWithSize(const Size& gridSize);
    bool initWithSize(const Size& gridSize, const Rect& rect);
    bool initWithSize(const Size& gridSize, Texture2D* texture, bool flipped);
    bool initWithSize(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect);

    bool isActive() const { return _active; }
    void setActive(bool active) { _active = active; }
    // How many more times reuse() keeps the distorted vertices.
    int getReuseGrid() const { return _reuseGrid; }
    void setReuseGrid(int reuseGrid) { _reuseGrid = reuseGrid; }
    bool isTextureFlipped() const { return _isTextureFlipped; }
    void setTextureFlipped(bool flipped) { _isTextureFlipped = flipped; }

    // The setters store; calculateVertexPoints lays the vertices out anew.
    const Size& getGridSize() const { return _gridSize; }
    void setGridSize(const Size& gridSize);
    const Vec2& getStep() const { return _step; }
    void setStep(const Vec2& step) { _step = step; }
    const Rect& getGridRect() const { return _gridRect; }
    void setGridRect(const Rect& rect) {
        _gridRect = rect;
        _meshDirty = true;
    }

    // Drawing hooks, called around the target's drawing.
    virtual void beforeDraw() {}
    virtual void afterDraw(Node* target) { (void)target; }
    virtual void beforeBlit() {}
    virtual void afterBlit() {}
    virtual void blit() {}
    virtual void set2DProjection() {}

    // Lays the vertices out from the size, step and rectangle; a plain grid
    // has none.
    virtual void calculateVertexPoints() {}
    // While the reuse count is positive, makes the distorted vertices the
    // originals and counts one use down; a plain grid has no vertices.
    virtual void reuse() {}

    // Capturing: opens the grid's render target (made on first use, the
    // grid rectangle's size) in `renderer`, projected so that the scene's
    // grid rectangle fills it. False when there is nothing to draw into
    // (no GL context, a rectangle of no pixels or too many).
    bool beginCapture(Renderer* renderer, float globalZ);
    // The captured texture (rows bottom to top), null before a capture.
    Texture2D* getCaptureTexture() const;
    // The triangles that show the capture through the current vertices, in
    // scene coordinates, white; empty for a plain grid. Kept between frames:
    // a moved vertex is written into it as it moves, and it is made again
    // only after a new layout, size or rectangle.
    struct Mesh {
        std::vector<V3F_C4B_T2F> vertices;
        std::vector<uint32_t> indices;
    };
    const Mesh& mesh();

protected:
    // A grid's elements (vertices or tiles) at the whole positions of a
    // lattice, kept column by column, with the originals they were laid out
    // as. Positions outside the lattice read as zero and are not written.
    template <class T>
    class Lattice {
    public:
        // `at(x, y)` gives the element at each position.
        template <class At>
        void layOut(std::size_t wide, std::size_t high, At at) {
            if (wide == 0 || high == 0) wide = high = 0;
            _wide = wide;
            _high = high;
            _current.assign(wide * high, T());
            for (std::size_t x = 0; x < wide; ++x)
                for (std::size_t y = 0; y < high; ++y) _current[x * high + y] = at(x, y);
            _original = _current;
        }
        T get(const Vec2& pos) const { return read(_current, pos); }
        T getOriginal(const Vec2& pos) const { return read(_original, pos); }
        // The element's index, or past the end when outside.
        std::size_t set(const Vec2& pos, const T& value) {
            std::size_t index = indexOf(pos);
            if (index < _current.size()) _current[index] = value;
            return index;
        }
        // The current elements become the originals.
        void keepCurrent() { _original = _current; }
        // Whether the lattice was laid out at this size.
        bool spans(std::size_t wide, std::size_t high) const { return _wide == wide && _high == high; }

    private:
        // Past the end for a position outside; NaN fails every comparison.
        std::size_t indexOf(const Vec2& pos) const {
            if (!(pos.x >= 0 && pos.y >= 0 && pos.x < static_cast<float>(_wide) && pos.y < static_cast<float>(_high)))
                return _current.size();
            return static_cast<std::size_t>(pos.x) * _high + static_cast<std::size_t>(pos.y);
        }
        T read(const std::vector<T>& elements, const Vec2& pos) const {
            std::size_t index = indexOf(pos);
            return index < elements.size() ? elements[index] : T();
        }

        std::vector<T> _current;
        std::vector<T> _original;
        std::size_t _wide = 0;
        std::size_t _high = 0;
    };

    // The vertices of a grid of this kind with these cells: one per corner.
    virtual std::size_t vertexCount(std::size_t columns, std::size_t rows) const;
    // Makes the mesh from the elements; a plain grid has none. Whether the
    // elements' lattice was laid out at the grid's size: one that was not
    // numbers its elements unlike the mesh, which is then made again at each
    // use instead of having single vertices moved.
    virtual bool buildMesh(Mesh& mesh) const {
        mesh.vertices.clear();
        mesh.indices.clear();
        return true;
    }
    // Moves the mesh's vertex `index` (as buildMesh numbers them) to
    // `position`, unless the whole mesh is to be made again anyway.
    void moveMeshVertex(std::size_t index, const Vec3& position) {
        if (!_meshDirty && index < _mesh.vertices.size()) _mesh.vertices[index].vertices = position;
    }
    // The whole cells of `size` when it is one this grid takes.
    bool takesSize(const Size& size, Size* cells) const;
    // The whole cells of the grid size; none before a size is taken.
    std::size_t columns() const { return static_cast<std::size_t>(_gridSize.width); }
    std::size_t rows() const { return static_cast<std::size_t>(_gridSize.height); }
    // What reuse does with a grid's elements.
    template <class T>
    void reuseLattice(Lattice<T>& lattice) {
        if (_reuseGrid <= 0) return;
        lattice.keepCurrent();
        --_reuseGrid;
        // The texture coordinates follow the originals.
        _meshDirty = true;
    }

    Size _gridSize;
    Rect _gridRect;
    Vec2 _step;
    // A texture coordinate of the capture for a point of the grid rectangle.
    Tex2F captureCoords(const Vec3& original) const;

    Texture2D* _texture = nullptr;
    RenderTexture* _capture = nullptr;
    bool _active = false;
    bool _isTextureFlipped = false;
    int _reuseGrid = 0;
    Mesh _mesh;
    bool _meshDirty = true;
};

// A grid whose corners move one by one: (columns + 1) x (rows + 1) vertices,
// addressed by their whole grid point (x, y), 0 to the grid size inclusive.
class Grid3D : public GridBase {
public:
    static Grid3D* create(const Size& gridSize);
    static Grid3D* create(const Size& gridSize, const Rect& rect);
    static Grid3D* create(const Size& gridSize, Texture2D* texture, bool flipped);
    static Grid3D* create(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect);

    // Zero outside the grid's vertices.
    Vec3 getVertex(const Vec2& pos) const;
    Vec3 getOriginalVertex(const Vec2& pos) const;
    // Ignored outside the grid's vertices.
    void setVertex(const Vec2& pos, const Vec3& vertex);

    static bool takesGridSize(const Size& size) {
        Size cells;
        return cellsOf(size, cornerCount, &cells);
    }

    bool getNeedDepthTestForBlit() const { return _needDepthTestForBlit; }
    void setNeedDepthTestForBlit(bool needDepthTest) { _needDepthTestForBlit = needDepthTest; }

    void calculateVertexPoints() override;
    void reuse() override;

protected:
    bool buildMesh(Mesh& mesh) const override;

private:
    Lattice<Vec3> _vertices;
    bool _needDepthTestForBlit = false;
};

// A grid whose cells move as tiles: four vertices per cell, addressed by
// the cell's whole position (x, y), 0 up to the grid size.
class TiledGrid3D : public GridBase {
public:
    static TiledGrid3D* create(const Size& gridSize);
    static TiledGrid3D* create(const Size& gridSize, const Rect& rect);
    static TiledGrid3D* create(const Size& gridSize, Texture2D* texture, bool flipped);
    static TiledGrid3D* create(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect);

    // Zero outside the grid's cells.
    Quad3 getTile(const Vec2& pos) const;
    Quad3 getOriginalTile(const Vec2& pos) const;
    // Ignored outside the grid's cells.
    void setTile(const Vec2& pos, const Quad3& coords);

    static bool takesGridSize(const Size& size) {
        Size cells;
        return cellsOf(size, tileVertexCount, &cells);
    }

    void calculateVertexPoints() override;
    void reuse() override;

protected:
    std::size_t vertexCount(std::size_t columns, std::size_t rows) const override;
    bool buildMesh(Mesh& mesh) const override;

private:
    Lattice<Quad3> _tiles;
};

} // namespace cocos2d
