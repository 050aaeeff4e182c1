#pragma once

#include <jsapi.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "base/Ref.h"
#include "host/script_holder.h"
#include "network/HttpRequest.h"

namespace cocos2d {
class Scheduler;
namespace network {
class HttpClient;
class HttpResponse;
}  // namespace network
}  // namespace cocos2d

// The native side of one script `XMLHttpRequest`: its request state, its
// seven callbacks and the last response. Scripts make it with `new`; it
// starts autoreleased and lives while a script retains it or a request of its
// is in flight (each request keeps it as its response target). The runtime's
// end (a restart) ends what its scripts started: the object stops, its time-out
// tick with it, a response still to come is ignored, and the references its
// scripts took go, as scheduled callbacks do.
class MinXmlHttpRequest : public cocos2d::Ref {
public:
    enum class ResponseType : int32_t { String = 0, ArrayBuffer = 1, Json = 4 };
    // The callback slots, in the order of their script names (kCallbackNames).
    enum Callback { LoadStart, Abort, Error, Load, LoadEnd, Timeout, ReadyStateChange, CallbackCount };
    static constexpr std::array<const char*, CallbackCount> kCallbackNames = {
        "onloadstart", "onabort", "onerror", "onload", "onloadend", "ontimeout", "onreadystatechange"};

    MinXmlHttpRequest();
    ~MinXmlHttpRequest() override;

    // The script methods. Each returns false only with an error pending, or
    // after ending the calling script (jsb::endScript).
    bool open(JSContext* cx, const JS::CallArgs& args);
    bool setRequestHeader(JSContext* cx, const JS::CallArgs& args);
    bool send(JSContext* cx, const JS::CallArgs& args);
    bool abort(JSContext* cx, const JS::CallArgs& args);
    bool getAllResponseHeaders(JSContext* cx, const JS::CallArgs& args);
    bool getResponseHeader(JSContext* cx, const JS::CallArgs& args);

    // The engine's side: a finished request, and the per-frame time-out tick.
    void onResponse(cocos2d::network::HttpClient* client, cocos2d::network::HttpResponse* response);
    void tickTimeout(float delta);

    // A callback slot's function, null when empty.
    JSObject* callback(Callback slot) const;
    // Stores `function` (null empties the slot).
    void setCallback(JSContext* cx, Callback slot, JSObject* function);

    // The property values scripts read and write.
    int32_t readyState() const { return _readyState; }
    int32_t status() const { return _status; }
    const std::string& statusText() const { return _statusText; }
    ResponseType responseType() const { return _responseType; }
    void setResponseType(ResponseType type) { _responseType = type; }
    bool withCredentials() const { return _withCredentials; }
    void setWithCredentials(bool on) { _withCredentials = on; }
    uint64_t timeout() const { return _timeout; }
    void setTimeout(uint64_t milliseconds) { _timeout = milliseconds; }
    bool errorFlag() const { return _errorFlag; }
    // The body of the last response, NUL bytes included.
    const std::string& responseData() const { return _responseData; }

    // Objects alive, and callback roots held, across all of them.
    static std::size_t liveCount() { return s_live; }
    static std::size_t callbackRootCount() { return s_callbackRoots; }

    // The references scripts hold (taken with retain and not released), as
    // the pairing counts them: kept here too, since the pairing is gone by
    // the time the runtime's end reaches this object.
    void noteScriptReferences(uint32_t count) { _scriptReferences = count; }

private:
    // The callback functions, rooted while the runtime that made them lives.
    // At the runtime's end they go, and the object ends its run.
    class CallbackSlots : public ScriptHolder {
    public:
        explicit CallbackSlots(MinXmlHttpRequest& owner) : _owner(owner) {}
        ~CallbackSlots() override { clearAll(); }
        JSObject* get(Callback slot) const { return _slots[slot] ? _slots[slot]->get() : nullptr; }
        void set(JSContext* cx, Callback slot, JSObject* function);
        void clear(Callback slot);

    private:
        void clearAll();
        void disarm() override;
        MinXmlHttpRequest& _owner;
        std::array<std::optional<JS::PersistentRootedObject>, CallbackCount> _slots;
    };

    // Stops the object and lets go of the scripts' references, the last of
    // which may delete it.
    void endRun();

    // Runs one callback: null `this`, no arguments, in the main global's
    // realm; what it throws is reported and the caller goes on.
    void notifyScript(Callback slot);
    void addRequestHeader(const std::string& name, const std::string& value);
    void parseHeaderLine(const std::string& line);
    void stopTimeoutTick();

    std::string _url;
    std::string _method;
    cocos2d::network::HttpRequest::Type _requestType = cocos2d::network::HttpRequest::Type::UNKNOWN;
    std::string _responseData;
    CallbackSlots _callbacks{*this};
    uint32_t _scriptReferences = 0;
    int32_t _readyState = 0;
    int32_t _status = 0;
    std::string _statusText;
    ResponseType _responseType = ResponseType::String;
    uint64_t _timeout = 0;
    float _elapsed = 0.0f;
    bool _isAsync = false;
    bool _withCredentials = true;
    bool _errorFlag = false;
    bool _aborted = false;
    std::unordered_map<std::string, std::string> _responseHeaders;
    std::unordered_map<std::string, std::string> _requestHeaders;
    cocos2d::Scheduler* _scheduler = nullptr;

    static inline std::size_t s_live = 0;
    static inline std::size_t s_callbackRoots = 0;
};

// Publishes the `XMLHttpRequest` constructor.
void js_MinXmlHttpRequest_register(JSContext* cx, JS::HandleObject global);
