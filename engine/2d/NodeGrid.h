#pragma once

#include <cstdint>
#include <vector>

#include "2d/Node.h"

namespace cocos2d {

class GridBase;

// A node whose target is drawn through a grid, optionally only inside a
// grid rectangle. It retains its target and its grid; the target may not
// hold the node (be it, an ancestor, or hold it through a stencil or a
// target of its own), which would keep both for ever. While
// its grid is active, its children are drawn into the grid's render target
// and that is drawn through the grid's vertices.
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

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;
    void visitEnd(Renderer* renderer) override;

protected:
    bool isSomeNodesParent() const override { return Node::isSomeNodesParent() || _gridTarget; }

private:
    // The grids each open visit captures into (null: drawn plainly), so
    // that a grid changed by a child's visit still closes its own capture.
    std::vector<GridBase*> _captures;
    Node* _gridTarget = nullptr;
    GridBase* _nodeGrid = nullptr;
    Rect _gridRect;
};

} // namespace cocos2d
