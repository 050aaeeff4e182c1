// quillomar-bench: every benchmark in one program. It runs the one its own
// name names (build/bench/<name> links to it), or else its first argument:
//   sprite_bench --short    or    quillomar-bench sprite_bench --short
// The rest of the arguments go to the benchmark.
#include <cstdio>
#include <cstring>
#include <string_view>

#define BENCHMARK(name) \
    namespace name {    \
    int main(int argc, char** argv); \
    }
#include "benchmark_list.inc"
#undef BENCHMARK

namespace {

struct Benchmark {
    const char* name;
    int (*run)(int argc, char** argv);
};

constexpr Benchmark kBenchmarks[] = {
#define BENCHMARK(name) {#name, name::main},
#include "benchmark_list.inc"
#undef BENCHMARK
};

const Benchmark* find(std::string_view name) {
    for (const Benchmark& benchmark : kBenchmarks)
        if (name == benchmark.name) return &benchmark;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const char* slash = std::strrchr(argv[0], '/');
    if (const Benchmark* benchmark = find(slash ? slash + 1 : argv[0])) return benchmark->run(argc, argv);
    if (argc > 1) {
        if (const Benchmark* benchmark = find(argv[1])) {
            argv[1] = argv[0];
            return benchmark->run(argc - 1, argv + 1);
        }
    }
    std::fprintf(stderr, "usage: quillomar-bench <benchmark> [--short] [arguments]\nbenchmarks:");
    for (const Benchmark& benchmark : kBenchmarks) std::fprintf(stderr, " %s", benchmark.name);
    std::fprintf(stderr, "\n");
    return 2;
}
