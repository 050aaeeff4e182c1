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

// Switches off the grid of a grid node target; other targets are left
// alone. Its own reverse.
class StopGrid : public ActionInstant {
public:
    static StopGrid* create();

    StopGrid* clone() const override;
    StopGrid* reverse() const override { return clone(); }
    void update(float time) override;
};

// Lets the grid of a grid node target keep its distorted vertices for
// `times` more grid actions, when the grid is on; other targets are left
// alone. Its own reverse.
class ReuseGrid : public ActionInstant {
public:
    static ReuseGrid* create(int times);
    bool initWithTimes(int times);

    ReuseGrid* clone() const override;
    ReuseGrid* reverse() const override { return clone(); }
    void update(float time) override;

private:
    int _times = 0;
};

} // namespace cocos2d
