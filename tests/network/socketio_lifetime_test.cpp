// The lives of script SocketIO clients in the real host, against the
// Socket.IO peer: what many clients leave behind, the delegates that a
// second connect offers, a client across moving collections, and what a
// restart does to a connected one.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "bridge/function_wrapper.h"
#include "bridge/proxy_tables.h"
#include "network/SocketIO.h"
#include "network/socketio_natives.h"
#include "peer_host_test.h"
#include "started_peer.h"

using namespace std::chrono_literals;
using cocos2d::network::SocketIO;

namespace {

class SocketIOLifetimeTest : public PeerHostTest {
protected:
    SocketIOLifetimeTest() : PeerHostTest("sio", "http") {}

    void SetUp() override {
        PeerHostTest::SetUp();
        clients = SocketIO::liveClientCount();
    }

    // No client, delegate, handler, pairing or holder is left.
    void expectNothingLeft() {
        EXPECT_EQ(SocketIO::liveClientCount(), clients);
        EXPECT_EQ(JSB_SocketIODelegate::liveCount(), 0u);
        expectNoScriptObjectLeft();
    }

    std::size_t clients = 0;
};

// Fifty clients, each connected, echoed once and disconnected by the peer,
// the next made from the disconnect handler of the one before (the same URL:
// a new client each time); then ten refused ones. Once they have ended,
// nothing of theirs is left.
TEST_F(SocketIOLifetimeTest, ClientsOneAfterAnotherLeaveNothingBehind) {
    eval("var url = '" + peer + "', left = 50, echoes = 0, ends = 0, errors = 0, last = null;"
         "function next() {"
         "  if (left-- === 0) return;"
         "  var c = SocketIO.connect(url);"
         "  if (c === last) throw new Error('the ended client was handed out again');"
         "  last = c;"
         "  c.on('connect', function () { c.emit('echo', 'echo me'); })"
         "   .on('echo', function (d) { if (d === 'echo me') ++echoes; c.emit('bye', ''); })"
         "   .on('error', function () { ++errors; })"
         "   .on('disconnect', function () { ++ends; next(); });"
         "}"
         "next();");
    ASSERT_TRUE(framesUntil("ends === 50")) << eval("ends + ' ends, ' + echoes + ' echoes'");
    EXPECT_EQ(eval("echoes + ',' + errors"), "50,0");
    eval("var refused = 0; for (var i = 0; i < 10; ++i)"
         "  SocketIO.connect('" + peer + "/?deny=1&n=' + i).on('disconnect', function () { ++refused; });"
         "last = null;");
    ASSERT_TRUE(framesUntil("refused === 1")) << "one client for the ten: the query is no part of its key";
    frame();
    JS_GC(cx());
    expectNothingLeft();
}

// A second connect to a client's URL offers a delegate that is freed at
// once; the handlers registered through either object stay with the first.
TEST_F(SocketIOLifetimeTest, OfferedDelegatesAreFreedAtOnce) {
    const std::size_t wrappers = JSFunctionWrapper::liveCount();
    eval("var a = SocketIO.connect('" + peer + "'); var b = SocketIO.connect('" + peer + "', {});"
         "var ends = 0; a.on('disconnect', function () { ++ends; }); b.on('welcome', function () { b.disconnect(); });");
    EXPECT_EQ(eval("a === b"), "true");
    EXPECT_EQ(JSB_SocketIODelegate::liveCount(), 1u);
    EXPECT_EQ(JSFunctionWrapper::liveCount(), wrappers + 2);
    ASSERT_TRUE(framesUntil("ends === 1"));
    frame();
    EXPECT_EQ(JSFunctionWrapper::liveCount(), wrappers) << "the handlers went with the client";
    expectNothingLeft();
}

// The client object moves in shrinking collections between the emit and
// the echo: the delegate finds it through the pairing, where it now is.
TEST_F(SocketIOLifetimeTest, EventsReachTheObjectAfterItMoved) {
    eval("var got = ''; var client = (function () { var tag = 'moved'; var c = SocketIO.connect('" + peer + "/chat');"
         "c.on('connect', function () { c.emit('echo', tag); });"
         "c.on('echo', function (d) { got = d + ' ' + (this === c); c.disconnect(); });"
         "return c; })();");
    for (int i = 0; i < 3; ++i) {
        shrinkingGC(cx());
        frame();
    }
    ASSERT_TRUE(framesUntil("got !== ''"));
    EXPECT_EQ(eval("got"), "moved true");
    ASSERT_TRUE(framesUntil("(function () { try { client.tag; return false; } catch (e) { return true; } })()"));
    expectNothingLeft();
}

// A restart while a client is connected and an echo on its way: its
// handlers are let go with the runtime and none of them runs, nor an error
// of it; the client leaves, and the next runtime's connect to the same URL
// gets one of its own that connects.
TEST_F(SocketIOLifetimeTest, ARestartWithAConnectedClientEndsCleanly) {
    const std::size_t wrappers = JSFunctionWrapper::liveCount();
    eval("var connected = false; var c = SocketIO.connect('" + peer + "');"
         "c.on('connect', function () { connected = true; });");
    ASSERT_TRUE(framesUntil("connected"));
    eval("['echo', 'disconnect', 'error', 'welcome'].forEach(function (n) {"
         "  c.on(n, function () { throw new Error('a late handler ran'); }); });"
         "c.emit('echo', 'in flight');");
    testing::internal::CaptureStderr();
    realm.reset();
    host()->requestDirectorRestart();  // as __restartVM asks
    frame();
    realm.emplace(cx(), host()->mainGlobal());
    eval("var again = false; SocketIO.connect('" + peer + "').on('connect', function () { again = true; this.disconnect(); });");
    ASSERT_TRUE(framesUntil("again"));
    for (int i = 0; i < 40 && SocketIO::liveClientCount() > clients; ++i) {
        frame();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(JSFunctionWrapper::liveCount(), wrappers) << "the old client's handlers went with it";
    EXPECT_EQ(SocketIO::liveClientCount(), clients);
    EXPECT_EQ(JSB_SocketIODelegate::liveCount(), 0u);
}

// A server's ping storm: the client answers what it reads, and once more
// frames wait than its connection's bound the connection ends; the script
// hears "error" and "disconnect" (after "connect", unless the storm's frames
// came before a frame could hand over the server's accept: they are dropped
// with it), the log one line, and nothing of the client is left.
TEST_F(SocketIOLifetimeTest, APingStormEndsTheConnection) {
    StartedPeer hostile(build_paths::node, "hostile_ws_peer.js", "http");
    testing::internal::CaptureStdout();
    eval("var heard = ''; var c = SocketIO.connect('" + hostile.url() + "/?mode=pingstorm');"
         "['connect', 'error', 'disconnect'].forEach(function (n) {"
         "  c.on(n, function (data) { heard += n + (data === null ? '' : ':' + data) + ','; }); });"
         "c = null;");
    const bool ended = framesUntil("heard.endsWith('disconnect,')");
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ended) << eval("heard");
    const std::string heard = eval("heard"), error = R"(error:{"message":"transport error"},disconnect,)";
    EXPECT_TRUE(heard == "connect," + error || heard == error) << heard;
    EXPECT_EQ(log,
              "WebSocket: more than 65536 messages or 134217728 bytes wait for delivery: the peer's flood ends the "
              "connection\n");
    JS_GC(cx());
    expectNothingLeft();
}

// Deeply nested JSON from outside: a server's event nested 200 000 deep is
// dropped and the next one heard; a script's emit of such a payload fails
// as a payload that does not convert does, and sends nothing.
TEST_F(SocketIOLifetimeTest, DeeplyNestedEventsAndPayloadsAreRefused) {
    StartedPeer hostile(build_paths::node, "hostile_ws_peer.js", "http");
    eval("var heard = ''; var c = SocketIO.connect('" + hostile.url() + "/?mode=deep&depth=200000');"
         "['connect', 'deep', 'after'].forEach(function (n) {"
         "  c.on(n, function (data) { heard += n + (data === null ? '' : ':' + data) + ','; }); });");
    ASSERT_TRUE(framesUntil("heard.endsWith('after:ok,')")) << eval("heard");
    EXPECT_EQ(eval("heard"), "connect,after:ok,");

    testing::internal::CaptureStdout();
    EXPECT_EQ(eval("var deep = new Array(200001).join('[') + new Array(200001).join(']');"
                   "(function () { try { c.emit('deep', deep); return 'sent'; } catch (e) { return e.message; } })()"),
              "Error processing arguments");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(eval("c.emit('after', new Array(513).join('[') + new Array(513).join(']'))"), "undefined")
        << "nested as deep as outside JSON may be, it is sent";
    eval("c.on('disconnect', function () { heard += 'disconnect'; }); c.disconnect(); c = null;");
    ASSERT_TRUE(framesUntil("heard.endsWith('disconnect')"));
    JS_GC(cx());
    expectNothingLeft();
}

}  // namespace
