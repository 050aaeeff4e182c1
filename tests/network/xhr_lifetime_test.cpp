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

    // Restarts the script engine as __restartVM asks, with a request in
    // flight: none is left, and none of its callbacks runs in the new run.
    void restartLeavesNoRequest() {
        testing::internal::CaptureStderr();
        realm.reset();
        host()->requestDirectorRestart();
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
    restartLeavesNoRequest();
}

// A JSON answer nested 200 000 deep: the script engine's parser reads it
// without recursing, and "response" gives the value.
TEST_F(XmlHttpRequestLifetimeTest, ADeeplyNestedJsonAnswerIsReadWithoutACrash) {
    testing::internal::CaptureStdout();  // a log line per open
    eval("var deep = new Array(200001).join('[') + new Array(200001).join(']'), stored = false, got = '';"
         "var put = new XMLHttpRequest(); put.open('PUT', '" + peer + "/store/deep.json');"
         "put.onload = function () { stored = true; }; put.send(deep);");
    ASSERT_TRUE(framesUntil("stored"));
    eval("var xhr = new XMLHttpRequest(); xhr.open('GET', '" + peer + "/store/deep.json');"
         "xhr.onload = function () {"
         "  var v = xhr.response, depth = 0;"
         "  while (Array.isArray(v)) { ++depth; v = v[0]; }"
         "  got = typeof xhr.response + ' ' + depth;"
         "}; xhr.send();");
    const bool loaded = framesUntil("got !== ''");
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(eval("got"), "object 200000");
}

// Answers side by side, each under its own cap, are capped together too:
// eight 900 000-byte answers held undelivered under a cap of 3 MiB for all
// end in at most three loads, the others failing as network errors
// ("onerror", status 0); all they held is let go once delivered.
TEST_F(XmlHttpRequestLifetimeTest, AnswersHeldAtOnceAreCappedTogether) {
    HttpClient::getInstance()->setMaxResponseSize(1 << 20);
    HttpClient::getInstance()->setMaxHeldBytes(3 << 20);
    testing::internal::CaptureStdout();  // a log line per open
    eval("var loads = 0, errors = 0;"
         "for (var i = 0; i < 8; ++i) (function () {"
         "  var xhr = new XMLHttpRequest(); xhr.open('GET', '" + peer + "/bytes?n=900000');"
         "  xhr.responseType = 'arraybuffer';"
         "  xhr.onload = function () { if (xhr.response.byteLength === 900000) ++loads; };"
         "  xhr.onerror = function () { if (xhr.status === 0) ++errors; };"
         "  xhr.send();"
         "})();");
    // No frame yet: what comes whole stays held until it is delivered.
    std::this_thread::sleep_for(2s * test_peers::kSlowdown);
    EXPECT_LE(HttpClient::heldBytes(), std::size_t(3) << 20);
    const bool ended = framesUntil("loads + errors === 8");
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ended) << eval("loads + ' loads, ' + errors + ' errors'");
    EXPECT_GE(std::stoi(eval("loads")), 1);
    EXPECT_LE(std::stoi(eval("loads")), 3);
    EXPECT_EQ(HttpClient::heldBytes(), 0u);
}

// A restart with a request a script retained, its time-out tick running:
// the restart stops it and lets go of the script's references, as it does
// scheduled callbacks, so the object is gone and nothing of it runs in the
// new run.
TEST_F(XmlHttpRequestLifetimeTest, ARestartForgetsARetainedRequest) {
    testing::internal::CaptureStdout();  // a log line per open
    eval("var kept = new XMLHttpRequest(); kept.retain(); kept.retain(); kept.release(); kept.timeout = 100;"
         "kept.onload = kept.onloadend = kept.onerror = kept.ontimeout = function () {"
         "  throw new Error('a late callback ran'); };"
         "kept.open('GET', '" + peer + "/slow?ms=300'); kept.send();");
    testing::internal::GetCapturedStdout();
    frame();
    EXPECT_EQ(MinXmlHttpRequest::liveCount(), 1u);
    restartLeavesNoRequest();
}

}  // namespace
