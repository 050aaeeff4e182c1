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

// Nanoseconds of one run of `source` in the current global, best of five.
inline double scriptNs(JSContext* cx, const char* source) {
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        auto start = std::chrono::steady_clock::now();
        evalOrAbort(cx, source);
        auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(end - start).count());
    }
    return best;
}

// A bound call and the same call to an empty native of the same arity, each
// a script loop of `iterations` calls: both reported per call, the bound one
// as a ratio to the empty one.
struct AgainstEmpty {
    const char* name;
    const char* bound;
    const char* empty;
};

inline void reportAgainstEmpty(JSContext* cx, const AgainstEmpty& row, long iterations, const char* bound,
                               const char* goal) {
    double emptyNs = scriptNs(cx, row.empty) / iterations;
    double boundNs = scriptNs(cx, row.bound) / iterations;
    char label[128];
    std::snprintf(label, sizeof label, "empty native, %s", row.name);
    reportValue(label, emptyNs, "ns", "baseline");
    std::snprintf(label, sizeof label, "%s, %s", bound, row.name);
    report(label, boundNs, "ns", emptyNs, goal);
}

}  // namespace bench
