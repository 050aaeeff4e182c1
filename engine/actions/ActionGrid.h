#pragma once

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "math/Rect.h"

namespace cocos2d {

// Actions that distort the grid a node is drawn through.

class GridBase;

// A grid effect of a duration over a grid of cells. The effects themselves
// are not made yet: this base keeps the size and makes the grid they draw
// through.
class GridAction : public ActionInterval {
public:
    bool initWithDuration(float duration, const Size& gridSize);
    const Size& getGridSize() const { return _gridSize; }
    // A new grid of the size, over the grid rectangle; null where the class
    // draws through none, or the size is refused.
    virtual GridBase* getGrid() { return nullptr; }

protected:
    // The grid rectangle of the node grid the action runs on; zero (the
    // window) for another target or none.
    Rect gridRect() const;

    Size _gridSize;
};

// Effects that move the grid's vertices.
class Grid3DAction : public GridAction {
public:
    GridBase* getGrid() override;
    Rect getGridRect() const { return gridRect(); }
};

// Effects that move whole tiles.
class TiledGrid3DAction : public GridAction {
public:
    GridBase* getGrid() override;
};

// Switches the target's grid off.
class StopGrid : public ActionInstant {};

// Lets the next grid action reuse the current grid.
class ReuseGrid : public ActionInstant {};

} // namespace cocos2d
