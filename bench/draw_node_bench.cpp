// A draw node refilled every frame from a script: clear, then 1 000
// drawSegment calls, against 1 000 calls of an empty native with the same
// arguments on the same object, in the same run. Headless: recording is the
// script's cost; drawing is the renderer's (render_bench).
#include <cstdio>
#include <string>

#include "2d/DrawNode.h"
#include "host/scripting_core.h"
#include "bench_script.h"
#include "bench_util.h"
#include "binder/property_keys.h"
#include "bridge/type_registry.h"

namespace draw_node_bench {

using namespace cocos2d;

namespace {

// What no binding of drawSegment can avoid: the eight property reads of its
// two points and its colour (numbers taken as they are), nothing else.
bool readsOnly(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::PropertyKey keys[8];
    if (!jsb::pinnedKey<"x">(cx, &keys[0]) || !jsb::pinnedKey<"y">(cx, &keys[1]) ||
        !jsb::pinnedKey<"r">(cx, &keys[4]) || !jsb::pinnedKey<"g">(cx, &keys[5]) ||
        !jsb::pinnedKey<"b">(cx, &keys[6]) || !jsb::pinnedKey<"a">(cx, &keys[7]))
        return false;
    keys[2] = keys[0];
    keys[3] = keys[1];
    static const int argument[] = {0, 0, 1, 1, 3, 3, 3, 3};
    JS::RootedObject obj(cx);
    JS::RootedValue value(cx);
    double sum = 0;
    for (int i = 0; i < 8; ++i) {
        obj = &args[argument[i]].toObject();
        if (!JS_GetPropertyById(cx, obj, JS::HandleId::fromMarkedLocation(&keys[i]), &value)) return false;
        sum += value.toNumber();
    }
    bench::keep(sum);
    args.rval().setUndefined();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    JSContext* cx = bench::startCoreScripts();
    bench::AtEnd end([] {
        bench::stopCoreScripts();
        delete ScriptingCore::getInstance();
    });
    JS::RootedObject global(cx, ScriptingCore::getInstance()->mainGlobal());
    JSAutoRealm realm(cx, global);
    JS::RootedObject proto(cx, JSTypeRegistry::find(typeid(DrawNode))->prototype);
    JS_DefineFunction(cx, proto, "empty4", bench::emptyNative, 4, 0);
    JS_DefineFunction(cx, proto, "reads4", readsOnly, 4, 0);

    const long frames = bench::count(2'000L, 2L);
    const std::string setUp = "var d = new cc.DrawNode(); var F = " + std::to_string(frames) +
                              "; var from = {x: 1, y: 2}, to = {x: 30, y: 40};"
                              "var colour = {r: 255, g: 128, b: 0, a: 255};";
    bench::scriptNs(cx, setUp.c_str());
    std::printf("A draw node refilled each frame (%ld frames of 1 000 calls)\n", frames);
    const bench::AgainstEmpty calls = {
        "clear + 1 000 drawSegment(from, to, 2, colour)",
        "for (var f = 0; f < F; f++) { d.clear(); for (var i = 0; i < 1000; i++) d.drawSegment(from, to, 2, colour); }",
        "for (var f = 0; f < F; f++) { for (var i = 0; i < 1000; i++) d.empty4(from, to, 2, colour); }",
    };
    bench::reportAgainstEmpty(cx, calls, frames, "bound, per frame", 2);
    // Where the time goes: the property reads alone cost more than 2x.
    const bench::AgainstEmpty reads = {
        "the 8 property reads of those arguments alone",
        "for (var f = 0; f < F; f++) { for (var i = 0; i < 1000; i++) d.reads4(from, to, 2, colour); }",
        calls.empty,
    };
    // No goal: what no binding avoids.
    bench::reportAgainstEmpty(cx, reads, frames, "reference", 0);
    return 0;
}

}  // namespace draw_node_bench
