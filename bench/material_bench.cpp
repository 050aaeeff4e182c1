// Material files of many passes and of many techniques, each read into a
// material and let go: one with 40 000 of them against the same with 4 000
// (the floor, same run). Linear work costs ten times as much; the goals
// allow half as much again.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "2d/Director.h"
#include "base/AutoreleasePool.h"
#include "bench_util.h"
#include "renderer/Material.h"

namespace material_bench {

using namespace cocos2d;

namespace {

std::string passesMaterial(int count) {
    std::string text = "material many {\n    technique t {\n";
    for (int i = 0; i < count; ++i) text += "        pass {\n        }\n";
    return text + "    }\n}\n";
}

std::string techniquesMaterial(int count) {
    std::string text = "material many {\n";
    for (int i = 0; i < count; ++i)
        text += "    technique t" + std::to_string(i) + " {\n        pass {\n        }\n    }\n";
    return text + "}\n";
}

// Nanoseconds of one read of `path` into a material that is then let go.
double readNs(const std::string& path, long reads) {
    return bench::nsPerOp(reads, [&](long n) {
        for (long i = 0; i < n; ++i) {
            if (!Material::createWithFilename(path)) {
                std::fprintf(stderr, "the benchmark's material %s does not read\n", path.c_str());
                std::exit(1);
            }
            PoolManager::getInstance()->getCurrentPool()->clear();
        }
    }, 5);
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    const int many = bench::count(40000, 400), few = many / 10;
    Director::getInstance();
    std::string pattern = (std::filesystem::temp_directory_path() / "quillomar-material-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const std::filesystem::path folder = pattern;
    struct Kind {
        const char* what;
        std::string (*make)(int);
    };
    const Kind kinds[] = {{"passes", passesMaterial}, {"techniques", techniquesMaterial}};
    std::printf("Material files read and let go, with %d and %d of each\n", few, many);
    for (const Kind& kind : kinds) {
        double ns[2];
        for (int k = 0; k < 2; ++k) {
            const int n = k ? many : few;
            const std::string path = (folder / (std::to_string(n) + kind.what + ".material")).string();
            std::ofstream(path) << kind.make(n);
            ns[k] = readNs(path, k ? 2 : 10);
        }
        char floor[96], row[96];
        std::snprintf(floor, sizeof floor, "floor: a material of %d %s, read", few, kind.what);
        std::snprintf(row, sizeof row, "a material of %d %s, read", many, kind.what);
        bench::row(floor, ns[0] / 1e6, "ms");
        bench::report(row, ns[1] / 1e6, "ms", ns[0] / 1e6, 15);
    }
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace material_bench
