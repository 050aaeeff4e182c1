#pragma once

// A small timing harness: each figure is the best of several rounds (or
// their median where single rounds swing), so that a busy machine disturbs
// the ratios as little as possible.
//
// Output: a measured row is one line of its name, value and unit (with its
// ratio to the row's floor when it has one); a goal adds one line of its own,
//   goal <row name>: <ratio> (at most <goal>) met
// or "... missed", the same in every benchmark, so that
// `grep '^goal .* missed$'` lists what is missed (scripts/bench.sh does).
//
// `--short` runs each benchmark once through with few iterations: it proves
// that the benchmark builds and runs (CTest runs them so), and its figures
// mean nothing.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace bench {

inline bool& shortRunFlag() {
    static bool value = false;
    return value;
}

// Whether this is a short run (see above).
inline bool shortRun() { return shortRunFlag(); }

// Reads the command line: `--short`; any other argument is left to the
// benchmark. Prints a line saying so in a short run.
inline void parseArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--short") == 0) shortRunFlag() = true;
    if (shortRun()) std::printf("(short run: the figures below only show that the benchmark runs)\n");
}

// `full` in a real run, `brief` in a short one.
template <typename T>
inline T count(T full, T brief) {
    return shortRun() ? brief : full;
}

// Nanoseconds per iteration of `body(iterations)`, best of `rounds` (one in
// a short run); `setup` runs untimed before each round.
inline double nsPerOp(long iterations, const std::function<void(long)>& body, int rounds = 5,
                      const std::function<void()>& setup = nullptr) {
    double best = 1e300;
    rounds = count(rounds, 1);
    for (int r = 0; r < rounds; ++r) {
        if (setup) setup();
        auto start = std::chrono::steady_clock::now();
        body(iterations);
        auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(end - start).count() / iterations);
    }
    return best;
}

// The median of `values` (not empty).
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The bytes of a file; empty when it cannot be read.
inline std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Nanoseconds of one `body()`, the median of `rounds` timed rounds (one in a
// short run) after `warmUp` untimed ones; `setup` runs untimed before each.
// For work whose single rounds swing (a collector that runs when it will).
inline double medianNs(int rounds, const std::function<void()>& body, const std::function<void()>& setup = nullptr,
                       int warmUp = 2) {
    rounds = count(rounds, 1);
    warmUp = count(warmUp, 0);
    std::vector<double> times;
    for (int r = 0; r < warmUp + rounds; ++r) {
        if (setup) setup();
        auto start = std::chrono::steady_clock::now();
        body();
        auto end = std::chrono::steady_clock::now();
        if (r >= warmUp) times.push_back(std::chrono::duration<double, std::nano>(end - start).count());
    }
    return median(std::move(times));
}

// A measured row without a goal (a floor, or a figure for information).
inline void row(const char* name, double value, const char* unit) {
    std::printf("%-62s %10.2f %-6s\n", name, value, unit);
}

// A measured row with its ratio to `floor`, without a goal.
inline void row(const char* name, double value, const char* unit, double floor) {
    std::printf("%-62s %10.2f %-6s  ratio %5.2f\n", name, value, unit, value / floor);
}

// The goal line of a row: `ratio` against the row's floor (or a value
// against a bound), met when at most `atMost`.
inline void goal(const char* name, double ratio, double atMost) {
    std::printf("goal %s: %.2f (at most %g) %s\n", name, ratio, atMost, ratio <= atMost ? "met" : "missed");
}

// A measured row against its floor, and its goal line.
inline void report(const char* name, double value, const char* unit, double floor, double atMost) {
    row(name, value, unit, floor);
    goal(name, value / floor, atMost);
}

// A kind of file made of records: `make(count)` is the text of one holding
// `count` of them, `what` names them in the rows, and the kind's counts are
// `scale` times the others'.
struct RecordsFile {
    const char* what;
    std::string (*make)(int count);
    int scale = 1;
};

// A fresh folder under the system's temporary one, removed with all it holds
// when this goes.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillomar-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "no temporary folder for the benchmark's files\n");
            std::exit(1);
        }
        path_ = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() { std::filesystem::remove_all(path_); }
    // The path of `name` in the folder.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// For each kind, writes a file of `few` records and one of `many` into a
// temporary folder and reports reading the larger against the smaller, the
// floor, with the goal `atMost`: rows "a <noun> of <count> <what>, <done>".
// `readNs(path, rounds)` is one read's nanoseconds, the best of `rounds`.
// The larger file is read once untimed first, so that the heap has grown to
// its size before either is timed.
inline void reportReadsOfSizes(const char* noun, const char* done, const std::vector<RecordsFile>& kinds, int few,
                               int many, const std::function<double(const std::string&, int)>& readNs,
                               double atMost) {
    const TempFolder folder;
    for (const RecordsFile& kind : kinds) {
        const int counts[2] = {few * kind.scale, many * kind.scale};
        std::string paths[2];
        for (int k = 0; k < 2; ++k) {
            paths[k] = folder / (std::to_string(counts[k]) + " " + kind.what);
            std::ofstream(paths[k]) << kind.make(counts[k]);
        }
        readNs(paths[1], 1);
        const double floorNs = readNs(paths[0], 10), rowNs = readNs(paths[1], 5);
        char floor[128], name[128];
        std::snprintf(floor, sizeof floor, "floor: a %s of %d %s, %s", noun, counts[0], kind.what, done);
        std::snprintf(name, sizeof name, "a %s of %d %s, %s", noun, counts[1], kind.what, done);
        row(floor, floorNs / 1e6, "ms");
        report(name, rowNs / 1e6, "ms", floorNs / 1e6, atMost);
    }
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

// Runs `end` when it goes out of scope. Declared before a function's roots
// and realm, it ends the script runtime after they are gone: a root that
// outlives its context writes into freed memory.
class AtEnd {
public:
    explicit AtEnd(std::function<void()> end) : end_(std::move(end)) {}
    AtEnd(const AtEnd&) = delete;
    AtEnd& operator=(const AtEnd&) = delete;
    ~AtEnd() { end_(); }

private:
    std::function<void()> end_;
};

}  // namespace bench
