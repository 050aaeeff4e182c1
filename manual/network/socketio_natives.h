#pragma once

#include <jsapi.h>

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "bridge/function_wrapper.h"
#include "host/script_holder.h"
#include "network/SocketIO.h"

// The adapter between one engine Socket.IO client and the script handlers
// registered with "on": each engine notification becomes a call of the
// handler of its event name ("connect", "message", "disconnect", "error" or
// the event's own name), with `this` the client's script object and the data
// text (null when empty) as its one argument.
//
// The client that takes it owns it, and frees it, with every handler, when
// the client goes. At runtime shutdown its client is disconnected (so the
// next runtime connects anew) and its handlers are disarmed.
class JSB_SocketIODelegate : public cocos2d::network::SocketIO::SIODelegate, public ScriptHolder {
public:
    JSB_SocketIODelegate();
    ~JSB_SocketIODelegate() override;

    void onConnect(cocos2d::network::SIOClient* client) override;
    void onMessage(cocos2d::network::SIOClient* client, const std::string& data) override;
    void onClose(cocos2d::network::SIOClient* client) override;
    void onError(cocos2d::network::SIOClient* client, const std::string& data) override;
    void fireEventToScript(cocos2d::network::SIOClient* client, const std::string& eventName,
                           const std::string& data) override;

    // Replaces (and lets go of) the handler of `eventName`.
    void setEventHandler(const std::string& eventName, std::shared_ptr<JSFunctionWrapper> handler);
    // The client that owns this delegate.
    void setClient(cocos2d::network::SIOClient* client) { _client = client; }

    // Adapters alive across the process.
    static std::size_t liveCount() { return s_live; }

private:
    void disarm() override;

    cocos2d::network::SIOClient* _client = nullptr;
    std::unordered_map<std::string, std::shared_ptr<JSFunctionWrapper>> _eventHandlers;
    static inline std::size_t s_live = 0;
};

// Publishes the `SocketIO` constructor, its statics and the client methods.
void js_cocos2dx_SocketIO_register(JSContext* cx, JS::HandleObject global);
