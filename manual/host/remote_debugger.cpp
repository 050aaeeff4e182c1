#include "host/remote_debugger.h"

#include <js/String.h>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "host/scripting_core.h"
#include "cocos2d/cocos2d_specifics.h"
#include "binder/conversions.h"

using namespace cocos2d;

namespace {

// Shared by the main thread and the server thread. Made once and never
// destroyed: the detached server thread may still be blocked in a socket
// call while the process exits.
struct DebuggerChannel {
    std::mutex bufferMutex;           // receiveBuffer, sendBuffer, clientSocket
    std::string receiveBuffer;
    std::string sendBuffer;
    int clientSocket = -1;            // -1 while no client is connected
    std::mutex queueMutex;            // inputQueue, inputOpen
    std::deque<std::string> inputQueue;
    bool inputOpen = false;           // a debug global takes input
};

DebuggerChannel& channel() {
    static DebuggerChannel* shared = new DebuggerChannel;
    return *shared;
}

std::atomic<bool> serverRunning{false};
std::atomic<unsigned short> serverPort{0};

// Main thread only.
unsigned debuggerNestLevel = 0;

// The caller holds the buffer mutex.
void flushLocked() {
    DebuggerChannel& c = channel();
    if (!c.receiveBuffer.empty()) {
        queueDebuggerInput(c.receiveBuffer);
        c.receiveBuffer.clear();
    }
    if (!c.sendBuffer.empty()) sendDebuggerText();
}

// Received text (or "connected") in, under the buffer mutex.
void receive(const std::string& text) {
    std::lock_guard lock(channel().bufferMutex);
    channel().receiveBuffer += text;
    flushLocked();
}

void serveClient(int client) {
    {
        std::lock_guard lock(channel().bufferMutex);
        channel().clientSocket = client;
        // The script's first input on every connection; output still
        // pending goes to the new client.
        channel().receiveBuffer = "connected";
        flushLocked();
    }
    Utf8StreamDecoder decoder;
    char bytes[1024];
    std::string text;
    for (;;) {
        ssize_t n = recv(client, bytes, sizeof bytes - 1, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Text up to the first zero byte.
        text.clear();
        decoder.decode(bytes, strnlen(bytes, static_cast<std::size_t>(n)), text);
        if (!text.empty()) receive(text);
    }
    text.clear();
    decoder.finish(text);
    {
        std::lock_guard lock(channel().bufferMutex);
        channel().receiveBuffer += text;
        flushLocked();
        // Forgotten before it is closed: the number may be reused at once.
        channel().clientSocket = -1;
    }
    close(client);
}

int listenOnLoopback(unsigned short port) {
    // Only this machine may drive a debugger that runs code in the game.
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* addresses = nullptr;
    const std::string portText = std::to_string(port);
    if (int error = getaddrinfo("127.0.0.1", portText.c_str(), &hints, &addresses)) {
        scriptLog("getaddrinfo error : %s\n", gai_strerror(error));
        return -1;
    }
    int listener = -1;
    for (addrinfo* a = addresses; a; a = a->ai_next) {
        int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, 0);
        if (fd < 0) continue;
        int one = 1;
        if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0) {
            close(fd);
            break;
        }
        if (bind(fd, a->ai_addr, a->ai_addrlen) == 0) {
            listener = fd;
            break;
        }
        close(fd);
    }
    freeaddrinfo(addresses);
    if (listener >= 0 && listen(listener, 1) != 0) {
        close(listener);
        listener = -1;
    }
    return listener;
}

}  // namespace

// ---------------------------------------------------------------------------
// UTF-8 across receives

void Utf8StreamDecoder::reset() {
    _sequence.clear();
    _needed = 0;
    _lower = 0x80;
    _upper = 0xBF;
}

void Utf8StreamDecoder::byte(unsigned char b, std::string& out) {
    static const char kReplacement[] = "\xEF\xBF\xBD";
    if (_needed == 0) {
        if (b < 0x80) {
            out += static_cast<char>(b);
            return;
        }
        // Bounds of the second byte keep out overlong forms, surrogates and
        // code points past U+10FFFF.
        if (b >= 0xC2 && b <= 0xDF) {
            _needed = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            _needed = 2;
            if (b == 0xE0) _lower = 0xA0;
            if (b == 0xED) _upper = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            _needed = 3;
            if (b == 0xF0) _lower = 0x90;
            if (b == 0xF4) _upper = 0x8F;
        } else {
            out += kReplacement;
            return;
        }
        _sequence = static_cast<char>(b);
        return;
    }
    if (b < _lower || b > _upper) {
        // The open sequence is cut short; this byte starts afresh.
        out += kReplacement;
        reset();
        byte(b, out);
        return;
    }
    _lower = 0x80;
    _upper = 0xBF;
    _sequence += static_cast<char>(b);
    if (--_needed == 0) {
        out += _sequence;
        _sequence.clear();
    }
}

void Utf8StreamDecoder::decode(const char* bytes, std::size_t length, std::string& out) {
    for (std::size_t i = 0; i < length; ++i) byte(static_cast<unsigned char>(bytes[i]), out);
}

void Utf8StreamDecoder::finish(std::string& out) {
    if (_needed > 0) out += "\xEF\xBF\xBD";
    reset();
}

// ---------------------------------------------------------------------------
// Server thread

void debuggerServerThread(unsigned short port) {
    int listener = listenOnLoopback(port);
    if (listener >= 0) {
        for (;;) {
            int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                break;
            }
            serveClient(client);
        }
        close(listener);
    }
    serverRunning = false;
}

void startDebuggerServer(unsigned short port) {
    bool running = false;
    if (!serverRunning.compare_exchange_strong(running, true)) {
        // The server of an earlier runtime still serves; its port stays.
        if (serverPort != port) scriptLog("remote debugger: already serving on port %u", unsigned(serverPort));
        return;
    }
    serverPort = port;
    std::thread(debuggerServerThread, port).detach();
}

// ---------------------------------------------------------------------------
// Buffers and queue

void flushDebuggerBuffers() {
    std::lock_guard lock(channel().bufferMutex);
    flushLocked();
}

void queueDebuggerInput(const std::string& text) {
    DebuggerChannel& c = channel();
    std::lock_guard lock(c.queueMutex);
    if (c.inputOpen) c.inputQueue.push_back(text);
}

ssize_t sendDebuggerText() {
    DebuggerChannel& c = channel();
    ssize_t sent = c.clientSocket < 0 ? -1 : 0;
    const char* next = c.sendBuffer.data();
    std::size_t left = c.sendBuffer.size();
    // A partial send goes on with the rest; a closed peer fails the send
    // instead of raising SIGPIPE.
    while (sent >= 0 && left > 0) {
        ssize_t n = send(c.clientSocket, next, left, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            sent = -1;
            break;
        }
        next += n;
        left -= static_cast<std::size_t>(n);
        sent += n;
    }
    c.sendBuffer.clear();
    return sent;
}

void openDebuggerInput() {
    DebuggerChannel& c = channel();
    std::lock_guard buffers(c.bufferMutex);
    std::lock_guard queue(c.queueMutex);
    c.inputQueue.clear();
    c.inputOpen = true;
    if (c.clientSocket >= 0) c.inputQueue.push_back("connected");
}

void closeDebuggerInput() {
    DebuggerChannel& c = channel();
    std::lock_guard lock(c.queueMutex);
    c.inputQueue.clear();
    c.inputOpen = false;
}

std::size_t debuggerInputQueueLength() {
    DebuggerChannel& c = channel();
    std::lock_guard lock(c.queueMutex);
    return c.inputQueue.size();
}

void drainDebuggerQueue() {
    DebuggerChannel& c = channel();
    std::unique_lock lock(c.queueMutex);
    while (!c.inputQueue.empty()) {
        std::string text = std::move(c.inputQueue.front());
        c.inputQueue.pop_front();
        lock.unlock();
        ScriptingCore::getInstance()->passDebuggerInput(text);
        lock.lock();
    }
}

bool pumpDebuggerQueue() {
    drainDebuggerQueue();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return true;
}

void SimpleRunLoop::update(float) { drainDebuggerQueue(); }

// ---------------------------------------------------------------------------
// Natives of the debug global

bool JSB_debugger_bufferWrite(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc == 1) {
        JSUtf8String text(args[0], cx);
        std::lock_guard lock(channel().bufferMutex);
        channel().sendBuffer += text.get();
        sendDebuggerText();
    }
    return true;
}

bool JSB_debugger_enterNestedEventLoop(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const unsigned level = ++debuggerNestLevel;
    // Input handled by the pumps may leave this loop. A loop whose debugger
    // is gone has nothing left to wait for.
    while (debuggerNestLevel >= level && ScriptingCore::getInstance()->debugGlobal()) pumpDebuggerQueue();
    args.rval().setNumber(debuggerNestLevel);
    return true;
}

bool JSB_debugger_exitNestedEventLoop(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (debuggerNestLevel > 0) {
        --debuggerNestLevel;
        args.rval().setUndefined();
    } else {
        args.rval().setInt32(0);
    }
    return true;
}

bool JSB_debugger_getEventLoopNestLevel(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setNumber(debuggerNestLevel);
    return true;
}

// ---------------------------------------------------------------------------
// Host side

namespace {

const JSFunctionSpec kDebuggerLog[] = {
    JS_FN("log", JSB_core_log, 0, 0),
    JS_FS_END,
};

const JSFunctionSpec kDebuggerNatives[] = {
    JS_FN("_bufferWrite", JSB_debugger_bufferWrite, 1, 0),
    JS_FN("_enterNestedEventLoop", JSB_debugger_enterNestedEventLoop, 0, 0),
    JS_FN("_exitNestedEventLoop", JSB_debugger_exitNestedEventLoop, 0, 0),
    JS_FN("_getEventLoopNestLevel", JSB_debugger_getEventLoopNestLevel, 0, 0),
    JS_FS_END,
};

}  // namespace

void ScriptingCore::enableRemoteDebugger(unsigned short port) {
    if (!hasRuntime() || _debugGlobal) return;
    // Debug mode needs no switch: the Debugger object turns it on for its
    // debuggees.
    JSObject* made = newGlobalObject(_cx, true);
    if (!made) {
        reportPendingException(_cx);
        return;
    }
    _debugGlobal.emplace(_cx, made);
    JS::RootedObject debugger(_cx, made);
    {
        JSAutoRealm realm(_cx, debugger);
        defineRows(_cx, debugger, kDebuggerLog, JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT);
        defineRows(_cx, debugger, kDebuggerNatives, JSPROP_READONLY | JSPROP_PERMANENT);
        runScriptFile("script/jsb_debugger.js", debugger, _cx);

        AutoScriptDepth depth(this);
        JS::RootedObject game(_cx, mainGlobal());
        JS::RootedValue argument(_cx);
        JS::RootedValue ignored(_cx);
        bool ok = JS_WrapObject(_cx, &game);
        if (ok) {
            argument.setObject(*game);
            ok = JS_CallFunctionName(_cx, debugger, "_prepareDebugger", JS::HandleValueArray(argument), &ignored);
        }
        if (!ok) reportPendingException(_cx);
    }
    openDebuggerInput();
    startDebuggerServer(port);
    Director::getInstance()->getScheduler()->scheduleUpdate(_runLoop, 0, false);
}

void ScriptingCore::passDebuggerInput(const std::string& text) {
    if (!_cx || !_debugGlobal) return;
    JS::RootedObject debugger(_cx, _debugGlobal->get());
    JSAutoRealm realm(_cx, debugger);
    AutoScriptDepth depth(this);
    // The server thread passes valid UTF-8 only.
    JS::RootedString string(_cx, JS_NewStringCopyUTF8N(_cx, JS::UTF8Chars(text.data(), text.size())));
    JS::RootedValue argument(_cx);
    JS::RootedValue ignored(_cx);
    if (string) {
        argument.setString(string);
        if (JS_CallFunctionName(_cx, debugger, "processInput", JS::HandleValueArray(argument), &ignored)) return;
    }
    // What the debugger script throws is its own business; the next input
    // must not find it pending.
    JS_ClearPendingException(_cx);
}

void ScriptingCore::disableRemoteDebugger() {
    closeDebuggerInput();
    unscheduleRunLoop();
    _debugGlobal.reset();
}

void ScriptingCore::unscheduleRunLoop() {
    if (!_runLoop) return;
    if (Director* director = Director::getInstanceIfAlive()) director->getScheduler()->unscheduleUpdate(_runLoop);
}
