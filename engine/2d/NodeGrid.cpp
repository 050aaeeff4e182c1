/*
 * Draws a node's children through a deformable mesh instead of straight to the screen. When the
 * grid is active, visit opens a capture on it, the children draw into that capture, and visitEnd
 * closes it and draws the captured texture through the grid's mesh. Each visible visit pushes one
 * entry on _captures and its visitEnd pops it, so the two must be paired.
 */
#include "2d/NodeGrid.h"

#include "2d/Grid.h"
#include "renderer/GLProgram.h"
#include "renderer/Renderer.h"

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
    for (GridBase* grid : _captures) safeRelease(grid);
    if (_gridTarget) removeHolder(_gridTarget, this);
    safeRelease(_gridTarget);
    safeRelease(_nodeGrid);
}

void NodeGrid::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // An invisible node's visit goes no further, and ends nothing.
    if (!_visible) return Node::visit(renderer, parentTransform, parentFlags);
    GridBase* capture = nullptr;
    if (drawsInto(renderer) && _nodeGrid && _nodeGrid->isActive() &&
        _nodeGrid->beginCapture(renderer, _globalZOrder)) {
        capture = _nodeGrid;
        // This reference belongs to the _captures entry; visitEnd releases it, or the destructor
        // if the visit was never ended.
        capture->retain();
    }
    // Null is pushed too, so that visitEnd pops the entry of its own visit.
    _captures.push_back(capture);
    Node::visit(renderer, parentTransform, parentFlags);
}

void NodeGrid::visitEnd(Renderer* renderer) {
    if (_captures.empty()) return;
    GridBase* grid = _captures.back();
    _captures.pop_back();
    if (!grid) return;
    // Closed before the mesh is added, so the texture is not drawn into itself.
    renderer->endRenderTarget();
    const GridBase::Mesh& mesh = grid->mesh();
    if (Texture2D* texture = grid->getCaptureTexture(); texture && !mesh.indices.empty())
        renderer->addTriangles(_globalZOrder,
                               drawMaterial(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, texture,
                                            BlendFunc::ALPHA_PREMULTIPLIED),
                               mesh.vertices.data(), mesh.vertices.size(), mesh.indices.data(), mesh.indices.size(),
                               Mat4::IDENTITY);
    grid->release();
}

void NodeGrid::setGrid(GridBase* grid) {
    // A node being destroyed would never let it go.
    if (grid && getReferenceCount() == 0) return;
    retainAssign(_nodeGrid, grid);
}

void NodeGrid::setTarget(Node* target) {
    if (target == _gridTarget || (target && !mayHold(target))) return;
    // The holder record goes while this node still retains the old target.
    if (_gridTarget) removeHolder(_gridTarget, this);
    if (target) addHolder(target, this);
    retainAssign(_gridTarget, target);
}

} // namespace cocos2d
