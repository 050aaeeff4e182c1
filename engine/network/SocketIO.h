#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Ref.h"
#include "network/WebSocket.h"

namespace cocos2d::network {

class SIOClient;

// Socket.IO clients: protocol 5 over Engine.IO 4, on a WebSocket only (no
// long-polling). One client per host, port and namespace; each has a
// WebSocket connection of its own. Main thread only; the delegate is called
// on the main thread, at a tick of the director's scheduler, never inside a
// call of these classes.
class SocketIO {
public:
    // Hears one client. onConnect once the server has accepted the
    // namespace; onMessage and fireEventToScript for each event ("message"
    // and the others), with its first argument as text (a string as it is,
    // any other JSON value as its JSON text, no argument as ""); onError for
    // a refused connection (the server's JSON text) or a failed transport;
    // last onClose, once the connection has ended. Nothing is called after
    // onClose.
    class SIODelegate {
    public:
        virtual ~SIODelegate() = default;
        virtual void onConnect(SIOClient* client) = 0;
        virtual void onMessage(SIOClient* client, const std::string& data) = 0;
        virtual void onClose(SIOClient* client) = 0;
        virtual void onError(SIOClient* client, const std::string& data) = 0;
        virtual void fireEventToScript(SIOClient* client, const std::string& eventName, const std::string& data) = 0;
    };

    // The client for `url` (http://, https://, ws:// or wss://; the path
    // names the namespace, "/" when empty; the query goes to the server).
    // An existing client keeps its own delegate and `delegate` is freed; a
    // new one owns `delegate` and starts connecting. Null, and `delegate`
    // freed, when `url` is no such URL. The client is the engine's: it lives
    // until its connection has ended, then is released.
    static SIOClient* connect(const std::string& url, std::unique_ptr<SIODelegate> delegate);

    // Clients not released yet, closing ones included.
    static std::size_t liveClientCount();
};

class SIOClient : public Ref, private WebSocket::Delegate {
public:
    // Sends the event "message" with `text`.
    void send(const std::string& text);
    // Sends the event `eventName` with `payload`: as the JSON value it
    // parses as (nested at most kMaxJsonDepth deep), else as a string.
    void emit(const std::string& eventName, const std::string& payload);
    // Leaves the namespace and ends the connection; onClose follows. The
    // client is no longer handed out by connect from here on.
    void disconnect();

    const std::string& getTag() const { return _tag; }
    void setTag(const std::string& tag) { _tag = tag; }
    SocketIO::SIODelegate* getDelegate() const { return _delegate.get(); }
    // The namespace, "/" or "/name".
    const std::string& getNamespace() const { return _namespace; }
    bool isConnected() const { return _state == State::Connected; }

private:
    friend class SocketIO;
    enum class State { Opening, Connected, Closing, Closed };

    SIOClient(std::string key, std::string nsp, std::unique_ptr<SocketIO::SIODelegate> delegate);
    ~SIOClient() override;

    void start(const std::string& webSocketUrl);
    // Leaves the registry of clients that connect hands out.
    void retire();
    void sendPacket(std::string packet);
    void closeTransport();

    void onOpen(WebSocket* ws) override;
    void onMessage(WebSocket* ws, const WebSocket::Data& data) override;
    void onClose(WebSocket* ws) override;
    void onError(WebSocket* ws, const WebSocket::ErrorCode& error) override;

    std::string _key;
    std::string _namespace;
    std::string _tag;
    std::unique_ptr<SocketIO::SIODelegate> _delegate;
    std::unique_ptr<WebSocket> _ws;
    State _state = State::Opening;
    bool _errorReported = false;
    // Packets given before the namespace was joined, sent once it is.
    std::vector<std::string> _pending;
};

// The packets of the protocol, as text frames. Namespace "/" has no prefix;
// any other is written "/name," before the packet's data.
namespace sio {

// What one frame from the server asks for.
struct Inbound {
    enum class Kind {
        Open,          // "0{...}": the transport is open; join the namespace
        Ping,          // "2": answer with `reply`
        TransportClose,  // "1"
        Connect,       // "40": the namespace is joined
        Disconnect,    // "41": the server left the namespace
        Event,         // "42[name, arg...]": `name` and `data`
        ConnectError,  // "44{...}": `data` is the JSON text
        Ignored,       // anything else: pongs, acks, binary events, other namespaces, malformed packets
                       // and events nested deeper than kMaxJsonDepth
    } kind = Kind::Ignored;
    std::string name;
    std::string data;
    std::string reply;
};

Inbound readFrame(std::string_view frame, std::string_view nsp);

std::string connectPacket(std::string_view nsp);
std::string disconnectPacket(std::string_view nsp);
// "42" [name, arg]: `arg` the JSON value `payload` parses as (nested at
// most kMaxJsonDepth deep), else the string `payload`.
std::string eventPacket(std::string_view nsp, std::string_view name, std::string_view payload);
// "42" ["message", text].
std::string messagePacket(std::string_view nsp, std::string_view text);

}  // namespace sio

}  // namespace cocos2d::network
