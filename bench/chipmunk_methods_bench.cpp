// A cp.Body method wrapper called from a script loop, against its floor row
// measured in the same run: body.getMass() against an empty native with no
// arguments, and body.getPos() against a native that returns a new plain
// object with two number properties (the least a vector result costs).

#include <js/PropertyAndElement.h>

#include <cstdio>
#include <string>

#include "bench_script.h"
#include "chipmunk/registration.h"

namespace chipmunk_methods_bench {

namespace {

bool newPointNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject point(cx, JS_NewPlainObject(cx));
    if (!point) return false;
    JS::RootedValue x(cx, JS::NumberValue(3.5)), y(cx, JS::NumberValue(-4.25));
    if (!JS_DefineProperty(cx, point, "x", x, JSPROP_ENUMERATE) ||
        !JS_DefineProperty(cx, point, "y", y, JSPROP_ENUMERATE))
        return false;
    args.rval().setObject(*point);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    JSContext* cx = bench::startCoreScripts();
    {
        JS::RootedObject global(cx, ScriptingCore::getInstance()->mainGlobal());
        JSAutoRealm realm(cx, global);
        JSB_cp_registerAll(cx, global);
        if (!JS_DefineFunction(cx, global, "empty0", bench::emptyNative, 0, 0) ||
            !JS_DefineFunction(cx, global, "newPoint", newPointNative, 0, 0)) {
            std::fprintf(stderr, "cannot define the floor natives\n");
            return 1;
        }
        const long n = bench::count(5'000'000L, 1'000L);
        const std::string setup = "var body = new cp.Body(2, 1); body.setPos({x: 3.5, y: -4.25}); var N = " +
                                  std::to_string(n) + ";";
        bench::evalOrAbort(cx, setup.c_str());

        std::printf("cp.Body wrappers (%ld calls from a script loop)\n", n);
        const bench::AgainstEmpty getMass = {"body.getMass()", "for (var i = 0; i < N; i++) body.getMass();",
                                             "for (var i = 0; i < N; i++) empty0();"};
        bench::reportAgainstEmpty(cx, getMass, n, "bound method", 2);

        double floorNs = bench::scriptNs(cx, "for (var i = 0; i < N; i++) newPoint();") / n;
        double getPosNs = bench::scriptNs(cx, "for (var i = 0; i < N; i++) body.getPos();") / n;
        bench::row("native making a new {x, y}, no arguments", floorNs, "ns");
        bench::report("bound method, body.getPos()", getPosNs, "ns", floorNs, 2);
    }
    bench::stopCoreScripts();
    return 0;
}

}  // namespace chipmunk_methods_bench
