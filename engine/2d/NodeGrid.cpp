#include "2d/NodeGrid.h"

#include "2d/Grid.h"

namespace cocos2d {

NodeGrid* NodeGrid::create() {
    return createAutoreleased<NodeGrid>([](NodeGrid* node) { return node->init(); });
}

NodeGrid* NodeGrid::create(const Rect& rect) {
    return createAutoreleased<NodeGrid>([&](NodeGrid* node) {
        node->setGridRect(rect);
        return node->init();
    });
}

NodeGrid::~NodeGrid() {
    safeRelease(_gridTarget);
    safeRelease(_nodeGrid);
}

void NodeGrid::setGrid(GridBase* grid) {
    // A node being destroyed would never let it go.
    if (grid && getReferenceCount() == 0) return;
    retainAssign(_nodeGrid, grid);
}

void NodeGrid::setTarget(Node* target) {
    if (target && !mayHold(target)) return;
    retainAssign(_gridTarget, target);
}

} // namespace cocos2d
