// Armature files read and their armatures made and let go (their animation
// last, as when a script holds it): 100 000 bones each the parent of the
// next, 100 000 bones side by side, and one bone's 200 000 key frames, under
// a short name and under one of 200 000 characters (read only: they make no
// armature). Floor, same run: the same files with a tenth as many. Linear
// reading costs ten times as much where memory is as quick for both; but
// each pass over 100 000 bones (some 200 MB) misses the caches that hold
// 10 000, and a pass costs two to three times as much per bone: linear
// reading measures 15 to 25 here, a quadratic one over 200. The goals allow
// 30.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "2d/Director.h"
#include "base/AutoreleasePool.h"
#include "bench_util.h"
#include "cocostudio/CocoStudio.h"

namespace armature_bench {

using namespace cocos2d;
using namespace cocostudio;

namespace {

std::string bones(int count, bool chained) {
    std::string text = R"({"armatures": [{"name": "a", "bones": [)";
    for (int i = 0; i < count; ++i) {
        text += std::string(i ? ", " : "") + R"({"name": "b)" + std::to_string(i) + "\"";
        if (chained && i) text += R"(, "parent": "b)" + std::to_string(i - 1) + "\"";
        text += R"(, "x": 1})";
    }
    return text + "]}]}";
}

std::string chainedBones(int count) { return bones(count, true); }
std::string sideBySideBones(int count) { return bones(count, false); }

std::string frames(const std::string& animation, int count) {
    std::string text = R"({"animations": [{"name": ")" + animation + R"(", "movements": [{"name": "m", "duration": )" +
                       std::to_string(count) + R"(, "bones": [{"name": "b", "frames": [)";
    for (int i = 0; i < count; ++i)
        text += std::string(i ? ", " : "") + R"({"frame": )" + std::to_string(i) + R"(, "x": )" + std::to_string(i % 7) + "}";
    return text + "]}]}]}]}";
}

std::string keyFrames(int count) { return frames("a", count); }
// The name as long as the frames are many: what names where a frame is
// must cost nothing per frame.
std::string keyFramesUnderALongName(int count) { return frames(std::string(static_cast<std::size_t>(count), 'n'), count); }

// Nanoseconds of reading `path`, making its armature "a" (when it has one)
// and letting everything go, best of `rounds`.
double readNs(const std::string& path, int rounds) {
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    return bench::nsPerOp(1, [&](long) {
        manager->addArmatureFileInfo(path);
        Armature* armature = manager->getArmatureData("a") ? Armature::create("a") : nullptr;
        if (!manager->recordsOfFile(path) || (manager->getArmatureData("a") && !armature)) {
            std::fprintf(stderr, "the benchmark's file %s does not read\n", path.c_str());
            std::exit(1);
        }
        ArmatureAnimation* animation = armature ? armature->getAnimation() : nullptr;
        if (animation) animation->retain();
        PoolManager::getInstance()->getCurrentPool()->clear();
        if (animation) animation->release();
        manager->removeArmatureFileInfo(path);
    }, rounds);
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    const int many = bench::count(100000, 1000), few = many / 10;
    Director::getInstance();
    std::printf("Armature files read and their armatures made and let go\n");
    bench::reportReadsOfSizes("file", "read and made",
                              {{"chained bones", chainedBones},
                               {"bones side by side", sideBySideBones},
                               {"key frames of one bone", keyFrames, 2},
                               {"key frames under a name of as many letters", keyFramesUnderALongName, 2}},
                              few, many, readNs, 30);
    ArmatureDataManager::destroyInstance();
    return 0;
}

}  // namespace armature_bench
