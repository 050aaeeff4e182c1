// A draw node refilled every frame from a script: clear, then 1 000
// drawSegment calls, against 1 000 calls of an empty native with the same
// arguments on the same object, in the same run. Headless: recording is the
// script's cost; drawing is the renderer's (render_bench).
#include <cstdio>

#include "2d/DrawNode.h"
#include "ScriptingCore.h"
#include "bench_script.h"
#include "bench_util.h"
#include "type_registry.h"

using namespace cocos2d;

namespace {

bool emptyNative(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

}  // namespace

int main() {
    JSContext* cx = bench::startCoreScripts();
    JS::RootedObject global(cx, ScriptingCore::getInstance()->mainGlobal());
    JSAutoRealm realm(cx, global);
    JS::RootedObject proto(cx, JSTypeRegistry::find(typeid(DrawNode))->prototype);
    JS_DefineFunction(cx, proto, "empty4", emptyNative, 4, 0);

    const long frames = 2'000;
    bench::scriptNs(cx, "var d = new cc.DrawNode(); var F = 2000; var from = {x: 1, y: 2}, to = {x: 30, y: 40};"
                        "var colour = {r: 255, g: 128, b: 0, a: 255};");
    std::printf("A draw node refilled each frame (%ld frames of 1 000 calls)\n", frames);
    const bench::AgainstEmpty row = {
        "clear + 1 000 drawSegment(from, to, 2, colour)",
        "for (var f = 0; f < F; f++) { d.clear(); for (var i = 0; i < 1000; i++) d.drawSegment(from, to, 2, colour); }",
        "for (var f = 0; f < F; f++) { for (var i = 0; i < 1000; i++) d.empty4(from, to, 2, colour); }",
    };
    bench::reportAgainstEmpty(cx, row, frames, "bound, per frame", "at most 2x");
    bench::stopCoreScripts();
    delete ScriptingCore::getInstance();
    return 0;
}
