// Material files of many passes and of many techniques, each read into a
// material and let go: one with 40 000 of them against the same with 4 000
// (the floor, same run). Linear work costs ten times as much; the goals
// allow half as much again.
#include <cstdio>
#include <cstdlib>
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

// Nanoseconds of one read of `path` into a material that is then let go,
// best of `rounds`.
double readNs(const std::string& path, int rounds) {
    return bench::nsPerOp(1, [&](long) {
        if (!Material::createWithFilename(path)) {
            std::fprintf(stderr, "the benchmark's material %s does not read\n", path.c_str());
            std::exit(1);
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
    }, rounds);
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    const int many = bench::count(40000, 400), few = many / 10;
    Director::getInstance();
    std::printf("Material files read and let go, with %d and %d of each\n", few, many);
    bench::reportReadsOfSizes("material", "read", {{"passes", passesMaterial}, {"techniques", techniquesMaterial}},
                              few, many, readNs, 15);
    return 0;
}

}  // namespace material_bench
