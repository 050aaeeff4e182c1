#pragma once

#include <cstdint>

#include "2d/Node.h"
#include "renderer/Renderer.h"

namespace cocos2d {

// A node drawn by its script object: each frame it queues one custom command
// in its global z-order, and when the renderer runs it, the node's transform
// is loaded as the model-view matrix while the script's "draw" runs (with the
// node as `this`), so that a script can draw with the gl functions in the
// node's space. A script object whose "draw" is cc.Node's own (or none)
// draws nothing.
class GLNode : public Node {
public:
    // Autoreleased; null when no memory is left.
    static GLNode* create();

    GLNode();
    ~GLNode() override;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // Runs "draw" of the node's JS object (made if it has none yet) with
    // `transform` on the model-view stack; the stack is as it was after,
    // whatever the script did or threw. What it throws is reported here.
    void onDraw(const Mat4& transform, uint32_t flags);

protected:
    // Its function, set once, draws with the transform of the last draw: a
    // node is in a frame's queue once.
    CustomCommand renderCommand;

private:
    Mat4 _drawTransform;
    uint32_t _drawFlags = 0;
};

} // namespace cocos2d
