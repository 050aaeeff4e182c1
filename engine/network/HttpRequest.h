#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace cocos2d::network {

class HttpClient;
class HttpResponse;

// The member of a response target that a finished request calls.
using SEL_HttpResponse = void (Ref::*)(HttpClient* client, HttpResponse* response);
#define httpresponse_selector(_SELECTOR) static_cast<cocos2d::network::SEL_HttpResponse>(&_SELECTOR)

// One HTTP request: what to send, and whom to tell when it is done. The
// client copies what it sends when the request is handed to it, so a request
// may be changed or reused afterwards without touching the one in flight.
class HttpRequest : public Ref {
public:
    // UNKNOWN has no method text: the client refuses it.
    enum class Type { GET, POST, PUT, DELETE, UNKNOWN };

    HttpRequest() = default;
    ~HttpRequest() override;

    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }

    void setUrl(const std::string& url) { _url = url; }
    const char* getUrl() const { return _url.c_str(); }

    // The body, copied. Sent with POST, PUT and DELETE; a GET sends none.
    void setRequestData(const char* buffer, std::size_t length);
    char* getRequestData() { return _data.data(); }
    std::size_t getRequestDataSize() const { return _data.size(); }

    // Header lines, each "Name: value".
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    const std::vector<std::string>& getHeaders() const { return _headers; }

    void setTag(const std::string& tag) { _tag = tag; }
    const char* getTag() const { return _tag.c_str(); }
    void setUserData(void* userData) { _userData = userData; }
    void* getUserData() const { return _userData; }

    // The object and member to call with the response, on the main thread.
    // The target is retained until the request is destroyed (or given
    // another target), so it outlives a request in flight.
    void setResponseCallback(Ref* target, SEL_HttpResponse selector);
    Ref* getTarget() const { return _target; }
    SEL_HttpResponse getSelector() const { return _selector; }

private:
    Type _type = Type::UNKNOWN;
    std::string _url;
    std::vector<char> _data;
    std::vector<std::string> _headers;
    std::string _tag;
    void* _userData = nullptr;
    Ref* _target = nullptr;
    SEL_HttpResponse _selector = nullptr;
};

} // namespace cocos2d::network
