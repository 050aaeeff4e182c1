// Skeleton animation: 100 skeletons of 30 chained bones, each playing a
// looping animation that keys every bone, updated for 1 000 frames (the
// state advanced and applied, the world transforms made). Floor, same run:
// a chain of 30 plain nodes whose rotations change every frame, each node's
// world transform recomputed (getNodeToWorldTransform).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "2d/Director.h"
#include "2d/Node.h"
#include "base/AutoreleasePool.h"
#include "bench_util.h"
#include "build_paths.h"
#include "spine/SkeletonAnimation.h"

namespace spine_bench {

using namespace cocos2d;

namespace {

constexpr int kBones = 30;
constexpr int kSkeletons = 100;
// Not constexpr because main sets it again once the arguments are parsed; both measurements and
// the printed heading read it after that.
long kFrames = 1000;
constexpr float kFrame = 1.0f / 60;

// A chain of kBones bones, each 10 along its parent and turned a little;
// "wave" turns and moves every bone, with an event key at its middle.
std::string chainSkeleton() {
    std::string bones = R"({"name": "b0"})", channels;
    // Starts at 1 because b0, the root, has no parent. Each bone names the one before it, so a
    // parent is always listed ahead of its child: b2 follows b1 and hangs from it.
    for (int i = 1; i < kBones; ++i)
        bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) +
                 R"(", "length": 10, "at": [10, 0], "angle": 3})";
    for (int i = 0; i < kBones; ++i) {
        const std::string bone = R"("bone": "b)" + std::to_string(i) + R"(")";
        // Two channels a bone, 60 for the 30 bones. The first and last keys hold the same values,
        // so the loop closes without a jump.
        channels += std::string(i ? ", " : "") + "{" + bone + R"(, "rotate": [[0, 0], [0.25, 8], [0.5, -8], [1, 0]]},)" +
                    "{" + bone + R"(, "translate": [[0, 0, 0], [0.5, 2, 1], [1, 0, 0]]})";
    }
    return R"({"format": "quillomar-skeleton", "bones": [)" + bones +
           R"(], "events": [{"name": "tick"}], "animations": [{"name": "wave", "channels": [)" + channels +
           R"(, {"events": [[0.5, "tick"]]}]}]})";
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    kFrames = bench::count(1000L, 5L);
    Director::getInstance();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quillomar-spine-bench";
    std::filesystem::create_directories(folder);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before any skeleton reads it.
    std::ofstream(folder / "chain.json") << chainSkeleton();
    const std::string atlas = std::string(build_paths::fixtureDir) + "/spine/walker.atlas";

    std::vector<spine::SkeletonAnimation*> skeletons;
    long events = 0;
    for (int i = 0; i < kSkeletons; ++i) {
        auto* skeleton = new spine::SkeletonAnimation((folder / "chain.json").string(), atlas);
        if (!skeleton->getState()) {
            std::fprintf(stderr, "the benchmark's skeleton does not load\n");
            return 1;
        }
        skeleton->setAnimation(0, "wave", true);
        // The listener holds a reference to `events`, so that variable has to outlive every
        // skeleton's updates.
        skeleton->setEventListener([&events](int, spine::Event*) { ++events; });
        // Staggers the skeletons over the one-second loop: number 37 starts 0.37 s in, number 99
        // at 0.99 s, so they don't all reach the same keys in the same frame.
        skeleton->update(static_cast<float>(i) * 0.01f);
        skeletons.push_back(skeleton);
    }
    const double frameNs = bench::nsPerOp(kFrames, [&](long frames) {
        for (long f = 0; f < frames; ++f)
            for (spine::SkeletonAnimation* skeleton : skeletons) skeleton->update(kFrame);
    });
    bench::keep(events);

    std::vector<Node*> chain;
    Node* root = Node::create();
    // Keeps the root beyond its autorelease. The parents hold their children, so the raw pointers
    // in `chain` stay good until the root goes.
    root->retain();
    Node* parent = root;
    for (int i = 0; i < kBones; ++i) {
        Node* node = Node::create();
        node->setPosition(10, 0);
        parent->addChild(node);
        chain.push_back(node);
        parent = node;
    }
    long frame = 0;
    const double chainNs = bench::nsPerOp(kFrames, [&](long frames) {
        for (long f = 0; f < frames; ++f, ++frame) {
            // `frame` lives outside the lambda and carries on from round to round, so each angle
            // differs from the last one set: node 1 goes from 359 at frame 358 to 0 at frame 359.
            for (int i = 0; i < kBones; ++i)
                chain[static_cast<std::size_t>(i)]->setRotation(static_cast<float>((frame + i) % 360));
            for (Node* node : chain) bench::keep(node->getNodeToWorldTransform());
        }
    });

    std::printf("%d skeletons of %d bones, %ld frames\n", kSkeletons, kBones, kFrames);
    bench::row("floor: a chain of 30 nodes turned, world transforms", chainNs, "ns");
    // One measured operation updates all 100 skeletons, so the time is divided by their number
    // before it is set against the single chain.
    bench::report("one skeleton's update (state applied, world transforms)", frameNs / kSkeletons, "ns", chainNs, 3);

    for (spine::SkeletonAnimation* skeleton : skeletons) skeleton->release();
    root->release();
    // Drops the pool's own references to the nodes, left from create, which release above doesn't
    // touch.
    PoolManager::getInstance()->getCurrentPool()->clear();
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace spine_bench
