// WebSocket messages to scripts: 10 000 text messages sent at once and
// echoed by the WebSocket peer, all delivered to a script's "onmessage",
// against the floor of the same exchange by the engine's connection with a
// C++ delegate, through the same main-thread delivery. Frames run back to
// back; the peer (tests/peers/ws_peer.js) runs on 127.0.0.1, started here.
#include <js/Object.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_game.h"
#include "bench_peer.h"
#include "bench_util.h"
#include "build_paths.h"
#include "network/WebSocket.h"

namespace websocket_bench {

using bench::Game;
using cocos2d::network::WebSocket;

namespace {

class Counter : public WebSocket::Delegate {
public:
    void onOpen(WebSocket*) override { open = true; }
    void onMessage(WebSocket*, const WebSocket::Data& data) override { bytes += data.len, ++messages; }
    void onClose(WebSocket*) override {}
    void onError(WebSocket*, const WebSocket::ErrorCode&) override {}
    bool open = false;
    long messages = 0;
    std::size_t bytes = 0;
};

long scriptMessages() { return static_cast<long>(Game::global("received").toNumber()); }

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    bench::Peer peer(build_paths::node, "ws_peer.js", "ws");
    Game game;
    const long kMessages = bench::count(10000L, 200L);
    const int kRounds = bench::count(7, 1);
    const std::string text = "message #0";

    Counter counter;
    WebSocket socket;
    socket.init(counter, peer.url());
    Game::framesUntil([&] { return counter.open; }, std::chrono::seconds(60));

    const std::string open = "var received = 0, ws = new WebSocket('" + peer.url() + "'), opened = false;"
                             "ws.onopen = function () { opened = true; };"
                             "ws.onmessage = function (event) { if (event.data.length === 10) ++received; };"
                             "function sendAll(n) { for (var i = 0; i < n; ++i) ws.send('" + text + "'); }";
    Game::eval(open.c_str());
    Game::framesUntil([] { return Game::global("opened").isTrue(); }, std::chrono::seconds(60));

    const std::string sendAll = "sendAll(" + std::to_string(kMessages) + ");";
    auto floorRound = [&] {
        const long target = counter.messages + kMessages;
        for (long i = 0; i < kMessages; ++i) socket.send(text);
        Game::framesUntil([&] { return counter.messages >= target; }, std::chrono::seconds(60));
    };
    auto scriptRound = [&] {
        const long target = scriptMessages() + kMessages;
        Game::eval(sendAll.c_str());
        Game::framesUntil([&] { return scriptMessages() >= target; }, std::chrono::seconds(60));
    };
    // The rounds of both rows take turns, so that both meet the same machine.
    std::vector<double> floorTimes, scriptTimes;
    for (int round = 0; round < kRounds + 1; ++round) {
        const double f = bench::medianNs(1, floorRound, nullptr, 0);
        const double s = bench::medianNs(1, scriptRound, nullptr, 0);
        if (round == 0) continue;  // warming up
        floorTimes.push_back(f);
        scriptTimes.push_back(s);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    const double floor = median(floorTimes), script = median(scriptTimes);
    if (counter.bytes != static_cast<std::size_t>(counter.messages) * text.size()) std::abort();

    std::printf("%ld text messages sent at once and echoed back\n", kMessages);
    bench::row("C++ delegate (floor)", floor / 1e6, "ms");
    bench::report("script onmessage", script / 1e6, "ms", floor / 1e6, 2.0);
    return 0;
}

}  // namespace websocket_bench
