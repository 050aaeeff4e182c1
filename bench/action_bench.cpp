// The action manager: one frame of 10 000 running interval actions stepped
// by the manager, against the same actions' step called directly in a loop.
#include <vector>

#include "2d/Node.h"
#include "actions/ActionInterval.h"
#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "bench_util.h"

using namespace cocos2d;

namespace {

// A curve long enough never to end while it is measured.
ActionInterval* longMove() {
    return BezierBy::create(1e9f, ccBezierConfig{Vec2(100, 100), Vec2(0, 100), Vec2(100, 0)});
}

}  // namespace

int main() {
    constexpr int kActions = 10'000;
    constexpr long kFrames = 200;
    constexpr float kFrame = 1.0f / 60.0f;

    // One action per node, as a scene of moving sprites has them; every
    // node is on its own, so neither side gains from shared cache lines.
    auto* manager = new ActionManager();
    std::vector<Node*> managed, direct;
    std::vector<ActionInterval*> directActions;
    for (int i = 0; i < kActions; ++i) {
        Node* node = Node::create();
        node->setActionManager(manager);
        node->onEnter();
        node->runAction(longMove());
        managed.push_back(node);

        Node* other = Node::create();
        ActionInterval* action = longMove();
        action->retain();
        action->startWithTarget(other);
        other->retain();
        direct.push_back(other);
        directActions.push_back(action);
    }
    PoolManager::getInstance()->getCurrentPool()->clear();

    std::printf("Action manager\n");
    // Many rounds: the machine may be shared, and the best round counts.
    constexpr int kRounds = 15;
    double stepped = bench::nsPerOp(
        kFrames * kActions,
        [&](long n) {
            for (long f = 0; f < n / kActions; ++f)
                for (ActionInterval* action : directActions) action->step(kFrame);
        },
        kRounds);
    double updated = bench::nsPerOp(
        kFrames * kActions, [&](long n) { for (long f = 0; f < n / kActions; ++f) manager->update(kFrame); },
        kRounds);
    bench::reportValue("10 000 interval actions: step called in a loop", stepped, "ns/act", "baseline");
    bench::report("10 000 interval actions: ActionManager::update", updated, "ns/act", stepped, "at most 1.5x");

    manager->removeAllActions();
    for (ActionInterval* action : directActions) action->release();
    for (Node* node : direct) node->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    manager->release();
    return 0;
}
