#pragma once

#include "2d/Node.h"

namespace cocos2d {

class GridBase;

// A node whose target is drawn through a grid, optionally only inside a
// grid rectangle. It retains its target and its grid; neither may be the
// node itself or one of its ancestors, which would hold it for ever.
class NodeGrid : public Node {
public:
    static NodeGrid* create();
    static NodeGrid* create(const Rect& rect);

    NodeGrid() = default;
    ~NodeGrid() override;

    GridBase* getGrid() { return _nodeGrid; }
    const GridBase* getGrid() const { return _nodeGrid; }
    // Null takes the grid away.
    void setGrid(GridBase* grid);
    Node* getTarget() const { return _gridTarget; }
    // Null takes the target away.
    void setTarget(Node* target);
    const Rect& getGridRect() const { return _gridRect; }
    void setGridRect(const Rect& rect) { _gridRect = rect; }

private:
    Node* _gridTarget = nullptr;
    GridBase* _nodeGrid = nullptr;
    Rect _gridRect;
};

} // namespace cocos2d
