// Builder documents read by a reader: one with 20 000 sequences (each with a
// callback keyframe) and one with 20 000 animated nodes (each a child of the
// root with one rotation timeline), each read, its tree made and let go.
// Floor, same run: the same documents with 2 000 of each; linear reading
// costs ten times as much, and the goals allow half as much again.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "2d/Director.h"
#include "base/AutoreleasePool.h"
#include "bench_util.h"
#include "cocosbuilder/CocosBuilder.h"

namespace builder_bench {

using namespace cocos2d;
using namespace cocosbuilder;

namespace {

const char kHeader[] = R"({"format": "quillomar-builder", "version": 1, )";

std::string sequencesDocument(int count) {
    std::string text = kHeader;
    text += R"("sequences": [)";
    for (int i = 0; i < count; ++i)
        text += std::string(i ? ", " : "") + R"({"id": )" + std::to_string(i) + R"(, "name": "s)" +
                std::to_string(i) + R"(", "duration": 1, "callbacks": [{"time": 0.5, "name": "c", "target": "root"}]})";
    return text + R"(], "root": {"class": "Node"}})";
}

std::string animatedDocument(int count) {
    std::string text = kHeader;
    text += R"("sequences": [{"id": 0, "name": "Turn", "duration": 1}], "root": {"class": "Node", "children": [)";
    for (int i = 0; i < count; ++i)
        text += std::string(i ? ", " : "") +
                R"({"class": "Node", "animations": [{"sequence": 0, "property": "rotation", "keyframes": [{"time": 0, "value": )" +
                std::to_string(i % 360) + R"(}, {"time": 1, "value": 0}]}]})";
    return text + "]}}";
}

// Nanoseconds of one read of `path`: a new reader reads it, and the tree and
// reader are let go.
double readNs(const std::string& path, long reads) {
    return bench::nsPerOp(reads, [&](long n) {
        for (long i = 0; i < n; ++i) {
            auto* reader = new CCBReader();
            if (!reader->readNodeGraphFromFile(path.c_str())) {
                std::fprintf(stderr, "the benchmark's document %s does not read\n", path.c_str());
                std::exit(1);
            }
            reader->release();
            PoolManager::getInstance()->getCurrentPool()->clear();
        }
    }, 5);
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    const int many = bench::count(20000, 200), few = many / 10;
    Director::getInstance();
    std::string pattern = (std::filesystem::temp_directory_path() / "quillomar-builder-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const std::filesystem::path folder = pattern;
    struct Kind {
        const char* what;
        std::string (*make)(int);
    };
    const Kind kinds[] = {{"sequences", sequencesDocument}, {"animated nodes", animatedDocument}};
    std::printf("Builder documents read, with %d and %d of each\n", few, many);
    for (const Kind& kind : kinds) {
        double ns[2];
        for (int k = 0; k < 2; ++k) {
            const int n = k ? many : few;
            const std::string path = (folder / (std::to_string(n) + kind.what + ".json")).string();
            std::ofstream(path) << kind.make(n);
            ns[k] = readNs(path, k ? 2 : 10);
        }
        char floor[96], row[96];
        std::snprintf(floor, sizeof floor, "floor: a document of %d %s, read", few, kind.what);
        std::snprintf(row, sizeof row, "a document of %d %s, read", many, kind.what);
        bench::row(floor, ns[0] / 1e6, "ms");
        bench::report(row, ns[1] / 1e6, "ms", ns[0] / 1e6, 15);
    }
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace builder_bench
