// File look-ups: FileUtils::fullPathForFilename of names it has resolved
// before, against the floor of what it must do at least: find the name in a
// table and copy the full path out. And the first look-up of each name (the
// search over the default root and a search path, by the file system) for
// scale.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_util.h"
#include "platform/FileUtils.h"

namespace file_bench {

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    std::string pattern = (fs::temp_directory_path() / "quillomar-file-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path game = pattern;
    const int kNames = bench::count(1000, 10);
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i) {
        names.push_back("sprites/frame_" + std::to_string(i) + ".png");
        fs::create_directories(game / "res/sprites");
        std::ofstream(game / "res" / names.back()) << "x";
    }
    const fs::path previous = fs::current_path();
    fs::current_path(game);
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    files->addSearchPath("res");

    const long rounds = bench::count(200L, 2L);
    double first = bench::nsPerOp(
        kNames,
        [&](long n) {
            for (long i = 0; i < n; ++i) bench::keep(files->fullPathForFilename(names[static_cast<std::size_t>(i)]));
        },
        5, [&] { files->purgeCachedEntries(); });
    std::unordered_map<std::string, std::string> table;
    for (const std::string& name : names) table.emplace(name, files->fullPathForFilename(name));
    double floor = bench::nsPerOp(rounds * kNames, [&](long n) {
        for (long i = 0; i < n; ++i) bench::keep(std::string(table.find(names[static_cast<std::size_t>(i % kNames)])->second));
    });
    double remembered = bench::nsPerOp(rounds * kNames, [&](long n) {
        for (long i = 0; i < n; ++i) bench::keep(files->fullPathForFilename(names[static_cast<std::size_t>(i % kNames)]));
    });

    std::printf("File look-ups (%d names under a search path)\n", kNames);
    bench::row("first look-up of a name (the file system searched)", first, "ns");
    bench::row("a table look-up and a copy of the path", floor, "ns");
    bench::report("fullPathForFilename of a remembered name", remembered, "ns", floor, 2);
    fs::current_path(previous);
    fs::remove_all(game);
    return 0;
}

}  // namespace file_bench
