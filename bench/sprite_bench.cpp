// Sprites from scripts: 10 000 cc.Sprite objects made from one sprite frame
// against 10 000 cc.Node objects, in time and in memory. Both are made the
// same way, `new` and one initialiser, and kept in a script array.
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "2d/SpriteFrame.h"
#include "base/AutoreleasePool.h"
#include "base/ScriptSupport.h"
#include "bench_script.h"
#include "bench_util.h"
#include "bridge/object_bridge.h"
#include "build_paths.h"
#include "cocos2d/cocos2d_specifics.h"
#include "host/scripting_core.h"
#include "jsb_cocos2dx_auto.h"
#include "renderer/Texture2D.h"

namespace sprite_bench {

using namespace cocos2d;

namespace {

constexpr long kObjects = 10'000;

const char kNodes[] =
    "var kept = [];"
    "for (var i = 0; i < COUNT; i++) { var n = new cc.Node(); n.init(); kept.push(n); }";
const char kSprites[] =
    "var kept = [];"
    "for (var i = 0; i < COUNT; i++) { var s = new cc.Sprite(); s.initWithSpriteFrame(frame); kept.push(s); }";

void run(JSContext* cx, const char* source) { bench::evalOrAbort(cx, source); }

// What the last round made goes: the script's array, the autorelease pool's
// references (freed natives unbind their JS objects), then the collector.
void dropAll(JSContext* cx) {
    run(cx, "kept = null;");
    PoolManager::getInstance()->getCurrentPool()->clear();
    JS_GC(cx);
}

// Bytes in use: the C++ heap and the script engine's GC heap.
double bytesInUse(JSContext* cx) {
    struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) + JS_GetGCParameter(cx, JSGC_BYTES);
}

// Bytes per object that one run of `source` keeps.
double bytesPerObject(JSContext* cx, const char* source) {
    dropAll(cx);
    double before = bytesInUse(cx);
    run(cx, source);
    JS_GC(cx);
    double after = bytesInUse(cx);
    dropAll(cx);
    return (after - before) / bench::count(kObjects, 100L);
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    // Freed rounds stay in the C++ heap: returned to the system, the next
    // round's larger objects (sprites, which do not fit the holes nodes
    // left) would pay the machine's page faults, not the bindings' work.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    // The core classes and their hand-written natives, with the sample's
    // class system; freed natives unbind their JS objects, as in the game.
    std::filesystem::current_path(build_paths::sampleDir);
    ScriptingCore* host = ScriptingCore::getInstance();
    host->addRegistrationCallback(js_cocos2dx_registerAll);
    host->addRegistrationCallback(js_cocos2dx_manual_registerAll);
    host->startRuntime();
    ScriptEngineManager::getInstance()->setScriptEngine(host);
    JSContext* cx = host->mainContext();
    JSAutoRealm realm(cx, host->mainGlobal());

    // One 64 x 64 texture made in memory and a frame of it, as a global.
    std::vector<unsigned char> pixels(64 * 64 * 4, 200);
    auto* texture = new Texture2D();
    if (!texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), Texture2D::PixelFormat::RGBA8888,
                               64, 64, Size(64, 64)))
        std::abort();
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, 32, 32));
    frame->retain();
    {
        JS::RootedObject global(cx, host->mainGlobal());
        JS::RootedValue value(cx, native_to_jsval(cx, frame));
        if (!value.isObject() || !JS_SetProperty(cx, global, "frame", value)) std::abort();
    }

    const long objects = bench::count(kObjects, 100L);
    bench::evalOrAbort(cx, ("var COUNT = " + std::to_string(objects) + ";").c_str());
    std::printf("Sprites from scripts\n");
    // Rounds of the two alternate, so that neither inherits a heap the other
    // shaped: the best round of each counts.
    const int kRounds = bench::count(10, 1);
    double nodeNs = 1e300, spriteNs = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        auto timed = [&](const char* source) {
            return bench::nsPerOp(objects, [&](long) { run(cx, source); }, 1, [&] { dropAll(cx); });
        };
        nodeNs = std::min(nodeNs, timed(kNodes));
        spriteNs = std::min(spriteNs, timed(kSprites));
    }
    bench::row("10 000 new cc.Node + init, kept", nodeNs, "ns/obj");
    bench::report("10 000 new cc.Sprite + initWithSpriteFrame, kept", spriteNs, "ns/obj", nodeNs, 2);
    double nodeBytes = bytesPerObject(cx, kNodes);
    double spriteBytes = bytesPerObject(cx, kSprites);
    bench::row("memory of one cc.Node with its JS object", nodeBytes, "bytes");
    bench::report("memory of one cc.Sprite of a frame with its JS object", spriteBytes, "bytes", nodeBytes, 2);

    dropAll(cx);
    frame->release();
    texture->release();
    ScriptEngineManager::getInstance()->removeScriptEngine();
    return 0;
}

}  // namespace sprite_bench
