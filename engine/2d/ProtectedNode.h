#pragma once

#include "2d/Node.h"

namespace cocos2d {

// A node with a second, protected list of children beside its ordinary
// ones: parts of the node itself (a widget's renderers, say) that the
// ordinary child operations neither list nor remove. Protected children
// follow the node as its other children do: they are entered, exited and
// cleaned up with it, take its cascaded colour, opacity and camera mask,
// and are drawn in one order with the ordinary children (by local z-order,
// then arrival). removeChild, reorderChild and removeFromParent reach them
// too.
//
// A node being destroyed has no protected children to give or take.
class ProtectedNode : public Node {
public:
    static ProtectedNode* create();

    ProtectedNode() = default;
    ~ProtectedNode() override;

    // Refused as addChild refuses a child. The forms without a tag keep the
    // child's own, and the one without a z-order its local z-order.
    void addProtectedChild(Node* child);
    void addProtectedChild(Node* child, int localZOrder);
    void addProtectedChild(Node* child, int localZOrder, int tag);
    // Null for Node::INVALID_TAG.
    Node* getProtectedChildByTag(int tag) const;
    // Exits a running child and cleans it up when asked.
    void removeProtectedChild(Node* child, bool cleanup = true);
    void removeProtectedChildByTag(int tag, bool cleanup = true);
    void removeAllProtectedChildren();
    void removeAllProtectedChildrenWithCleanup(bool cleanup);
    void reorderProtectedChild(Node* child, int localZOrder);
    // Orders the protected children by local z-order, then arrival.
    void sortAllProtectedChildren();

    // The cascade switches: the displayed colour or opacity of the node and
    // of all its children, protected ones included, stop taking the
    // parent's.
    using Node::disableCascadeColor;
    using Node::disableCascadeOpacity;

    void removeChild(Node* child, bool cleanup = true) override;
    void reorderChild(Node* child, int localZOrder) override;
    // Both lists.
    void sortAllChildren() override;

protected:
    bool listsChild(Node* child) const override;
    // Both lists merged in drawing order.
    Vector<Node*> walkedChildren() const override;
    const Vector<Node*>* childrenInPlace() const override { return nullptr; }
    bool isSomeNodesParent() const override;

private:
    bool dying() const { return getReferenceCount() == 0; }

    Vector<Node*> _protectedChildren;
    bool _reorderProtectedChildDirty = false;
};

} // namespace cocos2d
