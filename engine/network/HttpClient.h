#pragma once

#include <cstddef>
#include <memory>
#include <thread>
#include <unordered_map>

#include "network/HttpRequest.h"
#include "network/HttpResponse.h"

typedef void CURLM;
typedef void CURL;

namespace cocos2d::network {

// Sends HTTP requests (http and https only, redirects included) on one worker
// thread, many at a time, and hands each response to its request's target on
// the main thread, at a tick of the director's scheduler: never inside
// sendImmediate, never on the worker.
//
// Limits keep a request from tying anything up: a connect time-out, a time-out
// for the whole transfer, a cap on the bytes a response may bring (headers
// and body), and one on the bytes the responses of all requests hold at once,
// from their first byte to the end of their delivery. Passing one (the
// request whose bytes would pass the second fails), or a URL that is malformed or not http(s) (also as
// a redirect's target), or a request without a method, or a header line with a
// line break, ends the request as a network error (code -1); what was refused
// is never sent or read.
class HttpClient {
public:
    // The client; made on first use. Main thread only, as is every call.
    static HttpClient* getInstance();
    // Ends the client: requests in flight are cancelled and the worker joined;
    // responses not delivered yet are dropped, their targets never called.
    // The next getInstance makes a new client.
    static void destroyInstance();

    // Starts `request` now; its target is called with the response in a later
    // tick on the main thread. The request is retained until then.
    void sendImmediate(HttpRequest* request);

    // Seconds to wait for the connection (default 30).
    void setTimeoutForConnect(int seconds) { _connectTimeout = seconds; }
    int getTimeoutForConnect() const { return _connectTimeout; }
    // Seconds the whole transfer may take, connecting included (default 60).
    void setTimeoutForRead(int seconds) { _readTimeout = seconds; }
    int getTimeoutForRead() const { return _readTimeout; }
    // The most bytes a response may bring, headers and body together
    // (default 64 MiB).
    void setMaxResponseSize(std::size_t bytes) { _maxResponseSize = bytes; }
    std::size_t getMaxResponseSize() const { return _maxResponseSize; }
    // The most bytes the responses of all requests may hold at once (default
    // 256 MiB: four answers of the largest size side by side).
    void setMaxHeldBytes(std::size_t bytes) { _maxHeldBytes = bytes; }
    std::size_t getMaxHeldBytes() const { return _maxHeldBytes; }
    // The bytes they hold now.
    static std::size_t heldBytes();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    struct Transfer;
    struct Shared;

    HttpClient();
    ~HttpClient();

    // Hands a finished (or refused) transfer to the main thread.
    static void post(const std::shared_ptr<Shared>& shared, std::unique_ptr<Transfer> transfer);
    void deliver(Transfer& transfer);
    void work();

    int _connectTimeout = 30;
    int _readTimeout = 60;
    std::size_t _maxResponseSize = 64u << 20;
    std::size_t _maxHeldBytes = 256u << 20;

    std::shared_ptr<Shared> _shared;
    CURLM* _multi = nullptr;
    std::thread _worker;
    // The worker's transfers in flight; the main thread's once it is joined.
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> _active;
};

} // namespace cocos2d::network
