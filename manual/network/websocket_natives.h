#pragma once

#include <jsapi.h>

#include <cstddef>
#include <memory>

#include "host/script_holder.h"
#include "network/WebSocket.h"

// The adapter between one engine connection and its script `WebSocket`
// object: turns the engine's delegate calls into calls of the object's
// "onopen", "onmessage", "onerror" and "onclose". It owns the connection.
// The script object is found through the connection's pairing at every
// call, never kept: after a moving collection it is elsewhere.
//
// It lives until its connection has closed ("onclose" has returned) or the
// runtime shuts down, which closes the connection and frees both, so no call
// reaches the next runtime.
class JSB_WebSocketDelegate : public cocos2d::network::WebSocket::Delegate, public ScriptHolder {
public:
    JSB_WebSocketDelegate();
    ~JSB_WebSocketDelegate() override;

    cocos2d::network::WebSocket* connection() const { return _connection.get(); }

    void onOpen(cocos2d::network::WebSocket* ws) override;
    void onMessage(cocos2d::network::WebSocket* ws, const cocos2d::network::WebSocket::Data& data) override;
    void onClose(cocos2d::network::WebSocket* ws) override;
    void onError(cocos2d::network::WebSocket* ws, const cocos2d::network::WebSocket::ErrorCode& error) override;

    // Adapters alive across the process.
    static std::size_t liveCount() { return s_live; }

private:
    void disarm() override;

    std::unique_ptr<cocos2d::network::WebSocket> _connection;
    static inline std::size_t s_live = 0;
};

// Publishes the `WebSocket` constructor.
void js_cocos2dx_extension_WebSocket_register(JSContext* cx, JS::HandleObject global);
