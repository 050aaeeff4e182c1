// A bound instance-method call against an empty native with the same
// argument count, both called from a script loop; and one inherited method
// called on objects of 1, 4 and 16 bound classes in rotation, which must cost
// the same whatever the number of classes (each class keeps its own casts).
#include <cstdio>
#include <string>
#include <utility>

#include "host/scripting_core.h"
#include "bench_script.h"
#include "bench_util.h"
#include "cocos2d/cocos2d_specifics.h"
#include "binder/binder.h"

namespace binder_bench {

namespace {

struct Counter : cocos2d::Ref {
    int value = 0;
    void setValue(int v) { value = v; }
    int getValue() const { return value; }
    void move(float x, float y) { value += static_cast<int>(x + y); }
};

const JSClass counterClass = {"Counter", kBoundClassFlags, &kBoundClassOps};

struct CounterTable : jsb::Table<Counter, "js_bench_Counter"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setValue),
        JSB_METHOD(getValue),
        JSB_METHOD(move),
        JSB_NATIVE("empty0", bench::emptyNative, 0),
        JSB_NATIVE("empty1", bench::emptyNative, 1),
        JSB_NATIVE("empty2", bench::emptyNative, 2),
        JSB_CTOR(),
        JS_FS_END,
    };
};

// Sixteen bound subclasses of Counter, each its own JS class.
template <int I>
struct Kind : Counter {};
constexpr const char* kKindNames[] = {"Kind0", "Kind1", "Kind2",  "Kind3",  "Kind4",  "Kind5",  "Kind6",  "Kind7",
                                      "Kind8", "Kind9", "Kind10", "Kind11", "Kind12", "Kind13", "Kind14", "Kind15"};
template <int I>
const JSClass kindClass = {kKindNames[I], kBoundClassFlags, &kBoundClassOps};

template <int... I>
void registerKinds(JSContext* cx, JS::HandleObject global, std::integer_sequence<int, I...>) {
    (jsb::registerClass<Kind<I>, Counter>(
         cx, global, {&kindClass<I>, jsb::Table<Kind<I>, "js_bench_Kind">::template constructor<>, jsb::kNoFunctions, nullptr}),
     ...);
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    ScriptingCore* host = ScriptingCore::getInstance();
    registrationCallbacks.clear();
    host->startRuntime();
    JSContext* cx = host->mainContext();
    bench::AtEnd end([host] { delete host; });
    JS::RootedObject global(cx, host->mainGlobal());
    JSAutoRealm realm(cx, global);
    jsb::registerClass<Counter>(cx, global, {&counterClass, CounterTable::constructor<>, CounterTable::methods, nullptr});
    registerKinds(cx, global, std::make_integer_sequence<int, 16>());
    const long n = bench::count(10'000'000L, 1'000L);
    // `s` stands for a script subclass's instance: a plain object paired by ctor.
    const std::string setup =
        "var c = new Counter(); var s = Object.create(Counter.prototype); s.ctor(); var N = " + std::to_string(n) + ";";
    bench::scriptNs(cx, setup.c_str());

    std::printf("Generated class pattern (%ld calls from a script loop)\n", n);
    const bench::AgainstEmpty rows[] = {
        {"c.getValue() (0 arguments)", "for (var i = 0; i < N; i++) c.getValue();",
         "for (var i = 0; i < N; i++) c.empty0();"},
        {"c.setValue(i) (1 argument)", "for (var i = 0; i < N; i++) c.setValue(i);",
         "for (var i = 0; i < N; i++) c.empty1(i);"},
        {"c.move(i, 0.5) (2 arguments)", "for (var i = 0; i < N; i++) c.move(i, 0.5);",
         "for (var i = 0; i < N; i++) c.empty2(i, 0.5);"},
        {"s.setValue(i) on a script subclass instance", "for (var i = 0; i < N; i++) s.setValue(i);",
         "for (var i = 0; i < N; i++) s.empty1(i);"},
    };
    for (const bench::AgainstEmpty& calls : rows) bench::reportAgainstEmpty(cx, calls, n, "bound method", 2);

    // One inherited method on sixteen objects of 1, 4 or 16 classes in
    // rotation. Called through the one function value, so that the script
    // engine's own property look-up (which slows down with many shapes)
    // stays out of the figure and only the native's work differs.
    bench::scriptNs(cx,
                    "var kinds = [Kind0, Kind1, Kind2, Kind3, Kind4, Kind5, Kind6, Kind7, Kind8, Kind9, Kind10, Kind11,"
                    " Kind12, Kind13, Kind14, Kind15];"
                    "function objectsOf(classes) { var a = [];"
                    " for (var i = 0; i < 16; i++) a.push(new kinds[i % classes]()); return a; }"
                    "var rotation = [objectsOf(1), objectsOf(4), objectsOf(16)];"
                    "var setValue = Counter.prototype.setValue;");
    std::printf("One inherited method on objects of several classes in rotation (%ld calls)\n", n);
    double oneClass = 0;
    const int classes[] = {1, 4, 16};
    for (int k = 0; k < 3; ++k) {
        char source[160];
        std::snprintf(source, sizeof source, "var o = rotation[%d]; for (var i = 0; i < N; i++) setValue.call(o[i & 15], i);",
                      k);
        double perCall = bench::scriptNs(cx, source) / n;
        char label[128];
        std::snprintf(label, sizeof label, "setValue on objects of %d class%s", classes[k], classes[k] == 1 ? "" : "es");
        if (k == 0) {
            oneClass = perCall;
            bench::row(label, perCall, "ns");
        } else {
            bench::report(label, perCall, "ns", oneClass, 1.2);
        }
    }
    return 0;
}

}  // namespace binder_bench
