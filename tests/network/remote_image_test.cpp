// jsb.loadRemoteImg in the real host against the HTTP peer: what the
// downloader's time-out and byte cap make of a request, a restart with
// requests waiting for their look-up and in flight, and the end of the game
// or a restart with large images decoding.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "2d/Director.h"
#include "base/AsyncTaskPool.h"
#include "extension/remote_image.h"
#include "image_files.h"
#include "network/Downloader.h"
#include "peer_host_test.h"
#include "peer_store.h"
#include "platform/Image.h"
#include "renderer/TextureCache.h"

using namespace std::chrono_literals;
using cocos2d::network::Downloader;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class RemoteImageTest : public PeerHostTest {
protected:
    RemoteImageTest() : PeerHostTest("http", "http") {}
    void TearDown() override {
        Downloader::setDefaultLimits(Downloader::Limits());
        PeerHostTest::TearDown();
    }

    // Four requests for an 8192 x 8192 PNG (some 260 KB), all downloaded,
    // the first decoding and three waiting for their decode, when `stop`
    // (the end of the game, or a restart) runs: it waits for that one decode
    // alone, and lets every request go; the three are never decoded. Times
    // are set against one decode timed here.
    void stopWithDecodesInFlight(const std::function<void()>& stop) {
        using Clock = std::chrono::steady_clock;
        const image_files::Bytes big = image_files::blankPng(8192, 8192);
        ASSERT_TRUE(storeOnPeer(peer + "/store/big.png", big));
        const auto decodeStart = Clock::now();
        auto* image = new cocos2d::Image();
        ASSERT_TRUE(image->initWithImageData(big.data(), static_cast<ssize_t>(big.size())));
        image->release();
        const double oneDecode = secondsSince(decodeStart);

        // The pool's IO worker is held until all four wait for it; a task
        // queued after them notes when the worker is through with them.
        auto* pool = cocos2d::AsyncTaskPool::getInstance();
        const auto io = cocos2d::AsyncTaskPool::TaskType::TASK_IO;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        pool->enqueue(io, nullptr, nullptr, [released] { released.wait(); });
        eval("var called = 0;"
             "for (var i = 0; i < 4; ++i) jsb.loadRemoteImg('" + peer + "/store/big.png?' + i, function () {"
             "  ++called; throw new Error('a late callback ran'); });");
        cocos2d::TextureCache* cache = cocos2d::Director::getInstance()->getTextureCache();
        const bool queued = test_peers::framesUntil([&] { return cache->waitingBytes() == 4 * big.size(); },
                                                    [&] { frame(); }, 60s);
        auto through = std::make_shared<std::promise<Clock::time_point>>();
        std::future<Clock::time_point> throughAt = through->get_future();
        pool->enqueue(io, nullptr, nullptr, [through] { through->set_value(Clock::now()); });
        release.set_value();
        ASSERT_TRUE(queued) << cache->waitingBytes() << " bytes wait for their decode";
        // Well into the first decode.
        std::this_thread::sleep_for(std::chrono::duration<double>(oneDecode / 4));
        const auto stopStart = Clock::now();
        stop();
        const auto stopped = Clock::now();
        // What else a stop does (a restart starts the scripts anew) is given
        // a second, stretched on slow builds.
        EXPECT_LT(std::chrono::duration<double>(stopped - stopStart).count(), 2 * oneDecode + test_peers::kSlowdown)
            << "seconds; one decode took " << oneDecode;
        EXPECT_EQ(__JSDownloaderDelegator::liveCount(), 0u);
        ASSERT_EQ(throughAt.wait_for(60s * test_peers::kSlowdown), std::future_status::ready);
        EXPECT_LT(std::chrono::duration<double>(throughAt.get() - stopped).count(), oneDecode)
            << "seconds after the stop the worker was through with the three";
    }
};

TEST_F(RemoteImageTest, TheTimeOutAndTheCapGiveFalseAlone) {
    Downloader::setDefaultLimits({30'000, 300, 100'000});
    eval("var results = [];"
         "function record(name) { return function (ok, t) {"
         "  results.push(name + ':' + ok + ':' + arguments.length + (t instanceof cc.Texture2D ? ':texture' : '')); }; }"
         "jsb.loadRemoteImg('" + peer + "/slow?ms=3000', record('slow'));"
         "jsb.loadRemoteImg('" + peer + "/bytes?n=200000', record('big'));"
         "jsb.loadRemoteImg('" + peer + "/fixtures/red.png?small', record('small'));");
    ASSERT_TRUE(framesUntil("results.length === 3"));
    EXPECT_EQ(eval("results.sort().join(' ')"), "big:false:1 slow:false:1 small:true:2:texture");
    frame();
    JS_GC(cx());
    EXPECT_EQ(__JSDownloaderDelegator::liveCount(), 0u);
}

// A restart cancels the downloads in flight and drops the look-ups still
// queued: no callback of the old runtime runs, and every delegator goes.
TEST_F(RemoteImageTest, ARestartWithRequestsInFlightEndsCleanly) {
    eval("function late() { throw new Error('a late callback ran'); }"
         "jsb.loadRemoteImg('" + peer + "/slow?ms=300', late);");
    frame();  // its look-up has run: the download is in flight
    eval("jsb.loadRemoteImg('" + peer + "/fixtures/red.png?late', late);");  // still to be looked up
    EXPECT_EQ(__JSDownloaderDelegator::liveCount(), 2u);
    testing::internal::CaptureStderr();
    realm.reset();
    host()->requestDirectorRestart();  // as __restartVM asks
    frame();
    realm.emplace(cx(), host()->mainGlobal());
    EXPECT_EQ(__JSDownloaderDelegator::liveCount(), 0u);
    for (int i = 0; i < 50; ++i) {
        frame();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The new runtime loads as before.
    eval("var got = null; jsb.loadRemoteImg('" + peer + "/fixtures/blue.jpg?after', function (ok) { got = ok; });");
    ASSERT_TRUE(framesUntil("got !== null"));
    EXPECT_EQ(eval("got"), "true");
}

TEST_F(RemoteImageTest, TheEndOfTheGameWaitsForTheOneDecodeRunning) {
    stopWithDecodesInFlight([&] {
        eval("cc.director.end()");
        frame();
        EXPECT_EQ(cocos2d::Director::getInstanceIfAlive(), nullptr) << "the game has ended";
    });
    EXPECT_EQ(eval("called"), "0");
}

TEST_F(RemoteImageTest, ARestartWaitsForTheOneDecodeRunning) {
    testing::internal::CaptureStderr();
    stopWithDecodesInFlight([&] {
        realm.reset();
        host()->requestDirectorRestart();
        frame();
        realm.emplace(cx(), host()->mainGlobal());
    });
    for (int i = 0; i < 50; ++i) {
        frame();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
