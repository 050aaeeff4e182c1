// Builder documents read by a reader: one with 20 000 sequences (each with a
// callback keyframe) and one with 20 000 animated nodes (each a child of the
// root with one rotation timeline), each read, its tree made and let go.
// Floor, same run: the same documents with 2 000 of each; linear reading
// costs ten times as much, and the goals allow half as much again.
#include <cstdio>
#include <cstdlib>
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
// reader are let go. Best of `rounds`.
double readNs(const std::string& path, int rounds) {
    return bench::nsPerOp(1, [&](long) {
        auto* reader = new CCBReader();
        if (!reader->readNodeGraphFromFile(path.c_str())) {
            std::fprintf(stderr, "the benchmark's document %s does not read\n", path.c_str());
            std::exit(1);
        }
        reader->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }, rounds);
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    const int many = bench::count(20000, 200), few = many / 10;
    Director::getInstance();
    std::printf("Builder documents read, with %d and %d of each\n", few, many);
    bench::reportReadsOfSizes("document", "read", {{"sequences", sequencesDocument}, {"animated nodes", animatedDocument}},
                              few, many, readNs, 15);
    return 0;
}

}  // namespace builder_bench
