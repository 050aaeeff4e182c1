// Movement actions run by the action manager: the cost of one running action
// in one frame with 1 000 and with 100 000 of them (it should not grow with
// their number), and a script override of "update" called by the engine as
// it runs the action, against the same script function called from C++.
#include <js/CallAndConstruct.h>

#include <filesystem>
#include <vector>

#include "2d/Node.h"
#include "actions/ActionInterval.h"
#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "bench_script.h"
#include "bench_util.h"
#include "bridge/object_bridge.h"
#include "build_paths.h"
#include "host/scripting_core.h"

namespace movement_bench {

using namespace cocos2d;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// `count` nodes on a manager of their own, each running a move long enough
// never to end while it is measured.
struct Scene {
    explicit Scene(long count) {
        manager = new ActionManager();
        for (long i = 0; i < count; ++i) {
            Node* node = Node::create();
            node->retain();
            node->setActionManager(manager);
            node->onEnter();
            node->runAction(i % 2 ? static_cast<Action*>(MoveBy::create(1e9f, Vec2(100, 50)))
                                  : static_cast<Action*>(RotateBy::create(1e9f, 360.0f)));
            nodes.push_back(node);
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    ~Scene() {
        manager->removeAllActions();
        for (Node* node : nodes) {
            node->onExit();
            node->release();
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
        manager->release();
    }
    ActionManager* manager;
    std::vector<Node*> nodes;
};

// Nanoseconds per running action of one frame.
double perAction(long count, long frames) {
    Scene scene(count);
    return bench::nsPerOp(
        frames * count, [&](long n) { for (long f = 0; f < n / count; ++f) scene.manager->update(kFrame); }, 7);
}

void scriptUpdates() {
    std::filesystem::current_path(build_paths::sampleDir);
    JSContext* cx = bench::startCoreScripts();
    bench::AtEnd end(bench::stopCoreScripts);
    ScriptingCore* host = ScriptingCore::getInstance();
    JSAutoRealm realm(cx, host->mainGlobal());

    constexpr long kActions = 1'000;
    const long kFrames = bench::count(100L, 2L);
    Scene scene(0);
    JS::RootedValue update(cx, bench::evalOrAbort(cx, "(function update(t) { this.progress = t; })"));
    JS::RootedValueVector objects(cx);
    for (long i = 0; i < kActions; ++i) {
        Node* node = Node::create();
        node->retain();
        node->setActionManager(scene.manager);
        node->onEnter();
        Action* action = node->runAction(MoveBy::create(1e9f, Vec2(100, 50)));
        scene.nodes.push_back(node);
        // The override, as a script subclass's prototype gives it.
        JS::RootedValue object(cx, native_to_jsval(cx, action));
        JS::RootedObject target(cx, &object.toObject());
        if (!JS_DefineProperty(cx, target, "update", update, 0) || !objects.append(object)) std::abort();
    }
    PoolManager::getInstance()->getCurrentPool()->clear();

    JS::RootedValueArray<1> progress(cx);
    progress[0].setDouble(0.5);
    JS::RootedValue result(cx);
    double called = bench::nsPerOp(
        kFrames * kActions,
        [&](long n) {
            for (long f = 0; f < n / kActions; ++f)
                for (long i = 0; i < kActions; ++i)
                    if (!JS::Call(cx, objects[i], update, progress, &result)) std::abort();
        },
        7);
    double dispatched = bench::nsPerOp(
        kFrames * kActions, [&](long n) { for (long f = 0; f < n / kActions; ++f) scene.manager->update(kFrame); }, 7);
    bench::row("a script update called from C++ with JS::Call", called, "ns");
    bench::report("a script update override run by the action manager", dispatched, "ns/act", called, 2);

    objects.clear();
    scene.manager->removeAllActions();
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    std::printf("Movement actions\n");
    double few = perAction(1'000, bench::count(2'000L, 2L));
    double many = perAction(100'000, bench::count(20L, 1L));
    bench::row("1 000 running actions: one frame, per action", few, "ns/act");
    bench::report("100 000 running actions: one frame, per action", many, "ns/act", few, 2);
    scriptUpdates();
    return 0;
}

}  // namespace movement_bench
