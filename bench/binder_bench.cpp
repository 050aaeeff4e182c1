// A bound instance-method call against an empty native with the same
// argument count, both called from a script loop.
#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>

#include <chrono>
#include <cstring>

#include "ScriptingCore.h"
#include "bench_util.h"
#include "cocos2d_specifics.h"
#include "jsb_binder.h"

namespace {

struct Counter : cocos2d::Ref {
    int value = 0;
    void setValue(int v) { value = v; }
    int getValue() const { return value; }
    void move(float x, float y) { value += static_cast<int>(x + y); }
};

const JSClass counterClass = {"Counter", kBoundClassFlags, &kBoundClassOps};

bool emptyNative(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

const JSFunctionSpec methods[] = {
    JSB_METHOD("setValue", js_bench_Counter_setValue, &Counter::setValue),
    JSB_METHOD("getValue", js_bench_Counter_getValue, &Counter::getValue),
    JSB_METHOD("move", js_bench_Counter_move, &Counter::move),
    JS_FN("empty0", emptyNative, 0, JSB_FUNCTION_FLAGS),
    JS_FN("empty1", emptyNative, 1, JSB_FUNCTION_FLAGS),
    JS_FN("empty2", emptyNative, 2, JSB_FUNCTION_FLAGS),
    JSB_CTOR(js_bench_Counter_ctor, Counter),
    JS_FS_END,
};

double timeScript(JSContext* cx, const char* source) {
    JS::CompileOptions options(cx);
    options.setFileAndLine("bench", 1);
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        JS::SourceText<mozilla::Utf8Unit> text;
        if (!text.init(cx, source, std::strlen(source), JS::SourceOwnership::Borrowed)) std::abort();
        JS::RootedValue result(cx);
        auto start = std::chrono::steady_clock::now();
        if (!JS::Evaluate(cx, options, text, &result)) {
            reportPendingException(cx);
            std::abort();
        }
        auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(end - start).count());
    }
    return best;
}

}  // namespace

int main() {
    ScriptingCore* host = ScriptingCore::getInstance();
    registrationCallbacks.clear();
    host->startRuntime();
    JSContext* cx = host->mainContext();
    JS::RootedObject global(cx, host->mainGlobal());
    JSAutoRealm realm(cx, global);
    jsb::registerClass<Counter>(cx, global,
                                {&counterClass, jsb::constructor<"js_bench_Counter_constructor", Counter>, methods,
                                 nullptr});
    const long n = 10'000'000;
    // `s` stands for a script subclass's instance: a plain object paired by ctor.
    const char* setup = "var c = new Counter(); var s = Object.create(Counter.prototype); s.ctor(); var N = 10000000;";
    timeScript(cx, setup);

    std::printf("Generated class pattern (%ld calls from a script loop)\n", n);
    struct Row {
        const char* name;
        const char* bound;
        const char* empty;
    } rows[] = {
        {"c.getValue() (0 arguments)", "for (var i = 0; i < N; i++) c.getValue();",
         "for (var i = 0; i < N; i++) c.empty0();"},
        {"c.setValue(i) (1 argument)", "for (var i = 0; i < N; i++) c.setValue(i);",
         "for (var i = 0; i < N; i++) c.empty1(i);"},
        {"c.move(i, 0.5) (2 arguments)", "for (var i = 0; i < N; i++) c.move(i, 0.5);",
         "for (var i = 0; i < N; i++) c.empty2(i, 0.5);"},
        {"s.setValue(i) on a script subclass instance", "for (var i = 0; i < N; i++) s.setValue(i);",
         "for (var i = 0; i < N; i++) s.empty1(i);"},
    };
    for (const Row& row : rows) {
        double empty = timeScript(cx, row.empty) / n;
        double bound = timeScript(cx, row.bound) / n;
        char label[128];
        std::snprintf(label, sizeof label, "empty native, %s", row.name);
        bench::reportValue(label, empty, "ns", "baseline");
        std::snprintf(label, sizeof label, "bound method, %s", row.name);
        bench::report(label, bound, "ns", empty, "at most 2x");
    }
    delete host;
    return 0;
}
