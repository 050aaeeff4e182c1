// Update rounds of the assets manager: with a remote manifest of 100 000
// assets, every one of whose paths is refused, fetched from the loopback
// HTTP peer (untimed), a script's update() compares it with the local
// manifest, lists what changed, fails each asset with an event to the
// script's listener and ends the round, all before it returns; against the
// floor of the same round with 10 000 assets. Linear work costs ten times as
// much, and the goal allows half as much again. For information: the parse
// of a manifest at the size cap with as many assets as fit in it (the
// longest a manifest holds the main thread). The peer
// (tests/peers/http_peer.py) runs on 127.0.0.1, started here.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_game.h"
#include "bench_peer.h"
#include "bench_util.h"
#include "build_paths.h"
#include "extension/AssetsManagerEx.h"

namespace assets_bench {

using bench::Game;
using cocos2d::extension::Manifest;

namespace {

// The manifest of `count` refused assets ("../a<i>"), as a script builds it.
const char kScript[] = R"(
var dispatcher = cc.director.getEventDispatcher();
var stored = false, ended = -1, failed = 0, lastId = "";
function manifestOf(count) {
    var parts = [];
    for (var i = 0; i < count; ++i) parts.push('"../a' + i + '":{"size":1}');
    return '{"version":"2","packageUrl":"' + PEER + '/pkg/","assets":{' + parts.join(",") + "}}";
}
function store(count) {
    stored = false;
    var xhr = new XMLHttpRequest();
    xhr.retain();
    xhr.onloadend = function () { stored = xhr.status === 200; xhr.release(); };
    xhr.open("PUT", PEER + "/store/m" + count);
    xhr.send(manifestOf(count));
}
var rounds = 0, am = null, listener = null, checked = false;
// A manager that has fetched the remote manifest and found it newer.
function check(count) {
    checked = false;
    am = cc.AssetsManager.create("local-" + count + ".manifest", STORAGE + "round" + (++rounds) + "/");
    am.retain();
    listener = cc.EventListenerAssetsManager.create(am, function (event) {
        var code = event.getEventCode();
        if (code === 3) checked = true;
        if (code === 7) {
            ++failed;
            lastId = event.getAssetId();
            return;
        }
        if (code === 5 || code === 6) return;
        ended = code;
    });
    dispatcher.addEventListenerWithFixedPriority(listener, 1);
    am.checkUpdate();
}
// Its update round: the manifests compared and each asset failed, at once.
function round() {
    ended = -1;
    failed = 0;
    am.update();
    dispatcher.removeListener(listener);
    am.release();
}
)";

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    bench::Peer peer(build_paths::python, "http_peer.py", "http", true);
    const int many = bench::count(100000, 2000), few = many / 10;
    auto local = [&](int count) {
        return "{\"version\":\"1\",\"remoteManifestUrl\":\"" + peer.url() + "/store/m" + std::to_string(count) +
               "\",\"assets\":{}}";
    };
    Game game(Game::Files{{"local-" + std::to_string(few) + ".manifest", local(few)},
                                        {"local-" + std::to_string(many) + ".manifest", local(many)}});
    // The storage folders in the game's folder (the current one), which goes with it.
    const std::string script = "var PEER = '" + peer.url() + "', STORAGE = '" +
                               std::filesystem::current_path().string() + "/';" + kScript;
    Game::eval(script.c_str());
    for (int count : {few, many}) {
        Game::eval(("store(" + std::to_string(count) + ");").c_str());
        Game::framesUntil([] { return Game::global("stored").isTrue(); }, std::chrono::minutes(2));
    }

    // One round of `count` assets, in nanoseconds; the check before it untimed.
    auto roundNs = [&](int count) {
        const std::string check = "check(" + std::to_string(count) + ");";
        return bench::medianNs(1, [&] {
            Game::eval("round();");
            // UPDATE_FAILED, after every asset failed.
            if (Game::global("ended").toNumber() != 9 || Game::global("failed").toNumber() != count) {
                std::fprintf(stderr, "the round of %d assets ended with %g after %g failed\n", count,
                             Game::global("ended").toNumber(), Game::global("failed").toNumber());
                std::exit(1);
            }
        }, [&] {
            Game::eval(check.c_str());
            Game::framesUntil([] { return Game::global("checked").isTrue(); }, std::chrono::minutes(2));
        }, 0);
    };
    // The rounds of both rows take turns, so that both meet the same machine.
    std::vector<double> floorTimes, manyTimes;
    const int rounds = bench::count(7, 1);
    for (int round = 0; round < rounds + 1; ++round) {
        const double f = roundNs(few), m = roundNs(many);
        if (round == 0 && rounds > 1) continue;  // warming up
        floorTimes.push_back(f);
        manyTimes.push_back(m);
    }
    const double floor = bench::median(floorTimes), manyNs = bench::median(manyTimes);

    // A manifest at the cap with as many assets as fit: the longest parse.
    std::string capped = R"({"version":"2","assets":{)";
    for (int i = 0;; ++i) {
        const std::string entry = (i ? ",\"" : "\"") + std::to_string(i) + R"(":{"size":1})";
        if (capped.size() + entry.size() + 2 > Manifest::kMaxBytes) break;
        capped += entry;
    }
    capped += "}}";
    std::size_t assets = 0;
    const double parse = bench::medianNs(3, [&] {
        auto* manifest = new Manifest();
        if (!manifest->parse(capped)) std::abort();
        assets = manifest->getAssets().size();
        manifest->release();
    });

    std::printf("Update rounds of refused assets, to a script listener: %d and %d assets\n", few, many);
    char floorName[96], rowName[96], parseName[96];
    std::snprintf(floorName, sizeof floorName, "floor: an update round of %d refused assets", few);
    std::snprintf(rowName, sizeof rowName, "an update round of %d refused assets", many);
    std::snprintf(parseName, sizeof parseName, "a manifest of %zu bytes (%zu assets), parsed", capped.size(), assets);
    bench::row(floorName, floor / 1e6, "ms");
    bench::report(rowName, manyNs / 1e6, "ms", floor / 1e6, 15);
    bench::row(parseName, parse / 1e6, "ms");
    return 0;
}

}  // namespace assets_bench
