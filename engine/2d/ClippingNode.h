#pragma once

#include <vector>

#include "2d/Node.h"

namespace cocos2d {

// A node that clips its children to a stencil node: they show where the
// stencil's pixels are more opaque than the alpha threshold (an alpha
// threshold of 1 takes every pixel the stencil draws), or, inverted, where
// they are not. The stencil is retained and drawn, not listed among the
// children; it may not hold the clipping node (be it, an ancestor, or hold
// it through a stencil of its own), which would keep both for ever.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    ClippingNode() = default;
    ~ClippingNode() override;

    // No stencil, an alpha threshold of 1, not inverted. False, with
    // nothing changed, for a stencil that is refused.
    bool init() override;
    virtual bool init(Node* stencil);

    Node* getStencil() const { return _stencil; }
    // Null takes the stencil away.
    virtual void setStencil(Node* stencil);
    // Whether there are children to clip.
    virtual bool hasContent() const { return !_children.empty(); }
    GLfloat getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(GLfloat alphaThreshold) { _alphaThreshold = alphaThreshold; }
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }

    // Draws the stencil into a stencil layer of its own, then the children
    // clipped by it; past the stencil's bits, the children unclipped.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    // Whether the children show at a point in world space: where the
    // stencil draws, or, inverted, where it does not. What the stencil draws
    // is taken as the boxes of its visible nodes (the triangles of a draw
    // node), a sprite's transparent pixels included.
    bool showsChildrenAt(const Vec2& worldPoint) const;

protected:
    void visitEnd(Renderer* renderer) override;
    bool isSomeNodesParent() const override { return Node::isSomeNodesParent() || _stencil; }

private:
    Node* _stencil = nullptr;
    // The layer of each visit under way (-1: unclipped), innermost last.
    std::vector<int> _layers;
    GLfloat _alphaThreshold = 1.0f;
    bool _inverted = false;
};

} // namespace cocos2d
