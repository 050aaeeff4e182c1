#include "network/WebSocket.h"

#include <libwebsockets.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "2d/Director.h"
#include "base/Console.h"
#include "base/Scheduler.h"

namespace cocos2d::network {

namespace {

std::atomic<std::size_t> s_liveConnections{0};

// What the service thread reports, delivered on the main thread in order.
struct Event {
    enum Kind { Open, Message, Error, Close } kind;
    std::string bytes;
    bool binary = false;
};

// Main thread: the time a frame gives to delivering events
// (kDeliveryTimePerFrame), shared by every connection. Each connection still
// delivers one event a frame, so none starves; what is left waits for the
// next frame. A quarter of a 60 Hz frame leaves the game its frame rate under
// a peer's flood, and still delivers an ordinary stream of messages at tens
// of thousands a second.
class FrameBudget {
public:
    // Starts the frame's budget at the frame's first delivery.
    static void enterFrame() {
        const unsigned frame = Director::getInstance()->getTotalFrames();
        if (frame == s_frame && s_started) return;
        s_frame = frame;
        s_started = true;
        s_ends = std::chrono::steady_clock::now() + WebSocket::kDeliveryTimePerFrame;
    }
    static bool spent() { return std::chrono::steady_clock::now() >= s_ends; }

private:
    static inline unsigned s_frame = 0;
    static inline bool s_started = false;
    static inline std::chrono::steady_clock::time_point s_ends;
};

// An HTTP token (what a subprotocol name must be), not empty.
bool isToken(const std::string& text) {
    if (text.empty()) return false;
    for (unsigned char c : text) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum && (c == 0 || !std::strchr("!#$%&'*+-.^_`|~", c))) return false;
    }
    return true;
}

} // namespace

// One connection, shared by its WebSocket object, the service thread (while
// libwebsockets has a connection for it) and the deliveries queued for it.
struct WebSocket::Connection {
    Connection() { ++s_liveConnections; }
    ~Connection() { --s_liveConnections; }

    // Where to connect; fixed before the service thread sees it.
    std::string address;
    std::string path;
    std::string hostHeader;
    std::string protocols;  // "a, b"; empty: no header
    int port = 0;
    bool tls = false;

    // Main thread only.
    WebSocket* owner = nullptr;
    Delegate* delegate = nullptr;  // null once detached or closed
    State state = State::CONNECTING;
    bool handedToService = false;

    // The scheduler deliveries go through: set, retained, released and
    // cleared on the main thread; the service thread posts to it under the
    // lock, and not at all once it is cleared.
    std::mutex postMutex;
    Scheduler* scheduler = nullptr;
    // Under postMutex: the events not delivered yet, the message bytes they
    // hold, and whether a drain is queued on the scheduler.
    std::deque<Event> events;
    std::size_t queuedBytes = 0;
    bool drainQueued = false;

    // Shared with the service thread, under Service::mutex.
    struct Outgoing {
        std::vector<unsigned char> frame;  // LWS_PRE bytes of room, then the message
        bool binary;
    };
    std::deque<Outgoing> outgoing;
    bool closeAsked = false;  // close once `outgoing` is written
    bool abandoned = false;   // the object is gone: close at once

    // Service thread only.
    lws* wsi = nullptr;
    std::string incoming;
    bool inMessage = false;
    bool incomingBinary = false;
    bool finished = false;
    bool givenUp = false;     // ending: what the peer still sends is dropped
    bool peerClosed = false;  // the peer's close frame came: a clean end

    // Queues `event` for the main thread. False, and nothing queued, when a
    // message would pass the queue's bounds: the messages waiting are dropped
    // then (an onOpen still to come stays), and the connection must end.
    bool post(const std::shared_ptr<Connection>& self, Event event);
    // Main thread: delivers what is queued, within the frame's budget.
    void drain(const std::shared_ptr<Connection>& self);
    void deliver(Event& event);

private:
    // Under postMutex.
    void queueDrain(const std::shared_ptr<Connection>& self);
};

namespace {

// A drain queued on the scheduler. One that is dropped unrun (a restart
// drops what other threads queued) lets the next event queue another.
class DrainTicket {
public:
    explicit DrainTicket(std::weak_ptr<WebSocket::Connection> connection) : _connection(std::move(connection)) {}
    ~DrainTicket() {
        if (_ran) return;
        if (std::shared_ptr<WebSocket::Connection> c = _connection.lock()) {
            std::lock_guard lock(c->postMutex);
            c->drainQueued = false;
        }
    }
    void run() {
        _ran = true;
        if (std::shared_ptr<WebSocket::Connection> c = _connection.lock()) c->drain(c);
    }

private:
    std::weak_ptr<WebSocket::Connection> _connection;
    bool _ran = false;
};

}  // namespace

bool WebSocket::Connection::post(const std::shared_ptr<Connection>& self, Event event) {
    std::lock_guard lock(postMutex);
    if (!scheduler) return true;
    if (event.kind == Event::Message &&
        (events.size() >= kMaxQueuedMessages || event.bytes.size() > kMaxQueuedBytes - queuedBytes)) {
        std::erase_if(events, [](const Event& e) { return e.kind == Event::Message; });
        queuedBytes = 0;
        return false;
    }
    queuedBytes += event.bytes.size();
    events.push_back(std::move(event));
    if (!drainQueued) queueDrain(self);
    return true;
}

void WebSocket::Connection::queueDrain(const std::shared_ptr<Connection>& self) {
    drainQueued = true;
    auto ticket = std::make_shared<DrainTicket>(self);
    scheduler->performFunctionInCocosThread([ticket] { ticket->run(); });
}

void WebSocket::Connection::drain(const std::shared_ptr<Connection>& self) {
    FrameBudget::enterFrame();
    // What comes in meanwhile waits for the next frame, as work queued during
    // a frame does (a restart asked for by a delegate comes first).
    std::size_t ready;
    {
        std::lock_guard lock(postMutex);
        ready = events.size();
    }
    for (std::size_t delivered = 0;; ++delivered) {
        Event event;
        {
            std::lock_guard lock(postMutex);
            if (!scheduler) {
                // Deleted meanwhile: nobody is told anything more.
                events.clear();
                queuedBytes = 0;
                drainQueued = false;
                return;
            }
            if (events.empty()) {
                drainQueued = false;
                return;
            }
            if (delivered == ready || (delivered > 0 && FrameBudget::spent())) {
                // The rest in the next frame.
                queueDrain(self);
                return;
            }
            event = std::move(events.front());
            events.pop_front();
            queuedBytes -= event.bytes.size();
        }
        deliver(event);
    }
}

void WebSocket::Connection::deliver(Event& event) {
    if (!delegate) return;
    Delegate* d = delegate;
    WebSocket* ws = owner;
    switch (event.kind) {
        case Event::Open:
            // A close asked for while connecting: the script never sees it open.
            if (state != State::CONNECTING) return;
            state = State::OPEN;
            d->onOpen(ws);
            break;
        case Event::Message: {
            const Data data{event.bytes.c_str(), event.bytes.size(), event.binary};
            d->onMessage(ws, data);
            break;
        }
        case Event::Error: {
            const ErrorCode code = ErrorCode::CONNECTION_FAILURE;
            d->onError(ws, code);
            break;
        }
        case Event::Close:
            state = State::CLOSED;
            delegate = nullptr;
            // May delete `ws` (and so drop its share of this connection,
            // which the delivery still holds).
            d->onClose(ws);
            break;
    }
}

namespace {

using Connection = WebSocket::Connection;

// The libwebsockets context and the one thread that services it. Made on
// first use, ended at process exit.
class Service {
public:
    static Service& get() {
        static Service service;
        return service;
    }

    // Hands a connection over; main thread.
    void connect(const std::shared_ptr<Connection>& c) {
        if (!_context) {
            c->post(c, {Event::Error});
            c->post(c, {Event::Close});
            return;
        }
        {
            std::lock_guard lock(_mutex);
            _toConnect.push_back(c);
        }
        lws_cancel_service(_context);
    }

    // Changes what `c` asks of the service thread (under the lock), then
    // has the service thread look at `c`; main thread.
    template <class F>
    void ask(const std::shared_ptr<Connection>& c, F&& change) {
        {
            std::lock_guard lock(_mutex);
            change(*c);
            _toWake.push_back(c);
        }
        lws_cancel_service(_context);
    }

private:
    Service() {
        lws_set_log_level(LLL_ERR, [](int, const char* line) {
            std::string text = line;
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            cocos2d::log("libwebsockets: %s", text.c_str());
        });
        s_service = this;
        lws_context_creation_info info{};
        info.port = CONTEXT_PORT_NO_LISTEN;
        info.protocols = kProtocols;
        info.gid = -1;
        info.uid = -1;
        // wss://: OpenSSL, with the system's certificate authorities.
        info.options = LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
        _context = lws_create_context(&info);
        if (!_context) {
            cocos2d::log("WebSocket: the libwebsockets context could not be made");
            return;
        }
        _thread = std::thread([this] { run(); });
    }

    ~Service() {
        if (!_context) return;
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        lws_cancel_service(_context);
        _thread.join();
        // Ends the connections left, through the callback, on this thread.
        lws_context_destroy(_context);
        _active.clear();
        s_service = nullptr;
    }

    void run() {
        for (;;) {
            {
                std::lock_guard lock(_mutex);
                if (_stop) return;
            }
            lws_service(_context, 0);
        }
    }

    static int callback(lws* wsi, lws_callback_reasons reason, void*, void* in, std::size_t len) {
        Service* s = s_service;
        if (!s) return 0;
        auto* c = wsi ? static_cast<Connection*>(lws_get_opaque_user_data(wsi)) : nullptr;
        switch (reason) {
            case LWS_CALLBACK_EVENT_WAIT_CANCELLED:
                s->takeRequests();
                return 0;
            case LWS_CALLBACK_CLIENT_ESTABLISHED:
                if (c) s->opened(*c, wsi);
                return 0;
            case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE:
                // The peer's own close (its answer to ours comes unannounced).
                if (c) c->peerClosed = true;
                return 0;
            case LWS_CALLBACK_CLIENT_RECEIVE:
                return c ? s->received(*c, wsi, static_cast<const char*>(in), len) : 0;
            case LWS_CALLBACK_CLIENT_WRITEABLE:
                return c ? s->writable(*c, wsi) : 0;
            case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
                if (c) s->ended(*c, wsi, true);
                return 0;
            case LWS_CALLBACK_CLIENT_CLOSED:
            case LWS_CALLBACK_WSI_DESTROY:
                if (c) s->ended(*c, wsi, !s->endedCleanly(*c));
                return 0;
            default:
                return 0;
        }
    }

    std::shared_ptr<Connection> shared(Connection& c) {
        auto found = _active.find(&c);
        return found == _active.end() ? nullptr : found->second;
    }

    void takeRequests() {
        std::vector<std::shared_ptr<Connection>> toConnect, toWake;
        {
            std::lock_guard lock(_mutex);
            toConnect.swap(_toConnect);
            toWake.swap(_toWake);
            // Given up before it was connected.
            std::erase_if(toConnect, [](const auto& c) { return c->abandoned; });
        }
        for (std::shared_ptr<Connection>& c : toConnect) {
            _active.emplace(c.get(), c);
            lws_client_connect_info i{};
            i.context = _context;
            i.address = c->address.c_str();
            i.port = c->port;
            i.ssl_connection = c->tls ? LCCSCF_USE_SSL : 0;
            i.path = c->path.c_str();
            i.host = c->hostHeader.c_str();
            i.protocol = c->protocols.empty() ? nullptr : c->protocols.c_str();
            i.local_protocol_name = kProtocols[0].name;
            i.opaque_user_data = c.get();
            i.pwsi = &c->wsi;
            if (!lws_client_connect_via_info(&i) && !c->finished) ended(*c, c->wsi, true);
        }
        for (const std::shared_ptr<Connection>& c : toWake)
            if (c->wsi && !c->finished) lws_callback_on_writable(c->wsi);
    }

    void opened(Connection& c, lws* wsi) {
        std::shared_ptr<Connection> self = shared(c);
        if (!self) return;
        c.wsi = wsi;
        c.post(self, {Event::Open});
        bool wantWrite;
        {
            std::lock_guard lock(_mutex);
            wantWrite = !c.outgoing.empty() || c.closeAsked || c.abandoned;
        }
        if (wantWrite) lws_callback_on_writable(wsi);
    }

    int received(Connection& c, lws* wsi, const char* bytes, std::size_t len) {
        std::shared_ptr<Connection> self = shared(c);
        if (!self || c.givenUp) return 0;
        if (!c.inMessage) {
            c.inMessage = true;
            c.incomingBinary = lws_frame_is_binary(wsi);
            c.incoming.clear();
        }
        if (len > WebSocket::kMaxMessageSize - c.incoming.size()) {
            cocos2d::log("WebSocket: a message larger than %zu bytes ends the connection", WebSocket::kMaxMessageSize);
            giveUp(c, wsi, self, LWS_CLOSE_STATUS_MESSAGE_TOO_LARGE);
            return 0;
        }
        c.incoming.append(bytes, len);
        if (lws_is_final_fragment(wsi) && lws_remaining_packet_payload(wsi) == 0) {
            c.inMessage = false;
            const bool queued = c.post(self, {Event::Message, std::move(c.incoming), c.incomingBinary});
            c.incoming = std::string();
            if (!queued) {
                cocos2d::log("WebSocket: more than %zu messages or %zu bytes wait for delivery: the peer's flood "
                             "ends the connection",
                             WebSocket::kMaxQueuedMessages, WebSocket::kMaxQueuedBytes);
                giveUp(c, wsi, self, LWS_CLOSE_STATUS_POLICY_VIOLATION);
            }
        }
        return 0;
    }

    // Ends a connection whose peer broke a bound, with onError now and
    // onClose once it has closed; what it sends meanwhile is dropped.
    // libwebsockets closes it at its next service, outside the read it is
    // in: asked to close from inside a frame's read (the callback returning
    // -1), it goes on with the frame and crashes.
    void giveUp(Connection& c, lws* wsi, const std::shared_ptr<Connection>& self, lws_close_status status) {
        c.givenUp = true;
        c.inMessage = false;
        c.incoming = std::string();
        c.post(self, {Event::Error});
        lws_close_reason(wsi, status, nullptr, 0);
        lws_set_timeout(wsi, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_ASYNC);
    }

    int writable(Connection& c, lws* wsi) {
        Connection::Outgoing next;
        bool haveNext = false, more = false, closeNow = false;
        {
            std::lock_guard lock(_mutex);
            if (c.abandoned) {
                closeNow = true;
            } else if (!c.outgoing.empty()) {
                next = std::move(c.outgoing.front());
                c.outgoing.pop_front();
                haveNext = true;
                more = !c.outgoing.empty() || c.closeAsked;
            } else {
                closeNow = c.closeAsked;
            }
        }
        if (closeNow) {
            lws_close_reason(wsi, LWS_CLOSE_STATUS_NORMAL, nullptr, 0);
            return -1;
        }
        if (!haveNext) return 0;
        const std::size_t length = next.frame.size() - LWS_PRE;
        if (lws_write(wsi, next.frame.data() + LWS_PRE, length, next.binary ? LWS_WRITE_BINARY : LWS_WRITE_TEXT) <
            static_cast<int>(length))
            return -1;
        if (more) lws_callback_on_writable(wsi);
        return 0;
    }

    // Whether a connection that closed ended as the peer's close frame or
    // the object asked. Any other close is a failure: a handshake that never
    // completed (timed out), a protocol error libwebsockets found, a reset,
    // or the TCP connection closed without a close frame.
    bool endedCleanly(Connection& c) {
        if (c.peerClosed) return true;
        std::lock_guard lock(_mutex);
        return c.closeAsked || c.abandoned;
    }

    // The connection has ended (or never was): once, with onError first for
    // a failure. Its libwebsockets connection forgets it here.
    void ended(Connection& c, lws* wsi, bool failed) {
        if (c.finished) return;
        c.finished = true;
        c.wsi = nullptr;
        if (wsi) lws_set_opaque_user_data(wsi, nullptr);
        std::shared_ptr<Connection> self = shared(c);
        if (!self) return;
        // One given up on has had its onError.
        if (failed && !c.givenUp) c.post(self, {Event::Error});
        c.post(self, {Event::Close});
        _active.erase(&c);
    }

    static inline Service* s_service = nullptr;
    static constexpr lws_protocols kProtocols[] = {
        {"quillomar-websocket", &Service::callback, 0, 64 * 1024, 0, nullptr, 0},
        {nullptr, nullptr, 0, 0, 0, nullptr, 0},
    };

    lws_context* _context = nullptr;
    std::thread _thread;
    std::mutex _mutex;
    bool _stop = false;
    std::vector<std::shared_ptr<Connection>> _toConnect;
    std::vector<std::shared_ptr<Connection>> _toWake;
    // Service thread only: the connections libwebsockets has.
    std::unordered_map<Connection*, std::shared_ptr<Connection>> _active;
};

// Fills `c`'s address from a ws:// or wss:// URL; false when it is none.
bool parseUrl(const std::string& url, Connection& c) {
    for (unsigned char ch : url)
        if (ch <= 0x20 || ch == 0x7f) return false;
    std::string copy = url.substr(0, url.find('#'));
    const char *scheme = nullptr, *address = nullptr, *path = nullptr;
    int port = 0;
    if (lws_parse_uri(copy.data(), &scheme, &address, &port, &path) != 0) return false;
    if (std::strcmp(scheme, "ws") == 0)
        c.tls = false;
    else if (std::strcmp(scheme, "wss") == 0)
        c.tls = true;
    else
        return false;
    // A leading '+' names a Unix socket to libwebsockets.
    if (!address || !*address || *address == '+' || port <= 0 || port > 65535) return false;
    c.address = address;
    c.port = port;
    c.path = std::string("/") + (path ? path : "");
    c.hostHeader = c.address;
    if (port != (c.tls ? 443 : 80)) c.hostHeader += ":" + std::to_string(port);
    return true;
}

} // namespace

WebSocket::WebSocket() = default;

WebSocket::~WebSocket() {
    if (!_connection) return;
    Connection& c = *_connection;
    c.owner = nullptr;
    c.delegate = nullptr;
    {
        std::lock_guard lock(c.postMutex);
        if (c.scheduler) c.scheduler->release();
        c.scheduler = nullptr;
        c.events.clear();
        c.queuedBytes = 0;
    }
    if (c.handedToService && c.state != State::CLOSED) {
        Service::get().ask(_connection, [](Connection& c) { c.abandoned = true; });
    }
}

bool WebSocket::init(Delegate& delegate, const std::string& url, const std::vector<std::string>* protocols) {
    if (_connection) return false;
    auto c = std::make_shared<Connection>();
    c->owner = this;
    c->delegate = &delegate;
    c->scheduler = Director::getInstance()->getScheduler();
    c->scheduler->retain();
    _connection = c;

    bool valid = parseUrl(url, *c);
    if (protocols) {
        for (const std::string& name : *protocols) {
            valid = valid && isToken(name);
            if (!c->protocols.empty()) c->protocols += ", ";
            c->protocols += name;
        }
    }
    if (!valid) {
        c->post(c, {Event::Error});
        c->post(c, {Event::Close});
        return false;
    }
    c->handedToService = true;
    Service::get().connect(c);
    return true;
}

bool WebSocket::send(const std::string& message) {
    return send(reinterpret_cast<const unsigned char*>(message.data()), message.size(), false);
}

bool WebSocket::send(const unsigned char* data, std::size_t length) { return send(data, length, true); }

bool WebSocket::send(const unsigned char* data, std::size_t length, bool binary) {
    if (!_connection || _connection->state != State::OPEN) return false;
    if (length > kMaxMessageSize) {
        cocos2d::log("WebSocket: a message of %zu bytes is larger than %zu: not sent", length, kMaxMessageSize);
        return false;
    }
    Connection::Outgoing message{std::vector<unsigned char>(LWS_PRE + length), binary};
    if (length) std::memcpy(message.frame.data() + LWS_PRE, data, length);
    Service::get().ask(_connection, [&](Connection& c) { c.outgoing.push_back(std::move(message)); });
    return true;
}

void WebSocket::close() {
    if (!_connection) return;
    Connection& c = *_connection;
    if (c.state != State::CONNECTING && c.state != State::OPEN) return;
    c.state = State::CLOSING;
    if (!c.handedToService) return;
    Service::get().ask(_connection, [](Connection& c) { c.closeAsked = true; });
}

WebSocket::State WebSocket::getReadyState() const { return _connection ? _connection->state : State::CONNECTING; }

std::size_t WebSocket::liveConnectionCount() { return s_liveConnections.load(); }

} // namespace cocos2d::network
