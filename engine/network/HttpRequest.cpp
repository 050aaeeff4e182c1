/*
 * Chains ownership by reference counts: a response retains its request, which retains its target.
 */
#include "network/HttpRequest.h"

#include "network/HttpResponse.h"

namespace cocos2d::network {

HttpRequest::~HttpRequest() { safeRelease(_target); }

void HttpRequest::setRequestData(const char* buffer, std::size_t length) {
    // A null buffer empties the body whatever `length` says; a DELETE then goes out without one.
    if (buffer)
        _data.assign(buffer, buffer + length);
    else
        _data.clear();
}

void HttpRequest::setResponseCallback(Ref* target, SEL_HttpResponse selector) {
    retainAssign(_target, target);
    _selector = selector;
}

HttpResponse::HttpResponse(HttpRequest* request) : _request(request) {
    // Balanced by the destructor's release; a null request is accepted.
    if (_request) _request->retain();
}

HttpResponse::~HttpResponse() { safeRelease(_request); }

} // namespace cocos2d::network
