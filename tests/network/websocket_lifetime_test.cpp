// The lives of script WebSocket objects in the real host, against the
// WebSocket peer: what many connections leave behind, a connection across
// moving collections, and what a restart does to an open one.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "bridge/proxy_tables.h"
#include "network/WebSocket.h"
#include "network/websocket_natives.h"
#include "peer_host_test.h"
#include "started_peer.h"

using namespace std::chrono_literals;
using cocos2d::network::WebSocket;

namespace {

using test_peers::kSlowdown;

class WebSocketLifetimeTest : public PeerHostTest {
protected:
    WebSocketLifetimeTest() : PeerHostTest("ws", "ws") {}

    void SetUp() override {
        PeerHostTest::SetUp();
        connections = WebSocket::liveConnectionCount();
    }

    // No adapter, pairing or holder is left, and the service thread lets go
    // of the connections soon after.
    void expectNothingLeft() {
        expectNoScriptObjectLeft();
        expectNoConnectionLeft();
    }
    void expectNoConnectionLeft() {
        EXPECT_EQ(JSB_WebSocketDelegate::liveCount(), 0u);
        auto deadline = std::chrono::steady_clock::now() + 10s * kSlowdown;
        while (WebSocket::liveConnectionCount() > connections && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        EXPECT_EQ(WebSocket::liveConnectionCount(), connections);
    }

    std::size_t connections = 0;
};

// A hundred connections, each opened, echoed once and closed by the peer,
// the next made from the onclose of the one before; then twenty refused
// ones. Nobody keeps them: once closed, nothing of theirs is left.
TEST_F(WebSocketLifetimeTest, ConnectionsOneAfterAnotherLeaveNothingBehind) {
    eval("var url = '" + peer + "', left = 100, echoes = 0, closes = 0, errors = 0;"
         "function next() {"
         "  if (left-- === 0) return;"
         "  var ws = new WebSocket(url);"
         "  ws.onopen = function () { ws.send('echo me'); };"
         "  ws.onmessage = function (e) { if (e.data === 'echo me') ++echoes; ws.send('bye'); };"
         "  ws.onerror = function () { ++errors; };"
         "  ws.onclose = function () { ++closes; next(); };"
         "}"
         "next();");
    ASSERT_TRUE(framesUntil("closes === 100")) << eval("closes + ' closes, ' + echoes + ' echoes'");
    EXPECT_EQ(eval("echoes + ',' + errors"), "100,0");
    eval("var refused = 0; for (var i = 0; i < 20; ++i) {"
         "  var ws = new WebSocket('ws://127.0.0.1:" + test_peers::port("closed") + "/');"
         "  ws.onclose = function () { ++refused; };"
         "}"
         "ws = null;");
    ASSERT_TRUE(framesUntil("refused === 20"));
    frame();
    JS_GC(cx());
    expectNothingLeft();
}

// The script object moves in a shrinking collection between the send and
// the echo: the delegate finds it through the pairing, where it now is.
TEST_F(WebSocketLifetimeTest, EventsReachTheObjectAfterItMoved) {
    eval("var got = ''; var ws = (function () { var tag = 'moved'; var s = new WebSocket('" + peer + "');"
         "s.onopen = function () { s.send(tag); };"
         "s.onmessage = function (e) { got = e.data + ' ' + (this === s); s.close(); };"
         "return s; })();");
    for (int i = 0; i < 3; ++i) {
        shrinkingGC(cx());
        frame();
    }
    ASSERT_TRUE(framesUntil("got !== ''"));
    EXPECT_EQ(eval("got"), "moved true");
    ASSERT_TRUE(framesUntil("(function () { try { ws.readyState; return false; } catch (e) { return true; } })()"));
    expectNothingLeft();
}

// A restart while a connection is open and an echo on its way: the
// connection is closed and freed with the runtime, and no callback of the
// old runtime ever runs, nor an error of it.
TEST_F(WebSocketLifetimeTest, ARestartWithAnOpenConnectionEndsCleanly) {
    eval("var opened = false; var ws = new WebSocket('" + peer + "');"
         "ws.onopen = function () { opened = true; };"
         "ws.onmessage = ws.onclose = ws.onerror = function () { throw new Error('a late callback ran'); };");
    ASSERT_TRUE(framesUntil("opened"));
    eval("ws.send('in flight'); ws.send('bye');");
    EXPECT_EQ(JSB_WebSocketDelegate::liveCount(), 1u);
    testing::internal::CaptureStderr();
    realm.reset();
    host()->requestDirectorRestart();  // as __restartVM asks
    frame();
    realm.emplace(cx(), host()->mainGlobal());
    EXPECT_EQ(JSB_WebSocketDelegate::liveCount(), 0u);
    for (int i = 0; i < 40; ++i) {
        frame();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    expectNoConnectionLeft();
}

// A peer that floods one-byte messages: the script hears some of them, then
// onerror and onclose once more wait than the connection's bound, with one
// log line; nothing of the connection is left.
TEST_F(WebSocketLifetimeTest, APeersFloodEndsTheConnection) {
    StartedPeer hostile(build_paths::node, "hostile_ws_peer.js", "ws");
    testing::internal::CaptureStdout();
    eval("var heard = '', messages = 0; var ws = new WebSocket('" + hostile.url() + "/flood');"
         "ws.onopen = function (e) { heard += e.type + ','; };"
         "ws.onmessage = function (e) { if (e.data === 'x') ++messages; };"
         "ws.onerror = function (e) { heard += e.type + ','; };"
         "ws.onclose = function (e) { heard += e.type; };"
         "ws = null;");
    const bool closed = framesUntil("heard.endsWith('close')");
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(closed) << eval("heard");
    EXPECT_EQ(eval("heard"), "open,error,close");
    EXPECT_NE(eval("messages"), "0");
    EXPECT_EQ(log,
              "WebSocket: more than 65536 messages or 134217728 bytes wait for delivery: the peer's flood ends the "
              "connection\n");
    JS_GC(cx());
    expectNothingLeft();
}

}  // namespace
