// The remote script debugger: its text channel over TCP, the nested event
// loops, and its life across runtime restarts.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <js/Array.h>
#include <js/Conversions.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cocos2d.h"
#include "game_fixture.h"
#include "binder/conversions.h"
#include "host/remote_debugger.h"

using namespace std::chrono_literals;

namespace {

constexpr auto kPatience = 20s;

// The tests' own debugger script: records every input and echoes it back;
// an input starting with "!" is a command instead.
const char kDebuggerScript[] = R"JS(
var inputs = [];
var debuggee = null;
function _prepareDebugger(global) {
    debuggee = new Debugger(global).getDebuggees()[0];
}
function big(n) {
    var parts = [];
    for (var i = 0; i < n; ++i) parts.push(String.fromCharCode(97 + (i * 7 + (i >> 10)) % 26));
    return parts.join('');
}
var echo = true;
function processInput(text) {
    if (!echo) return;
    inputs.push(text);
    if (text.charAt(0) !== '!') {
        _bufferWrite(text);
        return;
    }
    var words = text.slice(1).split(' ');
    switch (words[0]) {
    case 'enter':
        _bufferWrite('in:' + (_getEventLoopNestLevel() + 1) + '\n');
        var left = _enterNestedEventLoop();
        _bufferWrite('out:' + left + '\n');
        break;
    case 'exit': _bufferWrite('exit:' + _exitNestedEventLoop() + '\n'); break;
    case 'level': _bufferWrite('level:' + _getEventLoopNestLevel() + '\n'); break;
    case 'big': _bufferWrite(big(+words[1])); break;
    case 'bulk': _bufferWrite('x'.repeat(+words[1])); break;
    case 'quiet': echo = false; break;
    case 'throw': throw new Error('from processInput');
    case 'eval': _bufferWrite(debuggee.executeInGlobal(words.slice(1).join(' ')).return + '\n'); break;
    case 'writes':
        _bufferWrite(5);
        _bufferWrite('a', 'b');
        _bufferWrite();
        _bufferWrite('done\n');
        break;
    }
}
)JS";

// What the script's big(n) writes: a pattern that shifts every KiB, so lost
// or reordered blocks show.
std::string bigText(std::size_t n) {
    std::string text(n, ' ');
    for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<char>('a' + (i * 7 + (i >> 10)) % 26);
    return text;
}

// A debugging client on 127.0.0.1.
class DebugClient {
public:
    explicit DebugClient(unsigned short port) {
        // The server thread may not be listening yet.
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        while (std::chrono::steady_clock::now() < deadline) {
            _fd = socket(AF_INET, SOCK_STREAM, 0);
            if (connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return;
            close(_fd);
            _fd = -1;
            std::this_thread::sleep_for(10ms);
        }
    }
    ~DebugClient() { disconnect(); }
    DebugClient(const DebugClient&) = delete;
    DebugClient& operator=(const DebugClient&) = delete;

    bool connected() const { return _fd >= 0; }
    int fd() const { return _fd; }
    void disconnect() {
        if (_fd >= 0) close(_fd);
        _fd = -1;
    }
    void send(const std::string& bytes) {
        for (std::size_t done = 0; done < bytes.size();) {
            ssize_t n = ::send(_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }
    // Reads whatever arrives within `wait`; false when the connection ended.
    bool poll(std::chrono::milliseconds wait) {
        pollfd p{_fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return true;
        char bytes[65536];
        ssize_t n = recv(_fd, bytes, sizeof bytes, 0);
        if (n <= 0) return false;
        _received.append(bytes, static_cast<std::size_t>(n));
        return true;
    }
    // The next `count` bytes (fewer when they do not come in time).
    std::string read(std::size_t count) {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (_received.size() < count && std::chrono::steady_clock::now() < deadline && poll(50ms)) {
        }
        return take(count);
    }
    std::string take(std::size_t count) {
        std::string head = _received.substr(0, count);
        _received.erase(0, head.size());
        return head;
    }
    const std::string& received() const { return _received; }

private:
    int _fd = -1;
    std::string _received;
};

class RemoteDebuggerTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        game.write("script/jsb_debugger.js", kDebuggerScript);
        launch();
    }

    // The server outlives runtimes (it has no stop), so every test of the
    // process shares it, on the free port the system gave it first.
    void enable() {
        host()->enableRemoteDebugger(0);
        ASSERT_NE(host()->debugGlobal(), nullptr);
        port = debuggerServerPort();
        ASSERT_NE(port, 0);
    }

    // Runs `client` on a thread of its own while this thread runs frames,
    // which hand the debugger its input, until the client is done.
    void withClient(const std::function<void(DebugClient&)>& body) {
        auto done = std::async(std::launch::async, [&] {
            DebugClient client(port);
            if (!client.connected()) {
                ADD_FAILURE() << "no connection to port " << port;
                return;
            }
            body(client);
        });
        while (done.wait_for(1ms) != std::future_status::ready) frame();
        done.get();
    }

    // Runs frames until `done` holds; false when it does not in time.
    bool framesUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            frame();
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    // What the debugger script's processInput was called with, in order.
    std::vector<std::string> inputs() {
        std::vector<std::string> texts;
        JSContext* c = cx();
        JS::RootedObject debugger(c, host()->debugGlobal());
        if (!debugger) return texts;
        JSAutoRealm realm(c, debugger);
        JS::RootedValue value(c);
        uint32_t length = 0;
        if (!JS_GetProperty(c, debugger, "inputs", &value) || !value.isObject()) return texts;
        JS::RootedObject array(c, &value.toObject());
        if (!JS::GetArrayLength(c, array, &length)) return texts;
        for (uint32_t i = 0; i < length; ++i) {
            JS_GetElement(c, array, i, &value);
            texts.push_back(JSUtf8String(value, c).get());
        }
        return texts;
    }

    // Evaluates `source` in the debug global; the result's text.
    std::string debugEval(const std::string& source) {
        JSContext* c = cx();
        JS::RootedObject debugger(c, host()->debugGlobal());
        JSAutoRealm realm(c, debugger);
        JS::RootedValue result(c);
        if (!evalValue(source, &result)) return "<exception>";
        JS::RootedString text(c, JS::ToString(c, result));
        return text ? JSUtf8String(text, c).get() : "<unconvertible>";
    }

    unsigned short port = 0;
};

std::string join(const std::vector<std::string>& texts, std::size_t from) {
    std::string all;
    for (std::size_t i = from; i < texts.size(); ++i) all += texts[i];
    return all;
}

TEST_F(RemoteDebuggerTest, TextArrivesInOrderInReceivesOfAtMost1023BytesAfterConnected) {
    enable();
    // One connection per case; each starts with "connected", which also
    // shows that the next client is served once the last one has gone.
    for (std::size_t size : {std::size_t{1}, std::size_t{1022}, std::size_t{1023}, std::size_t{1024}, std::size_t{3000}}) {
        SCOPED_TRACE(size);
        std::size_t first = inputs().size();
        std::string text = bigText(size);
        std::string echo;
        withClient([&](DebugClient& client) {
            client.send(text);
            echo = client.read(9 + size);
        });
        EXPECT_EQ(echo, "connected" + text);
        std::vector<std::string> got = inputs();
        ASSERT_GT(got.size(), first + 1);
        EXPECT_EQ(got[first], "connected");
        for (std::size_t i = first + 1; i < got.size(); ++i) EXPECT_LE(got[i].size(), 1023u) << "input " << i;
        EXPECT_EQ(join(got, first + 1), text);
        if (size == 3000) {
            EXPECT_GE(got.size() - first - 1, 3u);
        }
    }
}

TEST_F(RemoteDebuggerTest, ReceiveOfExactly1023BytesIsOneInput) {
    enable();
    std::string text = bigText(1023);
    withClient([&](DebugClient& client) {
        EXPECT_EQ(client.read(9), "connected");
        client.send(text);
        EXPECT_EQ(client.read(1023), text);
        client.send("tail");
        EXPECT_EQ(client.read(4), "tail");
    });
    std::vector<std::string> got = inputs();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1], text);
    EXPECT_EQ(got[2], "tail");
}

TEST_F(RemoteDebuggerTest, MultiByteTextSplitBetweenReceivesArrivesIntact) {
    struct Case {
        std::vector<std::string> pieces;
        std::string expected;
    };
    const Case cases[] = {
        {{"caf\xC3", "\xA9 ok"}, "caf\xC3\xA9 ok"},
        {{"\xE2", "\x82", "\xAC"}, "\xE2\x82\xAC"},
        {{"smile \xF0\x9F\x98", "\x80!"}, "smile \xF0\x9F\x98\x80!"},
        {{"bad \xFF byte"}, "bad \xEF\xBF\xBD byte"},
        {{"cut \xC3", "x"}, "cut \xEF\xBF\xBDx"},
        {{"surrogate \xED\xA0\x80"}, "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    enable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::size_t first = inputs().size();
        std::string echo;
        withClient([&](DebugClient& client) {
            for (const std::string& piece : c.pieces) {
                client.send(piece);
                // Most likely a receive of its own.
                std::this_thread::sleep_for(30ms);
            }
            echo = client.read(9 + c.expected.size());
        });
        EXPECT_EQ(echo, "connected" + c.expected);
        EXPECT_EQ(join(inputs(), first + 1), c.expected);
    }

    // A sequence the connection's end cuts short.
    std::size_t first = inputs().size();
    withClient([&](DebugClient& client) {
        client.read(9);
        client.send("end \xE2\x82");
        // Read before closing: unread bytes would make the close a reset.
        EXPECT_EQ(client.read(4), "end ");
    });
    ASSERT_TRUE(framesUntil([&] { return join(inputs(), first + 1).size() >= 7; }));
    EXPECT_EQ(join(inputs(), first + 1), "end \xEF\xBF\xBD");
}

TEST(Utf8StreamDecoder, AnySplitGivesTheWholeTextAndBadBytesBecomeReplacements) {
    const std::string valid[] = {"plain", "caf\xC3\xA9", "\xE2\x82\xAC\xE2\x82\xAC", "\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF",
                                 "\xEF\xBF\xBD"};
    for (const std::string& text : valid)
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            Utf8StreamDecoder decoder;
            std::string out;
            decoder.decode(text.data(), cut, out);
            decoder.decode(text.data() + cut, text.size() - cut, out);
            decoder.finish(out);
            EXPECT_EQ(out, text) << "cut at " << cut;
        }

    const std::string R = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> invalid[] = {
        {"\x80", R},                    // a lone continuation byte
        {"\xC0\xAF", R + R},            // overlong
        {"\xE0\x80\xAF", R + R + R},    // overlong
        {"\xF5\x80", R + R},            // past U+10FFFF
        {"\xF4\x90\x80\x80", R + R + R + R},
        {"\xC3" "a", R + "a"},          // cut short by ASCII
        {"\xE2\x82" "\xC3\xA9", R + "\xC3\xA9"},
        {"\xF0\x9F\x98", R},            // cut short by the end
        {"\xFE\xFF", R + R},
    };
    for (const auto& [bytes, expected] : invalid) {
        Utf8StreamDecoder decoder;
        std::string out;
        decoder.decode(bytes.data(), bytes.size(), out);
        decoder.finish(out);
        EXPECT_EQ(out, expected) << testing::PrintToString(bytes);
    }
}

TEST_F(RemoteDebuggerTest, ReplyOfOneMegabyteReachesTheClientWhole) {
    enable();
    constexpr std::size_t kSize = 1024 * 1024;
    std::string reply;
    withClient([&](DebugClient& client) {
        client.read(9);
        client.send("!big " + std::to_string(kSize));
        reply = client.read(kSize);
    });
    EXPECT_EQ(reply.size(), kSize);
    EXPECT_TRUE(reply == bigText(kSize)) << "the reply differs from what the script wrote";
}

TEST_F(RemoteDebuggerTest, NestedEventLoops) {
    struct Step {
        const char* command;
        const char* reply;
    };
    const Step steps[] = {
        {"!level", "level:0\n"},
        {"!exit", "exit:0\n"},  // at level 0: answers 0, stays at 0
        {"!level", "level:0\n"},
        {"!enter", "in:1\n"},
        {"!enter", "in:2\n"},
        {"!exit", "exit:undefined\nout:1\n"},  // the inner loop ends at level 1
        {"!level", "level:1\n"},
        {"!exit", "exit:undefined\nout:0\n"},
        {"!level", "level:0\n"},
    };
    enable();
    withClient([&](DebugClient& client) {
        EXPECT_EQ(client.read(9), "connected");
        for (const Step& step : steps) {
            client.send(step.command);
            EXPECT_EQ(client.read(std::strlen(step.reply)), step.reply) << "after " << step.command;
        }
    });
    EXPECT_EQ(debugEval("_getEventLoopNestLevel()"), "0");
}

TEST_F(RemoteDebuggerTest, BufferWriteSendsOneStringAndNothingWithoutAClient) {
    enable();
    // No client yet: sent nowhere, and not kept for the first one.
    EXPECT_EQ(debugEval("typeof _bufferWrite('early\\n')"), "undefined") << "no result";
    withClient([&](DebugClient& client) {
        EXPECT_EQ(client.read(9), "connected");
        client.send("!writes");
        EXPECT_EQ(client.read(5), "done\n") << "a non-string, two or no arguments send nothing";
        client.poll(100ms);
        EXPECT_EQ(client.received(), "");
    });
}

TEST_F(RemoteDebuggerTest, NativesAndTheDebuggee) {
    enable();
    struct Native {
        const char* name;
        const char* descriptor;  // length, enumerable, writable, configurable
    };
    const Native natives[] = {
        {"log", "0,true,false,false"},
        {"_bufferWrite", "1,false,false,false"},
        {"_enterNestedEventLoop", "0,false,false,false"},
        {"_exitNestedEventLoop", "0,false,false,false"},
        {"_getEventLoopNestLevel", "0,false,false,false"},
    };
    for (const Native& n : natives) {
        std::string probe = std::string("var d = Object.getOwnPropertyDescriptor(this, '") + n.name +
                            "'); [d.value.length, d.enumerable, d.writable, d.configurable].join()";
        EXPECT_EQ(debugEval(probe), n.descriptor) << n.name;
    }
    EXPECT_EQ(debugEval("typeof Debugger"), "function");
    EXPECT_EQ(eval("typeof Debugger + typeof _bufferWrite"), "undefinedundefined") << "the game's global has neither";

    // The script got the game's global: its debugger runs code there.
    eval("var inTheGame = 41");
    withClient([&](DebugClient& client) {
        client.read(9);
        client.send("!eval inTheGame + 1");
        EXPECT_EQ(client.read(3), "42\n");
    });
}

TEST_F(RemoteDebuggerTest, WhatProcessInputThrowsIsDroppedSilently) {
    enable();
    testing::internal::CaptureStderr();
    withClient([&](DebugClient& client) {
        EXPECT_EQ(client.read(9), "connected");
        client.send("!throw");
        client.poll(100ms);
        client.send("after");
        EXPECT_EQ(client.read(5), "after");
    });
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.find("from processInput"), std::string::npos) << errors;
    EXPECT_EQ(inputs(), (std::vector<std::string>{"connected", "!throw", "after"}));
    EXPECT_EQ(eval("typeof cc"), "object") << "the game's global still runs";
}

TEST_F(RemoteDebuggerTest, ServerListensOnTheLoopbackAddressOnly) {
    enable();
    withClient([&](DebugClient& client) { EXPECT_EQ(client.read(9), "connected"); });
    char loopback[32], any[32];
    std::snprintf(loopback, sizeof loopback, "0100007F:%04X", port);
    std::snprintf(any, sizeof any, "00000000:%04X", port);
    std::ifstream table("/proc/net/tcp");
    std::string line;
    bool listeningOnLoopback = false;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        if (state != "0A") continue;  // listening
        if (local == loopback) listeningOnLoopback = true;
        EXPECT_NE(local, any) << "listening on every interface";
    }
    EXPECT_TRUE(listeningOnLoopback);
}

TEST_F(RemoteDebuggerTest, PrepareFailureIsReportedAndTheServerStillRuns) {
    game.write("script/jsb_debugger.js", std::string(kDebuggerScript) +
                                             "_prepareDebugger = function () { throw new Error('no debuggee'); };\n");
    testing::internal::CaptureStderr();
    enable();
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Error: no debuggee"), std::string::npos) << errors;
    withClient([&](DebugClient& client) { EXPECT_EQ(client.read(9), "connected"); });
}

TEST_F(RemoteDebuggerTest, RestartsTurnTheDebuggerOffAndDropItsInput) {
    enable();
    DebugClient client(port);
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(framesUntil([&] { return !inputs().empty(); }));
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        // Input that the old debug global never drains.
        client.send("old" + std::to_string(i));
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (debuggerInputQueueLength() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        ASSERT_EQ(debuggerInputQueueLength(), 1u);

        if (i % 2 == 0) {
            host()->requestDirectorRestart();
            frame();
        } else {
            host()->restartScriptVM();
        }
        ASSERT_NE(host()->mainGlobal(), nullptr);
        EXPECT_EQ(host()->debugGlobal(), nullptr);
        EXPECT_EQ(debuggerInputQueueLength(), 0u);
        // Off: what comes now goes nowhere.
        client.send("off" + std::to_string(i));
        std::this_thread::sleep_for(50ms);
        frame();

        // On again: the new script starts the open connection afresh.
        client.poll(50ms);
        client.take(client.received().size());
        enable();
        client.send("new" + std::to_string(i));
        std::string expected = "connectednew" + std::to_string(i);
        ASSERT_TRUE(framesUntil([&] {
            client.poll(0ms);
            return client.received().size() >= expected.size();
        }));
        EXPECT_EQ(client.take(expected.size()), expected);
        EXPECT_EQ(inputs(), (std::vector<std::string>{"connected", "new" + std::to_string(i)}));
    }
}

// A client that asks for far more than the sockets between it and the host
// hold, then never reads: the game's frames go on, and after a few seconds
// it is dropped with one log line and its output let go.
TEST_F(RemoteDebuggerTest, AClientThatNeverReadsIsDroppedWhileFramesGoOn) {
    enable();
    DebugClient client(port);
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(framesUntil([&] { return !inputs().empty(); }));
    testing::internal::CaptureStdout();
    client.send("!bulk 33554432");
    ASSERT_TRUE(framesUntil([&] { return debuggerPendingOutput() > 0; }));
    const auto start = std::chrono::steady_clock::now();
    auto longest = std::chrono::steady_clock::duration::zero();
    unsigned frames = 0;
    bool dropped = false;
    while (!dropped && std::chrono::steady_clock::now() - start < kPatience) {
        const auto before = std::chrono::steady_clock::now();
        frame();
        longest = std::max(longest, std::chrono::steady_clock::now() - before);
        ++frames;
        dropped = debuggerPendingOutput() == 0;
        std::this_thread::sleep_for(1ms);
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    const std::string logged = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(dropped);
    EXPECT_GE(waited, 4s) << "dropped before it had a few seconds to read";
    // A frame that waited on the client would be the first of the loop and
    // would wait until the client is dropped, five seconds in: the loop would
    // then end after a frame or two. How long the longest frame took is only
    // shown: on a loaded machine a frame that moves 32 MiB can take seconds.
    EXPECT_GT(frames, 100u) << "a frame waited on the client (longest "
                            << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count() << " ms)";
    EXPECT_EQ(logged, "remote debugger: client dropped: it read nothing for five seconds\n");

    // Its connection is closed: what the sockets held, then the end.
    bool ended = false;
    for (auto deadline = std::chrono::steady_clock::now() + kPatience;
         !ended && std::chrono::steady_clock::now() < deadline;) {
        ended = !client.poll(50ms);
        client.take(client.received().size());
    }
    EXPECT_TRUE(ended);
    withClient([&](DebugClient& next) { EXPECT_EQ(next.read(9), "connected") << "the next client is served"; });
}

// A client that sends far more than the game takes in while it is busy: the
// queue stays within its bound, the client is dropped with one log line,
// and the frames that follow take in what was queued.
TEST_F(RemoteDebuggerTest, AClientThatFloodsIsDroppedAtTheInputBound) {
    enable();
    constexpr std::size_t kFlood = 256u << 20;
    std::size_t sentBeforeTheEnd = 0;
    std::atomic<bool> flooding{true};
    testing::internal::CaptureStdout();
    std::thread flooder([&] {
        DebugClient client(port);
        const std::string block(1 << 20, 'f');
        for (; sentBeforeTheEnd < kFlood; sentBeforeTheEnd += block.size()) {
            ssize_t n = 0;
            for (std::size_t done = 0; done < block.size(); done += static_cast<std::size_t>(n)) {
                n = ::send(client.fd(), block.data() + done, block.size() - done, MSG_NOSIGNAL);
                if (n <= 0) break;
            }
            if (n <= 0) break;
        }
        flooding = false;
    });
    // A busy game: no frame until the flood ends.
    std::size_t most = 0;
    for (auto deadline = std::chrono::steady_clock::now() + 3 * kPatience;
         flooding && std::chrono::steady_clock::now() < deadline;) {
        most = std::max(most, debuggerInputQueueBytes());
        std::this_thread::sleep_for(1ms);
    }
    flooder.join();
    most = std::max(most, debuggerInputQueueBytes());
    const std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_LT(sentBeforeTheEnd, kFlood) << "never dropped";
    EXPECT_LE(most, std::size_t{8} << 20);
    EXPECT_GT(most, std::size_t{7} << 20);
    EXPECT_EQ(logged, "remote debugger: client dropped: it sent more than the game took in time\n");

    debugEval("echo = false");
    ASSERT_TRUE(framesUntil([] { return debuggerInputQueueLength() == 0; }));
    debugEval("echo = true");
    withClient([&](DebugClient& next) { EXPECT_EQ(next.read(9), "connected") << "the next client is served"; });
}

// One client is served at a time: a silent one is left alone until another
// waits, and is then dropped with one log line once it has said nothing for
// the idle limit, so that the next is served.
TEST_F(RemoteDebuggerTest, ASilentClientIsDroppedWhenAnotherWaits) {
    enable();
    const std::chrono::milliseconds before = debuggerIdleLimit();
    constexpr auto kLimit = 300ms;
    setDebuggerIdleLimit(kLimit);
    DebugClient first(port);
    ASSERT_TRUE(first.connected());
    auto received = [](DebugClient& client, const std::string& text) {
        return [&client, text] {
            if (!client.poll(0ms)) return true;  // ended: nothing more comes
            return client.received().find(text) != std::string::npos;
        };
    };
    ASSERT_TRUE(framesUntil(received(first, "connected")));
    // Alone, it may stay silent past the limit.
    const auto alone = std::chrono::steady_clock::now() + 2 * kLimit;
    while (std::chrono::steady_clock::now() < alone) {
        frame();
        std::this_thread::sleep_for(1ms);
    }
    const auto lastSent = std::chrono::steady_clock::now();
    first.send("still here");
    ASSERT_TRUE(framesUntil(received(first, "still here"))) << "a client alone was dropped";
    EXPECT_NE(first.received().find("still here"), std::string::npos);

    testing::internal::CaptureStdout();
    DebugClient second(port);
    ASSERT_TRUE(second.connected());
    const bool served = framesUntil(received(second, "connected"));
    const auto silent = std::chrono::steady_clock::now() - lastSent;
    const std::string logged = testing::internal::GetCapturedStdout();
    setDebuggerIdleLimit(before);
    ASSERT_TRUE(served) << "the next client was not served";
    EXPECT_EQ(second.received(), "connected");
    EXPECT_GE(silent, kLimit) << "dropped before the limit";
    EXPECT_EQ(logged, "remote debugger: client dropped: it sent nothing for 0.3 seconds while another client waited\n");
    // The silent one's connection has ended.
    bool ended = false;
    for (auto deadline = std::chrono::steady_clock::now() + kPatience;
         !ended && std::chrono::steady_clock::now() < deadline;)
        ended = !first.poll(50ms);
    EXPECT_TRUE(ended);
    // The one now served talks as any other.
    second.send("hello");
    EXPECT_TRUE(framesUntil(received(second, "connectedhello")));
}

}  // namespace
