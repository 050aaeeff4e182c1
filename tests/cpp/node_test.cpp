// The engine stand-in's scene graph: the node tree, transforms, colour
// cascading, life cycle (with and without a script engine), components and
// the layer family, driven directly without a script runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "2d/Component.h"
#include "2d/Director.h"
#include "2d/Layer.h"
#include "2d/MenuItem.h"
#include "2d/Node.h"
#include "2d/Scene.h"
#include "3d/Camera.h"
#include "base/AutoreleasePool.h"
#include "base/Scheduler.h"
#include "base/ScriptSupport.h"
#include "engine_fixture.h"
#include "node_fakes.h"
#include "physics/PhysicsBody.h"

using namespace cocos2d;
using node_fakes::FakeScriptEngine;
using node_fakes::installFakeEngine;
using node_fakes::JournalNode;

namespace {

// Compares x and y separately and without ending the test, so one wrong point reports each
// coordinate that is off, with the label of its case.
void expectNear(const Vec2& actual, const Vec2& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

// Runs a test's hooks after the engine's exit and cleanup work, as a script
// override that calls its super first would.
class HookedNode : public Node {
public:
    // The hook runs after the base work, so it sees this node as already exited, and whatever it
    // changes cannot be undone by Node::onExit.
    void onExit() override {
        Node::onExit();
        // Calling an empty std::function throws, so the check lets nodes without a hook go through
        // the same path.
        if (exitHook) exitHook();
    }
    void cleanup() override {
        Node::cleanup();
        if (cleanupHook) cleanupHook();
    }
    // Hooks capture plain pointers and hold no references. The test must keep alive whatever they
    // touch until the node has left.
    std::function<void()> exitHook;
    std::function<void()> cleanupHook;
};

// Runs a test's hook when its node lets it go.
class HookedComponent : public Component {
public:
    // When a node that owns this component is destroyed, the hook runs in the middle of that
    // destruction, which is what the tests use it for.
    void onRemove() override {
        if (removeHook) removeHook();
    }
    std::function<void()> removeHook;
};

// Each listed child points back at the node that lists it, no node is listed
// twice, and no chain of parents loops. Then walks every node's subtree,
// which would not end were there a loop.
void expectConsistentTree(const std::vector<Node*>& nodes, const std::string& what) {
    // One list is shared by all the parents, so a child listed by two different nodes is caught as
    // well as one listed twice by the same node.
    std::vector<const Node*> listed;
    for (Node* node : nodes)
        for (Node* child : node->getChildren()) {
            EXPECT_EQ(child->getParent(), node) << what << ": a child that points elsewhere";
            EXPECT_EQ(std::count(listed.begin(), listed.end(), child), 0) << what << ": a child listed twice";
            listed.push_back(child);
        }
    for (Node* node : nodes) {
        std::size_t steps = 0;
        // A chain without a loop meets each node at most once, so more steps than nodes proves a
        // loop. Two nodes pointing at each other give 3 steps against a size of 2, and the bound
        // ends the walk there. This needs every ancestor to be in the list passed in, or a long
        // valid chain could count as a loop.
        for (const Node* p = node; p && steps <= nodes.size(); p = p->getParent()) ++steps;
        // ASSERT leaves this function on failure, so the unbounded subtree walk below is not
        // started on a tree known to loop.
        ASSERT_LE(steps, nodes.size()) << what << ": a loop of parents";
    }
    // The mask is applied to the children too, which makes this a walk of the whole subtree. It
    // also leaves every node with mask 2, so call this helper after any check of camera masks.
    for (Node* node : nodes) node->setCameraMask(2);
}

class NodeTest : public EngineTest {
protected:
    // The node belongs to the autorelease pool. The caller must not release it, and must retain it
    // if it has to outlive a clearing of the pool.
    static Node* named(const std::string& name) {
        Node* node = Node::create();
        node->setName(name);
        return node;
    }

    // Copies the child list into a plain vector, in its current order, so that it can be compared
    // with a literal list. The copy does not follow later changes.
    static std::vector<Node*> children(Node* parent) {
        return std::vector<Node*>(parent->getChildren().begin(), parent->getChildren().end());
    }
};

// The tree.

TEST_F(NodeTest, ChildrenAreSortedLazilyByZOrderThenArrival) {
    Node* parent = Node::create();
    Node *a = Node::create(), *b = Node::create(), *c = Node::create(), *d = Node::create();
    // The z-orders are a 2, b -1, c 2 and d the default 0. The tie between a and c is what brings
    // the order of arrival into play.
    parent->addChild(a, 2);
    parent->addChild(b, -1);
    parent->addChild(c, 2);
    parent->addChild(d);
    EXPECT_EQ(children(parent), (std::vector<Node*>{a, b, c, d})) << "arrival order until sorted";
    EXPECT_EQ(parent->getChildrenCount(), 4);
    EXPECT_LT(a->getOrderOfArrival(), c->getOrderOfArrival());

    parent->sortAllChildren();
    // By z-order: b at -1, d at 0, then a and c both at 2, with a first because it arrived first.
    EXPECT_EQ(children(parent), (std::vector<Node*>{b, d, a, c}));

    // Reordering to the same z-order makes the child the latest arrival.
    parent->reorderChild(a, 2);
    parent->sortAllChildren();
    // The z-order of a is still 2, but it now counts as arriving after c, so the two swap.
    EXPECT_EQ(children(parent), (std::vector<Node*>{b, d, c, a}));

    // A child's own z-order setter moves it among its siblings.
    b->setLocalZOrder(5);
    parent->sortAllChildren();
    // With b raised from -1 to 5 it goes from first to last, and the other three keep their order.
    EXPECT_EQ(children(parent), (std::vector<Node*>{d, c, a, b}));
}

TEST_F(NodeTest, VisitDrawsNegativeZOrdersBeforeTheNodeAndSkipsInvisibleBranches) {
    std::vector<std::string> journal;
    // A node made with new starts with one reference that belongs to the test, not to the pool.
    auto* root = new JournalNode("root", &journal);
    auto* behind = new JournalNode("behind", &journal);
    auto* front = new JournalNode("front", &journal);
    auto* hidden = new JournalNode("hidden", &journal);
    auto* underHidden = new JournalNode("underHidden", &journal);
    root->addChild(front, 1);
    root->addChild(behind, -1);
    // The hidden node's child is itself visible, so its missing draw can only come from the branch
    // being skipped above it.
    root->addChild(hidden, 2);
    hidden->addChild(underHidden);
    hidden->setVisible(false);
    // Drops the test's own references. From here each node lives only through its parent, and the
    // last release of the root frees the whole tree.
    for (Node* node : std::vector<Node*>{behind, front, hidden, underHidden}) node->release();

    root->visit();
    // The child at -1 comes before its parent and the child at 1 after it, although front was
    // added first. The visit therefore sorts the children itself, as the test never asks for a
    // sort.
    EXPECT_EQ(journal, (std::vector<std::string>{"behind.draw", "root.draw", "front.draw"}));
    // Each visited node works with its own model-view matrix, so a visit must leave the matrix
    // stack as it found it.
    node_fakes::expectModelViewRestored();
    root->release();
}

TEST_F(NodeTest, TagsAndNamesFindChildren) {
    Node* parent = Node::create();
    Node* tagged = Node::create();
    Node* named = Node::create();
    parent->addChild(tagged, 0, 7);
    parent->addChild(named, 0, std::string("hero"));
    EXPECT_EQ(tagged->getTag(), 7);
    EXPECT_EQ(named->getName(), "hero");
    // Adding by name must not give the child a tag by accident.
    EXPECT_EQ(named->getTag(), Node::INVALID_TAG);
    EXPECT_EQ(parent->getChildByTag(7), tagged);
    EXPECT_EQ(parent->getChildByName("hero"), named);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    // The child added by name carries exactly this value, so a plain comparison of tags would
    // return it.
    EXPECT_EQ(parent->getChildByTag(Node::INVALID_TAG), nullptr) << "the untagged are not found by the no-tag";
    EXPECT_EQ(parent->getChildByName(""), nullptr);

    // The removed node can still be examined on the next line because the pool holds a reference
    // to it.
    parent->removeChildByTag(7);
    EXPECT_EQ(tagged->getParent(), nullptr);
    parent->removeChildByName("hero");
    EXPECT_EQ(parent->getChildrenCount(), 0);
}

TEST_F(NodeTest, TreeChangesThatWouldBreakTheTreeAreRefused) {
    // The tree is a single line, root to child to grandchild, with other standing apart and empty.
    Node* root = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    Node* other = Node::create();
    root->addChild(child);
    child->addChild(grandchild);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // Each row must leave the tree as it was, because the rows share it. The ancestor row matters
    // most: root has no parent, so a check for an existing parent would let it through, and only a
    // walk up from grandchild finds that root is already above it.
    const Case cases[] = {
        {"null child", [&] { root->addChild(nullptr); }},
        {"null child with a tag", [&] { root->addChild(nullptr, 1, 2); }},
        {"itself", [&] { child->addChild(child); }},
        {"its ancestor", [&] { grandchild->addChild(root); }},
        {"a child that has a parent", [&] { other->addChild(grandchild); }},
        {"the same child twice", [&] { child->addChild(grandchild); }},
        {"parent that is itself", [&] { child->setParent(child); }},
        {"parent that is a descendant", [&] { root->setParent(grandchild); }},
        {"remove a node that is not a child", [&] { root->removeChild(grandchild); }},
        {"remove null", [&] { root->removeChild(nullptr); }},
        {"reorder a node that is not a child", [&] { root->reorderChild(grandchild, 3); }},
        {"remove by a tag no child has", [&] { root->removeChildByTag(99); }},
    };
    for (const Case& c : cases) {
        c.change();
        // The checks after each row cover both directions, the parent pointers and the child
        // lists, since a change refused halfway could alter one and not the other.
        EXPECT_EQ(root->getParent(), nullptr) << c.what;
        EXPECT_EQ(children(root), std::vector<Node*>{child}) << c.what;
        EXPECT_EQ(child->getParent(), root) << c.what;
        EXPECT_EQ(children(child), std::vector<Node*>{grandchild}) << c.what;
        EXPECT_EQ(grandchild->getParent(), child) << c.what;
        EXPECT_EQ(other->getChildrenCount(), 0) << c.what;
    }
}

TEST_F(NodeTest, ParentThatGoesAwayIsForgotten) {
    // A parent set directly, without adding the node as a child, cannot keep
    // the node alive or tell it when it goes.
    Node* node = Node::create();
    // Made with new so that the test holds its only reference. The release below destroys it at
    // once, while a pooled node would linger.
    auto* parent = new Node();
    node->setParent(parent);
    EXPECT_EQ(node->getParent(), parent);
    parent->release();
    // The node was never in the parent's child list, so clearing the children is not enough: the
    // dying parent must also reach nodes that merely point at it.
    EXPECT_EQ(node->getParent(), nullptr);

    // Nor may the node's own end leave the parent pointing at it.
    auto* stray = new Node();
    auto* keeper = new Node();
    // The order of the two releases is the point here. The stray goes first, so when the keeper is
    // destroyed it must no longer try to clear a pointer in a node that has been freed. No value
    // is compared; a mistake shows up as an access to freed memory.
    stray->setParent(keeper);
    stray->release();
    keeper->release();
}

TEST_F(NodeTest, ParentPointerAloneCannotBendTheTree) {
    // p, c, g and other are fresh for each case; p starts with child c.
    struct Case {
        const char* what;
        // The steps get the nodes as arguments, so a case cannot carry anything over into the
        // next.
        std::function<void(Node* p, Node* c, Node* g, Node* other)> steps;
        // Parents expected afterwards, of c and g.
        int cParent, gParent; // 0 none, 1 p, 2 c, 3 other
    };
    // The rule behind the expected values is that a node listed by a parent cannot have its
    // pointer changed by setParent, while an unlisted node can, as long as no loop results. Adding
    // a child follows the pointers too, not only the child lists.
    const Case cases[] = {
        {"c lets go of p by pointer, then adopts it",
         [](Node* p, Node* c, Node*, Node*) {
             // Refused, because p still lists c. If the pointer were cleared, the walk up from c
             // would no longer meet p, and the next step would make each the child of the other.
             c->setParent(nullptr);
             c->addChild(p);
         },
         1, 0},
        {"c moves to other by pointer, other adds it",
         [](Node*, Node* c, Node*, Node* other) {
             // Also refused. Otherwise c would look like a node of other and could end up in two
             // child lists.
             c->setParent(other);
             other->addChild(c);
         },
         1, 0},
        {"a grandchild adopts the root",
         [](Node* p, Node* c, Node* g, Node*) {
             c->addChild(g);
             // The first step is legitimate and gives g the parent c. The second would close the
             // loop p, c, g, p, so it is refused and p stays a root.
             g->addChild(p);
         },
         1, 2},
        {"the root takes its grandchild as parent",
         [](Node* p, Node* c, Node* g, Node*) {
             c->addChild(g);
             // The same loop as in the case above, attempted through the pointer alone, without
             // touching a child list.
             p->setParent(g);
         },
         1, 2},
        {"a free node's pointer may be set and cleared, then it is added",
         [](Node* p, Node*, Node* g, Node*) {
             // Nothing lists g, so both pointer changes are accepted. After the second it counts
             // as parentless and can be added normally.
             g->setParent(p);
             g->setParent(nullptr);
             p->addChild(g);
         },
         1, 1},
        {"a free node that points at p cannot take p, nor be added while it points",
         [](Node* p, Node*, Node* g, Node* other) {
             // Accepted, and it stays for the rest of the case. It makes p an ancestor of g, which
             // refuses the next step and the last one, and it gives g a parent, which keeps other
             // from adding it.
             g->setParent(p);
             g->addChild(p);
             other->addChild(g);
             p->setParent(g);
         },
         1, 1},
        {"removed, then pointed back at its old parent",
         [](Node* p, Node* c, Node*, Node*) {
             p->removeChild(c);
             // Once removed, c is no longer listed, so it may point at p again. That pointer alone
             // is enough to stop c from taking p as its child.
             c->setParent(p);
             c->addChild(p);
         },
         1, 0},
    };
    for (const Case& c : cases) {
        Node* p = Node::create();
        Node* child = Node::create();
        Node* g = Node::create();
        Node* other = Node::create();
        p->addChild(child);
        c.steps(p, child, g, other);
        // The small numbers in the table index this array, so its order must match the note beside
        // the fields: none, p, c, other.
        const Node* expected[] = {nullptr, p, child, other};
        EXPECT_EQ(child->getParent(), expected[c.cParent]) << c.what;
        EXPECT_EQ(g->getParent(), expected[c.gParent]) << c.what;
        EXPECT_EQ(p->getParent(), nullptr) << c.what;
        // A node that points at a parent without being listed passes this check, as g does in one
        // of the cases. Only listed children must agree with their parent.
        expectConsistentTree({p, child, g, other}, c.what);
    }
}

TEST_F(NodeTest, HooksThatRunWhileChildrenLeaveFindTheTreeWhole) {
    // The hooks run while p lets x go: each tries to move x elsewhere and to
    // hang p below it. With removeAllChildren y's hooks run after x's.
    for (bool all : {false, true}) {
        std::string what = all ? "removeAllChildren" : "removeChild";
        Node* p = Node::create();
        Node* other = Node::create();
        // Made with new so that the test's reference keeps both alive after p lets them go. They
        // are read afterwards and released at the end of the round.
        auto* x = new HookedNode();
        auto* y = new HookedNode();
        p->addChild(x);
        p->addChild(y);
        // Running children are exited as well as cleaned up when they are removed, so this makes
        // the exit hooks run and not only the cleanup hooks.
        p->onEnter();
        // Captures the pointers by value. The last call walks the subtree of p and would not
        // return if the call before it had hung p below its own child.
        auto hostile = [=] {
            other->addChild(x);
            x->setParent(other);
            x->addChild(p);
            p->setCameraMask(4);
        };
        // Each node gets the same hook at both points, so the attempts are made once after exit
        // and again after cleanup.
        for (HookedNode* hooked : {x, y}) hooked->exitHook = hooked->cleanupHook = hostile;
        if (all)
            p->removeAllChildren();
        else
            p->removeChild(x);
        // Null means that neither attempt to move x to other succeeded, although the hooks ran in
        // the middle of the removal.
        EXPECT_EQ(x->getParent(), nullptr) << what;
        // When only x is removed, the hooks of y do not run and y must stay where it was.
        EXPECT_EQ(y->getParent(), all ? nullptr : p) << what;
        EXPECT_EQ(p->getChildrenCount(), all ? 0 : 1) << what;
        EXPECT_EQ(other->getChildrenCount(), 0) << what;
        expectConsistentTree({p, other, x, y}, what);
        x->release();
        y->release();
    }
}

TEST_F(NodeTest, HooksOfANodeBeingDestroyedCannotHoldItOrGiveItChildren) {
    Node* keeper = Node::create();
    Node* stranger = Node::create();
    auto* doomed = new Node();
    auto* child = new Node();
    // The child now has two references, the test's and the one from doomed. It survives the
    // destruction of doomed and can be examined afterwards.
    doomed->addChild(child);
    auto* component = new HookedComponent();
    // Everything here runs while doomed is being destroyed. Taking a reference to it then could
    // not stop the destruction, so a keeper that accepted it would be left with a pointer to freed
    // memory.
    component->removeHook = [=] {
        child->addChild(doomed);
        keeper->addChild(doomed);
        keeper->addChild(child);
        doomed->addChild(stranger);
        stranger->setParent(doomed);
        doomed->setParent(keeper);
        doomed->setCameraMask(4);
    };
    doomed->addComponent(component);
    // After this the node alone holds the component, so destroying the node lets the component go
    // and sets off the hook.
    component->release();
    doomed->release();
    // Null shows both that doomed let the child go and that the hook's attempt to hand it to
    // keeper in the middle of that failed.
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getChildrenCount(), 0);
    EXPECT_EQ(keeper->getChildrenCount(), 0);
    EXPECT_EQ(stranger->getParent(), nullptr);
    child->release();

    // A child let go by a parent being destroyed: its hooks cannot give that
    // parent new children either.
    auto* parent = new Node();
    auto* leaving = new Node();
    parent->addChild(leaving);
    auto* hook = new HookedComponent();
    // The chain is release of parent, then of leaving, then of its component, and finally this
    // hook. The parent is already emptying its child list by then, and a child accepted now would
    // be left pointing at a destroyed node.
    hook->removeHook = [=] { parent->addChild(stranger); };
    leaving->addComponent(hook);
    hook->release();
    // Leaves the parent as the only holder, so that leaving is destroyed within the parent's own
    // destruction.
    leaving->release();
    parent->release();
    EXPECT_EQ(stranger->getParent(), nullptr);
}

TEST_F(NodeTest, EnumerateChildrenByNamePattern) {
    //   root
    //   +- A
    //   |  +- B
    //   |  +- C1
    //   +- D
    //      +- B
    Node* root = Node::create();
    // Two nodes share the name B under different parents, which shows whether a pattern finds
    // every match or stops at the first branch.
    Node *a = named("A"), *b = named("B"), *c1 = named("C1"), *d = named("D"), *b2 = named("B");
    root->addChild(a);
    root->addChild(d);
    a->addChild(b);
    a->addChild(c1);
    d->addChild(b2);

    struct Case {
        std::string pattern;
        std::vector<Node*> expected;
    };
    // A slash separates levels, each matched against a whole name, and a leading double slash
    // searches at any depth. So B alone finds nothing directly under root, and B/.. finds the same
    // nodes as [[:alnum:]]+/B. The {1,2} row also fixes the order: a and d come before b, c1 and
    // b2. Patterns that cannot be read, and lookaheads or back references, find nothing and do not
    // throw.
    const std::vector<Case> cases = {
        {"A", {a}},
        {"[A-D]", {a, d}},
        {"B", {}},
        {"A/B", {b}},
        {"[[:alnum:]]+/B", {b, b2}},
        {"//B", {b, b2}},
        {"//C[0-9]", {c1}},
        {"B/..", {b, b2}},
        {"A/C1/B", {}},
        {"[", {}},
        {"", {}},
        // Whole names only, alternatives included.
        {"A|D", {a, d}},
        {"A|", {a}},
        {"C", {}},
        {"A/C", {}},
        {"(?:A|D)/B", {b, b2}},
        {"//C\\d", {c1}},
        {"//C\\D", {}},
        {"//[[:alnum:]]{1,2}", {a, d, b, c1, b2}},
        {"A)", {}},
        {"(A", {}},
        {"(?=A)A", {}},
        {"(A)\\1", {}},
    };
    for (const Case& c : cases) {
        std::vector<Node*> found;
        // Returning false asks for the next match, so the vector gathers all of them in the order
        // they are visited.
        root->enumerateChildren(c.pattern, [&](Node* node) {
            found.push_back(node);
            return false;
        });
        EXPECT_EQ(found, c.expected) << c.pattern;
    }

    int calls = 0;
    // Returns true on the first call. Two nodes are named B, so a count of 2 would mean the answer
    // was ignored.
    root->enumerateChildren("//B", [&](Node*) { return ++calls == 1; });
    EXPECT_EQ(calls, 1) << "true ends the enumeration";
    // Passing no callback must simply return. There are matches here, so an unchecked call would
    // be reached.
    root->enumerateChildren("//B", nullptr);

    // A name too long to match safely matches nothing instead of exhausting
    // the matcher's stack.
    d->setName(std::string(20000, 'a'));
    std::vector<Node*> found;
    // As a pattern this would match the long name, as it is made of a's alone, so an empty result
    // shows that the limit on length decided it. The other child's name is a capital A and does
    // not match.
    root->enumerateChildren("(a|b)*", [&](Node* node) {
        found.push_back(node);
        return false;
    });
    EXPECT_TRUE(found.empty());
}

TEST_F(NodeTest, EnumerateChildrenTakesAnyPatternInBoundedTimeAndStack) {
    Node* root = Node::create();
    // With 26 letters there are 2 to the power 25, over 33 million, ways to cut the name into
    // pieces. A matcher that tries them one by one would hang on a star of a star.
    Node* shortName = named(std::string(26, 'a'));
    // Long, yet still expected to match in several rows, so the limit on names must lie at or
    // above 1000 characters.
    Node* longName = named(std::string(1000, 'a'));
    Node* atLimit = named(std::string(Node::kMaxEnumeratePatternLength, 'n'));
    root->addChild(shortName);
    root->addChild(longName);
    root->addChild(atLimit);
    // A depth of 2 gives ((a*)), so the length is twice the depth plus 2. That is why the row
    // below takes the limit, subtracts 2 and halves it.
    auto nested = [](std::size_t depth) { return std::string(depth, '(') + "a*" + std::string(depth, ')'); };

    struct Case {
        std::string what;
        std::string pattern;
        std::vector<Node*> expected;
    };
    // Counted repetitions multiply. (a{13}){2} is 26 letters and fits the short name exactly,
    // while three nested counts of 16 come to 4096 copies and are turned down. A thousand optional
    // characters are still accepted and match all three names. The limit on length is inclusive: a
    // pattern of exactly that length works and one character more finds nothing.
    const std::vector<Case> cases = {
        {"deeply nested groups", std::string(20000, '(') + std::string(20000, ')'), {}},
        {"a star of a star", "(a*)*b", {}},
        {"stars in a row", ".*.*.*b", {}},
        {"many stars in a row", "(.*)*(.*)*(.*)*(.*)*(.*)*(.*)*(.*)*(.*)*(.*)*b", {}},
        {"a star of a star that matches", "(a*)*", {shortName, longName}},
        {"the longest pattern taken", std::string(Node::kMaxEnumeratePatternLength, 'n'), {atLimit}},
        {"a pattern one longer", std::string(Node::kMaxEnumeratePatternLength + 1, 'n'), {}},
        {"nesting as deep as the longest pattern allows", nested((Node::kMaxEnumeratePatternLength - 2) / 2),
         {shortName, longName}},
        {"repetitions that stay small", "(a{13}){2}", {shortName}},
        {"repetitions of repetitions", "((a{16}){16}){16}", {}},
        {"a thousand counted copies, still linear", "(.?){1000}", {shortName, longName, atLimit}},
        {"a count too large to read", "a{99999999999999999999999}", {}},
    };
    for (const Case& c : cases) {
        std::vector<Node*> found;
        root->enumerateChildren(c.pattern, [&](Node* node) {
            found.push_back(node);
            return false;
        });
        EXPECT_EQ(found, c.expected) << c.what;
    }
}

TEST_F(NodeTest, EnumerateChildrenLogsARefusedPatternOncePerCall) {
    Node* root = Node::create();
    // Five children, so a pattern checked again for each child would write five lines instead of
    // one.
    for (int i = 0; i < 5; ++i) root->addChild(named("n"));
    // One pattern for each ground of refusal: too long, too many copies once the counts are
    // multiplied, a back reference, and a bracket that is never closed. In the third the bad part
    // belongs to the second level, and the children have no children of their own, so the line
    // must come even though no name there is ever compared.
    const std::string refused[] = {
        std::string(Node::kMaxEnumeratePatternLength + 1, '('),
        "((n{16}){16}){16}",
        "//n/(n)\\1",
        "[",
    };
    for (const std::string& pattern : refused) {
        testing::internal::CaptureStdout();
        root->enumerateChildren(pattern, [](Node*) { return false; });
        std::string output = testing::internal::GetCapturedStdout();
        // Counts line ends, so the message must be a single complete line. The check after it asks
        // only that the line names the call.
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
        EXPECT_NE(output.find("enumerateChildren"), std::string::npos) << output;
    }
}

TEST_F(NodeTest, EnumerateChildrenSearchesATreeDeeperThanTheStackAllows) {
    // Built from the leaf up: each addChild checks only the new parent's
    // ancestors, which it has none of yet.
    constexpr int kDepth = 200000;
    std::vector<Node*> chain;
    chain.push_back(named("leaf"));
    for (int i = 1; i < kDepth; ++i) {
        Node* node = Node::create();
        // The new node becomes the parent of the chain so far, so the vector runs from the leaf at
        // the front to the root at the back.
        node->addChild(chain.back());
        chain.push_back(node);
    }
    std::vector<Node*> found;
    chain.back()->enumerateChildren("//leaf", [&](Node* node) {
        found.push_back(node);
        return false;
    });
    EXPECT_EQ(found, std::vector<Node*>{chain.front()});
    // Taken apart from the top: letting go of the whole chain at once would
    // recurse as deep.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->retain();
        (*it)->removeAllChildrenWithCleanup(false);
    }
    // Each node was retained in the loop above, so clearing the pool frees none of them and leaves
    // one reference each.
    PoolManager::getInstance()->getCurrentPool()->clear();
    // No node has children any more, so each release frees a single node and nothing recurses.
    for (Node* node : chain) node->release();
}

// Geometry.

TEST_F(NodeTest, TransformsCombinePositionRotationScaleAndAnchor) {
    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Position, scale and rotation all differ from their defaults, so applying them in the wrong
    // order gives a different point.
    node->setPosition(10, 20);
    node->setScale(2);
    node->setRotation(90);
    EXPECT_EQ(node->getAnchorPointInPoints(), Vec2(50, 25));

    // (0, 0) less the anchor is (-50, -25), scaled (-100, -50), turned a
    // quarter clockwise (-50, 100), moved by the position.
    expectNear(node->convertToWorldSpace(Vec2(0, 0)), Vec2(-40, 120), "corner to world");
    expectNear(node->convertToNodeSpace(Vec2(-40, 120)), Vec2(0, 0), "corner back");
    // The AR forms measure from the anchor point instead of the corner. The anchor is what the
    // position places, so (0, 0) comes out as exactly (10, 20).
    expectNear(node->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(10, 20), "anchor to world");
    expectNear(node->convertToNodeSpaceAR(Vec2(10, 20)), Vec2(0, 0), "anchor back");

    // A parent's transform applies after the node's.
    Node* parent = Node::create();
    parent->setPosition(100, 0);
    parent->setScale(0.5f);
    parent->addChild(node);
    // The corner was at (-40, 120). Halved by the parent's scale it is (-20, 60), and moved by 100
    // along x it becomes (80, 60).
    expectNear(node->convertToWorldSpace(Vec2(0, 0)), Vec2(80, 60), "through the parent");
    expectNear(node->convertToNodeSpace(Vec2(80, 60)), Vec2(0, 0), "back through the parent");
    Mat4 roundTrip = node->getNodeToWorldTransform() * node->getWorldToNodeTransform();
    // The product goes through floating-point rotation and inversion, so it is compared with the
    // identity entry by entry and within a tolerance.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(roundTrip.m[i], Mat4::IDENTITY.m[i], kTolerance) << i;
    // The named ancestor's own transform is left out. With the direct parent given, only the
    // node's own transform remains.
    EXPECT_EQ(node->getNodeToParentTransform(parent), node->getNodeToParentTransform()) << "stops at the ancestor";

    // The bounding box is the content rectangle in the parent's space.
    node->setRotation(0);
    // The content of 100 by 50 is doubled to 200 by 100. The anchor, also doubled, lies (100, 50)
    // from the corner, which puts the corner at (10 - 100, 20 - 50) = (-90, -30). The parent's
    // half scale does not enter.
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, -90, kTolerance);
    EXPECT_NEAR(box.origin.y, -30, kTolerance);
    EXPECT_NEAR(box.size.width, 200, kTolerance);
    EXPECT_NEAR(box.size.height, 100, kTolerance);
}

TEST_F(NodeTest, TransformCases) {
    struct Case {
        const char* what;
        std::function<void(Node*)> set;
        Vec2 point;
        Vec2 inParent;
    };
    // Each row gives a point in the node's space and where it must land in the parent's. Turning
    // by 45 degrees keeps the length, so 10 becomes 7.07 on each axis, while a skew of 45 degrees
    // shears by the tangent, 1, and gives (10, 10).
    const Case cases[] = {
        {"plain position", [](Node* n) { n->setPosition(3, 4); }, Vec2(1, 1), Vec2(4, 5)},
        {"x and y scales", [](Node* n) { n->setScale(2, 3); }, Vec2(1, 1), Vec2(2, 3)},
        {"scale x alone", [](Node* n) { n->setScaleX(-1); }, Vec2(1, 1), Vec2(-1, 1)},
        {"rotation is clockwise", [](Node* n) { n->setRotation(90); }, Vec2(1, 0), Vec2(0, -1)},
        {"rotation x turns the y axis", [](Node* n) { n->setRotationSkewX(45); }, Vec2(0, 10),
         Vec2(7.0710678f, 7.0710678f)},
        {"rotation y turns the x axis", [](Node* n) { n->setRotationSkewY(45); }, Vec2(10, 0),
         Vec2(7.0710678f, -7.0710678f)},
        {"skew x shears along x", [](Node* n) { n->setSkewX(45); }, Vec2(0, 10), Vec2(10, 10)},
        {"skew y shears along y", [](Node* n) { n->setSkewY(45); }, Vec2(10, 0), Vec2(10, 10)},
        {"anchor point moves the content", [](Node* n) {
             // The anchor (1, 1) of a 10 by 10 node is its far corner. That corner lands on the
             // position, here (0, 0).
             n->setContentSize(Size(10, 10));
             n->setAnchorPoint(Vec2(1, 1));
         },
         Vec2(10, 10), Vec2(0, 0)},
        {"ignored anchor places the corner", [](Node* n) {
             n->setContentSize(Size(10, 10));
             n->setAnchorPoint(Vec2(1, 1));
             // Without this call the corner would land at 5 - 10 = -5 on both axes. With it the
             // position places the corner itself.
             n->ignoreAnchorPointForPosition(true);
             n->setPosition(5, 5);
         },
         Vec2(0, 0), Vec2(5, 5)},
        {"additional transform applies first", [](Node* n) {
             n->setScale(2);
             // The shift of (1, 2) comes before the scale of 2 and is doubled to (2, 4). Applied
             // after the scale it would stay (1, 2).
             n->setAdditionalTransform(AffineTransformMake(1, 0, 0, 1, 1, 2));
         },
         Vec2(0, 0), Vec2(2, 4)},
        {"additional transform removed", [](Node* n) {
             Mat4 shift;
             Mat4::createTranslation(7, 7, 0, &shift);
             n->setAdditionalTransform(&shift);
             // Null drops the extra transform entirely, so the point stays where it was instead of
             // moving by 7.
             n->setAdditionalTransform(nullptr);
         },
         Vec2(1, 1), Vec2(1, 1)},
        {"a set transform stands", [](Node* n) {
             Mat4 shift;
             Mat4::createTranslation(7, 8, 0, &shift);
             n->setNodeToParentTransform(shift);
         },
         Vec2(0, 0), Vec2(7, 8)},
        {"until a property changes", [](Node* n) {
             Mat4 shift;
             Mat4::createTranslation(7, 8, 0, &shift);
             n->setNodeToParentTransform(shift);
             // Changing any one property rebuilds the matrix from the properties, so the shift of
             // (7, 8) disappears and only x = 1 is left.
             n->setPositionX(1);
         },
         Vec2(0, 0), Vec2(1, 0)},
    };
    for (const Case& c : cases) {
        Node* node = Node::create();
        c.set(node);
        expectNear(PointApplyAffineTransform(c.point, node->getNodeToParentAffineTransform()), c.inParent, c.what);
        // Checks the inverse with the same pair of points, so a cached inverse that was not
        // refreshed after a change would fail here.
        expectNear(PointApplyAffineTransform(c.inParent, node->getParentToNodeAffineTransform()), c.point, c.what);
    }
}

TEST_F(NodeTest, PositionForms) {
    Node* parent = Node::create();
    parent->setContentSize(Size(200, 100));
    Node* node = Node::create();
    parent->addChild(node);

    node->setPosition3D(Vec3(1, 2, 3));
    EXPECT_EQ(node->getPosition(), Vec2(1, 2));
    EXPECT_EQ(node->getPositionZ(), 3);
    EXPECT_EQ(node->getPosition3D(), Vec3(1, 2, 3));

    node->setNormalizedPosition(Vec2(0.5f, 0.25f));
    EXPECT_EQ(node->getNormalizedPosition(), Vec2(0.5f, 0.25f));
    // Half of 200 and a quarter of 100 give (100, 25). The normalized form covers only x and y, so
    // z keeps the 3 set before.
    EXPECT_EQ(node->getNodeToParentTransform().getTranslation(), Vec3(100, 25, 3));
    EXPECT_EQ(node->getPosition(), Vec2(100, 25));
    parent->setContentSize(Size(400, 100));
    // Half of the new width of 400 is 200. The node itself was not touched, so the fraction has to
    // be worked out again when the parent's size changes.
    EXPECT_EQ(node->getNodeToParentTransform().getTranslation(), Vec3(200, 25, 3)) << "follows the parent's size";
    // A plain position replaces the fraction, so shrinking the parent on the next line no longer
    // moves the node.
    node->setPosition(7, 7);
    parent->setContentSize(Size(10, 10));
    EXPECT_EQ(node->getNodeToParentTransform().getTranslation(), Vec3(7, 7, 3)) << "a plain position ends it";
}

TEST_F(NodeTest, RotationAnglesAndQuaternionAgree) {
    Node* node = Node::create();
    node->setRotation3D(Vec3(10, 20, 30));
    Node* copy = Node::create();
    // Only the quaternion is handed over, so the copy has to recover the three angles from it.
    copy->setRotationQuat(node->getRotationQuat());
    Vec3 angles = copy->getRotation3D();
    // The tolerance is in degrees. The angles pass through sines, cosines and their inverses in
    // single precision and do not come back exactly.
    EXPECT_NEAR(angles.x, 10, 1e-3f);
    EXPECT_NEAR(angles.y, 20, 1e-3f);
    EXPECT_NEAR(angles.z, 30, 1e-3f);
    // The 2D rotation is the angle about z, so it reads 30 and not 10 or 20.
    EXPECT_NEAR(copy->getRotation(), 30, 1e-3f);
    const Mat4& a = node->getNodeToParentTransform();
    const Mat4& b = copy->getNodeToParentTransform();
    // Equal angles could still be combined in a different order, so the resulting matrices are
    // compared as well.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], kTolerance) << i;

    // A quarter turn about z alone is the 2D rotation.
    Node* turned = Node::create();
    turned->setRotation3D(Vec3(0, 0, 90));
    expectNear(PointApplyAffineTransform(Vec2(1, 0), turned->getNodeToParentAffineTransform()), Vec2(0, -1),
               "z rotation");
}

// Colour and opacity.

TEST_F(NodeTest, OpacityIsAByte) {
    Node* node = Node::create();
    // What a script's 16-bit opacity leaves in the byte.
    const std::pair<uint16_t, GLubyte> cases[] = {{255, 255}, {256, 0}, {300, 44}, {0xFFFF, 255}};
    for (auto [given, stored] : cases) {
        node->setOpacity(static_cast<GLubyte>(given));
        EXPECT_EQ(node->getOpacity(), stored) << given;
        EXPECT_EQ(node->getDisplayedOpacity(), stored) << given;
    }
}

TEST_F(NodeTest, ColourAndOpacityCascade) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    // Set before the parent cascades, so these are the child's own values, which the cascade must
    // scale for display without overwriting.
    child->setOpacity(128);
    child->setColor(Color3B(128, 255, 255));

    parent->setOpacity(128);
    parent->setColor(Color3B(255, 128, 0));
    EXPECT_EQ(child->getDisplayedOpacity(), 128) << "no cascade by default";
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255));

    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // 128 times 128 divided by 255 is 64.25, stored as 64. The colour is combined the same way per
    // channel: 128 by 255, 255 by 128 and 255 by 0 give (128, 128, 0).
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128) << "the real value stays";
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 0));
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255) << "the child does not cascade further";

    child->setCascadeOpacityEnabled(true);
    // The child passes on its displayed opacity of 64, not its own 128, so the grandchild's 255
    // becomes 64.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);

    Node* late = Node::create();
    parent->addChild(late);
    // The new child's own opacity is 255, and 255 times 128 divided by 255 is 128. Adding it is
    // enough; no setter is called on the parent afterwards.
    EXPECT_EQ(late->getDisplayedOpacity(), 128) << "a child added later takes the cascade";
    EXPECT_EQ(late->getDisplayedColor(), Color3B(255, 128, 0));

    parent->setCascadeOpacityEnabled(false);
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255));
    // The child still cascades, and with the parent's share gone it passes on its own 128 again.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, CameraMaskAndUserObject) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    EXPECT_EQ(parent->getCameraMask(), 1);
    // With false the mask stays on this node alone. Left out, as two lines below, the argument
    // means the children take the mask too.
    parent->setCameraMask(4, false);
    EXPECT_EQ(child->getCameraMask(), 1);
    parent->setCameraMask(2);
    EXPECT_EQ(child->getCameraMask(), 2);

    Node* object = Node::create();
    unsigned int before = object->getReferenceCount();
    parent->setUserObject(object);
    // The node retains its user object, and replacing it with null must give that reference back.
    EXPECT_EQ(object->getReferenceCount(), before + 1);
    parent->setUserObject(nullptr);
    EXPECT_EQ(object->getReferenceCount(), before);
}

// Life cycle.

TEST_F(NodeTest, EnteringAndLeavingWithoutAScriptEngine) {
    std::vector<std::string> journal;
    auto* parent = new JournalNode("parent", &journal);
    auto* child = new JournalNode("child", &journal);
    parent->addChild(child);
    child->release();
    // Kept apart from the journal, so the test fixes the order within each list but not how
    // callbacks fall between the method calls.
    std::vector<std::string> callbacks;
    parent->setOnEnterCallback([&] { callbacks.push_back("enter"); });
    parent->setOnExitCallback([&] { callbacks.push_back("exit"); });
    parent->setonEnterTransitionDidFinishCallback([&] { callbacks.push_back("entered"); });
    parent->setonExitTransitionDidStartCallback([&] { callbacks.push_back("leaving"); });

    parent->onEnter();
    parent->onEnterTransitionDidFinish();
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());

    // Added to a running parent: entered at once.
    auto* late = new JournalNode("late", &journal);
    parent->addChild(late);
    late->release();
    // The parent has already finished its enter transition, so the journal expects both
    // late.onEnter and late.onEnterTransitionDidFinish from the addition alone.
    EXPECT_TRUE(late->isRunning());

    parent->onExitTransitionDidStart();
    parent->onExit();
    parent->cleanup();
    EXPECT_FALSE(parent->isRunning());
    EXPECT_FALSE(child->isRunning());
    // For each step the parent is logged before its children, and the children follow in the order
    // they were added. The list of callbacks has no entry for cleanup, as none of the four setters
    // covers it.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "parent.onEnter", "child.onEnter", "parent.onEnterTransitionDidFinish",
                           "child.onEnterTransitionDidFinish", "late.onEnter", "late.onEnterTransitionDidFinish",
                           "parent.onExitTransitionDidStart", "child.onExitTransitionDidStart",
                           "late.onExitTransitionDidStart", "parent.onExit", "child.onExit", "late.onExit",
                           "parent.cleanup", "child.cleanup", "late.cleanup"}));
    EXPECT_EQ(callbacks, (std::vector<std::string>{"enter", "entered", "leaving", "exit"}));
    parent->release();
}

TEST_F(NodeTest, RemovingARunningChildExitsItAndCleansItUpWhenAsked) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    for (bool cleanup : {true, false}) {
        std::vector<std::string> journal;
        Node* parent = Node::create();
        // The test keeps its own reference, so the child can still be examined after its parent
        // has dropped it.
        auto* child = new JournalNode("child", &journal);
        parent->addChild(child);
        parent->onEnter();
        // Entering wrote its own entries. Clearing them leaves only what the removal causes.
        journal.clear();
        child->schedule([](float) {}, "tick");
        parent->removeChild(child, cleanup);
        EXPECT_EQ(child->getParent(), nullptr);
        EXPECT_FALSE(child->isRunning());
        std::vector<std::string> expected{"child.onExitTransitionDidStart", "child.onExit"};
        if (cleanup) expected.push_back("child.cleanup");
        EXPECT_EQ(journal, expected) << cleanup;
        // Without cleanup the schedule survives the removal, so that it can go on if the node is
        // added again. It must then be paused, which the next check covers.
        EXPECT_EQ(scheduler->isScheduled("tick", child), !cleanup) << "cleanup cancels the schedules";
        if (!cleanup) {
            EXPECT_TRUE(scheduler->isTargetPaused(child)) << "an exited child's schedules are paused";
        }
        child->release();
    }
}

TEST_F(NodeTest, SchedulesWaitForTheNodeToRun) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    Node* node = Node::create();
    int calls = 0;
    // The time step is ignored, so the counter says only how many times the scheduler called.
    node->schedule([&](float) { ++calls; }, "count");
    EXPECT_TRUE(node->isScheduled("count"));
    scheduler->update(0.1f);
    EXPECT_EQ(calls, 0) << "made while not running: paused";
    node->onEnter();
    scheduler->update(0.1f);
    EXPECT_EQ(calls, 1);
    node->pause();
    scheduler->update(0.1f);
    EXPECT_EQ(calls, 1);
    // Resumed before being unscheduled, so the missing call below comes from the unscheduling and
    // not from the pause still being in force.
    node->resume();
    node->unschedule("count");
    scheduler->update(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(node->isScheduled("count"));

    // A node always has a scheduler (scripts may pass null): null is refused.
    node->setScheduler(nullptr);
    EXPECT_EQ(node->getScheduler(), scheduler);
}

TEST_F(NodeTest, NodesRunActionsOnTheDirectorsActionManager) {
    Node* node = Node::create();
    EXPECT_EQ(node->getActionManager(), Director::getInstance()->getActionManager());
    // A null action is handed back as null and must not be counted as running.
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
}

TEST_F(NodeTest, ServicesCanBeReplacedButNotRemoved) {
    Director* director = Director::getInstance();
    Node* node = Node::create();
    // Scripts can pass null to each of these setters. Keeping the old service means the rest of
    // the node can use it without checking.
    node->setScheduler(nullptr);
    node->setActionManager(nullptr);
    node->setEventDispatcher(nullptr);
    EXPECT_EQ(node->getScheduler(), director->getScheduler());
    EXPECT_EQ(node->getActionManager(), director->getActionManager());
    EXPECT_EQ(node->getEventDispatcher(), director->getEventDispatcher());

    auto* scheduler = new Scheduler();
    node->setScheduler(scheduler);
    scheduler->release();
    EXPECT_EQ(node->getScheduler(), scheduler) << "the node keeps it alive";
    // One reference is left after the test's release, so the node retained the new scheduler when
    // it was set.
    EXPECT_EQ(scheduler->getReferenceCount(), 1u);
}

TEST_F(NodeTest, PhysicsBodyTakesOnlyBodies) {
    Node* node = Node::create();
    EXPECT_EQ(node->getPhysicsBody(), nullptr);
    // The setter accepts any component, so the type is checked at run time, and one that is not a
    // body leaves the slot empty.
    node->setPhysicsBody(Component::create());
    EXPECT_EQ(node->getPhysicsBody(), nullptr) << "a plain component is no body";
    auto* body = new PhysicsBody();
    node->setPhysicsBody(body);
    EXPECT_EQ(node->getPhysicsBody(), body);
    // One reference is the test's and one the node's. Passing null below takes away only the
    // node's.
    EXPECT_EQ(body->getReferenceCount(), 2u);
    node->setPhysicsBody(nullptr);
    EXPECT_EQ(node->getPhysicsBody(), nullptr);
    EXPECT_EQ(body->getReferenceCount(), 1u);
    // Attached again before the test lets go, so the body ends with the node as its owner and goes
    // when the node does.
    node->setPhysicsBody(body);
    body->release();
}

TEST_F(NodeTest, LifeCycleEventsGoToTheScriptEngineFirst) {
    struct Case {
        int code;
        // A pointer to a member function still calls the virtual override, so one loop can drive
        // all five methods.
        void (Node::*method)();
    };
    const Case cases[] = {
        {0, &Node::onEnter},
        {1, &Node::onExit},
        {2, &Node::onEnterTransitionDidFinish},
        {3, &Node::onExitTransitionDidStart},
        {4, &Node::cleanup},
    };
    FakeScriptEngine* engine = installFakeEngine();
    for (const Case& c : cases) {
        // A fresh node for each case, so being entered or cleaned up in one row does not affect
        // the next.
        Node* node = Node::create();
        engine->events.clear();
        (node->*c.method)();
        auto seen = engine->nodeEventsFor(node);
        ASSERT_EQ(seen.size(), 1u) << c.code;
        EXPECT_EQ(seen[0].code, c.code);

        // The script's own call of the method: no event, and the flag is
        // cleared for the next one.
        engine->events.clear();
        // Sets the state the engine is in while a script override calls its super method. The
        // event must then not be sent again, or the override would be entered a second time.
        engine->setInsideScriptCall(true);
        (node->*c.method)();
        EXPECT_TRUE(engine->nodeEventsFor(node).empty()) << c.code;
        // The method itself must clear the flag. Left set, it would swallow the next event, such
        // as one for a child.
        EXPECT_FALSE(engine->isInsideScriptCall()) << c.code;
    }
}

TEST_F(NodeTest, ScriptOverrideDecidesWhetherTheEngineWorkRuns) {
    FakeScriptEngine* engine = installFakeEngine();
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);

    // Not overridden (answer 0): the engine does its work, children included.
    parent->onEnter();
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(engine->nodeEventsFor(child).size(), 1u);
    parent->onExit();
    // Drops the events of the first round, so the counts below belong to the overridden calls
    // alone.
    engine->events.clear();

    // Overridden without the super call (answer 1): the work is skipped.
    engine->answer = 1;
    parent->onEnter();
    EXPECT_EQ(engine->nodeEventsFor(parent).size(), 1u);
    EXPECT_FALSE(parent->isRunning());
    EXPECT_TRUE(engine->nodeEventsFor(child).empty()) << "children are the engine work's";
    engine->events.clear();

    // Overridden with the super call: the work runs once, from inside.
    engine->callSuper = true;
    parent->onEnter();
    // Exactly one event, although onEnter runs twice on the parent, once from the test and once as
    // the super call from inside.
    EXPECT_EQ(engine->nodeEventsFor(parent).size(), 1u);
    EXPECT_EQ(engine->nodeEventsFor(child).size(), 1u);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    // Restores the plain answers, so that events sent while the test is torn down do not meet an
    // override.
    engine->callSuper = false;
    engine->answer = 0;
}

// Components.

class CountingComponent : public Component {
public:
    // Records the step before passing it on, so the list holds every update the node sent, in
    // order.
    void update(float delta) override {
        updates.push_back(delta);
        Component::update(delta);
    }
    std::vector<float> updates;
};

TEST_F(NodeTest, ComponentsByNameAndObject) {
    Node* node = Node::create();
    Component* first = Component::create();
    first->setName("first");
    Component* second = Component::create();
    second->setName("second");
    Component* again = Component::create();
    // The same name as the first component, to show that a name can be used only once on a node.
    again->setName("first");

    EXPECT_TRUE(node->addComponent(first));
    EXPECT_TRUE(node->addComponent(second));
    EXPECT_FALSE(node->addComponent(first)) << "already owned";
    EXPECT_FALSE(node->addComponent(again)) << "the name is taken";
    EXPECT_FALSE(node->addComponent(nullptr));
    EXPECT_EQ(first->getOwner(), node);
    EXPECT_EQ(node->getComponent("second"), second);
    EXPECT_EQ(node->getComponent("third"), nullptr);

    // Removing by name also clears the component's owner, so the second attempt, by name or by
    // object, finds nothing and says so.
    EXPECT_TRUE(node->removeComponent("first"));
    EXPECT_EQ(first->getOwner(), nullptr);
    EXPECT_FALSE(node->removeComponent("first"));
    EXPECT_FALSE(node->removeComponent(first));
    EXPECT_TRUE(node->removeComponent(second));
    // The cast picks the overload that takes a component. A bare nullptr could also convert to a
    // name, and the call would be ambiguous.
    EXPECT_FALSE(node->removeComponent(static_cast<Component*>(nullptr)));

    // An owner that goes away is forgotten, whoever set it.
    auto* owner = new Node();
    owner->addComponent(again);
    Component* loose = Component::create();
    // Sets the pointer without adding the component, so the node does not list it. The node must
    // still clear it when it is destroyed.
    loose->setOwner(owner);
    owner->release();
    EXPECT_EQ(again->getOwner(), nullptr);
    EXPECT_EQ(loose->getOwner(), nullptr);
}

TEST_F(NodeTest, ComponentsUpdateWithTheirRunningNode) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    Node* node = Node::create();
    auto* component = new CountingComponent();
    node->addComponent(component);
    scheduler->update(0.5f);
    // The component is already attached, so only the node not running holds the update back.
    EXPECT_TRUE(component->updates.empty()) << "the node is not running";
    node->onEnter();
    scheduler->update(0.5f);
    EXPECT_EQ(component->updates, std::vector<float>{0.5f});
    node->removeAllComponents();
    scheduler->update(0.5f);
    // Still one entry after another scheduler step, so removing the component stopped its updates
    // while the node itself kept running.
    EXPECT_EQ(component->updates.size(), 1u);
    component->release();
}

TEST_F(NodeTest, ComponentHooksGoToTheScriptEngine) {
    FakeScriptEngine* engine = installFakeEngine();
    Node* node = Node::create();
    Component* component = Component::create();
    // The node is not running yet, so adding gives only the add event, and the enter event waits
    // for onEnter.
    node->addComponent(component);
    node->onEnter();
    // Called directly, not through the scheduler, so exactly one update event is expected.
    node->update(0.25f);
    node->onExit();
    node->removeComponent(component);
    std::vector<int> codes;
    // The engine also receives the node's own life-cycle events, so both the type and the object
    // are checked before a code is kept.
    for (const auto& seen : engine->events)
        if (seen.type == kComponentEvent && seen.object == component) codes.push_back(seen.code);
    EXPECT_EQ(codes, (std::vector<int>{2, 0, 4, 1, 3})) << "add, enter, update, exit, remove";
}

// Scenes and layers.

TEST_F(NodeTest, SceneHasTheWindowSizeAndADefaultCamera) {
    Scene* scene = Scene::create();
    EXPECT_EQ(scene->getContentSize(), Director::getInstance()->getWinSize());
    ASSERT_NE(scene->getDefaultCamera(), nullptr);
    // The camera is an ordinary child of the scene, so it is listed along with whatever the test
    // adds.
    EXPECT_EQ(scene->getDefaultCamera()->getParent(), scene);
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(scene->getScene(), nullptr) << "a scene is no node of a scene";

    Node* child = Node::create();
    Node* grandchild = Node::create();
    scene->addChild(child);
    child->addChild(grandchild);
    // Found by walking up the parents, two levels here. A node that is in no scene gets null.
    EXPECT_EQ(grandchild->getScene(), scene);
    EXPECT_EQ(Node::create()->getScene(), nullptr);

    Scene* sized = Scene::createWithSize(Size(30, 40));
    EXPECT_EQ(sized->getContentSize(), Size(30, 40));
    // This takes the camera out of the child list too. The scene's own hold on it must outlast the
    // removal.
    sized->removeAllChildren();
    EXPECT_NE(sized->getDefaultCamera(), nullptr) << "kept apart from the children";
}

TEST_F(NodeTest, ColourLayers) {
    // The fourth colour component becomes the layer's opacity, and the other three its colour.
    LayerColor* layer = LayerColor::create(Color4B(10, 20, 30, 40), 100, 50);
    EXPECT_EQ(layer->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(layer->getOpacity(), 40);
    EXPECT_EQ(layer->getContentSize(), Size(100, 50));
    EXPECT_EQ(layer->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    layer->changeWidth(5);
    EXPECT_EQ(layer->getContentSize(), Size(5, 50));
    layer->changeHeight(6);
    EXPECT_EQ(layer->getContentSize(), Size(5, 6));
    layer->changeWidthAndHeight(7, 8);
    EXPECT_EQ(layer->getContentSize(), Size(7, 8));
    layer->setBlendFunc(BlendFunc::ADDITIVE);
    EXPECT_EQ(layer->getBlendFunc(), BlendFunc::ADDITIVE);

    LayerGradient* gradient =
        LayerGradient::create(Color4B(1, 2, 3, 100), Color4B(4, 5, 6, 200), Vec2(1, 0));
    EXPECT_EQ(gradient->getStartColor(), Color3B(1, 2, 3));
    EXPECT_EQ(gradient->getEndColor(), Color3B(4, 5, 6));
    EXPECT_EQ(gradient->getStartOpacity(), 100);
    EXPECT_EQ(gradient->getEndOpacity(), 200);
    EXPECT_EQ(gradient->getOpacity(), 255) << "the two opacities shade the layer";
    EXPECT_EQ(gradient->getVector(), Vec2(1, 0));
    EXPECT_TRUE(gradient->isCompressedInterpolation());
    // The conversion to a byte leaves 300 - 256 = 44, as for a node's opacity.
    gradient->setStartOpacity(static_cast<GLubyte>(uint16_t{300}));
    EXPECT_EQ(gradient->getStartOpacity(), 44);
    gradient->setEndColor(Color3B(7, 8, 9));
    EXPECT_EQ(gradient->getEndColor(), Color3B(7, 8, 9));
    gradient->setCompressedInterpolation(false);
    EXPECT_FALSE(gradient->isCompressedInterpolation());

    // Without arguments the gradient points straight down.
    LayerGradient* plain = LayerGradient::create();
    EXPECT_EQ(plain->getVector(), Vec2(0, -1));
    EXPECT_EQ(plain->getEndColor(), Color3B::BLACK);
}

TEST_F(NodeTest, LayerMultiplexShowsOneLayerAtATime) {
    Layer* first = Layer::create();
    Layer* second = Layer::create();
    Vector<Layer*> layers{first, second};
    LayerMultiplex* multiplex = LayerMultiplex::createWithArray(layers);
    ASSERT_NE(multiplex, nullptr);
    // Both layers are held, but only the one shown is a child, and it starts with the first.
    EXPECT_EQ(children(multiplex), std::vector<Node*>{first});

    multiplex->switchTo(1);
    EXPECT_EQ(children(multiplex), std::vector<Node*>{second});
    // One below the range, one just past its end and one far beyond. Each must leave the shown
    // layer alone, and must not give it up either.
    for (int refused : {-1, 2, 1000}) {
        multiplex->switchTo(refused);
        multiplex->switchToAndReleaseMe(refused);
        EXPECT_EQ(children(multiplex), std::vector<Node*>{second}) << refused;
    }

    unsigned int held = second->getReferenceCount();
    multiplex->switchToAndReleaseMe(0);
    EXPECT_EQ(children(multiplex), std::vector<Node*>{first});
    // The layer showing had one reference as a child and one from its slot, and giving it up drops
    // both. The pool and the test's own list still hold it, so it can be added again below.
    EXPECT_EQ(second->getReferenceCount(), held - 2) << "neither a child nor kept";
    multiplex->switchTo(1);
    EXPECT_EQ(children(multiplex), std::vector<Node*>{first}) << "a given-up slot stays empty";

    multiplex->addLayer(nullptr);
    multiplex->addLayer(second);
    // The given-up slot keeps its number and the null layer took none, so the second layer, added
    // again, is at index 2.
    multiplex->switchTo(2);
    EXPECT_EQ(children(multiplex), std::vector<Node*>{second});

    LayerMultiplex* empty = LayerMultiplex::createWithArray(Vector<Layer*>());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getChildrenCount(), 0);
    // Index 0 is already out of range for an empty list and must do nothing.
    empty->switchTo(0);
}

TEST_F(NodeTest, LayersTakeTheWindowSize) {
    EXPECT_EQ(Layer::create()->getContentSize(), Director::getInstance()->getWinSize());
    // The default colour has an alpha of 0, so a colour layer made without arguments starts fully
    // transparent.
    EXPECT_EQ(LayerColor::create()->getOpacity(), 0);
    EXPECT_NE(__LayerRGBA::create(), nullptr);
    auto* rgba = new __NodeRGBA();
    EXPECT_EQ(rgba->getOpacity(), 255);
    rgba->release();
}

// Toggles nested in toggles far deeper than the stack would take a call per
// level, as sub-items that are not children or as the items shown, and a
// toggle that is its own sub-item: enabling, selecting and freeing reach
// every level once and end.
TEST_F(NodeTest, NestedTogglesAreWalkedAndFreedWithoutACallPerLevel) {
    constexpr int kDepth = 300000;
    // Each holds the next as its second sub-item; the first, which each
    // shows, is one item for all (the child of the top one alone).
    MenuItem* shared = MenuItem::create();
    auto* top = MenuItemToggle::create();
    // Outlives the clearing of the pool below, so that the test decides when the chain is freed.
    top->retain();
    MenuItemToggle* deepest = top;
    for (int i = 1; i < kDepth; ++i) {
        auto* next = MenuItemToggle::create();
        deepest->addSubItem(shared);
        deepest->addSubItem(next);
        deepest = next;
    }
    top->setEnabled(false);
    EXPECT_FALSE(deepest->isEnabled());
    // Every toggle above the last one lists this item, so the walk meets it again and again and
    // must cope with a sub-item it has already handled.
    EXPECT_FALSE(shared->isEnabled());
    // Keeps the last toggle alive after the chain has gone, so that its count can be read.
    deepest->retain();
    // From here only the toggles themselves hold the chain together, so the next release sets off
    // the freeing of all of it.
    PoolManager::getInstance()->getCurrentPool()->clear();
    top->release();
    EXPECT_EQ(deepest->getReferenceCount(), 1u) << "the chain above it let it go";
    deepest->release();

    // Each shows the next, its child.
    top = MenuItemToggle::create();
    deepest = top;
    for (int i = 1; i < kDepth; ++i) {
        auto* next = MenuItemToggle::create();
        // The only sub-item is the one shown, so it becomes a child, and selecting the top one is
        // passed down through the shown items to the last.
        deepest->addSubItem(next);
        deepest = next;
    }
    top->selected();
    EXPECT_TRUE(deepest->isSelected());
    top->unselected();
    EXPECT_FALSE(deepest->isSelected());

    auto* itself = MenuItemToggle::create();
    // The toggle now holds a reference to itself, and a walk over sub-items comes straight back to
    // where it started.
    itself->addSubItem(itself);
    itself->setEnabled(false);
    itself->selected();
    EXPECT_TRUE(itself->isSelected());
    EXPECT_FALSE(itself->isEnabled());
    // While it lists itself its count cannot reach zero, so the list is emptied to let it be
    // freed.
    itself->setSubItems(Vector<MenuItem*>());  // lets go of itself
}

} // namespace
