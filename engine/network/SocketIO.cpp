#include "network/SocketIO.h"

#include <curl/curl.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cctype>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/Console.h"
#include "base/JsonText.h"

namespace cocos2d::network {

// --- packets -------------------------------------------------------------------

namespace sio {

namespace {

std::string prefix(std::string_view nsp) { return nsp == "/" ? std::string() : std::string(nsp) + ","; }

// The text of an event argument: a string as it is, any other value as its
// JSON text.
std::string argumentText(const rapidjson::Value& value) {
    if (value.IsString()) return std::string(value.GetString(), value.GetStringLength());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string write(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// A Socket.IO packet (after the Engine.IO type "4").
Inbound readPacket(std::string_view packet, std::string_view nsp) {
    Inbound in;
    if (packet.empty()) return in;
    const char type = packet[0];
    std::string_view rest = packet.substr(1);
    std::string_view packetNsp = "/";
    if (!rest.empty() && rest[0] == '/') {
        const std::size_t comma = rest.find(',');
        packetNsp = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    if (packetNsp != nsp) return in;
    switch (type) {
        case '0':
            in.kind = Inbound::Kind::Connect;
            break;
        case '1':
            in.kind = Inbound::Kind::Disconnect;
            break;
        case '2': {
            // An acknowledgement id may stand before the data; no ack is sent.
            std::size_t digits = 0;
            while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits]))) ++digits;
            rest.remove_prefix(digits);
            // Nested too deep to read safely, it is dropped as a malformed one is.
            rapidjson::Document doc;
            if (!parseJson(doc, rest) || !doc.IsArray() || doc.Empty() || !doc[0].IsString()) return in;
            in.kind = Inbound::Kind::Event;
            in.name.assign(doc[0].GetString(), doc[0].GetStringLength());
            if (doc.Size() > 1) in.data = argumentText(doc[1]);
            break;
        }
        case '4':
            in.kind = Inbound::Kind::ConnectError;
            in.data.assign(rest);
            break;
        default:
            // Acks, and binary events whose attachments this client does not
            // read.
            break;
    }
    return in;
}

}  // namespace

Inbound readFrame(std::string_view frame, std::string_view nsp) {
    Inbound in;
    if (frame.empty()) return in;
    switch (frame[0]) {
        case '0':
            in.kind = Inbound::Kind::Open;
            return in;
        case '1':
            in.kind = Inbound::Kind::TransportClose;
            return in;
        case '2':
            in.kind = Inbound::Kind::Ping;
            in.reply = "3";
            in.reply.append(frame.substr(1));
            return in;
        case '4':
            return readPacket(frame.substr(1), nsp);
        default:
            return in;
    }
}

std::string connectPacket(std::string_view nsp) { return "40" + prefix(nsp); }

std::string disconnectPacket(std::string_view nsp) { return "41" + prefix(nsp); }

std::string eventPacket(std::string_view nsp, std::string_view name, std::string_view payload) {
    rapidjson::Document packet;
    packet.SetArray();
    auto& alloc = packet.GetAllocator();
    packet.PushBack(rapidjson::Value(name.data(), static_cast<rapidjson::SizeType>(name.size()), alloc), alloc);
    // A payload nested too deep to copy and write safely is no JSON here.
    rapidjson::Document parsed;
    if (!parseJson(parsed, payload))
        packet.PushBack(rapidjson::Value(payload.data(), static_cast<rapidjson::SizeType>(payload.size()), alloc),
                        alloc);
    else
        packet.PushBack(rapidjson::Value(parsed, alloc), alloc);
    return "42" + prefix(nsp) + write(packet);
}

std::string messagePacket(std::string_view nsp, std::string_view text) {
    rapidjson::Document packet;
    packet.SetArray();
    auto& alloc = packet.GetAllocator();
    packet.PushBack("message", alloc);
    packet.PushBack(rapidjson::Value(text.data(), static_cast<rapidjson::SizeType>(text.size()), alloc), alloc);
    return "42" + prefix(nsp) + write(packet);
}

}  // namespace sio

// --- the clients -------------------------------------------------------------------

namespace {

// Every client not released yet holds one reference here until its
// connection has ended; `open` has those that connect hands out. Never
// freed: clients left at exit stay reachable.
struct Registry {
    std::unordered_map<std::string, SIOClient*> open;
    std::unordered_set<SIOClient*> live;
};

Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

// What the delegate hears when the transport fails.
const char kTransportError[] = R"({"message":"transport error"})";

struct Address {
    std::string key;            // host:port/namespace
    std::string nsp;            // "/" or "/name"
    std::string webSocketUrl;
};

std::string urlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string copy = text;
    curl_free(text);
    return copy;
}

bool parseUrl(const std::string& text, Address& out) {
    CURLU* url = curl_url();
    if (!url) return false;
    // ws:// and wss:// are no schemes this libcurl need know.
    const bool parsed = curl_url_set(url, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    const std::string scheme = parsed ? urlPart(url, CURLUPART_SCHEME) : std::string();
    const std::string host = urlPart(url, CURLUPART_HOST);
    std::string port = urlPart(url, CURLUPART_PORT);
    std::string path = urlPart(url, CURLUPART_PATH);
    const std::string query = urlPart(url, CURLUPART_QUERY);
    curl_url_cleanup(url);

    bool tls;
    if (scheme == "http" || scheme == "ws")
        tls = false;
    else if (scheme == "https" || scheme == "wss")
        tls = true;
    else
        return false;
    if (host.empty()) return false;
    if (port.empty()) port = tls ? "443" : "80";
    out.nsp = path.empty() ? "/" : path;
    out.key = host + ":" + port + out.nsp;
    out.webSocketUrl = std::string(tls ? "wss://" : "ws://") + host + ":" + port +
                       "/socket.io/?EIO=4&transport=websocket" + (query.empty() ? "" : "&" + query);
    return true;
}

}  // namespace

SIOClient* SocketIO::connect(const std::string& url, std::unique_ptr<SIODelegate> delegate) {
    Address address;
    if (!delegate || !parseUrl(url, address)) return nullptr;
    Registry& r = registry();
    if (auto found = r.open.find(address.key); found != r.open.end()) return found->second;
    auto* client = new SIOClient(address.key, address.nsp, std::move(delegate));
    r.open.emplace(address.key, client);
    r.live.insert(client);
    client->start(address.webSocketUrl);
    return client;
}

std::size_t SocketIO::liveClientCount() { return registry().live.size(); }

SIOClient::SIOClient(std::string key, std::string nsp, std::unique_ptr<SocketIO::SIODelegate> delegate)
    : _key(std::move(key)), _namespace(std::move(nsp)), _delegate(std::move(delegate)) {}

SIOClient::~SIOClient() = default;

void SIOClient::start(const std::string& webSocketUrl) {
    _ws = std::make_unique<WebSocket>();
    // A URL it refuses ends in onError and onClose, as a failed connection.
    _ws->init(*this, webSocketUrl);
}

void SIOClient::retire() {
    auto& open = registry().open;
    if (auto found = open.find(_key); found != open.end() && found->second == this) open.erase(found);
}

void SIOClient::send(const std::string& text) { sendPacket(sio::messagePacket(_namespace, text)); }

void SIOClient::emit(const std::string& eventName, const std::string& payload) {
    sendPacket(sio::eventPacket(_namespace, eventName, payload));
}

void SIOClient::sendPacket(std::string packet) {
    if (_state == State::Opening)
        _pending.push_back(std::move(packet));
    else if (_state == State::Connected)
        _ws->send(packet);
}

void SIOClient::disconnect() {
    if (_state != State::Opening && _state != State::Connected) return;
    if (_state == State::Connected) _ws->send(sio::disconnectPacket(_namespace));
    closeTransport();
}

void SIOClient::closeTransport() {
    retire();
    _pending.clear();
    if (_state != State::Closed) _state = State::Closing;
    // Closes once what was queued has been written; onClose follows.
    _ws->close();
}

void SIOClient::onOpen(WebSocket*) {}

void SIOClient::onMessage(WebSocket*, const WebSocket::Data& data) {
    if (data.isBinary) return;
    const sio::Inbound in = sio::readFrame(std::string_view(data.bytes, data.len), _namespace);
    using Kind = sio::Inbound::Kind;
    // A delegate call runs script, which cannot release the client, but it
    // stays alive until this call is done all the same.
    retain();
    switch (in.kind) {
        case Kind::Open:
            if (_state == State::Opening) _ws->send(sio::connectPacket(_namespace));
            break;
        case Kind::Ping:
            _ws->send(in.reply);
            break;
        case Kind::TransportClose:
            closeTransport();
            break;
        case Kind::Connect:
            if (_state == State::Opening) {
                _state = State::Connected;
                std::vector<std::string> pending = std::move(_pending);
                _pending.clear();
                for (const std::string& packet : pending) _ws->send(packet);
                _delegate->onConnect(this);
            }
            break;
        case Kind::Disconnect:
            if (_state == State::Connected || _state == State::Opening) closeTransport();
            break;
        case Kind::Event:
            if (_state != State::Connected) break;
            if (in.name == "message")
                _delegate->onMessage(this, in.data);
            else
                _delegate->fireEventToScript(this, in.name, in.data);
            break;
        case Kind::ConnectError:
            if (_state != State::Opening) break;
            // Refused: this client is done.
            _errorReported = true;
            _delegate->onError(this, in.data);
            closeTransport();
            break;
        case Kind::Ignored:
            break;
    }
    release();
}

void SIOClient::onError(WebSocket*, const WebSocket::ErrorCode&) {
    if (_errorReported || _state == State::Closing) return;
    _errorReported = true;
    _delegate->onError(this, kTransportError);
}

void SIOClient::onClose(WebSocket*) {
    retire();
    _state = State::Closed;
    _pending.clear();
    _delegate->onClose(this);
    // The connection's end: the registry's reference goes, and with the last
    // one the client, its delegate and its connection.
    if (registry().live.erase(this)) release();
}

}  // namespace cocos2d::network
