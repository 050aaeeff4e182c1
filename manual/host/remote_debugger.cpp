#include "host/remote_debugger.h"

#include <js/String.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>

#include "host/scripting_core.h"
#include "cocos2d/cocos2d_specifics.h"
#include "binder/conversions.h"

using namespace cocos2d;

namespace {

// What a client may leave unread and what it may send ahead of the game: past
// either bound it is dropped, so that it can neither stall a frame nor fill
// the memory.
constexpr std::size_t kMaxPendingOutput = 64 * 1024 * 1024;
constexpr std::size_t kMaxQueuedInput = 8 * 1024 * 1024;
// How long output may wait on a client that reads none of it.
constexpr auto kReadTimeout = std::chrono::seconds(5);
// How long a client may stay silent while another waits to be served.
constexpr std::chrono::milliseconds kDefaultIdleLimit{10000};
std::atomic<std::chrono::milliseconds::rep> idleLimitMs{kDefaultIdleLimit.count()};

// Shared by the main thread and the server thread. Made once and never
// destroyed: the detached server thread may still be blocked in a socket
// call while the process exits.
struct DebuggerChannel {
    std::mutex bufferMutex;           // receiveBuffer, sendBuffer, clientSocket, dropped
    std::string receiveBuffer;
    std::string sendBuffer;           // written by the script, not yet sent
    int clientSocket = -1;            // -1 while no client is connected
    bool dropped = false;             // the client was told to go
    std::mutex queueMutex;            // inputQueue, queuedBytes, inputOpen
    std::deque<std::string> inputQueue;
    std::size_t queuedBytes = 0;
    bool inputOpen = false;           // a debug global takes input
    // A byte written to wake[1] wakes the server thread: there is output.
    int wake[2] = {-1, -1};

    DebuggerChannel() {
        if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) wake[0] = wake[1] = -1;
    }
};

DebuggerChannel& channel() {
    static DebuggerChannel* shared = new DebuggerChannel;
    return *shared;
}

std::atomic<bool> serverRunning{false};
std::atomic<unsigned short> serverPort{0};

// Main thread only.
unsigned debuggerNestLevel = 0;

// Ends the client's connection, saying why once; the server thread finds it
// ended and closes it. The caller holds the buffer mutex.
void dropClientLocked(const char* why) {
    DebuggerChannel& c = channel();
    if (c.clientSocket < 0 || c.dropped) return;
    c.dropped = true;
    scriptLog("remote debugger: client dropped: %s", why);
    shutdown(c.clientSocket, SHUT_RDWR);
}

// Queues what was received; false when that dropped the client. The caller
// holds the buffer mutex.
bool queueReceivedLocked() {
    DebuggerChannel& c = channel();
    if (c.receiveBuffer.empty()) return true;
    const bool queued = queueDebuggerInput(c.receiveBuffer);
    c.receiveBuffer.clear();
    if (!queued) dropClientLocked("it sent more than the game took in time");
    return queued;
}

// Serves one client until its connection ends or it is dropped. A client
// that sends nothing for the idle limit while another waits in the
// listener's queue is dropped: one client at a time is served, and a silent
// one would keep the next out for ever.
void serveClient(int client, int listener) {
    DebuggerChannel& c = channel();
    // Sends and receives never wait: the thread waits in poll alone.
    fcntl(client, F_SETFL, fcntl(client, F_GETFL) | O_NONBLOCK);
    bool open = true;
    {
        std::lock_guard lock(c.bufferMutex);
        c.clientSocket = client;
        c.dropped = false;
        c.sendBuffer.clear();
        // The script's first input on every connection.
        c.receiveBuffer = "connected";
        open = queueReceivedLocked();
    }
    Utf8StreamDecoder decoder;
    char bytes[1024];
    std::string text;
    // Since when output has waited with none of it taken.
    auto waitingSince = std::chrono::steady_clock::now();
    bool waiting = false;
    // When the client last sent something, and whether another client waits.
    auto heardAt = std::chrono::steady_clock::now();
    bool anotherWaits = false;
    while (open) {
        {
            std::lock_guard lock(c.bufferMutex);
            if (!c.sendBuffer.empty() && !waiting) waitingSince = std::chrono::steady_clock::now();
            waiting = !c.sendBuffer.empty();
        }
        const std::chrono::milliseconds idleLimit{idleLimitMs.load()};
        // The listener is watched until it has a client waiting, which stays
        // in its queue until this one is done.
        pollfd fds[3] = {{client, static_cast<short>(POLLIN | (waiting ? POLLOUT : 0)), 0},
                         {listener, static_cast<short>(anotherWaits ? 0 : POLLIN), 0},
                         {c.wake[0], POLLIN, 0}};
        const nfds_t count = c.wake[0] >= 0 ? 3 : 2;
        // With output waiting the read deadline is checked now and then;
        // without a wake-up pipe, output is looked for now and then; with a
        // client waiting, the idle limit is kept.
        int timeout = waiting ? 100 : (count == 3 ? -1 : 10);
        if (anotherWaits) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                idleLimit - (std::chrono::steady_clock::now() - heardAt));
            const int leftMs = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
            timeout = timeout < 0 ? leftMs : std::min(timeout, leftMs);
        }
        if (poll(fds, count, timeout) < 0 && errno != EINTR) break;
        if (fds[1].revents & POLLIN) anotherWaits = true;
        if (count == 3 && (fds[2].revents & POLLIN)) {
            char drained[64];
            while (read(c.wake[0], drained, sizeof drained) > 0) {
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t n = recv(client, bytes, sizeof bytes - 1, 0);
            if (n == 0) break;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) break;
            if (n > 0) {
                heardAt = std::chrono::steady_clock::now();
                // Text up to the first zero byte.
                text.clear();
                decoder.decode(bytes, strnlen(bytes, static_cast<std::size_t>(n)), text);
                if (!text.empty()) {
                    std::lock_guard lock(c.bufferMutex);
                    c.receiveBuffer += text;
                    if (!(open = queueReceivedLocked())) break;
                }
            }
        }
        std::lock_guard lock(c.bufferMutex);
        const std::size_t before = c.sendBuffer.size();
        if (!c.sendBuffer.empty() && sendDebuggerText() < 0) break;
        if (c.sendBuffer.size() < before) waitingSince = std::chrono::steady_clock::now();
        if (!c.sendBuffer.empty() && std::chrono::steady_clock::now() - waitingSince > kReadTimeout) {
            dropClientLocked("it read nothing for five seconds");
            break;
        }
        if (anotherWaits && std::chrono::steady_clock::now() - heardAt >= idleLimit) {
            char why[96];
            std::snprintf(why, sizeof why, "it sent nothing for %g seconds while another client waited",
                          std::chrono::duration<double>(idleLimit).count());
            dropClientLocked(why);
            break;
        }
    }
    text.clear();
    decoder.finish(text);
    {
        std::lock_guard lock(c.bufferMutex);
        if (!c.dropped) {
            c.receiveBuffer += text;
            if (!c.receiveBuffer.empty()) queueDebuggerInput(c.receiveBuffer);
        }
        c.receiveBuffer.clear();
        // Output for a client that is gone goes nowhere.
        c.sendBuffer.clear();
        // Forgotten before it is closed: the number may be reused at once.
        c.clientSocket = -1;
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
// Server thread

void debuggerServerThread(int listener) {
    for (;;) {
        int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            break;
        }
        serveClient(client, listener);
    }
    close(listener);
    serverPort = 0;
    serverRunning = false;
}

void startDebuggerServer(unsigned short port) {
    bool running = false;
    if (!serverRunning.compare_exchange_strong(running, true)) {
        // The server of an earlier runtime still serves; its port stays.
        if (port != 0 && serverPort != port)
            scriptLog("remote debugger: already serving on port %u", unsigned(serverPort));
        return;
    }
    int listener = listenOnLoopback(port);
    if (listener < 0) {
        serverRunning = false;
        return;
    }
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &length);
    serverPort = ntohs(bound.sin_port);
    std::thread(debuggerServerThread, listener).detach();
}

unsigned short debuggerServerPort() { return serverPort; }

void setDebuggerIdleLimit(std::chrono::milliseconds limit) { idleLimitMs = limit.count(); }

std::chrono::milliseconds debuggerIdleLimit() { return std::chrono::milliseconds(idleLimitMs.load()); }

// ---------------------------------------------------------------------------
// Buffers and queue

void flushDebuggerBuffers() {
    std::lock_guard lock(channel().bufferMutex);
    if (queueReceivedLocked() && !channel().sendBuffer.empty()) sendDebuggerText();
}

bool queueDebuggerInput(const std::string& text) {
    DebuggerChannel& c = channel();
    std::lock_guard lock(c.queueMutex);
    if (!c.inputOpen) return true;
    if (c.queuedBytes + text.size() > kMaxQueuedInput) return false;
    c.inputQueue.push_back(text);
    c.queuedBytes += text.size();
    return true;
}

ssize_t sendDebuggerText() {
    DebuggerChannel& c = channel();
    if (c.clientSocket < 0) {
        c.sendBuffer.clear();
        return -1;
    }
    // What the socket takes without waiting; a closed peer fails the send
    // instead of raising SIGPIPE.
    std::size_t sent = 0;
    while (sent < c.sendBuffer.size()) {
        ssize_t n = send(c.clientSocket, c.sendBuffer.data() + sent, c.sendBuffer.size() - sent,
                         MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        c.sendBuffer.clear();
        return -1;
    }
    c.sendBuffer.erase(0, sent);
    return static_cast<ssize_t>(sent);
}

void openDebuggerInput() {
    DebuggerChannel& c = channel();
    std::lock_guard buffers(c.bufferMutex);
    std::lock_guard queue(c.queueMutex);
    c.inputQueue.clear();
    c.queuedBytes = 0;
    c.inputOpen = true;
    if (c.clientSocket >= 0 && !c.dropped) {
        c.inputQueue.push_back("connected");
        c.queuedBytes = c.inputQueue.back().size();
    }
}

void closeDebuggerInput() {
    DebuggerChannel& c = channel();
    std::lock_guard lock(c.queueMutex);
    c.inputQueue.clear();
    c.queuedBytes = 0;
    c.inputOpen = false;
}

std::size_t debuggerInputQueueLength() {
    DebuggerChannel& c = channel();
    std::lock_guard lock(c.queueMutex);
    return c.inputQueue.size();
}

std::size_t debuggerInputQueueBytes() {
    DebuggerChannel& c = channel();
    std::lock_guard lock(c.queueMutex);
    return c.queuedBytes;
}

std::size_t debuggerPendingOutput() {
    DebuggerChannel& c = channel();
    std::lock_guard lock(c.bufferMutex);
    return c.sendBuffer.size();
}

void drainDebuggerQueue() {
    DebuggerChannel& c = channel();
    std::unique_lock lock(c.queueMutex);
    while (!c.inputQueue.empty()) {
        std::string text = std::move(c.inputQueue.front());
        c.inputQueue.pop_front();
        c.queuedBytes -= text.size();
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
    if (argc != 1) return true;
    JSUtf8String text(args[0], cx);
    const std::string_view bytes(text.get());
    DebuggerChannel& c = channel();
    std::lock_guard lock(c.bufferMutex);
    // Nobody to send it to: it goes nowhere.
    if (c.clientSocket < 0 || c.dropped || bytes.empty()) return true;
    if (c.sendBuffer.size() + bytes.size() > kMaxPendingOutput) {
        dropClientLocked("it left too much output unread");
        return true;
    }
    // The server thread sends it: a client that reads slowly never holds up
    // a frame.
    const bool wasEmpty = c.sendBuffer.empty();
    c.sendBuffer += bytes;
    if (wasEmpty && c.wake[1] >= 0) {
        const char one = 1;
        // A full pipe has a wake-up in it already.
        [[maybe_unused]] ssize_t written = write(c.wake[1], &one, 1);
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
