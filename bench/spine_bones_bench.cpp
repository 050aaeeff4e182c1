// Skeletons whose bones form one chain: a script's findBone and findSlot of
// the last link of a 4 000-bone chain, each giving the link's record with
// its whole chain of parents, against the same on a 40-bone chain (linear
// records cost a hundred times as much; the goals allow half as much
// again), and that findBone under a second; and reading a 60 000-bone file
// against a 6 000-bone one.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/AutoreleasePool.h"
#include "bench_script.h"
#include "bench_util.h"
#include "build_paths.h"
#include "jsb_cocos2dx_spine_auto.h"
#include "spine/SkeletonJson.h"

namespace spine_bones_bench {

namespace {

// A chain of `bones` bones ("b0" the root), with the slot "end" on the last.
std::string chainSkeleton(int bones) {
    std::string text = R"({"format": "quillomar-skeleton", "bones": [{"name": "b0"})";
    for (int i = 1; i < bones; ++i)
        text += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) +
                R"(", "length": 10, "at": [10, 0], "angle": 3})";
    return text + R"(], "slots": [{"name": "end", "bone": "b)" + std::to_string(bones - 1) + R"("}]})";
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    const int shortChain = 40, longChain = bench::count(4000, 400);
    const int fewRead = bench::count(6000, 600), manyRead = fewRead * 10;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quillomar-spine-bones-bench";
    std::filesystem::create_directories(folder);
    const std::string atlasFile = std::string(build_paths::fixtureDir) + "/spine/walker.atlas";
    const std::string shortFile = (folder / "short.json").string(), longFile = (folder / "long.json").string();
    std::ofstream(shortFile) << chainSkeleton(shortChain);
    std::ofstream(longFile) << chainSkeleton(longChain);

    // Reading: the text is parsed and checked, the data made.
    auto atlas = spine::Atlas::createFromFile(atlasFile);
    double readNs[2];
    for (int k = 0; k < 2; ++k) {
        const std::string text = chainSkeleton(k ? manyRead : fewRead);
        const int reads = k ? 2 : 20;
        readNs[k] = bench::medianNs(7, [&] {
            for (int i = 0; i < reads; ++i)
                if (!spine::SkeletonJson::readText(text, "chain.json", atlas)) std::abort();
        }) / reads;
    }

    JSContext* cx = bench::startCoreScripts();
    double callNs[2][2];
    {
        JS::RootedObject global(cx, ScriptingCore::getInstance()->mainGlobal());
        JSAutoRealm realm(cx, global);
        js_cocos2dx_spine_registerAll(cx, global);
        js_cocos2dx_spine_manual_registerAll(cx, global);
        // No frame runs: the autorelease pool keeps both nodes.
        const std::string setup = "var ATLAS = '" + atlasFile + "'; var chains = [new sp.Skeleton('" + shortFile +
                                  "', ATLAS), new sp.Skeleton('" + longFile + "', ATLAS)];" +
                                  "var last = ['b" + std::to_string(shortChain - 1) + "', 'b" +
                                  std::to_string(longChain - 1) + "'];" +
                                  "if (chains[1].findBone(last[1]).data.name !== last[1] || !chains[0].findSlot('end').bone) throw 0;";
        bench::evalOrAbort(cx, setup.c_str());
        const char* methods[] = {"findBone", "findSlot"};
        for (int m = 0; m < 2; ++m) {
            for (int k = 0; k < 2; ++k) {
                const long calls = k ? bench::count(10L, 2L) : bench::count(1000L, 2L);
                const std::string loop = "for (var i = 0; i < " + std::to_string(calls) + "; i++) chains[" +
                                         std::to_string(k) + "]." + methods[m] + "(" +
                                         (m ? std::string("'end'") : "last[" + std::to_string(k) + "]") + ");";
                callNs[m][k] = bench::scriptMedianNs(cx, loop.c_str(), 5) / static_cast<double>(calls);
            }
        }
    }
    bench::stopCoreScripts();
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();

    std::printf("Chains of %d and %d bones; files of %d and %d bones\n", shortChain, longChain, fewRead, manyRead);
    const char* names[2] = {"findBone", "findSlot"};
    for (int m = 0; m < 2; ++m) {
        char floor[96], row[96];
        std::snprintf(floor, sizeof floor, "floor: %s of the last of %d chained bones", names[m], shortChain);
        std::snprintf(row, sizeof row, "%s of the last of %d chained bones", names[m], longChain);
        bench::row(floor, callNs[m][0] / 1e3, "us");
        bench::report(row, callNs[m][1] / 1e3, "us", callNs[m][0] / 1e3, 150);
    }
    char seconds[96];
    std::snprintf(seconds, sizeof seconds, "findBone of the last of %d chained bones, in seconds", longChain);
    bench::goal(seconds, callNs[0][1] / 1e9, 1);
    char floor[96], row[96];
    std::snprintf(floor, sizeof floor, "floor: a file of %d chained bones, read", fewRead);
    std::snprintf(row, sizeof row, "a file of %d chained bones, read", manyRead);
    bench::row(floor, readNs[0] / 1e6, "ms");
    bench::report(row, readNs[1] / 1e6, "ms", readNs[0] / 1e6, 15);
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace spine_bones_bench
