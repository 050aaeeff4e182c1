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

    // Stop cascading to the protected children too.
    void disableCascadeColor() override;
    void disableCascadeOpacity() override;

    void removeChild(Node* child, bool cleanup = true) override;
    void reorderChild(Node* child, int localZOrder) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;

protected:
    bool listsChild(Node* child) const override;

private:
    bool dying() const { return getReferenceCount() == 0; }
    // Runs `base`, the base class's hook, then `each` on every protected
    // child, once: only when the base hook's work ran (a script's override
    // may have taken the event) and not in a script's super call already.
    template <class Base, class Each>
    void extendHook(Base base, Each each);
    template <class Each>
    void eachProtectedChild(Each each);

    Vector<Node*> _protectedChildren;
    bool _reorderProtectedChildDirty = false;
    // Counts the hook calls that reached the protected children.
    unsigned int _protectedWalks = 0;
};

} // namespace cocos2d
