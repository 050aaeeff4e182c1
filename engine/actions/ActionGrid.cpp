/*
 * Lends a grid effect the grid it distorts for the length of a run. Starting takes over the node's
 * current grid or installs a new one, and stopping detaches it unless it is still to be reused.
 * The derived classes choose the kind of grid through newGrid, takesGridSize and drawsThrough, and
 * their accessors all work on the one held in _grid. That pointer is retained, so the grid
 * outlives its removal from the node until the action lets go.
 */
#include "actions/ActionGrid.h"

#include <cmath>

#include "2d/Grid.h"
#include "2d/NodeGrid.h"

namespace cocos2d {

GridAction::~GridAction() { safeRelease(_grid); }

bool GridAction::initWithDuration(float duration, const Size& gridSize) {
    if (!takesGridSize(gridSize)) return false;
    // Whole cells, as the grids take them.
    _gridSize = Size(std::floor(gridSize.width), std::floor(gridSize.height));
    return ActionInterval::initWithDuration(duration);
}

bool GridAction::takesGridSize(const Size& size) const { return Grid3D::takesGridSize(size); }

// Before a start each call makes another grid, which is not stored in _grid.
GridBase* GridAction::getGrid() { return _grid ? _grid : newGrid(); }

Rect GridAction::gridRect() const {
    const auto* grid = dynamic_cast<const NodeGrid*>(_target);
    return grid ? grid->getGridRect() : Rect();
}

void GridAction::startWithTarget(Node* target) {
    // The target has to be set first: newGrid below reads it through gridRect.
    ActionInterval::startWithTarget(target);
    // Drops the grid of an earlier run, for an action started again without a stop.
    safeRelease(_grid);
    auto* node = dynamic_cast<NodeGrid*>(target);
    if (!node) return;
    GridBase* current = node->getGrid();
    // A grid is taken over only if it is on, has reuses left, matches in cells and is of a kind
    // the accessors can cast to; failing one of these, it is switched off and replaced.
    if (current && current->isActive() && current->getReuseGrid() > 0 && current->getGridSize().equals(_gridSize) &&
        drawsThrough(current)) {
        current->reuse();
        _grid = current;
    } else {
        if (current) current->setActive(false);
        _grid = newGrid();
        if (!_grid) return;
        node->setGrid(_grid);
        _grid->setActive(true);
    }
    // Both branches arrive here with a grid not yet owned, so this one retain matches the one
    // release made on stop, restart or destruction.
    _grid->retain();
}

void GridAction::stop() {
    if (_grid) {
        auto* node = dynamic_cast<NodeGrid*>(_target);
        // A grid another effect has taken over since is not this one's to end.
        if (node && node->getGrid() == _grid && _grid->getReuseGrid() <= 0) {
            _grid->setActive(false);
            node->setGrid(nullptr);
        }
        safeRelease(_grid);
    }
    // Comes last because the code above still needs _target.
    ActionInterval::stop();
}

// Grid3DAction.

GridBase* Grid3DAction::newGrid() const { return Grid3D::create(_gridSize, gridRect()); }

bool Grid3DAction::drawsThrough(const GridBase* grid) const { return dynamic_cast<const Grid3D*>(grid) != nullptr; }

// The running grid is always of the action's kind, made by newGrid or taken
// over once drawsThrough accepted it, so the per-vertex accessors need not
// check its type.

Rect GridAction::runningRect() const { return _grid ? _grid->getGridRect() : gridRect(); }

Rect Grid3DAction::getGridRect() const { return runningRect(); }

Vec3 Grid3DAction::getVertex(const Vec2& position) const {
    auto* grid = static_cast<const Grid3D*>(runningGrid());
    return grid ? grid->getVertex(position) : Vec3();
}

Vec3 Grid3DAction::getOriginalVertex(const Vec2& position) const {
    auto* grid = static_cast<const Grid3D*>(runningGrid());
    return grid ? grid->getOriginalVertex(position) : Vec3();
}

void Grid3DAction::setVertex(const Vec2& position, const Vec3& vertex) {
    if (auto* grid = static_cast<Grid3D*>(runningGrid())) grid->setVertex(position, vertex);
}

// TiledGrid3DAction.

GridBase* TiledGrid3DAction::newGrid() const { return TiledGrid3D::create(_gridSize, gridRect()); }

bool TiledGrid3DAction::takesGridSize(const Size& size) const { return TiledGrid3D::takesGridSize(size); }

bool TiledGrid3DAction::drawsThrough(const GridBase* grid) const {
    return dynamic_cast<const TiledGrid3D*>(grid) != nullptr;
}

Quad3 TiledGrid3DAction::getTile(const Vec2& position) const {
    auto* grid = static_cast<const TiledGrid3D*>(runningGrid());
    return grid ? grid->getTile(position) : Quad3();
}

Quad3 TiledGrid3DAction::getOriginalTile(const Vec2& position) const {
    auto* grid = static_cast<const TiledGrid3D*>(runningGrid());
    return grid ? grid->getOriginalTile(position) : Quad3();
}

void TiledGrid3DAction::setTile(const Vec2& position, const Quad3& coords) {
    if (auto* grid = static_cast<TiledGrid3D*>(runningGrid())) grid->setTile(position, coords);
}

// Works from the original tile, so it undoes a hide or a move alike.
void TiledGrid3DAction::showTile(const Vec2& position) { setTile(position, getOriginalTile(position)); }

void TiledGrid3DAction::hideTile(const Vec2& position) { setTile(position, Quad3()); }

unsigned int TiledGrid3DAction::tileCount() const {
    // Whole cells: sizes are checked when the action is initialised.
    return static_cast<unsigned int>(_gridSize.width) * static_cast<unsigned int>(_gridSize.height);
}

bool TiledGrid3DAction::isTile(const Vec2& position) const {
    // The upper bounds are exclusive: in a grid of 4 by 3, (3, 2) is a tile and (4, 0) is not.
    return position.x >= 0 && position.y >= 0 && position.x < _gridSize.width && position.y < _gridSize.height;
}

} // namespace cocos2d
