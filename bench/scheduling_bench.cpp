// Script schedules under node churn: rounds of 100 000 nodes that each
// schedule a callback, half of them in the running scene and half never
// entered, all dropped at the end of the round and followed by full garbage
// collections. Resident memory and frame time of the last round against the
// first; then 40 000 scheduleOnce calls on one long-lived node.
#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "bench_util.h"
#include "js_callback_holders.h"

namespace fs = std::filesystem;

namespace {

void eval(const char* source) {
    ScriptingCore* host = ScriptingCore::getInstance();
    JSContext* cx = host->mainContext();
    JS::RootedObject global(cx, host->mainGlobal());
    JSAutoRealm realm(cx, global);
    JS::CompileOptions options(cx);
    options.setFileAndLine("bench", 1);
    JS::SourceText<mozilla::Utf8Unit> text;
    JS::RootedValue ignored(cx);
    if (!text.init(cx, source, std::strlen(source), JS::SourceOwnership::Borrowed) ||
        !JS::Evaluate(cx, options, text, &ignored)) {
        reportPendingException(cx);
        std::abort();
    }
}

void frame() { cocos2d::Director::getInstance()->mainLoop(); }

// Milliseconds of the median of `count` frames.
double frameMs(int count) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        auto start = std::chrono::steady_clock::now();
        frame();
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

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main() {
    // Headless: the host keeps every state and draws nothing.
    unsetenv("DISPLAY");
    const fs::path sample = QUILLOMAR_SAMPLE_DIR;
    std::string pattern = (fs::temp_directory_path() / "quillomar-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path game = pattern;
    fs::create_directories(game / "script");
    for (const char* name : {"script/jsb_prepare.js", "script/jsb_boot.js"})
        std::ofstream(game / name, std::ios::binary) << readFile(sample / name);
    std::ofstream(game / "main.js") << "";
    fs::current_path(game);

    auto app = std::make_unique<AppDelegate>();
    app->setupGLContextAttributes();
    if (!app->launch()) return 1;
    eval("var scene = new cc.Scene(); cc.director.runWithScene(scene);"
         "var layer = new cc.Node(); scene.addChild(layer); var ticks = 0;"
         "function tick() { ticks++; }");
    frame();

    std::printf("Script schedules under node churn\n");
    constexpr int kRounds = 6;
    double firstMiB = 0, lastMiB = 0, firstMs = 0, lastMs = 0;
    for (int round = 0; round < kRounds; ++round) {
        eval("for (var i = 0; i < 100000; ++i) {"
             "  var n = new cc.Node(); n.schedule(tick);"
             "  if (i % 2 == 0) layer.addChild(n);"
             "} n = null;");
        double ms = frameMs(7);
        eval("layer.removeAllChildren(true)");
        frame();
        double mib = settledMiB();
        if (JSScheduleWrapper::wrapperCount() != 0) std::printf("  wrappers left after round %d: %zu\n", round,
                                                                 JSScheduleWrapper::wrapperCount());
        if (round == 0) firstMiB = mib, firstMs = ms;
        lastMiB = mib, lastMs = ms;
    }
    bench::reportValue("resident memory after round 1 of 100 k nodes", firstMiB, "MiB", "baseline");
    bench::report("resident memory after round 6", lastMiB, "MiB", firstMiB, "at most 1.02x");
    bench::reportValue("frame with 50 k running schedules, round 1", firstMs, "ms", "baseline");
    bench::report("frame with 50 k running schedules, round 6", lastMs, "ms", firstMs, "at most 1.2x");

    eval("var keeper = new cc.Node(); scene.addChild(keeper); var once = 0;");
    double onceFirst = 0, onceLast = 0;
    constexpr int kOnceRounds = 10;
    for (int round = 0; round < kOnceRounds; ++round) {
        eval("for (var i = 0; i < 4000; ++i) keeper.scheduleOnce(function () { once++; });");
        frame();
        double mib = settledMiB();
        if (round == 0) onceFirst = mib;
        onceLast = mib;
    }
    bench::reportValue("resident memory after 4 000 scheduleOnce on one node", onceFirst, "MiB", "baseline");
    bench::report("resident memory after 40 000", onceLast, "MiB", onceFirst, "at most 1.02x");

    app.reset();
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(game);
    return 0;
}
