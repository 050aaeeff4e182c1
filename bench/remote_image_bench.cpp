// Remote images while the game runs: jsb.loadRemoteImg of an 8192 x 8192 PNG
// (some 260 KB) from the loopback HTTP peer while the main loop runs frames
// back to back (a scene of 3000 nodes turning under actions, about a
// millisecond a frame), until the script's callback has its texture. The
// figure is the longest frame while the image loads, against the longest of
// as many quiet frames of the same loop, in the same run. The goal: the
// image's decode (seconds) stops no frame. Much shorter frames measure
// jitter rather than stalls: with 300 nodes (0.1 ms a frame) the longest
// frame while loading, 1 to 3 ms as with 3000, gave ratios of 4 to 20. Headless: the texture's GL upload, which stays on the main thread,
// is in no figure (Mesa's software renderer takes about a second for the
// 256 MiB of this one). The peer (tests/peers/http_peer.py) runs on
// 127.0.0.1, started here.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "2d/Director.h"
#include "bench_game.h"
#include "bench_peer.h"
#include "bench_util.h"
#include "build_paths.h"
#include "image_files.h"
#include "peer_store.h"
#include "renderer/TextureCache.h"

namespace remote_image_bench {

using Clock = std::chrono::steady_clock;

namespace {

// One frame; its length in milliseconds.
double frameMs() {
    const auto start = Clock::now();
    bench::Game::frame();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    setenv("QUILLOMAR_OFFSCREEN", "0", 1);
    bench::Peer peer(build_paths::python, "http_peer.py", "http", true);
    bench::Game game;
    const int side = bench::count(8192, 1024);
    const std::string url = peer.url() + "/store/big.png";
    if (!storeOnPeer(url, image_files::blankPng(side, side))) {
        std::fprintf(stderr, "the peer did not take the image\n");
        return 1;
    }
    bench::Game::eval("var scene = new cc.Scene(); cc.director.runWithScene(scene);"
                      "for (var i = 0; i < 3000; ++i) {"
                      "  var n = new cc.Node(); n.runAction(cc.RepeatForever.create(cc.RotateBy.create(1, 360)));"
                      "  scene.addChild(n); }"
                      "var loaded = 0;");
    for (int i = 0; i < 100; ++i) frameMs();

    cocos2d::TextureCache* cache = cocos2d::Director::getInstance()->getTextureCache();
    double longestLoading = 0, longestQuiet = 0, loadMs = 0;
    const int rounds = bench::count(3, 1);
    for (int round = 0; round < rounds; ++round) {
        const std::string key = url + "?" + std::to_string(round);
        const std::string ask = "jsb.loadRemoteImg('" + key + "', function (ok, t) {"
                                "  if (ok && t.getPixelsWide() > 0) ++loaded; });";
        bench::Game::eval(ask.c_str());
        const auto start = Clock::now();
        long frames = 0;
        // Until the callback has run: the frame after the texture is cached.
        while (!cache->getTextureForKey(key)) {
            longestLoading = std::max(longestLoading, frameMs());
            ++frames;
        }
        longestLoading = std::max(longestLoading, frameMs());
        ++frames;
        loadMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        cache->removeTextureForKey(key);
        for (long i = 0; i < frames; ++i) longestQuiet = std::max(longestQuiet, frameMs());
    }
    if (bench::Game::global("loaded").toNumber() != rounds) {
        std::fprintf(stderr, "a load's callback did not have its texture\n");
        return 1;
    }
    bench::row("one load, request to callback", loadMs / rounds, "ms");
    bench::row("longest quiet frame of a 3000-node scene (floor)", longestQuiet, "ms");
    bench::report("longest frame while a remote 8192 x 8192 image loads", longestLoading, "ms", longestQuiet, 5);
    return 0;
}

}  // namespace remote_image_bench
