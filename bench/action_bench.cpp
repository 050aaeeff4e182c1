// The action manager: one frame of 10 000 running interval actions stepped
// by the manager, against the same actions' step called directly in a loop.
// And `repeat` from a script: the action's JS object re-paired with a new
// Repeat of it, against get-or-create of a new action's JS object.
#include <js/CallAndConstruct.h>

#include <filesystem>
#include <vector>

#include "2d/Director.h"
#include "2d/Node.h"
#include "actions/ActionInterval.h"
#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "bench_script.h"
#include "bench_util.h"
#include "bridge/object_bridge.h"
#include "build_paths.h"
#include "host/scripting_core.h"

namespace action_bench {

using namespace cocos2d;

namespace {

// A curve long enough never to end while it is measured.
ActionInterval* longMove() {
    return BezierBy::create(1e9f, ccBezierConfig{Vec2(100, 100), Vec2(0, 100), Vec2(100, 0)});
}

// Releases the actions of the last round and lets the pool and the
// collector take what they held.
void dropAll(JSContext* cx, std::vector<ActionInterval*>& actions) {
    for (ActionInterval* action : actions) action->release();
    actions.clear();
    PoolManager::getInstance()->getCurrentPool()->clear();
    JS_GC(cx);
}

void repeatFromScripts() {
    // The core classes and their hand-written natives, with the sample's
    // class system for their `extend`.
    std::filesystem::current_path(build_paths::sampleDir);
    // As the game has it: freed actions unbind their JS objects, so each
    // round's new actions are new to the bridge too.
    JSContext* cx = bench::startCoreScripts();
    bench::AtEnd end(bench::stopCoreScripts);
    ScriptingCore* host = ScriptingCore::getInstance();
    JSAutoRealm realm(cx, host->mainGlobal());
    JS::RootedValue repeat(cx);
    {
        JS::RootedObject global(cx, host->mainGlobal());
        JS::RootedValue value(cx);
        JS::RootedObject object(cx);
        if (!JS_GetProperty(cx, global, "cc", &value) || !value.isObject()) std::abort();
        object = &value.toObject();
        if (!JS_GetProperty(cx, object, "ActionInterval", &value) || !value.isObject()) std::abort();
        object = &value.toObject();
        if (!JS_GetProperty(cx, object, "prototype", &value) || !value.isObject()) std::abort();
        object = &value.toObject();
        if (!JS_GetProperty(cx, object, "repeat", &repeat)) std::abort();
    }

    // 10 k actions a round, as a busy frame might wrap them; each round
    // starts from new actions.
    const long kActions = bench::count(10'000L, 100L);
    constexpr int kRounds = 30;
    std::vector<ActionInterval*> actions;
    auto makeActions = [&] {
        dropAll(cx, actions);
        for (long i = 0; i < kActions; ++i) {
            ActionInterval* action = longMove();
            action->retain();
            actions.push_back(action);
        }
    };
    double getOrCreate = bench::nsPerOp(
        kActions, [&](long n) { for (long i = 0; i < n; ++i) bench::keep(native_to_proxy(cx, actions[i])); },
        kRounds, makeActions);

    JS::RootedValueVector objects(cx);
    JS::RootedValueArray<1> times(cx);
    times[0].setInt32(2);
    JS::RootedValue result(cx);
    double repaired = bench::nsPerOp(
        kActions,
        [&](long n) {
            for (long i = 0; i < n; ++i)
                if (!JS::Call(cx, objects[i], repeat, times, &result)) std::abort();
        },
        kRounds,
        [&] {
            objects.clear();
            makeActions();
            for (ActionInterval* action : actions)
                if (!objects.append(native_to_jsval(cx, action))) std::abort();
        });
    bench::row("get-or-create of a new action's JS object", getOrCreate, "ns");
    bench::report("a.repeat(2) from C++: Repeat made, a re-paired", repaired, "ns", getOrCreate, 2);

    objects.clear();
    dropAll(cx, actions);
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    constexpr int kActions = 10'000;
    const long kFrames = bench::count(200L, 2L);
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
    bench::row("10 000 interval actions: step called in a loop", stepped, "ns/act");
    bench::report("10 000 interval actions: ActionManager::update", updated, "ns/act", stepped, 1.5);

    manager->removeAllActions();
    for (ActionInterval* action : directActions) action->release();
    for (Node* node : direct) node->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    manager->release();

    repeatFromScripts();
    return 0;
}

}  // namespace action_bench
