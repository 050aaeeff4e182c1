// jsb.loadRemoteImg in the real host against the HTTP peer: what the
// downloader's time-out and byte cap make of a request, and a restart with
// requests waiting for their look-up and in flight.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "extension/remote_image.h"
#include "network/Downloader.h"
#include "peer_host_test.h"

using namespace std::chrono_literals;
using cocos2d::network::Downloader;

namespace {

class RemoteImageTest : public PeerHostTest {
protected:
    RemoteImageTest() : PeerHostTest("http", "http") {}
    void TearDown() override {
        Downloader::setDefaultLimits(Downloader::Limits());
        PeerHostTest::TearDown();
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

}  // namespace
