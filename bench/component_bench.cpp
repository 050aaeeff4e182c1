// Script components against scheduled script updates: one frame of 1 000
// nodes that each carry a script component whose class defines "update",
// against one frame of 1 000 nodes that each schedule their own script
// "update". Both per update, after the cost of the same frame without them.
#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "bench_util.h"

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

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main() {
    unsetenv("DISPLAY");
    const fs::path sample = QUILLOMAR_SAMPLE_DIR;
    std::string pattern = (fs::temp_directory_path() / "quillomar-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path game = pattern;
    fs::create_directories(game / "script");
    for (const char* name : {"script/jsb_prepare.js", "script/jsb_boot.js"})
        std::ofstream(game / name, std::ios::binary) << readFile(sample / name);
    std::ofstream(game / "main.js") << "";
    std::ofstream(game / "ticking.js") << "cc.ComponentJS.extend({ update: function (dt) { ticks += dt > 0 ? 1 : 0; } });";
    fs::current_path(game);

    auto app = std::make_unique<AppDelegate>();
    app->setupGLContextAttributes();
    if (!app->launch()) return 1;
    eval("var scene = new cc.Scene(); cc.director.runWithScene(scene);"
         "var layer = new cc.Node(); scene.addChild(layer); var ticks = 0;"
         "var Ticking = cc.Node.extend({ update: function (dt) { ticks += dt > 0 ? 1 : 0; } });");
    frameMs(3);

    constexpr int kNodes = 1000, kFrames = 200;
    std::printf("1 000 script updates a frame\n");
    double empty = frameMs(kFrames);
    eval("for (var i = 0; i < 1000; ++i) { var n = new Ticking(); n.scheduleUpdate(); layer.addChild(n); }");
    double scheduled = frameMs(kFrames);
    eval("layer.removeAllChildren(true);"
         "for (var i = 0; i < 1000; ++i) {"
         "  var n = new cc.Node(); n.addComponent(cc.ComponentJS.create('ticking.js')); layer.addChild(n);"
         "}");
    double components = frameMs(kFrames);
    eval("ticks = 0;");
    frameMs(1);
    eval("if (ticks !== 1000) throw new Error('components updated ' + ticks + ' times in a frame');");

    const double scheduledNs = (scheduled - empty) * 1e6 / kNodes;
    const double componentNs = (components - empty) * 1e6 / kNodes;
    bench::reportValue("frame without them", empty * 1e3, "us", "-");
    bench::reportValue("scheduled script update, per node", scheduledNs, "ns", "baseline");
    bench::report("script component's update, per node", componentNs, "ns", scheduledNs, "at most 1.5x");

    app.reset();
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(game);
    return 0;
}
