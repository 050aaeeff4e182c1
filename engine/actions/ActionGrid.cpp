#include "actions/ActionGrid.h"

#include "2d/Grid.h"
#include "2d/NodeGrid.h"

namespace cocos2d {

bool GridAction::initWithDuration(float duration, const Size& gridSize) {
    _gridSize = gridSize;
    return ActionInterval::initWithDuration(duration);
}

Rect GridAction::gridRect() const {
    const auto* grid = dynamic_cast<const NodeGrid*>(_target);
    return grid ? grid->getGridRect() : Rect();
}

GridBase* Grid3DAction::getGrid() { return Grid3D::create(_gridSize, gridRect()); }

GridBase* TiledGrid3DAction::getGrid() { return TiledGrid3D::create(_gridSize, gridRect()); }

} // namespace cocos2d
