// Downloads while the game runs: 50 MB downloaded from the loopback HTTP
// peer by the engine's downloader (progress delivered to the main thread at
// its frames) while the main loop runs frames back to back (a scene of 300
// nodes turning under actions), against the floor of the same loop without
// a download for as long. The goal: the frames completed
// during the download are at least 0.9 times the idle ones. The peer
// (tests/peers/http_peer.py) runs on 127.0.0.1, started here.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_game.h"
#include "bench_peer.h"
#include "bench_util.h"
#include "build_paths.h"
#include "network/Downloader.h"

namespace download_bench {

using bench::Game;
using cocos2d::network::DownloadTask;
using cocos2d::network::Downloader;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    bench::Peer peer(build_paths::python, "http_peer.py", "http", true);
    Game game;
    const long bytes = bench::count(50L * 1000 * 1000, 2L * 1000 * 1000);
    const int rounds = bench::count(3, 1);
    // A game's frame has work: a scene of nodes turning under actions.
    Game::eval("var scene = new cc.Scene(); cc.director.runWithScene(scene);"
                      "for (var i = 0; i < 300; ++i) {"
                      "  var n = new cc.Node(); n.runAction(cc.RepeatForever.create(cc.RotateBy.create(1, 360)));"
                      "  scene.addChild(n); }");
    for (int i = 0; i < 100; ++i) Game::frame();

    long downloadFrames = 0, idleFrames = 0;
    double downloadSeconds = 0;
    for (int round = 0; round < rounds; ++round) {
        Downloader downloader;
        bool done = false;
        int progressCalls = 0;
        downloader.onDataTaskSuccess = [&](const DownloadTask&, std::vector<unsigned char>& data) {
            if (data.size() != static_cast<std::size_t>(bytes)) std::abort();
            done = true;
        };
        downloader.onTaskProgress = [&](const DownloadTask&, int64_t, int64_t, int64_t) { ++progressCalls; };
        downloader.onTaskError = [](const DownloadTask&, int, int, const std::string& why) {
            std::fprintf(stderr, "the download failed: %s\n", why.c_str());
            std::exit(1);
        };
        const auto start = Clock::now();
        downloader.createDownloadDataTask(peer.url() + "/bytes?n=" + std::to_string(bytes));
        while (!done) {
            Game::frame();
            ++downloadFrames;
        }
        const double seconds = secondsSince(start);
        downloadSeconds += seconds;
        // The same loop, idle, for as long.
        const auto idleStart = Clock::now();
        while (secondsSince(idleStart) < seconds) {
            Game::frame();
            ++idleFrames;
        }
        if (progressCalls == 0) std::abort();
    }

    const double idleMicros = downloadSeconds * 1e6 / static_cast<double>(idleFrames);
    const double downloadMicros = downloadSeconds * 1e6 / static_cast<double>(downloadFrames);
    bench::row("download speed", static_cast<double>(bytes) * rounds / downloadSeconds / 1e6, "MB/s");
    bench::row("frame, idle (floor)", idleMicros, "us");
    // At most 1/0.9: at least 0.9 times the idle frames.
    bench::report("frame, while downloading 50 MB", downloadMicros, "us", idleMicros, 1 / 0.9);
    return 0;
}

}  // namespace download_bench
