// The engine's Socket.IO client: its packets both ways, and its life against
// the Socket.IO peer (tests/peers/sio_peer.js), the delegate called through
// the director's frames.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/JsonText.h"
#include "engine_fixture.h"
#include "network/SocketIO.h"
#include "started_peer.h"
#include "test_peers.h"

using namespace cocos2d;
using namespace cocos2d::network;
using namespace std::chrono_literals;
using namespace std::string_literals;
using Kind = sio::Inbound::Kind;

namespace {

// --- packets -----------------------------------------------------------------

TEST(SocketIOPackets, WhatEachFrameFromTheServerAsksFor) {
    struct Row {
        std::string frame;
        std::string nsp;
        Kind kind;
        std::string name, data, reply;
    };
    const Row rows[] = {
        {R"(0{"sid":"x","upgrades":[],"pingInterval":25000})", "/", Kind::Open, "", "", ""},
        {"2", "/", Kind::Ping, "", "", "3"},
        {"2probe", "/", Kind::Ping, "", "", "3probe"},
        {"1", "/", Kind::TransportClose, "", "", ""},
        {"3", "/", Kind::Ignored, "", "", ""},
        {"6", "/", Kind::Ignored, "", "", ""},
        {"", "/", Kind::Ignored, "", "", ""},
        {R"(40{"sid":"y"})", "/", Kind::Connect, "", "", ""},
        {R"(40/chat,{"sid":"y"})", "/chat", Kind::Connect, "", "", ""},
        {R"(40/chat,{"sid":"y"})", "/", Kind::Ignored, "", "", ""},
        {R"(40{"sid":"y"})", "/chat", Kind::Ignored, "", "", ""},
        {"41", "/", Kind::Disconnect, "", "", ""},
        {"41/chat,", "/chat", Kind::Disconnect, "", "", ""},
        {"41/chat", "/chat", Kind::Disconnect, "", "", ""},
        // An event's first argument: a string as it is, anything else as its
        // JSON text, none as "".
        {R"(42["welcome","hi there"])", "/", Kind::Event, "welcome", "hi there", ""},
        {R"(42["message","text"])", "/", Kind::Event, "message", "text", ""},
        {R"(42["empty"])", "/", Kind::Event, "empty", "", ""},
        {R"(42["obj",{"a":[1,2,{"b":null}]},"second"])", "/", Kind::Event, "obj", R"({"a":[1,2,{"b":null}]})", ""},
        {R"(42["n",42])", "/", Kind::Event, "n", "42", ""},
        {R"(42["t",true])", "/", Kind::Event, "t", "true", ""},
        {R"(42["z",null])", "/", Kind::Event, "z", "null", ""},
        {R"(42["q","say \"hi\"\n"])", "/", Kind::Event, "q", "say \"hi\"\n", ""},
        {R"(42["nul","a\u0000b"])", "/", Kind::Event, "nul", "a\0b"s, ""},
        {R"(42/chat,["room","in chat"])", "/chat", Kind::Event, "room", "in chat", ""},
        {R"(42/chat,["room","in chat"])", "/", Kind::Ignored, "", "", ""},
        {R"(4217["acked","x"])", "/", Kind::Event, "acked", "x", ""},
        {R"(42/chat,5["acked","x"])", "/chat", Kind::Event, "acked", "x", ""},
        // Malformed events are dropped.
        {R"(42[])", "/", Kind::Ignored, "", "", ""},
        {R"(42[7,"x"])", "/", Kind::Ignored, "", "", ""},
        {R"(42{"a":1})", "/", Kind::Ignored, "", "", ""},
        {R"(42["open")", "/", Kind::Ignored, "", "", ""},
        {R"(42["x"] trailing)", "/", Kind::Ignored, "", "", ""},
        {R"(44{"message":"denied"})", "/", Kind::ConnectError, "", R"({"message":"denied"})", ""},
        {R"(44/chat,{"message":"no"})", "/chat", Kind::ConnectError, "", R"({"message":"no"})", ""},
        // Acks and binary events: not read.
        {R"(431["x"])", "/", Kind::Ignored, "", "", ""},
        {R"(451-["bin",{"_placeholder":true,"num":0}])", "/", Kind::Ignored, "", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frame + " in " + row.nsp);
        const sio::Inbound in = sio::readFrame(row.frame, row.nsp);
        EXPECT_EQ(in.kind, row.kind);
        EXPECT_EQ(in.name, row.name);
        EXPECT_EQ(in.data, row.data);
        EXPECT_EQ(in.reply, row.reply);
    }
}

TEST(SocketIOPackets, WhatTheClientWrites) {
    EXPECT_EQ(sio::connectPacket("/"), "40");
    EXPECT_EQ(sio::connectPacket("/chat"), "40/chat,");
    EXPECT_EQ(sio::disconnectPacket("/"), "41");
    EXPECT_EQ(sio::disconnectPacket("/chat"), "41/chat,");
    EXPECT_EQ(sio::messagePacket("/", "hi"), R"(42["message","hi"])");
    EXPECT_EQ(sio::messagePacket("/chat", "say \"hi\"\n"), R"(42/chat,["message","say \"hi\"\n"])");
    EXPECT_EQ(sio::messagePacket("/", "{\"a\":1}"), R"(42["message","{\"a\":1}"])") << "send's text stays text";
    EXPECT_EQ(sio::messagePacket("/", "a\0b"s), R"(42["message","a\u0000b"])");

    // emit: the payload as the JSON value it parses as, else as a string.
    struct Row {
        std::string payload, written;
    };
    const Row rows[] = {
        {"hello", R"("hello")"},
        {"", R"("")"},
        {"42", "42"},
        {"-1.5", "-1.5"},
        {"true", "true"},
        {"null", "null"},
        {R"("quoted")", R"("quoted")"},
        {R"({"a":[1,"b"]})", R"({"a":[1,"b"]})"},
        {R"( [1, 2] )", "[1,2]"},
        {"{not json", R"("{not json")"},
        {"[1] [2]", R"("[1] [2]")"},
        {"1e999", R"("1e999")"},
        {"NaN", R"("NaN")"},
        {"tab\there", R"("tab\there")"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(sio::eventPacket("/", "ev", row.payload), R"(42["ev",)" + row.written + "]") << row.payload;
    EXPECT_EQ(sio::eventPacket("/chat", "say \"x\"", "1"), R"(42/chat,["say \"x\"",1])");
}

// JSON nested deeper than outside JSON may be, from the server or in an
// emit's payload, is refused without a crash (its reading, copying and
// writing recurse per level): an event is dropped as a malformed one is, a
// payload is sent as the string it is. Up to the bound, both are JSON.
TEST(SocketIOPackets, DeeplyNestedJsonIsRefusedWithoutACrash) {
    auto nested = [](int depth, const char* open = "[", const char* close = "]") {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    const std::string deepest = nested(kMaxJsonDepth - 1);  // inside the event's own array
    struct Row {
        const char* what;
        std::string frame;
        Kind kind;
        std::string data;
    };
    const Row rows[] = {
        {"an event at the bound", R"(42["e",)" + deepest + "]", Kind::Event, deepest},
        {"an event past the bound", R"(42["e",)" + nested(kMaxJsonDepth) + "]", Kind::Ignored, ""},
        {"a peer's 200 000 levels", R"(42["e",)" + nested(200000) + "]", Kind::Ignored, ""},
        {"200 000 objects", R"(42["e",)" + nested(200000, R"({"a":)", "}") + "]", Kind::Ignored, ""},
        {"200 000 unclosed levels", R"(42["e",)" + std::string(200000, '['), Kind::Ignored, ""},
        {"in a namespace", R"(42/chat,["e",)" + nested(200000) + "]", Kind::Ignored, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const sio::Inbound in = sio::readFrame(row.frame, row.frame.starts_with("42/chat") ? "/chat" : "/");
        EXPECT_EQ(in.kind, row.kind);
        EXPECT_EQ(in.data, row.data);
    }

    EXPECT_EQ(sio::eventPacket("/", "ev", nested(kMaxJsonDepth)), R"(42["ev",)" + nested(kMaxJsonDepth) + "]");
    const std::string tooDeep = nested(200000);
    EXPECT_EQ(sio::eventPacket("/", "ev", tooDeep), R"(42["ev",")" + tooDeep + R"("])");
}

// --- against the peer ------------------------------------------------------------

using test_peers::frame;

// Writes down every delegate call as one word ("connect", "message:<data>",
// "<event>:<data>", "error:<data>", "close"), checks each is made on this
// thread inside a frame for its own client, and counts itself.
class SocketIORecorder : public SocketIO::SIODelegate {
public:
    explicit SocketIORecorder(std::vector<std::string>& events, int* live = nullptr) : events(events), live(live) {
        if (live) ++*live;
    }
    ~SocketIORecorder() override {
        if (live) --*live;
    }
    void onConnect(SIOClient* c) override { note(c, "connect"); }
    void onMessage(SIOClient* c, const std::string& data) override { note(c, "message:" + data); }
    void onClose(SIOClient* c) override {
        note(c, "close");
        if (onClosed) onClosed(c);
    }
    void onError(SIOClient* c, const std::string& data) override { note(c, "error:" + data); }
    void fireEventToScript(SIOClient* c, const std::string& name, const std::string& data) override {
        note(c, name + ":" + data);
        if (onEvent) onEvent(c, name);
    }

    std::vector<std::string>& events;
    int* live;
    SIOClient* expected = nullptr;
    std::function<void(SIOClient*)> onClosed;
    std::function<void(SIOClient*, const std::string&)> onEvent;

private:
    void note(SIOClient* c, std::string what) {
        test_peers::expectDelivered(what, c, expected);
        events.push_back(std::move(what));
    }
};

std::string joined(const std::vector<std::string>& events) {
    std::string text;
    for (const std::string& e : events) text += (text.empty() ? "" : ",") + e;
    return text;
}

bool contains(const std::vector<std::string>& events, const std::string& e) {
    for (const std::string& x : events)
        if (x == e) return true;
    return false;
}

class SocketIOClientTest : public EngineTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(test_peers::port("sio").empty()) << "the Socket.IO peer is not running (ctest starts it)";
        Director::getInstance()->startAnimation();
        baseline = SocketIO::liveClientCount();
    }
    void TearDown() override {
        // Every client a test made has ended, and is gone.
        EXPECT_EQ(SocketIO::liveClientCount(), baseline);
        EngineTest::TearDown();
    }

    static std::string sio(const std::string& rest = "") { return "http://127.0.0.1:" + test_peers::port("sio") + rest; }

    static bool framesUntil(const std::function<bool()>& done) { return test_peers::framesUntil(done); }
    bool framesUntilHas(const std::vector<std::string>& events, const std::string& e) {
        return framesUntil([&] { return contains(events, e); });
    }
    void framesFor(std::chrono::milliseconds time) {
        auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end) {
            frame();
            std::this_thread::sleep_for(1ms);
        }
    }

    std::size_t baseline = 0;
};

// A connection's life: the peer's greeting, an emit echoed as the JSON it
// was, a send answered by a message, what was emitted before the namespace
// was joined sent after it, and the client released once the peer has
// disconnected it.
TEST_F(SocketIOClientTest, TalksWithThePeerAndEndsWhenItDisconnects) {
    std::vector<std::string> events;
    int live = 0;
    SIOClient* client = SocketIO::connect(sio(), std::make_unique<SocketIORecorder>(events, &live));
    ASSERT_NE(client, nullptr);
    static_cast<SocketIORecorder*>(client->getDelegate())->expected = client;
    EXPECT_EQ(client->getNamespace(), "/");
    EXPECT_FALSE(client->isConnected());
    client->emit("echo", "early");  // before the namespace is joined
    EXPECT_TRUE(events.empty()) << "nothing is called inside connect";
    ASSERT_TRUE(framesUntilHas(events, "echo:early")) << joined(events);
    EXPECT_TRUE(client->isConnected());

    client->emit("echo", R"({"a":[1,"two"]})");
    client->emit("echo", "plain text");
    client->emit("echo", "12");
    client->send("hi");
    client->emit("echo", "");
    client->emit("bye", "");
    ASSERT_TRUE(framesUntilHas(events, "close")) << joined(events);
    EXPECT_EQ(joined(events), "connect,welcome:welcome to /,empty:,echo:early,"
                              R"(echo:{"a":[1,"two"]},echo:plain text,echo:12,message:got "hi",echo:,close)");
    EXPECT_EQ(live, 0) << "the delegate went with its client";
    EXPECT_EQ(SocketIO::liveClientCount(), baseline);
}

// One client per host, port and namespace: a second connect gets it, with
// its first delegate, and the one it offered is freed at once. Another
// namespace is another client, and the query reaches the server.
TEST_F(SocketIOClientTest, OneClientPerHostPortAndNamespace) {
    std::vector<std::string> rootEvents, chatEvents, unused;
    int live = 0;
    SIOClient* root = SocketIO::connect(sio("/"), std::make_unique<SocketIORecorder>(rootEvents, &live));
    SIOClient* again = SocketIO::connect("ws://127.0.0.1:" + test_peers::port("sio") + "?other=1",
                                         std::make_unique<SocketIORecorder>(unused, &live));
    EXPECT_EQ(again, root);
    EXPECT_EQ(live, 1) << "the offered delegate is freed";
    SIOClient* chat = SocketIO::connect(sio("/chat?x=1&y=two"), std::make_unique<SocketIORecorder>(chatEvents, &live));
    ASSERT_NE(chat, nullptr);
    EXPECT_NE(chat, root);
    EXPECT_EQ(chat->getNamespace(), "/chat");
    ASSERT_TRUE(framesUntil([&] { return contains(rootEvents, "connect") && contains(chatEvents, "connect"); }));
    chat->emit("query", "");
    ASSERT_TRUE(framesUntil([&] { return chatEvents.size() >= 4; })) << joined(chatEvents);
    EXPECT_EQ(chatEvents[1], "welcome:welcome to /chat");
    EXPECT_EQ(chatEvents[3], R"(query:{"EIO":"4","transport":"websocket","x":"1","y":"two"})");
    EXPECT_EQ(rootEvents[1], "welcome:welcome to /");

    // Disconnecting: no longer handed out, closed, released.
    root->disconnect();
    chat->disconnect();
    std::vector<std::string> freshEvents;
    SIOClient* fresh = SocketIO::connect(sio(), std::make_unique<SocketIORecorder>(freshEvents, &live));
    EXPECT_NE(fresh, root);
    ASSERT_TRUE(framesUntil([&] {
        return contains(rootEvents, "close") && contains(chatEvents, "close") && contains(freshEvents, "connect");
    }));
    EXPECT_EQ(rootEvents.back(), "close");
    fresh->disconnect();
    ASSERT_TRUE(framesUntilHas(freshEvents, "close"));
    EXPECT_EQ(live, 0);
    unused.clear();
}

// Pings are answered: the peer (pinging every 0.5 s, dropping a client
// after 1.5 s without a pong) keeps the client for three seconds.
TEST_F(SocketIOClientTest, AnswersPings) {
    std::vector<std::string> events;
    SIOClient* client = SocketIO::connect(sio(), std::make_unique<SocketIORecorder>(events));
    ASSERT_TRUE(framesUntilHas(events, "connect"));
    framesFor(3000ms);
    EXPECT_FALSE(contains(events, "close"));
    client->emit("echo", "still here");
    ASSERT_TRUE(framesUntilHas(events, "echo:still here")) << joined(events);
    client->disconnect();
    ASSERT_TRUE(framesUntilHas(events, "close"));
}

// A refused namespace, a closed port and a URL of no kind it speaks.
TEST_F(SocketIOClientTest, FailuresReportErrorThenClose) {
    struct Case {
        std::string url;
        std::string events;
    };
    const Case cases[] = {
        {sio("/?deny=1"), R"(error:{"message":"denied"},close)"},
        {sio("/chat?deny=1"), R"(error:{"message":"denied"},close)"},
        {"ws://127.0.0.1:" + test_peers::port("closed"), R"(error:{"message":"transport error"},close)"},
    };
    std::vector<std::vector<std::string>> events(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        ASSERT_NE(SocketIO::connect(cases[i].url, std::make_unique<SocketIORecorder>(events[i])), nullptr) << cases[i].url;
    ASSERT_TRUE(framesUntil([&] {
        for (const auto& e : events)
            if (!contains(e, "close")) return false;
        return true;
    }));
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(joined(events[i]), cases[i].events) << cases[i].url;

    // Refused before any connection: null, and the delegate freed.
    for (const char* url : {"", "not a url", "ftp://127.0.0.1/", "file:///tmp/x", "http://", "http://exa mple.com/"}) {
        std::vector<std::string> none;
        int live = 0;
        EXPECT_EQ(SocketIO::connect(url, std::make_unique<SocketIORecorder>(none, &live)), nullptr) << url;
        EXPECT_EQ(live, 0) << url;
    }
}

// The transport's other ends, after the namespace was joined (a frame that
// breaks the protocol, a reset in the middle of a frame, the TCP connection
// closed without a close frame) or before (a handshake never answered):
// "error" with the transport's text, then "close", each once. The server's
// close frame is a clean end: "close" alone.
TEST_F(SocketIOClientTest, TransportEndsOtherThanByAClosingHandshakeReportErrorThenClose) {
    StartedPeer hostile(build_paths::node, "hostile_ws_peer.js", "http");
    const std::string error = R"(error:{"message":"transport error"},close)";
    struct Case {
        std::string mode, events;
    };
    const Case cases[] = {
        {"mute", error},
        {"reserved", "connect," + error},
        {"continuation", "connect," + error},
        {"reset", "connect," + error},
        {"drop", "connect," + error},
        {"close", "connect,close"},
    };
    // One at a time: the clients share a host, port and namespace.
    for (const Case& c : cases) {
        std::vector<std::string> events;
        SIOClient* client =
            SocketIO::connect(hostile.url() + "/?mode=" + c.mode, std::make_unique<SocketIORecorder>(events));
        ASSERT_NE(client, nullptr) << c.mode;
        static_cast<SocketIORecorder*>(client->getDelegate())->expected = client;
        ASSERT_TRUE(framesUntilHas(events, "close")) << c.mode << ": " << joined(events);
        framesFor(20ms);
        EXPECT_EQ(joined(events), c.events) << c.mode;
    }
}

// The delegate may connect anew from inside onClose (it gets a new client)
// and disconnect from inside an event; events after a disconnect are not
// delivered.
TEST_F(SocketIOClientTest, ReentersFromTheDelegate) {
    std::vector<std::string> first, second;
    auto recorder = std::make_unique<SocketIORecorder>(first);
    SIOClient* replacement = nullptr;
    recorder->onEvent = [](SIOClient* c, const std::string& name) {
        if (name == "welcome") c->disconnect();
    };
    recorder->onClosed = [&](SIOClient* c) {
        replacement = SocketIO::connect(sio(), std::make_unique<SocketIORecorder>(second));
        EXPECT_NE(replacement, c);
    };
    SocketIO::connect(sio(), std::move(recorder));
    ASSERT_TRUE(framesUntil([&] { return contains(second, "connect"); }));
    EXPECT_EQ(joined(first), "connect,welcome:welcome to /,close") << "no \"empty\" after the disconnect";
    replacement->disconnect();
    ASSERT_TRUE(framesUntilHas(second, "close"));
}

}  // namespace
