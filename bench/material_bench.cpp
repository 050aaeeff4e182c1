// Material files of many passes and of many techniques, read into materials
// and let go: one with 160 000 of them against ten reads of the same with
// 16 000, held until the last is read (the floor, same run). Both hold as
// much at once, so that the memory the system hands back and faults in anew
// weighs the same on each; a single small read would fit the caches and
// measure 20 to 50 times less. Reading does the same instructions for both,
// but the one material's sets and indexes of 160 000 entries miss caches
// that ten of 16 000 fit: linear reading measures 2 to 2.5 here, and the
// quadratic freeing of a state's children this guards against 5.5 to 9.5.
// The goals allow 4.
#include <cstdio>
#include <cstdlib>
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

// Nanoseconds of `copies` reads of `path` into materials, held until the
// last is read and then let go, best of `rounds`.
double readNs(const std::string& path, int copies, int rounds) {
    return bench::nsPerOp(1, [&](long) {
        for (int i = 0; i < copies; ++i) {
            if (!Material::createWithFilename(path)) {
                std::fprintf(stderr, "the benchmark's material %s does not read\n", path.c_str());
                std::exit(1);
            }
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
    }, rounds);
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    const int many = bench::count(160000, 400), few = many / 10;
    Director::getInstance();
    const bench::TempFolder folder;
    struct Kind {
        const char* what;
        std::string (*make)(int);
    };
    const Kind kinds[] = {{"passes", passesMaterial}, {"techniques", techniquesMaterial}};
    std::printf("Material files read and let go\n");
    for (const Kind& kind : kinds) {
        const std::string small = folder / (std::string("few ") + kind.what), large = folder / kind.what;
        std::ofstream(small) << kind.make(few);
        std::ofstream(large) << kind.make(many);
        readNs(large, 1, 1);
        const double floorNs = readNs(small, 10, 10), rowNs = readNs(large, 1, 10);
        char floor[96], row[96];
        std::snprintf(floor, sizeof floor, "floor: ten materials of %d %s, read together", few, kind.what);
        std::snprintf(row, sizeof row, "a material of %d %s, read", many, kind.what);
        bench::row(floor, floorNs / 1e6, "ms");
        bench::report(row, rowNs / 1e6, "ms", floorNs / 1e6, 4);
    }
    return 0;
}

}  // namespace material_bench
