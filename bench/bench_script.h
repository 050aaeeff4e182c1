#pragma once

// Timing script source in the host's context.

#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "ScriptingCore.h"

namespace bench {

// Nanoseconds of one run of `source` in the current global, best of five; a
// script that throws reports its error and ends the benchmark.
inline double scriptNs(JSContext* cx, const char* source) {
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

}  // namespace bench
