#pragma once

// The remote script debugger's text channel. A server thread listens on the
// loopback interface and serves one client at a time; what it receives goes,
// through the receive buffer and the input queue, to the debugger script's
// "processInput" on the main thread, and what the script writes with
// "_bufferWrite" goes back on the same connection. The buffers' mutex is
// always taken before the queue's, and neither is held while a script runs.

#include <jsapi.h>

#include <cstddef>
#include <string>
#include <sys/types.h>

// Turns a byte stream cut at arbitrary points into valid UTF-8: a sequence
// cut by the end of one piece is completed by the next, and every byte that
// cannot start or continue a sequence becomes U+FFFD.
class Utf8StreamDecoder {
public:
    // Appends the complete characters of `bytes` to `out`.
    void decode(const char* bytes, std::size_t length, std::string& out);
    // The stream ended: a sequence still open becomes U+FFFD.
    void finish(std::string& out);

private:
    void byte(unsigned char b, std::string& out);
    void reset();

    std::string _sequence;  // the open sequence's bytes so far
    int _needed = 0;        // continuation bytes it still needs
    unsigned char _lower = 0x80, _upper = 0xBF;  // bounds of its next byte
};

// The server thread: listens on 127.0.0.1:port and serves clients until a
// socket operation fails. Its first input to the script on every connection
// is "connected".
void debuggerServerThread(unsigned short port);
// Starts the server thread unless one is serving already.
void startDebuggerServer(unsigned short port);

// Main thread: hands every queued text to the debugger script, in arrival
// order, one call each.
void drainDebuggerQueue();
// One turn of a nested event loop: drains the queue, then sleeps 10 ms.
bool pumpDebuggerQueue();
// Under the buffer mutex: queues what was received and sends what was written.
void flushDebuggerBuffers();
// Appends a copy of `text` to the input queue (dropped while the debugger is
// off).
void queueDebuggerInput(const std::string& text);
// Sends the whole send buffer to the client and empties it; the caller holds
// the buffer mutex. The bytes sent, or -1 when there is no client or the
// connection failed.
ssize_t sendDebuggerText();

// Input is taken only while a debug global exists: opening drops what was
// queued before and, when a client is connected already, starts its
// conversation with the new script with "connected"; closing drops the queue.
void openDebuggerInput();
void closeDebuggerInput();
// Texts waiting for the main thread.
std::size_t debuggerInputQueueLength();

// The natives of the debug global.
bool JSB_debugger_bufferWrite(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_debugger_enterNestedEventLoop(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_debugger_exitNestedEventLoop(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_debugger_getEventLoopNestLevel(JSContext* cx, unsigned argc, JS::Value* vp);
