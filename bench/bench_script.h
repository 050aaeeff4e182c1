#pragma once

// Timing script source in the host's context.

#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "host/scripting_core.h"
#include "base/ScriptSupport.h"
#include "bench_util.h"
#include "cocos2d/cocos2d_specifics.h"
#include "jsb_cocos2dx_auto.h"

namespace bench {

// Starts the host's runtime with the core classes and their hand-written
// natives, as the engine's script engine (as in the game: freed engine
// objects unbind their JS objects). Undone by stopCoreScripts.
inline JSContext* startCoreScripts() {
    ScriptingCore* host = ScriptingCore::getInstance();
    registrationCallbacks.clear();
    // What the framework script gives the classes' extend snippets.
    host->addRegistrationCallback([](JSContext* cx, JS::HandleObject global) {
        evaluateScriptSnippet(cx, global, "var cc = {Class: {extend: function () {}}};");
    });
    host->addRegistrationCallback(js_cocos2dx_registerAll);
    host->addRegistrationCallback(js_cocos2dx_manual_registerAll);
    host->startRuntime();
    cocos2d::ScriptEngineManager::getInstance()->setScriptEngine(host);
    return host->mainContext();
}

inline void stopCoreScripts() { cocos2d::ScriptEngineManager::getInstance()->removeScriptEngine(); }

// The floor of a bound call: a native that does nothing and gives undefined.
inline bool emptyNative(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

// Runs `source` in the current global and gives its completion value; a
// script that throws reports its error and ends the benchmark.
inline JS::Value evalOrAbort(JSContext* cx, const char* source) {
    JS::CompileOptions options(cx);
    options.setFileAndLine("bench", 1);
    JS::SourceText<mozilla::Utf8Unit> text;
    JS::RootedValue result(cx);
    if (!text.init(cx, source, std::strlen(source), JS::SourceOwnership::Borrowed) ||
        !JS::Evaluate(cx, options, text, &result)) {
        reportPendingException(cx);
        std::abort();
    }
    return result;
}

// Nanoseconds of one run of `source` in the current global, best of five
// (one in a short run).
inline double scriptNs(JSContext* cx, const char* source) {
    double best = 1e300;
    for (int round = 0; round < count(5, 1); ++round) {
        auto start = std::chrono::steady_clock::now();
        evalOrAbort(cx, source);
        auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(end - start).count());
    }
    return best;
}

// Nanoseconds of one run of `source`, the median of `rounds` after two
// warm-up runs, each run after a full collection: for script work that
// makes much garbage, whose single runs swing with where the collector
// happens to start.
inline double scriptMedianNs(JSContext* cx, const char* source, int rounds) {
    return medianNs(rounds, [&] { evalOrAbort(cx, source); }, [&] { JS_GC(cx); });
}

// A bound call and the same call to an empty native of the same arity, each
// a script loop of `iterations` calls: both reported per call, the bound one
// as a ratio to the empty one.
struct AgainstEmpty {
    const char* name;
    const char* bound;
    const char* empty;
};

// With no goal (`atMost` 0) the ratio is only shown.
inline void reportAgainstEmpty(JSContext* cx, const AgainstEmpty& calls, long iterations, const char* bound,
                               double atMost) {
    double emptyNs = scriptNs(cx, calls.empty) / iterations;
    double boundNs = scriptNs(cx, calls.bound) / iterations;
    char label[160];
    std::snprintf(label, sizeof label, "empty native, %s", calls.name);
    row(label, emptyNs, "ns");
    std::snprintf(label, sizeof label, "%s, %s", bound, calls.name);
    if (atMost > 0)
        report(label, boundNs, "ns", emptyNs, atMost);
    else
        row(label, boundNs, "ns", emptyNs);
}

}  // namespace bench
