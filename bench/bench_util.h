#pragma once

// A small timing harness: each figure is the best of several rounds, so that
// a busy machine disturbs the ratios as little as possible.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace bench {

// Nanoseconds per iteration of `body(iterations)`, best of `rounds`;
// `setup` runs untimed before each round.
inline double nsPerOp(long iterations, const std::function<void(long)>& body, int rounds = 5,
                      const std::function<void()>& setup = nullptr) {
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        if (setup) setup();
        auto start = std::chrono::steady_clock::now();
        body(iterations);
        auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(end - start).count() / iterations);
    }
    return best;
}

inline void report(const char* name, double value, const char* unit, double baseline, const char* goal) {
    std::printf("%-58s %10.2f %-6s  ratio %5.2f  (goal: %s)\n", name, value, unit, value / baseline, goal);
}

inline void reportValue(const char* name, double value, const char* unit, const char* goal) {
    std::printf("%-58s %10.2f %-6s  (goal: %s)\n", name, value, unit, goal);
}

// The process's resident memory, in MiB.
inline double residentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Keeps the optimiser from dropping a computed value.
template <typename T>
inline void keep(const T& value) {
    asm volatile("" : : "g"(&value) : "memory");
}

}  // namespace bench
