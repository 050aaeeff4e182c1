// __restartVM, many times over: the resident memory a restart leaves behind
// once warmed up (the allocator's and the engine's pools filled), and the C++
// heap in use beside it, which shows a leak without the allocator's slack.
// Each restart ends the runtime and starts a new one with every module,
// launching main.js again, which builds a small scene.
#include <malloc.h>

#include <cstdio>

#include "bench_game.h"
#include "bench_util.h"

namespace restart_bench {

namespace {

const char* const kMain =
    "var scene = new cc.Scene(), layer = new cc.Layer(); scene.addChild(layer);"
    "for (var i = 0; i < 20; ++i) { var n = new cc.Node(); n.setTag(i); layer.addChild(n); }"
    "layer.schedule(function () {}, 0); cc.director.runWithScene(scene);";

double heapInUseKiB() {
    struct mallinfo2 info = mallinfo2();
    return (info.uordblks + info.hblkhd) / 1024.0;
}

void restart() {
    bench::Game::eval("__restartVM();");
    cocos2d::Director::getInstance()->mainLoop();  // restarts here
    cocos2d::Director::getInstance()->mainLoop();
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    bench::Game game(bench::Game::Files{{"main.js", kMain}});
    const int warmUp = bench::count(100, 2), restarts = bench::count(300, 3);
    for (int i = 0; i < warmUp; ++i) restart();
    malloc_trim(0);
    const double residentBefore = bench::residentMiB() * 1024, heapBefore = heapInUseKiB();
    for (int i = 0; i < restarts; ++i) restart();
    malloc_trim(0);
    const double residentGrowth = (bench::residentMiB() * 1024 - residentBefore) / restarts;
    const double heapGrowth = (heapInUseKiB() - heapBefore) / restarts;
    std::printf("%d restarts after %d to warm up\n", restarts, warmUp);
    bench::row("C++ heap in use, growth per restart", heapGrowth, "KiB");
    bench::row("resident memory, growth per restart", residentGrowth, "KiB");
    bench::goal("resident memory, growth per restart, KiB", residentGrowth, 1);
    return 0;
}

}  // namespace restart_bench
