#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "network/HttpRequest.h"

namespace cocos2d::network {

// The outcome of one request, made on the main thread when it is delivered.
// It holds its request (retained) for as long as it lives.
class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return _request; }

    // Whether an HTTP answer came in full, whatever its status (a 404 is a
    // response). False for a network error: no connection, a time-out, a
    // response over the size cap, a refused URL or request.
    bool isSucceed() const { return _succeed; }
    // The final status code, or -1 when no HTTP answer came.
    long getResponseCode() const { return _responseCode; }
    // Every header byte received, status lines included: with redirects, the
    // header block of each response in turn. Empty for a network error.
    std::vector<char>* getResponseHeader() { return &_responseHeader; }
    // The body bytes, NUL bytes included. Empty for a network error.
    std::vector<char>* getResponseData() { return &_responseData; }
    // What went wrong, for a network error; empty otherwise.
    const char* getErrorBuffer() const { return _errorBuffer.c_str(); }

    void setSucceed(bool succeed) { _succeed = succeed; }
    void setResponseCode(long code) { _responseCode = code; }
    void setResponseHeader(std::vector<char> header) { _responseHeader = std::move(header); }
    void setResponseData(std::vector<char> data) { _responseData = std::move(data); }
    void setErrorBuffer(const std::string& text) { _errorBuffer = text; }

private:
    HttpRequest* _request;
    bool _succeed = false;
    long _responseCode = -1;
    std::vector<char> _responseHeader;
    std::vector<char> _responseData;
    std::string _errorBuffer;
};

} // namespace cocos2d::network
