// Frames while a WebSocket peer floods one-byte messages at a script's
// "onmessage": the longest frame from the connection's start to its close
// (the host ends it once more messages wait than its bound), against the
// longest of as many frames with a connection open to a quiet peer (the
// floor). Frames are paced at the game's 60 Hz as the application paces
// them, so a frame's time is the time from its start to the next one's: what
// a player sees. The peer (tests/peers/hostile_ws_peer.js) runs on
// 127.0.0.1, started here. The frames' own work is shown for information.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench_game.h"
#include "bench_peer.h"
#include "bench_util.h"
#include "build_paths.h"

namespace websocket_flood_bench {

namespace {

using clock = std::chrono::steady_clock;

// One frame's period (from its start to the next one's) and its own work, in
// milliseconds.
struct Frame {
    double period = 0, work = 0;
};

// Runs frames paced at the director's animation interval until `done`, at
// most `limit` of them, for at most 20 seconds (a host that lets a flood
// stop its frames shows in their times, not in a benchmark that hangs).
template <class Done>
std::vector<Frame> pacedFramesUntil(Done&& done, std::size_t limit) {
    cocos2d::Director* director = cocos2d::Director::getInstance();
    const auto interval = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(director->getAnimationInterval()));
    const auto deadline = clock::now() + std::chrono::seconds(20);
    std::vector<Frame> frames;
    auto last = clock::now();
    while (!done() && frames.size() < limit && clock::now() < deadline) {
        const auto start = clock::now();
        director->mainLoop();
        const auto end = clock::now();
        if (end - start < interval) std::this_thread::sleep_until(start + interval);
        const auto next = clock::now();
        frames.push_back({std::chrono::duration<double, std::milli>(next - last).count(),
                          std::chrono::duration<double, std::milli>(end - start).count()});
        last = next;
    }
    return frames;
}

// A script global's value as a number, read without compiling anything.
double scriptNumber(const char* name) {
    ScriptingCore* host = ScriptingCore::getInstance();
    JSContext* cx = host->mainContext();
    JS::RootedObject global(cx, host->mainGlobal());
    JSAutoRealm realm(cx, global);
    JS::RootedValue value(cx);
    if (!JS_GetProperty(cx, global, name, &value) || !value.isNumber()) std::abort();
    return value.toNumber();
}

double longest(const std::vector<Frame>& frames, double Frame::*field) {
    double most = 0;
    for (const Frame& f : frames) most = std::max(most, f.*field);
    return most;
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    bench::Peer peer(build_paths::node, "hostile_ws_peer.js", "ws", true);
    bench::Game game;
    bench::Game::eval("var scene = new cc.Scene(); cc.director.runWithScene(scene);"
                      "var messages = 0, opened = 0, closed = 0;"
                      "function connect(url) {"
                      "  var ws = new WebSocket(url);"
                      "  ws.onopen = function () { ++opened; };"
                      "  ws.onmessage = function (e) { if (e.data === 'x') ++messages; };"
                      "  ws.onclose = function () { ++closed; };"
                      "  return ws;"
                      "}");
    // Any frame before the first paced one.
    cocos2d::Director::getInstance()->mainLoop();

    const int kRounds = bench::count(7, 1);
    std::vector<double> floodPeriods, quietPeriods, floodWork, quietWork;
    double delivered = 0;
    for (int round = 0; round < kRounds; ++round) {
        // The flood: from the connection's start to its close. A peer that
        // outruns the frames fills the bound before the open is delivered:
        // the open, the error and the close then come in one frame, which
        // is measured too.
        const double closed = scriptNumber("closed"), before = scriptNumber("messages");
        const std::string flood = "var flooding = connect('" + peer.url() + "/flood');";
        bench::Game::eval(flood.c_str());
        const std::vector<Frame> flooded = pacedFramesUntil([&] { return scriptNumber("closed") > closed; }, 100000);
        delivered += scriptNumber("messages") - before;

        // The floor: as many frames with a quiet connection open.
        const std::string quiet = "var quiet = connect('" + peer.url() + "/quiet');";
        bench::Game::eval(quiet.c_str());
        const double quietOpened = scriptNumber("opened");
        pacedFramesUntil([&] { return scriptNumber("opened") > quietOpened; }, 100000);
        const std::vector<Frame> idle = pacedFramesUntil([] { return false; }, std::max<std::size_t>(flooded.size(), 3));
        bench::Game::eval("quiet.close();");
        const double quietClosed = scriptNumber("closed");
        pacedFramesUntil([&] { return scriptNumber("closed") > quietClosed; }, 100000);

        floodPeriods.push_back(longest(flooded, &Frame::period));
        floodWork.push_back(longest(flooded, &Frame::work));
        quietPeriods.push_back(longest(idle, &Frame::period));
        quietWork.push_back(longest(idle, &Frame::work));
    }

    std::printf("One-byte messages flooded at a script until the host ends the connection (%.0f delivered a "
                "flood), frames at 60 Hz; the longest frame, median of %d rounds\n",
                delivered / kRounds, kRounds);
    const double floor = bench::median(quietPeriods);
    bench::row("frame, a quiet connection open (floor)", floor, "ms");
    bench::row("  its own work", bench::median(quietWork), "ms");
    bench::report("frame while a peer floods one-byte messages", bench::median(floodPeriods), "ms", floor, 2.0);
    bench::row("  its own work", bench::median(floodWork), "ms");
    return 0;
}

}  // namespace websocket_flood_bench
