#pragma once

// What script callbacks and pairings hold, for tests that restart the
// runtime round after round: taken after the first round (the zeroth warms
// caches up), none of the counts may grow in a later one.
#include <gtest/gtest.h>

#include <cstddef>

#include "bridge/function_wrapper.h"
#include "bridge/proxy_tables.h"
#include "host/script_holder.h"

class LiveCounts {
public:
    void checkRound(int round) {
        const Counts now{ScriptHolder::liveCount(), JSFunctionWrapper::liveCount(), proxyCount()};
        if (round == 1) {
            _first = now;
        } else if (round > 1) {
            EXPECT_LE(now.holders, _first.holders) << "round " << round;
            EXPECT_LE(now.functions, _first.functions) << "round " << round;
            EXPECT_LE(now.pairings, _first.pairings) << "round " << round;
        }
    }

private:
    struct Counts {
        std::size_t holders = 0, functions = 0, pairings = 0;
    };
    Counts _first;
};
