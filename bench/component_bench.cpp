// Script components against scheduled script updates: one frame of 1 000
// nodes that each carry a script component whose class defines "update",
// against one frame of 1 000 nodes that each schedule their own script
// "update". Both per update, after the cost of the same frame without them.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "bench_game.h"
#include "bench_util.h"

namespace component_bench {

namespace {

void eval(const char* source) { bench::Game::eval(source); }

// Milliseconds of the fastest of `count` frames: the one least disturbed by
// the rest of the machine.
double frameMs(int count) {
    double best = 1e300;
    for (int i = 0; i < count; ++i) {
        auto start = std::chrono::steady_clock::now();
        cocos2d::Director::getInstance()->mainLoop();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    bench::Game game(bench::Game::Files{
        {"ticking.js", "cc.ComponentJS.extend({ update: function (dt) { ticks += dt > 0 ? 1 : 0; } });"}});
    // Each kind on a layer of its own, in the scene by turns (out of it, a
    // node's update is paused), so that both meet the same machine.
    eval("var scene = new cc.Scene(); cc.director.runWithScene(scene); var ticks = 0;"
         "var Ticking = cc.Node.extend({ update: function (dt) { ticks += dt > 0 ? 1 : 0; } });"
         "var scheduled = new cc.Node(), components = new cc.Node(); scheduled.retain(); components.retain();"
         "for (var i = 0; i < 1000; ++i) {"
         "  var n = new Ticking(); n.scheduleUpdate(); scheduled.addChild(n);"
         "  n = new cc.Node(); n.addComponent(cc.ComponentJS.create('ticking.js')); components.addChild(n);"
         "}");
    frameMs(3);

    constexpr int kNodes = 1000;
    const int kFrames = bench::count(40, 2), kRounds = bench::count(5, 1);
    std::printf("1 000 script updates a frame\n");
    double empty = 1e300, scheduled = 1e300, components = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        empty = std::min(empty, frameMs(kFrames));
        eval("scene.addChild(scheduled);");
        scheduled = std::min(scheduled, frameMs(kFrames));
        eval("scheduled.removeFromParent(false); scene.addChild(components);");
        components = std::min(components, frameMs(kFrames));
        eval("ticks = 0;");
        frameMs(1);
        eval("if (ticks !== 1000) throw new Error('components updated ' + ticks + ' times in a frame');"
             "components.removeFromParent(false);");
    }

    const double scheduledNs = (scheduled - empty) * 1e6 / kNodes;
    const double componentNs = (components - empty) * 1e6 / kNodes;
    bench::row("frame without them", empty * 1e3, "us");
    bench::row("scheduled script update, per node", scheduledNs, "ns");
    bench::report("script component's update, per node", componentNs, "ns", scheduledNs, 1.5);
    eval("scheduled.release(); components.release();");
    return 0;
}

}  // namespace component_bench
