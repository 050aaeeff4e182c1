// Nodes that hold and treat other nodes: protected children, parallax,
// clipping and grid nodes, driven directly without a script runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "2d/ClippingNode.h"
#include "2d/Director.h"
#include "2d/Grid.h"
#include "2d/NodeGrid.h"
#include "2d/ParallaxNode.h"
#include "2d/ProtectedNode.h"
#include "base/AutoreleasePool.h"
#include "base/ScriptSupport.h"
#include "engine_fixture.h"
#include "node_fakes.h"

using namespace cocos2d;
using node_fakes::FakeScriptEngine;
using node_fakes::installFakeEngine;
using node_fakes::JournalNode;

namespace {

// The tests build small trees of nodes by hand, drive them through the public calls (add, enter,
// visit, exit, clean up, remove) and read back parents, reference counts, positions or the order
// of names in a journal. Nodes from create() belong to the current autorelease pool, so they carry
// one reference that the test must not release; nodes made with new carry one that the test has to
// release or hand to the pool. The expected reference counts rest on that difference. Tables of
// cases run one check over several ways of doing the same thing, with the case's name in the
// failure message.
class ContainerNodesTest : public EngineTest {
protected:
    // The node is autoreleased: the caller may keep the raw pointer until the pool is cleared, and
    // must retain it to use it longer.
    static Node* tagged(int tag) {
        Node* node = Node::create();
        node->setTag(tag);
        return node;
    }
};

// A protected node that notes its own drawing in the journal.
class JournalProtectedNode : public ProtectedNode {
public:
    // The journal is borrowed, so it has to outlive the node.
    explicit JournalProtectedNode(std::vector<std::string>* journal) : _journal(journal) {}
    // Notes the node's own turn in a visit, so that a test can see which children were drawn
    // before it and which after.
    void draw(Renderer*, const Mat4&, uint32_t) override { _journal->push_back("root.draw"); }

private:
    std::vector<std::string>* _journal;
};

// ProtectedNode.

TEST_F(ContainerNodesTest, ProtectedChildrenAreAListApart) {
    ProtectedNode* node = ProtectedNode::create();
    Node* a = tagged(3);
    Node* b = Node::create();
    Node* c = Node::create();
    // Set before the node is added, because the one-argument addProtectedChild has to take both
    // the z-order and the tag from the child.
    a->setLocalZOrder(2);
    node->addProtectedChild(a);
    node->addProtectedChild(b, 5);
    node->addProtectedChild(c, -1, 9);
    EXPECT_EQ(a->getLocalZOrder(), 2) << "keeps its own z-order";
    EXPECT_EQ(b->getLocalZOrder(), 5);
    EXPECT_EQ(node->getProtectedChildByTag(3), a) << "keeps its own tag";
    EXPECT_EQ(node->getProtectedChildByTag(9), c);
    EXPECT_EQ(node->getProtectedChildByTag(4), nullptr);
    // b was never given a tag, so it holds INVALID_TAG itself; a lookup that merely compared tags
    // would return b here.
    EXPECT_EQ(node->getProtectedChildByTag(Node::INVALID_TAG), nullptr) << "the untagged are not found";
    for (Node* child : {a, b, c}) EXPECT_EQ(child->getParent(), node);

    // The ordinary children's operations neither list nor find them.
    EXPECT_EQ(node->getChildrenCount(), 0);
    EXPECT_EQ(node->getChildByTag(3), nullptr);
    // Tag 3 does exist, but among the protected children. If either of these removals reached that
    // list, a would have lost its parent at the check below.
    node->removeChildByTag(3);
    node->removeAllChildren();
    EXPECT_EQ(a->getParent(), node);

    node->removeProtectedChildByTag(3);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(node->getProtectedChildByTag(3), nullptr);
    b->removeFromParent();
    EXPECT_EQ(b->getParent(), nullptr) << "a protected child leaves its parent as any child does";
    // c is the last one left: a went by its tag and b by its own call.
    node->removeAllProtectedChildren();
    EXPECT_EQ(c->getParent(), nullptr);
    EXPECT_EQ(node->getProtectedChildByTag(9), nullptr);
}

TEST_F(ContainerNodesTest, ProtectedChildrenKeepOneParentAndNoCycles) {
    ProtectedNode* node = ProtectedNode::create();
    Node* parent = Node::create();
    // Gives node a parent, so that a wrongly accepted add of node to itself would show as a
    // changed parent.
    parent->addChild(node);
    Node* elsewhere = Node::create();
    Node* ordinary = Node::create();
    elsewhere->addChild(ordinary);
    ProtectedNode* inner = ProtectedNode::create();
    node->addProtectedChild(inner);

    node->addProtectedChild(nullptr);
    node->addProtectedChild(ordinary);
    EXPECT_EQ(ordinary->getParent(), elsewhere) << "a child of another node";
    node->addProtectedChild(node);
    EXPECT_EQ(node->getParent(), parent) << "itself";
    node->addProtectedChild(parent);
    EXPECT_EQ(parent->getParent(), nullptr) << "its parent";
    // Both the z-order and the tag differ from what inner has, so an unchanged tag shows that the
    // refused call did not apply its arguments on the way.
    node->addProtectedChild(inner, 4, 4);
    EXPECT_NE(inner->getTag(), 4) << "a protected child added again";

    // Through a protected child, no way back up.
    inner->addProtectedChild(parent);
    EXPECT_EQ(parent->getParent(), nullptr);
    // top holds leaf and middle as protected children. Each then tries to take top as its own
    // child, one through addChild and the other through addProtectedChild, and one check of top's
    // parent covers both refusals.
    ProtectedNode* top = ProtectedNode::create();
    Node* leaf = Node::create();
    ProtectedNode* middle = ProtectedNode::create();
    top->addProtectedChild(leaf);
    top->addProtectedChild(middle);
    leaf->addChild(top);
    middle->addProtectedChild(top);
    EXPECT_EQ(top->getParent(), nullptr) << "a protected child cannot take its parent";

    // A protected child moves only by being removed.
    inner->setParent(elsewhere);
    EXPECT_EQ(inner->getParent(), node);
    // addChild on another node must not take inner over either; otherwise two nodes would list it
    // while it names one parent.
    elsewhere->addChild(inner);
    EXPECT_EQ(inner->getParent(), node);
}

TEST_F(ContainerNodesTest, RemovingProtectedChildrenExitsAndCleansUpAsAsked) {
    // The removal gets both the node and the child, because some cases start from the child
    // itself. The cases by tag count on the child being added with tag 7.
    struct Case {
        const char* name;
        std::function<void(ProtectedNode*, Node*)> remove;
        bool cleanedUp;
    };
    const std::vector<Case> cases{
        {"removeProtectedChild", [](ProtectedNode* n, Node* c) { n->removeProtectedChild(c); }, true},
        {"removeProtectedChild without cleanup", [](ProtectedNode* n, Node* c) { n->removeProtectedChild(c, false); },
         false},
        {"removeProtectedChildByTag", [](ProtectedNode* n, Node*) { n->removeProtectedChildByTag(7); }, true},
        {"removeProtectedChildByTag without cleanup",
         [](ProtectedNode* n, Node*) { n->removeProtectedChildByTag(7, false); }, false},
        {"removeAllProtectedChildren", [](ProtectedNode* n, Node*) { n->removeAllProtectedChildren(); }, true},
        {"removeAllProtectedChildrenWithCleanup(false)",
         [](ProtectedNode* n, Node*) { n->removeAllProtectedChildrenWithCleanup(false); }, false},
        {"removeFromParentAndCleanup(false)", [](ProtectedNode*, Node* c) { c->removeFromParentAndCleanup(false); },
         false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> journal;
        ProtectedNode* node = ProtectedNode::create();
        // The test keeps the reference from new, so the child outlives its removal and can still
        // be inspected. Adding it raises the count to 2, and a count of 1 afterwards shows that
        // the parent gave its reference back.
        auto* child = new JournalNode("child", &journal);
        node->addProtectedChild(child, 0, 7);
        // The exit hooks are due only for a running child, so the node is entered first. The
        // journal is then cleared to leave just the calls made by the removal.
        node->onEnter();
        node->onEnterTransitionDidFinish();
        EXPECT_TRUE(child->isRunning()) << c.name;
        journal.clear();

        c.remove(node, child);
        // The exit hooks are expected even when cleanup is declined; the flag decides only about
        // the last entry.
        std::vector<std::string> expected{"child.onExitTransitionDidStart", "child.onExit"};
        if (c.cleanedUp) expected.push_back("child.cleanup");
        EXPECT_EQ(journal, expected) << c.name;
        EXPECT_EQ(child->getParent(), nullptr) << c.name;
        EXPECT_FALSE(child->isRunning()) << c.name;
        EXPECT_EQ(child->getReferenceCount(), 1u) << c.name << ": let go";
        child->release();
    }
}

TEST_F(ContainerNodesTest, ProtectedChildrenLiveWithTheNode) {
    std::vector<std::string> journal;
    ProtectedNode* node = ProtectedNode::create();
    auto* early = new JournalNode("early", &journal);
    node->addProtectedChild(early);
    // Drops the test's own reference and leaves the node as the owner. The raw pointer stays good
    // while the node keeps the child.
    early->release();
    auto* plain = new JournalNode("plain", &journal);
    node->addChild(plain);
    plain->release();

    node->onEnter();
    node->onEnterTransitionDidFinish();
    EXPECT_TRUE(early->isRunning());
    // Joins after both enter hooks have passed, so the add itself has to deliver them; that is why
    // late's two enter entries stand together in the expected journal.
    auto* late = new JournalNode("late", &journal);
    node->addProtectedChild(late);
    late->release();
    EXPECT_TRUE(late->isRunning()) << "added to a running node";
    node->onExitTransitionDidStart();
    node->onExit();
    node->cleanup();
    EXPECT_FALSE(early->isRunning());
    EXPECT_FALSE(plain->isRunning());
    // early is protected and plain is ordinary, yet early comes first in each phase because it was
    // added first. A walk that finished one list before the other would put plain or late in the
    // wrong place.
    EXPECT_EQ(journal, (std::vector<std::string>{"early.onEnter", "plain.onEnter", "early.onEnterTransitionDidFinish",
                                                 "plain.onEnterTransitionDidFinish", "late.onEnter",
                                                 "late.onEnterTransitionDidFinish", "early.onExitTransitionDidStart",
                                                 "plain.onExitTransitionDidStart", "late.onExitTransitionDidStart",
                                                 "early.onExit", "plain.onExit", "late.onExit", "early.cleanup",
                                                 "plain.cleanup", "late.cleanup"}))
        << "both lists, in arrival order";
}

// A script's override of a life-cycle hook decides whether the engine's work
// runs; the protected children get the hook when it does, and only once
// when the override's super call runs it.
TEST_F(ContainerNodesTest, ScriptOverrideDecidesForTheProtectedChildren) {
    // The code is matched against the code of the events the engine has seen. The call is a
    // pointer to a virtual member of Node, so calling it on a ProtectedNode runs that class's
    // override. With needsRunning set, the node is entered beforehand, so that the hook is tried
    // on a running node.
    struct Hook {
        const char* name;
        int code;
        bool needsRunning;
        void (Node::*call)();
    };
    const std::vector<Hook> hooks{
        {"onEnter", 0, false, &Node::onEnter},
        {"onExit", 1, true, &Node::onExit},
        {"onEnterTransitionDidFinish", 2, true, &Node::onEnterTransitionDidFinish},
        {"onExitTransitionDidStart", 3, true, &Node::onExitTransitionDidStart},
        {"cleanup", 4, true, &Node::cleanup},
    };
    // An answer of 1 stands for an override that took the hook, 0 for none. With callSuper the
    // override also runs the engine's work, and childCalls stays 1: the hook must not come once
    // from the super call and again from the engine.
    struct Script {
        const char* name;
        int answer;
        bool callSuper;
        std::size_t childCalls;
    };
    const std::vector<Script> scripts{
        {"no override", 0, false, 1},
        {"override without super", 1, false, 0},
        {"override with super", 1, true, 1},
    };
    for (const Hook& hook : hooks)
        for (const Script& script : scripts) {
            std::string what = std::string(hook.name) + ", " + script.name;
            ProtectedNode* node = ProtectedNode::create();
            Node* child = Node::create();
            node->addProtectedChild(child);
            // Entered before the fake engine is installed, so this onEnter is not among the events
            // it has seen and cannot add to the count.
            if (hook.needsRunning) node->onEnter();
            // A new engine for each pass, so that neither the answers nor the recorded events
            // carry over; it is destroyed at the end of the pass.
            FakeScriptEngine* engine = installFakeEngine();
            engine->answer = script.answer;
            engine->callSuper = script.callSuper;

            (node->*hook.call)();
            std::size_t calls = 0;
            // The comparison adds 1 for a matching event and 0 for another. Counting instead of
            // just finding one is what shows a hook delivered twice.
            for (const FakeScriptEngine::Seen& seen : engine->nodeEventsFor(child)) calls += seen.code == hook.code;
            EXPECT_EQ(calls, script.childCalls) << what;
            ScriptEngineManager::destroyInstance();
        }
}

TEST_F(ContainerNodesTest, ProtectedChildrenDrawInOneOrderWithTheOthers) {
    std::vector<std::string> journal;
    // Made with new, so the test holds this node and releases it at the end, while its children
    // are handed to the pool.
    auto* root = new JournalProtectedNode(&journal);
    auto child = [&](const char* label) {
        auto* node = new JournalNode(label, &journal);
        node->autorelease();
        return node;
    };
    Node *b = child("b"), *r = child("r"), *a = child("a"), *p = child("p"), *q = child("q");
    // Arrival is mixed on purpose: b and r share z-order 1, a and p share -1, and in each pair the
    // first is ordinary and the second protected. Sorted, that gives a, p (-1), then the node
    // itself, q (0), then b, r (1).
    root->addChild(b, 1);
    root->addProtectedChild(r, 1);
    root->addChild(a, -1);
    root->addProtectedChild(p, -1);
    root->addProtectedChild(q, 0);

    root->visit();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.draw", "p.draw", "root.draw", "q.draw", "b.draw", "r.draw"}))
        << "by z-order, then arrival, across both lists";

    journal.clear();
    // The order now has to be r (-3), p (-2), a (-1). One child is moved through its parent and
    // the other through its own setter, and the next visit has to notice both, although the lists
    // were already sorted once.
    root->reorderProtectedChild(p, -2);
    r->setLocalZOrder(-3);
    root->visit();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.draw", "p.draw", "a.draw", "root.draw", "q.draw", "b.draw"}));
    node_fakes::expectModelViewRestored();
    root->release();
}

TEST_F(ContainerNodesTest, CascadesAndCameraMaskReachProtectedChildren) {
    ProtectedNode* node = ProtectedNode::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    // The child needs its own switches on, or the values would stop there and never reach the
    // grandchild.
    child->setCascadeOpacityEnabled(true);
    child->setCascadeColorEnabled(true);
    child->addChild(grandchild);
    node->addProtectedChild(child);

    node->setCascadeOpacityEnabled(true);
    node->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
    // With the switch off, the child goes back to showing its own opacity of 255, although the
    // node still has 128. The child passes that on, so the grandchild returns to 255 too.
    node->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);

    node->setCascadeColorEnabled(true);
    // Displayed colour is the child's own colour scaled by the parent's. The children are white,
    // so 255 * 128 / 255 gives 128 and they show exactly the node's colour.
    node->setColor(Color3B(255, 0, 128));
    EXPECT_EQ(grandchild->getDisplayedColor(), Color3B(255, 0, 128));
    node->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);
    EXPECT_EQ(grandchild->getDisplayedColor(), Color3B::WHITE);

    // The switches themselves, as scripts reach them.
    node->setCascadeOpacityEnabled(true);
    node->setOpacity(64);
    node->disableCascadeOpacity();
    EXPECT_EQ(child->getDisplayedOpacity(), 255);

    // Without a second argument the mask goes down the whole tree; the call below with false
    // changes the node alone, so the child keeps 4.
    node->setCameraMask(4);
    EXPECT_EQ(grandchild->getCameraMask(), 4);
    node->setCameraMask(8, false);
    EXPECT_EQ(child->getCameraMask(), 4) << "not applied to the children";
}

TEST_F(ContainerNodesTest, FreeingTheNodeLetsGoOfItsProtectedChildren) {
    auto* node = new ProtectedNode();
    Node* child = Node::create();
    child->retain();
    node->addProtectedChild(child);
    // One reference is the pool's, one comes from the retain above and one is the node's. Freeing
    // the node takes away its own, which leaves 2.
    EXPECT_EQ(child->getReferenceCount(), 3u);
    node->release();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 2u);
    child->release();
}

// The walks go down protected children on the heap too: a chain of any
// depth is entered, drawn, cascaded to, exited and freed in a bounded stack.
TEST_F(ContainerNodesTest, ChainsOfProtectedChildrenAreWalkedWithoutRecursing) {
    // Deep enough that a walk using one stack frame or more per level would be likely to run out
    // of stack.
    constexpr int kDepth = 100000;
    // Built from the leaf up: each new parent has no ancestors to check.
    std::vector<Node*> chain{Node::create()};
    for (int i = 1; i < kDepth; ++i) {
        ProtectedNode* node = ProtectedNode::create();
        node->addProtectedChild(chain.back());
        chain.push_back(node);
    }
    // The chain was built upwards, so the leaf is at the front and the outermost node at the back.
    Node *leaf = chain.front(), *top = chain.back();
    // Both ends are retained because the pool is cleared below: top has to last until it is
    // released on purpose, and leaf has to outlive the chain to be checked.
    leaf->retain();
    top->retain();
    // From the top down, so that each switch cascades one level only.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->setCascadeOpacityEnabled(true);

    top->onEnter();
    EXPECT_TRUE(leaf->isRunning());
    // Each node's own opacity is 255, so each level computes 255 * 100 / 255 = 100 and the value
    // reaches the leaf without loss, whatever the depth.
    top->setOpacity(100);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 100);
    top->visit();
    top->onExit();
    top->cleanup();
    EXPECT_FALSE(leaf->isRunning());
    // Takes away the pool's references, so that each inner node is held by its parent alone.
    // Releasing top then frees the entire chain in one go, which is the walk being tried here.
    PoolManager::getInstance()->getCurrentPool()->clear();
    top->release();
    EXPECT_EQ(leaf->getParent(), nullptr) << "the whole chain is freed";
    leaf->release();
}

// ParallaxNode.

TEST_F(ContainerNodesTest, ParallaxChildrenFollowByTheirRatioPlusOffset) {
    // A child should appear at position * ratio + offset. With ratio (0.5, 2), offset (-3, 4) and
    // the node at (100, -40), that is (50 - 3, -80 + 4) = (47, -76).
    struct Case {
        Vec2 ratio;
        Vec2 offset;
    };
    const std::vector<Case> cases{
        {{1, 1}, {0, 0}},      // moves with the node
        {{0, 0}, {5, 7}},      // stays still
        {{0.5f, 2}, {-3, 4}},  // slower across, faster up
    };
    const std::vector<Vec2> positions{{0, 0}, {100, -40}, {-8, 16}};
    for (const Case& c : cases) {
        std::string what = "ratio (" + std::to_string(c.ratio.x) + ", " + std::to_string(c.ratio.y) + ")";
        ParallaxNode* parallax = ParallaxNode::create();
        // Set before the child is added, so the first check shows that adding places the child at
        // once, without waiting for a move.
        parallax->setPosition(20, 10);
        Node* child = Node::create();
        parallax->addChild(child, 0, c.ratio, c.offset);
        auto expectPlaced = [&](const Vec2& position, const std::string& when) {
            // The child's position is relative to the parallax node, so it has to be converted to
            // show where the child appears. In the example above the child itself sits at (-53,
            // -36), and adding the node's (100, -40) gives (47, -76).
            Vec2 shown = parallax->convertToWorldSpace(child->getPosition());
            EXPECT_NEAR(shown.x, position.x * c.ratio.x + c.offset.x, kTolerance) << what << when;
            EXPECT_NEAR(shown.y, position.y * c.ratio.y + c.offset.y, kTolerance) << what << when;
        };
        expectPlaced(Vec2(20, 10), ", once added");
        for (const Vec2& position : positions) {
            parallax->setPosition(position);
            expectPlaced(position, ", moved");
        }
    }

    // A position known only when the transform is made is followed when the
    // node is visited.
    Node* parent = Node::create();
    parent->setContentSize(Size(100, 60));
    ParallaxNode* parallax = ParallaxNode::create();
    parent->addChild(parallax);
    Node* child = Node::create();
    parallax->addChild(child, 0, Vec2(0.5f, 0.5f), Vec2(1, 1));
    parallax->setNormalizedPosition(Vec2(0.5f, 0.5f));
    // Half of 100 by 60 puts the node at (50, 30), so the child should appear at (25 + 1, 15 + 1).
    // Taking away the node's position leaves (-24, -14), the value expected below.
    parent->visit();
    EXPECT_EQ(child->getPosition(), Vec2(-25 + 1, -15 + 1));
}

TEST_F(ContainerNodesTest, ParallaxTakesChildrenOnlyWithARatioAndOffset) {
    ParallaxNode* parallax = ParallaxNode::create();
    Node* child = Node::create();
    // The overloads without a ratio have to leave the child out completely. Were it listed without
    // an entry in the parallax array, it would be a child with nothing to say how it follows.
    parallax->addChild(child);
    parallax->addChild(child, 1);
    parallax->addChild(child, 1, 2);
    parallax->addChild(child, 1, std::string("name"));
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parallax->getChildrenCount(), 0);
    EXPECT_TRUE(parallax->getParallaxArray().empty());
    parallax->addChild(nullptr, 0, Vec2(1, 1), Vec2());
    EXPECT_TRUE(parallax->getParallaxArray().empty());
}

TEST_F(ContainerNodesTest, ChildrenThatLeaveTheParallaxLeaveItsArray) {
    struct Case {
        const char* name;
        std::function<void(ParallaxNode*, Node*)> remove;
    };
    const std::vector<Case> cases{
        {"removeChild", [](ParallaxNode* p, Node* c) { p->removeChild(c); }},
        {"removeChildByTag", [](ParallaxNode* p, Node*) { p->removeChildByTag(5); }},
        {"removeFromParent", [](ParallaxNode*, Node* c) { c->removeFromParent(); }},
        {"removeAllChildren", [](ParallaxNode* p, Node*) { p->removeAllChildren(); }},
    };
    for (const Case& c : cases) {
        ParallaxNode* parallax = ParallaxNode::create();
        auto* leaving = new Node();
        leaving->setTag(5);
        parallax->addChild(leaving, 0, Vec2(1, 1), Vec2());
        // The parallax node is now the owner, so the removal frees the child. After that the
        // pointer must not be used, and the checks look at the array alone.
        leaving->release();
        c.remove(parallax, leaving);
        EXPECT_TRUE(parallax->getParallaxArray().empty()) << c.name;
        // The child is gone: following the position now must not reach it.
        parallax->setPosition(50, 50);
        parallax->visit();
    }

    // A child added again has one entry, with its new ratio.
    ParallaxNode* parallax = ParallaxNode::create();
    Node* child = Node::create();
    parallax->addChild(child, 0, Vec2(1, 1), Vec2());
    // The child comes from the pool, so it survives the removal and can be added again. A leftover
    // first entry would make the array's size 2 and keep the old ratio (1, 1) in front.
    parallax->removeChild(child, false);
    parallax->addChild(child, 0, Vec2(0, 0), Vec2(2, 2));
    ASSERT_EQ(parallax->getParallaxArray().size(), 1u);
    EXPECT_EQ(parallax->getParallaxArray()[0].ratio, Vec2(0, 0));
}

TEST_F(ContainerNodesTest, ParallaxArrayTakesOnlyItsOwnChildren) {
    ParallaxNode* parallax = ParallaxNode::create();
    Node* own = Node::create();
    Node* stranger = Node::create();
    parallax->addChild(own, 0, Vec2(1, 1), Vec2());
    // One entry names a node that is not a child, one names none, and two name the same child.
    // Just the last survives, so the array ends with one entry.
    parallax->setParallaxArray({{Vec2(0, 0), Vec2(1, 1), stranger},
                                {Vec2(2, 2), Vec2(), nullptr},
                                {Vec2(0, 0), Vec2(3, 4), own},
                                {Vec2(0, 0), Vec2(5, 6), own}});
    ASSERT_EQ(parallax->getParallaxArray().size(), 1u);
    EXPECT_EQ(parallax->getParallaxArray()[0].offset, Vec2(5, 6)) << "the last entry of each child";
    // The node is at (0, 0) and the ratio is 0, so the position is the bare offset. The stranger
    // would be at (1, 1) had its entry been applied.
    EXPECT_EQ(own->getPosition(), Vec2(5, 6)) << "placed at once";
    EXPECT_EQ(stranger->getPosition(), Vec2::ZERO);
}

// ClippingNode.

TEST_F(ContainerNodesTest, ClippingNodeStencilThresholdAndInversion) {
    // Built without init, so these values come from the constructor itself.
    auto* bare = new ClippingNode();
    EXPECT_EQ(bare->getStencil(), nullptr);
    EXPECT_EQ(bare->getAlphaThreshold(), 1.0f);
    EXPECT_FALSE(bare->isInverted());
    bare->release();

    Node* stencil = Node::create();
    ClippingNode* clipping = ClippingNode::create(stencil);
    ASSERT_NE(clipping, nullptr);
    EXPECT_EQ(clipping->getStencil(), stencil);
    // One reference is the pool's and one the clipping node's; after init() drops the stencil the
    // count goes back to 1.
    EXPECT_EQ(stencil->getReferenceCount(), 2u);
    EXPECT_EQ(stencil->getParent(), nullptr) << "drawn, not listed among the children";
    EXPECT_FALSE(clipping->hasContent());
    clipping->addChild(Node::create());
    EXPECT_TRUE(clipping->hasContent());

    clipping->setAlphaThreshold(0.25f);
    clipping->setInverted(true);
    EXPECT_EQ(clipping->getAlphaThreshold(), 0.25f);
    EXPECT_TRUE(clipping->isInverted());
    // Calling init on a node already in use starts it over: the threshold and the inversion go
    // back to their defaults along with the stencil.
    EXPECT_TRUE(clipping->init());
    EXPECT_EQ(clipping->getStencil(), nullptr) << "init without a stencil takes it away";
    EXPECT_EQ(stencil->getReferenceCount(), 1u);
    EXPECT_EQ(clipping->getAlphaThreshold(), 1.0f);
    EXPECT_FALSE(clipping->isInverted());

    EXPECT_TRUE(clipping->init(stencil));
    EXPECT_EQ(clipping->getStencil(), stencil);
    ClippingNode* unstenciled = ClippingNode::create(nullptr);
    ASSERT_NE(unstenciled, nullptr);
    EXPECT_EQ(unstenciled->getStencil(), nullptr);
}

// A stencil or target that is the node itself or one of its ancestors would
// hold the node for ever.
TEST_F(ContainerNodesTest, StencilsAndTargetsCannotHoldTheirNode) {
    Node* parent = Node::create();
    ClippingNode* clipping = ClippingNode::create();
    NodeGrid* grid = NodeGrid::create();
    parent->addChild(clipping);
    clipping->addChild(grid);
    Node* stencil = Node::create();
    // A stencil that is allowed, so that a refusal can be told from a call that clears the
    // stencil: after each refused one, this has to be still in place.
    clipping->setStencil(stencil);

    for (Node* refused : std::vector<Node*>{clipping, parent}) {
        clipping->setStencil(refused);
        EXPECT_EQ(clipping->getStencil(), stencil);
        clipping->setAlphaThreshold(0.5f);
        // The refusal must come before init resets anything. A successful init would have put the
        // threshold back to 1, so the 0.5 set just before shows that the node was left as it was.
        EXPECT_FALSE(clipping->init(refused));
        EXPECT_EQ(clipping->getStencil(), stencil) << "nothing changed";
        EXPECT_EQ(clipping->getAlphaThreshold(), 0.5f);
    }
    for (Node* refused : std::vector<Node*>{grid, clipping, parent}) {
        grid->setTarget(refused);
        EXPECT_EQ(grid->getTarget(), nullptr);
    }
    Node* child = Node::create();
    grid->addChild(child);
    grid->setTarget(child);
    EXPECT_EQ(grid->getTarget(), child) << "a child is the usual target";
    // The grid is already the clipping node's child, so it is now held twice by the same node. It
    // holds nothing that leads back up, so there is no cycle.
    clipping->setStencil(grid);
    EXPECT_EQ(clipping->getStencil(), grid) << "a descendant may be the stencil";
}

// A cycle through stencils (and grid targets): each would hold the next, and
// the last the first, so none could ever go. The link that would close it is
// refused, whichever it is.
TEST_F(ContainerNodesTest, AStencilThatHoldsItsClippingNodeIsRefused) {
    // The initializers create five fresh, unlinked nodes for each case. They belong to the pool,
    // so once it lets go they live only by the links the case has made.
    struct Made {
        ClippingNode* clipping = ClippingNode::create();
        ClippingNode* inner = ClippingNode::create();
        NodeGrid* grid = NodeGrid::create();
        Node* stencil = Node::create();
        Node* stencilChild = Node::create();
    };
    const struct {
        const char* name;
        // Builds links that are all allowed, then tries the one that closes a
        // cycle; false when that one was refused.
        std::function<bool(Made&)> close;
    } cases[] = {
        {"the stencil's child is the clipping node",
         [](Made& m) {
             // The clipping node holds its stencil, so making it that stencil's child would close
             // the ring. Here addChild has to refuse, not setStencil.
             m.clipping->setStencil(m.stencil);
             m.stencil->addChild(m.clipping);
             return m.clipping->getParent() == m.stencil;
         }},
        {"the stencil holds it deeper down",
         [](Made& m) {
             // Here the clipping node is two levels below the stencil, so looking at the stencil's
             // direct children would not find it.
             m.stencil->addChild(m.stencilChild);
             m.stencilChild->addChild(m.clipping);
             m.clipping->setStencil(m.stencil);
             return m.clipping->getStencil() == m.stencil;
         }},
        {"through another clipping node's stencil",
         [](Made& m) {
             // The ring mixes both kinds of link: stencil to inner as a child, inner to
             // stencilChild as its stencil, stencilChild to clipping as a child. A search down the
             // children alone would end at inner.
             m.stencil->addChild(m.inner);
             m.inner->setStencil(m.stencilChild);
             m.stencilChild->addChild(m.clipping);
             m.clipping->setStencil(m.stencil);
             return m.clipping->getStencil() == m.stencil;
         }},
        {"through another clipping node's stencil, closed by adding a child",
         [](Made& m) {
             // The same ring as the case before, but the stencils are set first, so the last link
             // is an addChild and the check has to follow stencils from there as well.
             m.clipping->setStencil(m.stencil);
             m.stencil->addChild(m.inner);
             m.inner->setStencil(m.stencilChild);
             m.stencilChild->addChild(m.clipping);
             return m.clipping->getParent() == m.stencilChild;
         }},
        {"through a grid's target",
         [](Made& m) {
             // A grid's target counts as a link too: stencil to grid, grid to stencilChild,
             // stencilChild to clipping.
             m.stencil->addChild(m.grid);
             m.grid->setTarget(m.stencilChild);
             m.stencilChild->addChild(m.clipping);
             m.clipping->setStencil(m.stencil);
             return m.clipping->getStencil() == m.stencil;
         }},
        {"a stencil that is its own clipping node's stencil's clipping node",
         [](Made& m) {
             // No children at all: two clipping nodes, each to be the other's stencil.
             m.inner->setStencil(m.clipping);
             m.clipping->setStencil(m.inner);
             return m.clipping->getStencil() == m.inner;
         }},
        {"init with a stencil that holds it",
         [](Made& m) {
             // The stencil leads to inner, and inner has the clipping node as its own stencil.
             // init has to report the refusal by returning false.
             m.stencil->addChild(m.inner);
             m.inner->setStencil(m.clipping);
             return m.clipping->init(m.stencil);
         }},
    };
    // Nothing else holds them: what is not refused would leak (and fail the
    // leak check).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Made m;
        EXPECT_FALSE(c.close(m));
    }
}

// NodeGrid.

TEST_F(ContainerNodesTest, NodeGridHoldsItsTargetAndGrid) {
    EXPECT_EQ(NodeGrid::create()->getGridRect(), Rect::ZERO);
    NodeGrid* grid = NodeGrid::create(Rect(1, 2, 30, 40));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getGridRect(), Rect(1, 2, 30, 40));

    Grid3D* first = Grid3D::create(Size(2, 2));
    TiledGrid3D* second = TiledGrid3D::create(Size(2, 2));
    Node* target = Node::create();
    // Keeps the three alive after the pool is cleared, so that their counts can still be read.
    // Each now has 2 references: the pool's and the test's.
    for (Ref* ref : std::vector<Ref*>{first, second, target}) ref->retain();
    grid->setGrid(first);
    grid->setTarget(target);
    EXPECT_EQ(grid->getGrid(), first);
    EXPECT_EQ(first->getReferenceCount(), 3u);
    grid->setGrid(second);
    EXPECT_EQ(first->getReferenceCount(), 2u) << "the old grid let go";
    EXPECT_EQ(static_cast<const NodeGrid*>(grid)->getGrid(), second);

    // The pool held the last reference to the node, so this frees it and the pointer must not be
    // used again. second and target each go from 3 to 1, losing the pool's reference and the
    // node's, and keep the one retained above.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(second->getReferenceCount(), 1u) << "let go with the node";
    EXPECT_EQ(target->getReferenceCount(), 1u);
    for (Ref* ref : std::vector<Ref*>{first, second, target}) ref->release();
}

} // namespace
