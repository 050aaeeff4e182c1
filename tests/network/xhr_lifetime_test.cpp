// The lives of script XMLHttpRequest objects in the real host, against the
// HTTP peer: what many requests leave behind, and what a restart does to
// one in flight.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "bridge/function_wrapper.h"
#include "bridge/proxy_tables.h"
#include "network/HttpClient.h"
#include "network/xhr_natives.h"
#include "peer_host_test.h"

using namespace std::chrono_literals;

namespace {

class XmlHttpRequestLifetimeTest : public PeerHostTest {
protected:
    XmlHttpRequestLifetimeTest() : PeerHostTest("http", "http") {}
};

// Each request is sent from the callback of the one before, by an object
// nobody retains: once the last answer is in and a frame has drained the
// pool, no native object, pairing, callback root or holder is left.
TEST_F(XmlHttpRequestLifetimeTest, AThousandRequestsInARowLeaveNothingBehind) {
    testing::internal::CaptureStdout();  // a log line per open
    eval("var url = '" + peer + "/text', left = 1000, loads = 0, failures = 0;"
         "function next() {"
         "  if (left-- === 0) return;"
         "  var xhr = new XMLHttpRequest();"
         "  xhr.onload = function () { if (xhr.status === 200 && xhr.responseText === 'hello') ++loads;"
         "                             else ++failures; next(); };"
         "  xhr.onerror = function () { ++failures; next(); };"
         "  xhr.onloadstart = function () {};"
         "  xhr.open('GET', url);"
         "  xhr.send();"
         "}"
         "next();");
    const bool finished = framesUntil("loads + failures === 1000");
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(finished) << eval("loads + ' loads, ' + failures + ' failures'");
    EXPECT_EQ(eval("failures"), "0");
    frame();
    JS_GC(cx());
    EXPECT_EQ(MinXmlHttpRequest::liveCount(), 0u);
    EXPECT_EQ(MinXmlHttpRequest::callbackRootCount(), 0u);
    expectNoScriptObjectLeft();
}

// A retained object keeps its callbacks as roots; emptying a slot drops
// its root, and the release takes the rest.
TEST_F(XmlHttpRequestLifetimeTest, CallbackRootsGoWithTheirSlotAndTheObject) {
    eval("var kept = new XMLHttpRequest(); kept.retain();"
         "kept.onload = function () {}; kept.onerror = function () {}; kept.onload = function () {};");
    frame();
    EXPECT_EQ(MinXmlHttpRequest::liveCount(), 1u);
    EXPECT_EQ(MinXmlHttpRequest::callbackRootCount(), 2u);
    eval("kept.onerror = undefined; kept.onload = null;");
    EXPECT_EQ(MinXmlHttpRequest::callbackRootCount(), 1u);
    eval("kept.release();");
    EXPECT_EQ(MinXmlHttpRequest::liveCount(), 0u);
    EXPECT_EQ(MinXmlHttpRequest::callbackRootCount(), 0u);
    EXPECT_EQ(eval("kept.readyState"), "<exception: Error: Invalid getter call for property readyState>");
}

// The functions outlive moving collections: a shrinking GC between send
// and the response, and the callback found where it moved.
TEST_F(XmlHttpRequestLifetimeTest, CallbacksSurviveMovingCollections) {
    eval("var got = ''; var xhr = new XMLHttpRequest();"
         "xhr.onload = (function () { var tag = 'moved ' + 'and called'; return function () { got = tag; }; })();"
         "xhr.open('GET', '" + peer + "/text'); xhr.send();");
    shrinkingGC(cx());
    ASSERT_TRUE(framesUntil("got !== ''"));
    EXPECT_EQ(eval("got"), "moved and called");
}

// A restart while a request is in flight: the client drops the request and
// releases its target, so the old runtime's object goes with it and no
// callback of it ever runs.
TEST_F(XmlHttpRequestLifetimeTest, ARestartWithARequestInFlightEndsCleanly) {
    eval("var xhr = new XMLHttpRequest(); xhr.timeout = 50;"
         "xhr.onload = xhr.onloadend = xhr.ontimeout = function () { throw new Error('a late callback ran'); };"
         "xhr.open('GET', '" + peer + "/slow?ms=300'); xhr.send();");
    EXPECT_EQ(MinXmlHttpRequest::liveCount(), 1u);
    testing::internal::CaptureStderr();
    realm.reset();
    host()->requestDirectorRestart();  // as __restartVM asks
    frame();
    realm.emplace(cx(), host()->mainGlobal());
    EXPECT_EQ(MinXmlHttpRequest::liveCount(), 0u);
    EXPECT_EQ(MinXmlHttpRequest::callbackRootCount(), 0u);
    for (int i = 0; i < 40; ++i) {
        frame();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
