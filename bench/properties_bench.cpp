// Property files read by name: getString of each of 50,000 keys once, and
// getNamespace of each of 50,000 nested namespaces by id from the root,
// against the floor of a std::unordered_map found once for each of the same
// 50,000 names. The same for 5,000 of each, to show that ten times the names
// cost about ten times the time. The files are read before the timing.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_util.h"
#include "platform/Properties.h"

namespace properties_bench {

namespace fs = std::filesystem;
using namespace cocos2d;

namespace {

// `count` keys in one namespace, and `count` namespaces in pairs, the
// second of each pair inside the first.
void writeFile(const fs::path& path, int count) {
    std::ofstream out(path);
    out << "keys {\n";
    for (int i = 0; i < count; ++i) out << "key" << i << " = " << i << "\n";
    out << "}\n";
    for (int i = 0; i < count; i += 2)
        out << "outer n" << i << " {\n    inner n" << i + 1 << " {\n        v = " << i << "\n    }\n}\n";
}

struct Timings {
    double floor;
    double keys;
    double namespaces;
};

Timings time(const fs::path& path, int count) {
    std::unique_ptr<Properties> root = Properties::read(path.string());
    if (!root) std::abort();
    Properties* keys = root->getNamespace("keys", true);
    if (!keys) std::abort();
    std::vector<std::string> keyNames, ids;
    std::unordered_map<std::string, std::string> map;
    for (int i = 0; i < count; ++i) {
        keyNames.push_back("key" + std::to_string(i));
        ids.push_back("n" + std::to_string(i));
        map.emplace(keyNames.back(), std::to_string(i));
    }
    Timings t{};
    t.floor = bench::medianNs(11, [&] {
        for (const std::string& name : keyNames)
            if (map.find(name.c_str()) == map.end()) std::abort();
    });
    t.keys = bench::medianNs(11, [&] {
        for (const std::string& name : keyNames)
            if (!keys->getString(name.c_str())) std::abort();
    });
    t.namespaces = bench::medianNs(11, [&] {
        for (const std::string& id : ids)
            if (!root->getNamespace(id.c_str())) std::abort();
    });
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    std::string pattern = (fs::temp_directory_path() / "quillomar-properties-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path folder = pattern;
    const int many = bench::count(50000, 500), few = many / 10;
    writeFile(folder / "many.properties", many);
    writeFile(folder / "few.properties", few);
    const Timings small = time(folder / "few.properties", few);
    const Timings large = time(folder / "many.properties", many);
    fs::remove_all(folder);

    std::printf("Property files: each of %d keys and namespaces read once by name (and each of %d)\n", many,
                few);
    bench::row("std::unordered_map find of each name", large.floor / 1e6, "ms");
    bench::report("getString of each key", large.keys / 1e6, "ms", large.floor / 1e6, 4);
    bench::report("getNamespace of each nested id", large.namespaces / 1e6, "ms", large.floor / 1e6, 10);
    bench::row("  getString of each of a tenth as many keys", small.keys / 1e6, "ms", large.keys / 1e6);
    bench::row("  getNamespace of each of a tenth as many ids", small.namespaces / 1e6, "ms",
               large.namespaces / 1e6);
    return 0;
}

}  // namespace properties_bench
