// cc.pAdd and cc.math.mat4Multiply against empty natives that read the same
// two arguments and give back a new value by the same conversion, so that
// only the natives' own work (counting, combining failures, the engine
// operation) shows in the ratio.
#include <cstdio>
#include <string>

#include "bench_script.h"
#include "binder/conversions.h"

namespace math_bench {

namespace {

// Converts both points, though only the first is returned, because cc.pAdd has to read two as
// well. For {x: 1, y: 2} and {x: 3, y: 4} it gives a new {x: 1, y: 2}. A missing argument reads as
// undefined, and a failed conversion returns false to the engine.
bool emptyPoints(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cocos2d::Vec2 a, b;
    if (!jsval_to_Point(cx, args.get(0), &a) || !jsval_to_Point(cx, args.get(1), &b)) return false;
    args.rval().set(Vec2_to_jsval(cx, a));
    return true;
}

// The matrix counterpart: two conversions in and one out, with no multiplication, so the second
// matrix is read and then dropped.
bool emptyMatrices(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cocos2d::Mat4 a, b;
    if (!jsval_to_Mat4(cx, args.get(0), &a) || !jsval_to_Mat4(cx, args.get(1), &b)) return false;
    args.rval().set(Mat4_to_jsval(cx, a));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    JSContext* cx = bench::startCoreScripts();
    {
        // Roots and realm are confined to this block, so they end before the scripts are stopped
        // and the host is deleted.
        JS::RootedObject global(cx, ScriptingCore::getInstance()->mainGlobal());
        JSAutoRealm realm(cx, global);
        // Beside the natives measured, so that both calls take the same look-ups.
        JS::RootedValue cc(cx), math(cx);
        // toObject needs an object value, so cc and cc.math must already exist when the core
        // scripts have started.
        JS_GetProperty(cx, global, "cc", &cc);
        JS::RootedObject ccObject(cx, &cc.toObject());
        JS_GetProperty(cx, ccObject, "math", &math);
        JS::RootedObject mathObject(cx, &math.toObject());
        JS_DefineFunction(cx, ccObject, "emptyPoints", emptyPoints, 2, 0);
        JS_DefineFunction(cx, mathObject, "emptyMatrices", emptyMatrices, 2, 0);
        // Run for its effect, with the time ignored: the globals it declares are the arguments of
        // every measured loop.
        bench::scriptNs(cx,
                        "var a = {x: 1, y: 2}, b = {x: 3, y: 4};"
                        "var m = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1];"
                        "var n = [2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 4, 5, 6, 1];");
        // Each count serves twice, as a script loop's bound and as the number of calls passed to
        // its report, so the two must agree.
        const long points = bench::count(2'000'000L, 1'000L), matrices = bench::count(500'000L, 1'000L);
        const std::string counts =
            "var POINTS = " + std::to_string(points) + ", MATRICES = " + std::to_string(matrices) + ";";
        // Has to run before the reports, whose loops read POINTS and MATRICES by name.
        bench::scriptNs(cx, counts.c_str());
        std::printf("Math natives against empty natives with the same conversions (%ld and %ld calls)\n", points,
                    matrices);
        bench::reportAgainstEmpty(cx,
                                  {"two points, a new point", "for (var i = 0; i < POINTS; i++) cc.pAdd(a, b);",
                                   "for (var i = 0; i < POINTS; i++) cc.emptyPoints(a, b);"},
                                  points, "cc.pAdd", 1.5);
        // Both loops go through cc.math, so the extra property look-up weighs on each alike.
        bench::reportAgainstEmpty(cx,
                                  {"two matrices, a new matrix",
                                   "for (var i = 0; i < MATRICES; i++) cc.math.mat4Multiply(m, n);",
                                   "for (var i = 0; i < MATRICES; i++) cc.math.emptyMatrices(m, n);"},
                                  matrices, "cc.math.mat4Multiply", 1.5);
    }
    bench::stopCoreScripts();
    delete ScriptingCore::getInstance();
    return 0;
}

}  // namespace math_bench
