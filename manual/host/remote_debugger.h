#pragma once

// The remote script debugger's text channel. A server thread listens on the
// loopback interface and serves one client at a time; what it receives goes,
// through the receive buffer and the input queue, to the debugger script's
// "processInput" on the main thread, and what the script writes with
// "_bufferWrite" goes back on the same connection, sent by the server thread
// so that a client that reads slowly never holds up a frame. A client that
// leaves output unread for five seconds, or sends more than the game takes
// in time, is dropped with one log line; so is one that sends nothing for
// ten seconds while another client waits to be served. The buffers' mutex is
// always taken before the queue's, and neither is held while a script runs.

#include <jsapi.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <sys/types.h>

#include "base/UTF8.h"

// What a client sends becomes well-formed UTF-8 across receives.
using Utf8StreamDecoder = cocos2d::utf8::StreamDecoder;

// The server thread: serves the clients of a socket listening on
// 127.0.0.1, one at a time, until accepting fails. Its first input to the
// script on every connection is "connected".
void debuggerServerThread(int listener);
// Listens on 127.0.0.1:port (0: a free port the system picks) and starts the
// server thread there, unless one is serving already.
void startDebuggerServer(unsigned short port);
// The port the server listens on; 0 while none is.
unsigned short debuggerServerPort();
// How long the client served may send nothing while another waits before it
// is dropped: ten seconds unless set (the tests shorten it). Any thread.
void setDebuggerIdleLimit(std::chrono::milliseconds limit);
std::chrono::milliseconds debuggerIdleLimit();

// Main thread: hands every queued text to the debugger script, in arrival
// order, one call each.
void drainDebuggerQueue();
// One turn of a nested event loop: drains the queue, then sleeps 10 ms.
bool pumpDebuggerQueue();
// Server thread, under the buffer mutex: queues what was received and sends
// what the socket takes of what was written.
void flushDebuggerBuffers();
// Appends a copy of `text` to the input queue (dropped while the debugger is
// off); false, queueing nothing, when the queue would then hold more than
// its bound.
bool queueDebuggerInput(const std::string& text);
// Server thread: sends as much of the send buffer as the client's socket
// takes without waiting and keeps the rest; the caller holds the buffer
// mutex. The bytes sent, or -1 (the buffer emptied) when there is no client
// or the connection failed.
ssize_t sendDebuggerText();

// Input is taken only while a debug global exists: opening drops what was
// queued before and, when a client is connected already, starts its
// conversation with the new script with "connected"; closing drops the queue.
void openDebuggerInput();
void closeDebuggerInput();
// Texts waiting for the main thread, and their bytes.
std::size_t debuggerInputQueueLength();
std::size_t debuggerInputQueueBytes();
// Bytes the script wrote that the client has not taken yet.
std::size_t debuggerPendingOutput();

// The natives of the debug global.
bool JSB_debugger_bufferWrite(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_debugger_enterNestedEventLoop(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_debugger_exitNestedEventLoop(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_debugger_getEventLoopNestLevel(JSContext* cx, unsigned argc, JS::Value* vp);
