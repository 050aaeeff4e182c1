#pragma once

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Types.h"
#include "math/Rect.h"

namespace cocos2d {

// Actions that distort the grid a node is drawn through.

class GridBase;
class NodeGrid;

// A grid effect of a duration over a grid of cells. Started on a grid node
// it gives the node a grid of its size (the node's current one instead
// while that grid's reuse count is positive), moves the grid's vertices or
// tiles as its time goes, and takes the grid away when it stops, unless the
// grid's reuse count is positive then. On any other target it only runs its
// time: reading vertices or tiles gives zero and writing them does nothing.
class GridAction : public ActionInterval {
public:
    ~GridAction() override;

    // False for a grid size that the action's kind of grid refuses.
    bool initWithDuration(float duration, const Size& gridSize);
    const Size& getGridSize() const { return _gridSize; }
    // The grid the action draws through while it runs on a grid node;
    // otherwise a new grid of its size over the target's grid rectangle, or
    // null where the class draws through none or the size is refused.
    virtual GridBase* getGrid();

    void startWithTarget(Node* target) override;
    void stop() override;

protected:
    // A new grid of the class's kind, or null.
    virtual GridBase* newGrid() const { return nullptr; }
    // Whether the class's kind of grid takes `size`, and is `grid`'s kind.
    virtual bool takesGridSize(const Size& size) const;
    virtual bool drawsThrough(const GridBase* /*grid*/) const { return false; }
    // The grid rectangle of the node grid the action runs on; zero (the
    // window) for another target or none.
    Rect gridRect() const;
    // The running grid (null off a grid node), and its rectangle (else
    // the target's grid rectangle).
    GridBase* runningGrid() const { return _grid; }
    Rect runningRect() const;

    Size _gridSize;

private:
    GridBase* _grid = nullptr;
};

// Effects that move the grid's vertices, addressed by their whole grid
// point.
class Grid3DAction : public GridAction {
public:
    Rect getGridRect() const;
    Vec3 getVertex(const Vec2& position) const;
    Vec3 getOriginalVertex(const Vec2& position) const;
    void setVertex(const Vec2& position, const Vec3& vertex);

protected:
    GridBase* newGrid() const override;
    bool drawsThrough(const GridBase* grid) const override;
};

// Effects that move whole tiles, addressed by their cell.
class TiledGrid3DAction : public GridAction {
public:
    Quad3 getTile(const Vec2& position) const;
    Quad3 getOriginalTile(const Vec2& position) const;
    void setTile(const Vec2& position, const Quad3& coords);

protected:
    GridBase* newGrid() const override;
    bool takesGridSize(const Size& size) const override;
    bool drawsThrough(const GridBase* grid) const override;
    // The tile back at its place, and the tile gone (drawn as nothing).
    void showTile(const Vec2& position);
    void hideTile(const Vec2& position);
    // The cells of the grid size, and whether `position` names one.
    unsigned int tileCount() const;
    bool isTile(const Vec2& position) const;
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
