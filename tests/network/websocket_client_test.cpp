// The engine's WebSocket connection against the WebSocket peer
// (tests/peers/ws_peer.js), its delegate called through the director's
// frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine_fixture.h"
#include "network/WebSocket.h"
#include "started_peer.h"
#include "test_peers.h"

using namespace cocos2d;
using namespace cocos2d::network;
using namespace std::chrono_literals;
using namespace std::string_literals;
using State = WebSocket::State;

namespace {

using test_peers::frame;
using test_peers::kSlowdown;

// Writes down every delegate call as one word ("open", "text:<bytes>",
// "binary:<count>", "error", "close"), and checks each is made on this
// thread inside a frame.
class WebSocketRecorder : public WebSocket::Delegate {
public:
    void onOpen(WebSocket* ws) override { note(ws, "open"); }
    void onMessage(WebSocket* ws, const WebSocket::Data& data) override {
        note(ws, (data.isBinary ? "binary:" : "text:") +
                     (data.isBinary ? std::to_string(data.len) : std::string(data.bytes, data.len)));
        EXPECT_EQ(data.bytes[data.len], '\0') << "a NUL after the bytes";
        if (data.isBinary) lastBinary.assign(data.bytes, data.len);
    }
    void onError(WebSocket* ws, const WebSocket::ErrorCode&) override { note(ws, "error"); }
    void onClose(WebSocket* ws) override {
        note(ws, "close");
        stateInClose = ws->getReadyState();
        if (onClosed) onClosed(ws);
    }

    std::string joined() const {
        std::string text;
        for (const std::string& e : events) text += (text.empty() ? "" : ",") + e;
        return text;
    }

    std::vector<std::string> events;
    std::string lastBinary;
    State stateInClose = State::CONNECTING;
    std::function<void(WebSocket*)> onClosed;
    WebSocket* expected = nullptr;

private:
    void note(WebSocket* ws, std::string what) {
        test_peers::expectDelivered(what, ws, expected);
        events.push_back(std::move(what));
    }
};

class WebSocketClientTest : public EngineTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(test_peers::port("ws").empty()) << "the WebSocket peer is not running (ctest starts it)";
        Director::getInstance()->startAnimation();
        baseline = WebSocket::liveConnectionCount();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The service thread lets go of what it had soon after.
        auto deadline = std::chrono::steady_clock::now() + 10s * kSlowdown;
        while (WebSocket::liveConnectionCount() > baseline && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        EXPECT_EQ(WebSocket::liveConnectionCount(), baseline);
    }

    static std::string ws() { return "ws://127.0.0.1:" + test_peers::port("ws"); }

    static bool framesUntil(const std::function<bool()>& done) { return test_peers::framesUntil(done); }
    bool framesUntilEvents(const WebSocketRecorder& r, std::size_t count) {
        return framesUntil([&] { return r.events.size() >= count; });
    }

    std::size_t baseline = 0;
};

// Messages both ways in the order sent, fragments joined, NUL bytes kept,
// binary bytes exact; the close handshake ends with onClose and CLOSED.
TEST_F(WebSocketClientTest, EchoesInOrderJoinsFragmentsAndCloses) {
    WebSocketRecorder r;
    WebSocket socket;
    r.expected = &socket;
    ASSERT_TRUE(socket.init(r, ws()));
    EXPECT_EQ(socket.getReadyState(), State::CONNECTING);
    EXPECT_FALSE(socket.send("too early")) << "nothing is sent before the connection is open";
    EXPECT_TRUE(r.events.empty()) << "nothing is called inside init";
    ASSERT_TRUE(framesUntilEvents(r, 1));
    EXPECT_EQ(socket.getReadyState(), State::OPEN);

    const unsigned char bytes[] = {0, 1, 2, 255, 0};
    EXPECT_TRUE(socket.send("one"));
    EXPECT_TRUE(socket.send(bytes, sizeof bytes));
    EXPECT_TRUE(socket.send("fragments"));
    EXPECT_TRUE(socket.send("nul"));
    EXPECT_TRUE(socket.send(""));
    ASSERT_TRUE(framesUntilEvents(r, 6)) << r.joined();
    EXPECT_EQ(r.joined(), "open,text:one,binary:5,text:fragmented,text:ab\0cd,text:"s);
    EXPECT_EQ(r.lastBinary, std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));

    socket.close();
    EXPECT_EQ(socket.getReadyState(), State::CLOSING);
    EXPECT_FALSE(socket.send("after close"));
    ASSERT_TRUE(framesUntilEvents(r, 7));
    EXPECT_EQ(r.events.back(), "close");
    EXPECT_EQ(r.stateInClose, State::CLOSED);
    EXPECT_EQ(socket.getReadyState(), State::CLOSED);
    socket.close();  // nothing more
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(r.events.size(), 7u);
}

// What was queued before close is written before the close (the peer
// counts it; echoes that come after the close are dropped, as a browser
// drops them). The peer may still be counting when the close is done here
// (it hands each message over in a task of its own, and the other
// connection's question can come between), so the count is asked again
// until it holds all fifty; a lost message keeps it short.
TEST_F(WebSocketClientTest, CloseWaitsForWhatWasQueued) {
    WebSocketRecorder r, counter;
    WebSocket socket, asking;
    ASSERT_TRUE(socket.init(r, ws()));
    ASSERT_TRUE(asking.init(counter, ws()));
    ASSERT_TRUE(framesUntil([&] { return !r.events.empty() && !counter.events.empty(); }));
    const std::string tally = "tally:queued-" + std::to_string(reinterpret_cast<std::uintptr_t>(&socket));
    for (int i = 0; i < 50; ++i) socket.send(tally);
    socket.close();
    ASSERT_TRUE(framesUntilEvents(r, 2));
    EXPECT_EQ(r.joined(), "open,close");
    const auto deadline = std::chrono::steady_clock::now() + 5s * kSlowdown;
    do {
        const std::size_t asked = counter.events.size();
        asking.send("count:" + tally.substr(6));
        ASSERT_TRUE(framesUntilEvents(counter, asked + 1));
    } while (counter.events.back() != "text:50" && std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(counter.events.back(), "text:50");
}

// The peer's own close, and a close asked for while connecting: onClose
// alone, no onOpen for the latter.
TEST_F(WebSocketClientTest, ClosesByThePeerAndWhileConnecting) {
    WebSocketRecorder byPeer;
    WebSocket first;
    ASSERT_TRUE(first.init(byPeer, ws()));
    ASSERT_TRUE(framesUntilEvents(byPeer, 1));
    first.send("bye");
    ASSERT_TRUE(framesUntilEvents(byPeer, 2));
    EXPECT_EQ(byPeer.joined(), "open,close");

    WebSocketRecorder early;
    WebSocket second;
    ASSERT_TRUE(second.init(early, ws()));
    second.close();
    EXPECT_EQ(second.getReadyState(), State::CLOSING);
    ASSERT_TRUE(framesUntilEvents(early, 1));
    EXPECT_EQ(early.joined(), "close");
}

// A connect that fails, and URLs that are refused before any connect: each
// reports onError, then onClose, in a later frame.
TEST_F(WebSocketClientTest, FailuresReportErrorThenClose) {
    struct Case {
        std::string url;
        bool initResult;
    };
    const std::string closedPort = test_peers::port("closed");
    ASSERT_FALSE(closedPort.empty());
    const Case cases[] = {
        {"ws://127.0.0.1:" + closedPort + "/", true},  // refused
        {"http://127.0.0.1:" + test_peers::port("ws"), false},
        {"ws://", false},
        {"not a url", false},
        {"ws://127.0.0.1:" + test_peers::port("ws") + "/a b", false},
        {"ws://127.0.0.1:" + test_peers::port("ws") + "/a\r\nX-Injected: 1", false},
        {"ws://+/tmp/quillomar.sock:/path", false},
        {"ws://127.0.0.1:70000/", false},
    };
    for (const Case& c : cases) {
        WebSocketRecorder r;
        WebSocket socket;
        EXPECT_EQ(socket.init(r, c.url), c.initResult) << c.url;
        EXPECT_TRUE(r.events.empty()) << c.url;
        ASSERT_TRUE(framesUntilEvents(r, 2)) << c.url;
        EXPECT_EQ(r.joined(), "error,close") << c.url;
        EXPECT_EQ(socket.getReadyState(), State::CLOSED) << c.url;
    }
    // Subprotocol names are HTTP tokens: anything else could write headers.
    WebSocketRecorder r;
    WebSocket socket;
    const std::vector<std::string> protocols = {"chat", "bad\r\nX-Injected: 1"};
    EXPECT_FALSE(socket.init(r, ws(), &protocols));
    ASSERT_TRUE(framesUntilEvents(r, 2));
    EXPECT_EQ(r.joined(), "error,close");
    EXPECT_FALSE(socket.init(r, ws())) << "a second init";
}

// The offered subprotocols reach the peer in order, as one header.
TEST_F(WebSocketClientTest, OffersSubprotocolsInOrder) {
    const std::vector<std::vector<std::string>> lists = {{"chat", "superchat"}, {"one"}, {}};
    for (const auto& list : lists) {
        WebSocketRecorder r;
        WebSocket socket;
        ASSERT_TRUE(socket.init(r, ws(), &list));
        ASSERT_TRUE(framesUntilEvents(r, 1));
        socket.send("protocols");
        ASSERT_TRUE(framesUntilEvents(r, 2)) << r.joined();
        std::string expected;
        for (const std::string& name : list) expected += (expected.empty() ? "" : ", ") + name;
        EXPECT_EQ(r.events[1], "text:" + expected);
    }
}

// Deleting a connection from inside its onClose, and deleting an open one
// (which closes it and tells its delegate nothing).
TEST_F(WebSocketClientTest, DeletedInsideOnCloseOrWhileOpen) {
    WebSocketRecorder r;
    auto* socket = new WebSocket();
    bool deleted = false;
    r.onClosed = [&](WebSocket* ws) {
        delete ws;
        deleted = true;
    };
    ASSERT_TRUE(socket->init(r, ws()));
    ASSERT_TRUE(framesUntilEvents(r, 1));
    socket->send("bye");
    ASSERT_TRUE(framesUntil([&] { return deleted; }));
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(r.joined(), "open,close");

    WebSocketRecorder silent;
    auto open = std::make_unique<WebSocket>();
    ASSERT_TRUE(open->init(silent, ws()));
    ASSERT_TRUE(framesUntilEvents(silent, 1));
    open->send("an echo that never arrives");
    open.reset();
    for (int i = 0; i < 20; ++i) {
        frame();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(silent.joined(), "open");
}

// How a connection ends: a handshake never answered, a frame that breaks
// the protocol, a reset in the middle of a frame, the TCP connection closed
// without a close frame, a TLS handshake with a server that speaks no TLS, a
// name that does not resolve (an empty label: no query is sent) hear
// onError, then onClose, each once. The peer's close frame, and a close the
// delegate asked for (before the open too, or with a peer that never
// answers it), end cleanly: onClose alone. The connections run side by
// side, since the unanswered handshakes take their time-out.
TEST_F(WebSocketClientTest, EndsOtherThanByAClosingHandshakeReportErrorThenClose) {
    StartedPeer hostile(build_paths::node, "hostile_ws_peer.js", "ws");
    const std::string port = hostile.url().substr(hostile.url().rfind(':') + 1);
    enum Close { Never, AtOnce, OnOpen };
    struct Case {
        std::string url, events;
        Close close = Never;
    };
    const Case cases[] = {
        {hostile.url() + "/mute", "error,close"},
        {hostile.url() + "/reserved", "open,error,close"},
        {hostile.url() + "/opcode", "open,error,close"},
        {hostile.url() + "/long-ping", "open,error,close"},
        {hostile.url() + "/fragmented-ping", "open,error,close"},
        {hostile.url() + "/continuation", "open,error,close"},
        {hostile.url() + "/reset", "open,error,close"},
        {hostile.url() + "/drop", "open,error,close"},
        {"wss://127.0.0.1:" + port + "/quiet", "error,close"},
        {"ws://a..b/", "error,close"},
        {hostile.url() + "/close", "open,close"},
        {hostile.url() + "/mute", "close", AtOnce},
        {hostile.url() + "/quiet", "open,close", OnOpen},
    };
    std::vector<WebSocketRecorder> recorders(std::size(cases));
    std::vector<WebSocket> sockets(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        recorders[i].expected = &sockets[i];
        ASSERT_TRUE(sockets[i].init(recorders[i], cases[i].url)) << cases[i].url;
        if (cases[i].close == AtOnce) sockets[i].close();
    }
    const bool ended = test_peers::framesUntil(
        [&] {
            return std::all_of(recorders.begin(), recorders.end(), [](const WebSocketRecorder& r) {
                return !r.events.empty() && r.events.back() == "close";
            });
        },
        [&] {
            frame();
            for (std::size_t i = 0; i < std::size(cases); ++i)
                if (cases[i].close == OnOpen && sockets[i].getReadyState() == State::OPEN) sockets[i].close();
        },
        20s);
    for (int i = 0; i < 5; ++i) frame();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(recorders[i].joined(), cases[i].events) << cases[i].url;
        EXPECT_EQ(sockets[i].getReadyState(), State::CLOSED) << cases[i].url;
    }
    EXPECT_TRUE(ended);
}

// A peer's frame whose header claims 1 GiB, its bytes streamed on past the
// cap: the connection ends with onError and onClose and one log line, the
// service thread goes on serving (a second connection echoes), and the
// connection's memory is let go.
TEST_F(WebSocketClientTest, APeersOverCapFrameStreamedOnEndsTheConnection) {
    StartedPeer hostile(build_paths::node, "hostile_ws_peer.js", "ws");
    WebSocketRecorder r;
    auto socket = std::make_unique<WebSocket>();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(socket->init(r, hostile.url() + "/oversized"));
    const bool ended = framesUntilEvents(r, 3);
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ended) << r.joined();
    EXPECT_EQ(r.joined(), "open,error,close");
    EXPECT_EQ(log, "WebSocket: a message larger than 67108864 bytes ends the connection\n");
    socket.reset();
    EXPECT_EQ(WebSocket::liveConnectionCount(), baseline) << "the connection's memory is let go";

    WebSocketRecorder after;
    WebSocket echo;
    ASSERT_TRUE(echo.init(after, ws()));
    ASSERT_TRUE(framesUntilEvents(after, 1));
    echo.send("still served");
    ASSERT_TRUE(framesUntilEvents(after, 2));
    EXPECT_EQ(after.joined(), "open,text:still served");
}

// A peer that floods one-byte messages at a delegate slower than the flood:
// each frame delivers what its time allows (a few of them, not the flood),
// and once more wait than the queue's bound the connection ends with
// onError and onClose and one log line.
TEST_F(WebSocketClientTest, APeersFloodIsDeliveredAFewAFrameThenEndsTheConnection) {
    static constexpr auto kPerMessage = 1ms;
    class Slow : public WebSocket::Delegate {
    public:
        void onOpen(WebSocket*) override { events += "open,"; }
        void onMessage(WebSocket*, const WebSocket::Data& data) override {
            if (std::string(data.bytes, data.len) != "x") events += "unexpected,";
            ++messages, ++inFrame;
            std::this_thread::sleep_for(kPerMessage);
        }
        void onError(WebSocket*, const WebSocket::ErrorCode&) override { events += "error,"; }
        void onClose(WebSocket*) override { events += "close"; }
        std::string events;
        long messages = 0, inFrame = 0;
    } slow;
    StartedPeer hostile(build_paths::node, "hostile_ws_peer.js", "ws");
    WebSocket socket;
    long mostInAFrame = 0;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(socket.init(slow, hostile.url() + "/flood"));
    const bool ended = test_peers::framesUntil(
        [&] { return slow.events.ends_with("close"); },
        [&] {
            slow.inFrame = 0;
            frame();
            mostInAFrame = std::max(mostInAFrame, slow.inFrame);
        },
        20s);
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ended) << slow.events << " after " << slow.messages << " messages";
    EXPECT_EQ(slow.events, "open,error,close");
    EXPECT_GT(slow.messages, 0);
    EXPECT_LE(mostInAFrame, WebSocket::kDeliveryTimePerFrame / kPerMessage + 1);
    EXPECT_EQ(log,
              "WebSocket: more than 65536 messages or 134217728 bytes wait for delivery: the peer's flood ends the "
              "connection\n");
}

}  // namespace
