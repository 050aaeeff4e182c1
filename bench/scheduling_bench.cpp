// Script schedules under node churn: rounds of 100 000 nodes that each
// schedule a callback, half of them in the running scene and half never
// entered, all dropped at the end of the round and followed by full garbage
// collections. Resident memory and frame time of the last round against the
// first; then 40 000 scheduleOnce calls on one long-lived node.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_game.h"
#include "bench_util.h"
#include "bridge/callback_holders.h"

namespace scheduling_bench {

using bench::Game;

namespace {

void eval(const char* source) { Game::eval(source); }

// Milliseconds of the median of `count` frames.
double frameMs(int count) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        auto start = std::chrono::steady_clock::now();
        Game::frame();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Full collections, the second one compacting, and the C heap's free pages
// handed back: what is left is what is still held.
double settledMiB() {
    JSContext* cx = ScriptingCore::getInstance()->mainContext();
    JS_GC(cx);
    JS::PrepareForFullGC(cx);
    JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
    malloc_trim(0);
    return bench::residentMiB();
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    // Headless: the host keeps every state and draws nothing.
    Game game;
    eval("var scene = new cc.Scene(); cc.director.runWithScene(scene);"
         "var layer = new cc.Node(); scene.addChild(layer); var ticks = 0;"
         "function tick() { ticks++; }");
    Game::frame();

    std::printf("Script schedules under node churn\n");
    const int kRounds = bench::count(6, 2);
    const std::string churn = "for (var i = 0; i < " + std::to_string(bench::count(100000, 1000)) +
                              "; ++i) {"
                              "  var n = new cc.Node(); n.schedule(tick);"
                              "  if (i % 2 == 0) layer.addChild(n);"
                              "} n = null;";
    double firstMiB = 0, lastMiB = 0, firstMs = 0, lastMs = 0;
    for (int r = 0; r < kRounds; ++r) {
        eval(churn.c_str());
        double ms = frameMs(bench::count(7, 1));
        eval("layer.removeAllChildren(true)");
        Game::frame();
        double mib = settledMiB();
        if (JSScheduleWrapper::wrapperCount() != 0) std::printf("  wrappers left after round %d: %zu\n", r,
                                                                 JSScheduleWrapper::wrapperCount());
        if (r == 0) firstMiB = mib, firstMs = ms;
        lastMiB = mib, lastMs = ms;
    }
    bench::row("resident memory after round 1 of 100 k nodes", firstMiB, "MiB");
    bench::report("resident memory after round 6", lastMiB, "MiB", firstMiB, 1.02);
    bench::row("frame with 50 k running schedules, round 1", firstMs, "ms");
    bench::report("frame with 50 k running schedules, round 6", lastMs, "ms", firstMs, 1.2);

    eval("var keeper = new cc.Node(); scene.addChild(keeper); var once = 0;");
    double onceFirst = 0, onceLast = 0;
    const int kOnceRounds = bench::count(10, 2);
    for (int r = 0; r < kOnceRounds; ++r) {
        eval("for (var i = 0; i < 4000; ++i) keeper.scheduleOnce(function () { once++; });");
        Game::frame();
        double mib = settledMiB();
        if (r == 0) onceFirst = mib;
        onceLast = mib;
    }
    bench::row("resident memory after 4 000 scheduleOnce on one node", onceFirst, "MiB");
    bench::report("resident memory after 40 000", onceLast, "MiB", onceFirst, 1.02);

    return 0;
}

}  // namespace scheduling_bench
