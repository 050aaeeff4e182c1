#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d::network {

// A WebSocket client connection (ws:// and wss://, the server's certificate
// checked against the system's authorities) on libwebsockets. Every
// connection of the process is served by one thread, which does all the
// connecting, reading and writing; the delegate is called on the main thread
// only, at a tick of the director's scheduler, never inside a call of this
// class.
//
// The delegate hears onOpen once the connection is open, onMessage for each
// message (its fragments joined), and last onClose once the connection has
// ended. A connection that cannot be made, or that fails, hears onError and
// then onClose: every end but the peer's close frame and a close asked for
// with close() is a failure (a handshake that times out, a frame that breaks
// the protocol, a reset, the TCP connection closed without a close frame).
// Nothing is called after onClose, and the connection may be deleted from
// inside it. Deleting a connection earlier closes it and tells
// its delegate nothing more.
//
// Messages are bounded both ways: a message larger than kMaxMessageSize
// from the peer ends the connection with an error, and one given to send is
// not sent.
//
// Events are delivered a bounded time per frame (kDeliveryTimePerFrame,
// shared by every connection, at least one event per connection; what comes
// in during a frame's deliveries waits for the next): a peer that sends
// faster than the game handles its messages cannot stop the frames.
// What waits is bounded too: a connection with more than kMaxQueuedMessages
// messages, or kMaxQueuedBytes bytes of them, waiting for delivery drops them
// and ends with an error (one log line).
class WebSocket {
public:
    enum class State { CONNECTING = 0, OPEN = 1, CLOSING = 2, CLOSED = 3 };
    enum class ErrorCode { TIME_OUT, CONNECTION_FAILURE, UNKNOWN };

    // One received message. `bytes` holds `len` bytes and a NUL after them;
    // it lives for the delegate's call only.
    struct Data {
        const char* bytes = nullptr;
        std::size_t len = 0;
        bool isBinary = false;
    };

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void onOpen(WebSocket* ws) = 0;
        virtual void onMessage(WebSocket* ws, const Data& data) = 0;
        virtual void onClose(WebSocket* ws) = 0;
        virtual void onError(WebSocket* ws, const ErrorCode& error) = 0;
    };

    static constexpr std::size_t kMaxMessageSize = 64u << 20;
    static constexpr std::size_t kMaxQueuedMessages = 65536;
    static constexpr std::size_t kMaxQueuedBytes = 2 * kMaxMessageSize;
    // A quarter of a 60 Hz frame.
    static constexpr std::chrono::microseconds kDeliveryTimePerFrame{4000};

    WebSocket();
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Starts connecting to `url` (ws://host[:port][/path] or wss://...),
    // offering `protocols` as Sec-WebSocket-Protocol (none: no header), and
    // reports to `delegate`, which must outlive the connection or its
    // onClose. False, with onError and onClose to follow, when the URL is
    // not such a URL (a control character or space in it, a Unix socket for
    // a host) or a protocol is no HTTP token; false and nothing to follow on
    // a second init. Main thread only, as is every call.
    bool init(Delegate& delegate, const std::string& url, const std::vector<std::string>* protocols = nullptr);

    // Queues a text or binary message, written by the service thread in the
    // order queued. False, and nothing sent, unless the connection is open,
    // or when the message is larger than kMaxMessageSize.
    bool send(const std::string& message);
    bool send(const unsigned char* data, std::size_t length);

    // Asks the connection to close, once what was queued before has been
    // written; onClose follows when it has. Nothing while it is closing or
    // closed already.
    void close();

    State getReadyState() const;

    // Connections whose service has not ended yet, across the process: those
    // open or opening, and those whose closing the service thread still
    // handles after their object was deleted.
    static std::size_t liveConnectionCount();

    struct Connection;

private:
    bool send(const unsigned char* data, std::size_t length, bool binary);

    std::shared_ptr<Connection> _connection;
};

} // namespace cocos2d::network
