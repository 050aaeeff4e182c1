// The engine's HTTP client against the HTTP peer (tests/peers/http_peer.py),
// with its responses reaching their targets through the director's frames.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine_fixture.h"
#include "network/HttpClient.h"
#include "test_peers.h"

using namespace cocos2d;
using namespace cocos2d::network;
using namespace std::chrono_literals;
using Type = HttpRequest::Type;

namespace {

using test_peers::frame;
using test_peers::kSlowdown;

// A response target: keeps what its one response said, and where it came.
class HttpRecorder : public Ref {
public:
    void onResponse(HttpClient*, HttpResponse* response) {
        ++calls;
        succeeded = response->isSucceed();
        code = response->getResponseCode();
        header.assign(response->getResponseHeader()->begin(), response->getResponseHeader()->end());
        body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
        error = response->getErrorBuffer();
        thread = std::this_thread::get_id();
        inFrame = test_peers::insideFrame;
    }

    int calls = 0;
    bool succeeded = false;
    long code = 0;
    std::string header, body, error;
    std::thread::id thread;
    bool inFrame = false;
};

class HttpClientTest : public EngineTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(test_peers::port("http").empty()) << "the HTTP peer is not running (ctest starts it)";
        Director::getInstance()->startAnimation();
    }
    void TearDown() override {
        HttpClient::destroyInstance();
        for (HttpRecorder* r : recorders) r->release();
        EngineTest::TearDown();
    }

    static std::string http(const std::string& path) { return "http://127.0.0.1:" + test_peers::port("http") + path; }

    // A request whose response goes to a new HttpRecorder; the caller owns the
    // request.
    HttpRequest* makeRequest(Type type, const std::string& url, const std::string& body = "",
                             std::vector<std::string> headers = {}) {
        auto* recorder = new HttpRecorder();
        recorders.push_back(recorder);
        auto* request = new HttpRequest();
        request->setRequestType(type);
        request->setUrl(url);
        if (!body.empty()) request->setRequestData(body.data(), body.size());
        request->setHeaders(headers);
        request->setResponseCallback(recorder, httpresponse_selector(HttpRecorder::onResponse));
        return request;
    }
    static HttpRecorder& recorderOf(HttpRequest* request) { return *static_cast<HttpRecorder*>(request->getTarget()); }

    // Runs frames until `recorder` has its response (or a generous while).
    void framesUntilDelivered(const HttpRecorder& recorder) {
        auto deadline = std::chrono::steady_clock::now() + 20s * kSlowdown;
        while (recorder.calls == 0 && std::chrono::steady_clock::now() < deadline) {
            frame();
            std::this_thread::sleep_for(2ms);
        }
    }
    // Sends a request made as makeRequest does and waits for its response.
    const HttpRecorder& fetch(Type type, const std::string& url, const std::string& body = "",
                          std::vector<std::string> headers = {}) {
        HttpRequest* request = makeRequest(type, url, body, std::move(headers));
        HttpRecorder& recorder = recorderOf(request);
        HttpClient::getInstance()->sendImmediate(request);
        request->release();
        framesUntilDelivered(recorder);
        EXPECT_EQ(recorder.calls, 1) << url;
        return recorder;
    }

    std::vector<HttpRecorder*> recorders;
};

// HTTP answers, whatever their status, are responses: the status line and the
// headers come as raw bytes, the body byte for byte.
TEST_F(HttpClientTest, AnswersAreResponsesWithRawHeadersAndBody) {
    struct Case {
        const char* path;
        long code;
        std::string statusLine;
        std::string body;
        const char* header;
    };
    const Case cases[] = {
        {"/text", 200, "HTTP/1.1 200 OK\r\n", "hello", "Content-Type: text/plain; charset=utf-8\r\n"},
        {"/missing", 404, "HTTP/1.1 404 Not Found\r\n", "nf", "Content-Length: 2\r\n"},
        {"/err", 500, "HTTP/1.1 500 Internal Server Error\r\n", "err", "Content-Length: 3\r\n"},
        {"/data.json", 200, "HTTP/1.1 200 OK\r\n", "{\"n\":1}", "Content-Type: application/json\r\n"},
        {"/nul", 200, "HTTP/1.1 200 OK\r\n", std::string("ab\0cd", 5), "Content-Length: 5\r\n"},
    };
    for (const Case& c : cases) {
        const HttpRecorder& r = fetch(Type::GET, http(c.path));
        EXPECT_TRUE(r.succeeded) << c.path;
        EXPECT_EQ(r.code, c.code) << c.path;
        EXPECT_EQ(r.header.rfind(c.statusLine, 0), 0u) << c.path << ": " << r.header;
        EXPECT_NE(r.header.find(c.header), std::string::npos) << c.path << ": " << r.header;
        EXPECT_EQ(r.body, c.body) << c.path;
        EXPECT_EQ(r.error, "") << c.path;
    }
}

// The four methods, with the copied body (none for GET) and the header lines.
TEST_F(HttpClientTest, SendsEachMethodWithItsBodyAndHeaders) {
    struct Case {
        Type type;
        const char* body;
        const char* method;
        int length;
    };
    const Case cases[] = {
        {Type::GET, "ignored", "GET", 0}, {Type::POST, "abc", "POST", 3}, {Type::POST, "", "POST", 0},
        {Type::PUT, "abcd", "PUT", 4},    {Type::DELETE, "", "DELETE", 0}, {Type::DELETE, "xy", "DELETE", 2},
    };
    for (const Case& c : cases) {
        const HttpRecorder& r = fetch(c.type, http("/echo"), c.body, {"X-Quillomar: yes", "Accept: a,b"});
        EXPECT_EQ(r.code, 200) << c.method;
        EXPECT_NE(r.body.find(std::string("\"method\": \"") + c.method + "\""), std::string::npos) << r.body;
        EXPECT_NE(r.body.find("\"length\": " + std::to_string(c.length) + ","), std::string::npos) << r.body;
        EXPECT_NE(r.body.find("\"x-quillomar\": \"yes\""), std::string::npos) << r.body;
        EXPECT_NE(r.body.find("\"accept\": \"a,b\""), std::string::npos) << r.body;
    }
}

// A body set after sendImmediate is not what was sent: the request was copied.
TEST_F(HttpClientTest, SendsWhatTheRequestHeldWhenItWasHandedOver) {
    HttpRequest* request = makeRequest(Type::POST, http("/echo"), "abc");
    HttpClient::getInstance()->sendImmediate(request);
    request->setRequestData("abcdefgh", 8);
    request->setUrl(http("/missing"));
    request->release();
    const HttpRecorder& r = recorderOf(request);
    framesUntilDelivered(r);
    EXPECT_EQ(r.code, 200);
    EXPECT_NE(r.body.find("\"length\": 3,"), std::string::npos) << r.body;
}

// A redirect is followed; the header bytes hold each response's status line.
TEST_F(HttpClientTest, FollowsRedirectsKeepingEveryStatusLine) {
    const HttpRecorder& r = fetch(Type::GET, http("/redirect?to=/text"));
    EXPECT_TRUE(r.succeeded);
    EXPECT_EQ(r.code, 200);
    EXPECT_EQ(r.body, "hello");
    const std::size_t redirect = r.header.find("HTTP/1.1 302 Found\r\n");
    const std::size_t final = r.header.find("HTTP/1.1 200 OK\r\n");
    EXPECT_EQ(redirect, 0u) << r.header;
    EXPECT_NE(final, std::string::npos) << r.header;
    EXPECT_GT(final, redirect);
}

// What fails without an HTTP answer is a network error: code -1, no bytes,
// and a reason. Refused URLs and requests are never sent (or read).
TEST_F(HttpClientTest, FailuresWithoutAnAnswerAreNetworkErrors) {
    const std::string closed = "http://127.0.0.1:" + test_peers::port("closed");
    ASSERT_NE(test_peers::port("closed"), "");
    struct Case {
        const char* what;
        Type type;
        std::string url;
        std::vector<std::string> headers;
        const char* reason;  // part of the error text
    };
    const Case cases[] = {
        {"nothing listens", Type::GET, closed + "/text", {}, ""},
        {"empty URL", Type::GET, "", {}, "malformed URL"},
        {"no host", Type::GET, "http://", {}, "malformed URL"},
        {"no scheme", Type::GET, "127.0.0.1/text", {}, "malformed URL"},
        {"a file", Type::GET, "file:///etc/hostname", {}, "unsupported scheme: file"},
        {"ftp", Type::GET, "ftp://127.0.0.1:" + test_peers::port("closed") + "/x", {}, "unsupported scheme: ftp"},
        {"a redirect to a file", Type::GET, http("/redirect?to=file:///etc/hostname"), {}, ""},
        {"a redirect to ftp", Type::GET, http("/redirect?to=ftp://127.0.0.1/x"), {}, ""},
        {"no method", Type::UNKNOWN, http("/text"), {}, "the request has no method"},
        {"a header line with a line break", Type::GET, http("/echo"), {"X-A: 1\r\nX-B: 2"}, "line break"},
    };
    for (const Case& c : cases) {
        const HttpRecorder& r = fetch(c.type, c.url, "", c.headers);
        EXPECT_FALSE(r.succeeded) << c.what;
        EXPECT_EQ(r.code, -1) << c.what;
        EXPECT_EQ(r.header, "") << c.what;
        EXPECT_EQ(r.body, "") << c.what;
        EXPECT_NE(r.error, "") << c.what;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
    }
}

// A transfer that takes longer than the time-out ends as a network error.
TEST_F(HttpClientTest, ATransferOverTheTimeOutIsANetworkError) {
    HttpClient::getInstance()->setTimeoutForRead(1);
    auto start = std::chrono::steady_clock::now();
    const HttpRecorder& r = fetch(Type::GET, http("/slow?ms=8000"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 6s * kSlowdown);
    EXPECT_FALSE(r.succeeded);
    EXPECT_EQ(r.code, -1);
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
}

// The cap counts every byte of the response, headers and body: a response of
// exactly the cap passes, one byte more is a network error.
TEST_F(HttpClientTest, AResponseOverTheSizeCapIsANetworkError) {
    const HttpRecorder& full = fetch(Type::GET, http("/text"));
    ASSERT_TRUE(full.succeeded);
    const std::size_t size = full.header.size() + full.body.size();

    HttpClient::getInstance()->setMaxResponseSize(size);
    const HttpRecorder& atCap = fetch(Type::GET, http("/text"));
    EXPECT_TRUE(atCap.succeeded) << atCap.error;
    EXPECT_EQ(atCap.body, "hello");

    HttpClient::getInstance()->setMaxResponseSize(size - 1);
    const HttpRecorder& over = fetch(Type::GET, http("/text"));
    EXPECT_FALSE(over.succeeded);
    EXPECT_EQ(over.code, -1);
    EXPECT_EQ(over.body, "");
    EXPECT_EQ(over.error, "the response is larger than " + std::to_string(size - 1) + " bytes");

    // A body over the cap is refused as well, the headers having passed.
    HttpClient::getInstance()->setMaxResponseSize(full.header.size() + 2);
    const HttpRecorder& body = fetch(Type::GET, http("/text"));
    EXPECT_EQ(body.code, -1);
    EXPECT_NE(body.error.find("larger than"), std::string::npos) << body.error;
}

// Responses reach their targets on the main thread, inside a frame, never
// before one runs; the target stays retained until the request is gone.
TEST_F(HttpClientTest, DeliversOnTheMainThreadDuringAFrame) {
    HttpRequest* request = makeRequest(Type::GET, http("/text"));
    HttpRecorder& recorder = recorderOf(request);
    EXPECT_EQ(recorder.getReferenceCount(), 2u);
    HttpClient::getInstance()->sendImmediate(request);
    request->release();  // the client holds it now
    EXPECT_EQ(recorder.getReferenceCount(), 2u);

    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(recorder.calls, 0) << "delivered without a frame";
    framesUntilDelivered(recorder);
    ASSERT_EQ(recorder.calls, 1);
    EXPECT_EQ(recorder.thread, std::this_thread::get_id());
    EXPECT_TRUE(recorder.inFrame);
    // Delivered, the request is destroyed and lets go of its target.
    EXPECT_EQ(recorder.getReferenceCount(), 1u);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(recorder.calls, 1);
}

// Requests run side by side: a slow one holds up no other. Ending the client
// cancels what is in flight at once; its target is released, never called.
TEST_F(HttpClientTest, RequestsRunSideBySideAndEndingTheClientCancelsThem) {
    HttpRequest* slow = makeRequest(Type::GET, http("/slow?ms=20000"));
    HttpRecorder& slowRecorder = recorderOf(slow);
    HttpClient::getInstance()->sendImmediate(slow);
    slow->release();

    std::vector<HttpRecorder*> quick;
    for (int i = 0; i < 8; ++i) {
        HttpRequest* request = makeRequest(Type::GET, http("/text"));
        quick.push_back(&recorderOf(request));
        HttpClient::getInstance()->sendImmediate(request);
        request->release();
    }
    for (HttpRecorder* r : quick) {
        framesUntilDelivered(*r);
        EXPECT_EQ(r->code, 200);
    }
    EXPECT_EQ(slowRecorder.calls, 0);
    EXPECT_EQ(slowRecorder.getReferenceCount(), 2u);

    auto start = std::chrono::steady_clock::now();
    HttpClient::destroyInstance();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s * kSlowdown);
    EXPECT_EQ(slowRecorder.getReferenceCount(), 1u);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(slowRecorder.calls, 0);
}

// A response that came in but was not delivered yet is dropped with the
// client: its queued delivery finds nothing.
TEST_F(HttpClientTest, AResponseWaitingForItsFrameIsDroppedWithTheClient) {
    HttpRequest* request = makeRequest(Type::GET, http("/text"));
    HttpRecorder& recorder = recorderOf(request);
    HttpClient::getInstance()->sendImmediate(request);
    request->release();
    std::this_thread::sleep_for(500ms * kSlowdown);
    HttpClient::destroyInstance();
    EXPECT_EQ(recorder.getReferenceCount(), 1u);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(recorder.calls, 0);
    // The next client works as the first did.
    EXPECT_EQ(fetch(Type::GET, http("/text")).code, 200);
}

// The director's reset (a restart, or the end) ends the client too.
TEST_F(HttpClientTest, TheDirectorsResetCancelsRequestsInFlight) {
    HttpRequest* request = makeRequest(Type::GET, http("/slow?ms=20000"));
    HttpRecorder& recorder = recorderOf(request);
    HttpClient::getInstance()->sendImmediate(request);
    request->release();
    frame();
    Director::getInstance()->restart();
    frame();
    EXPECT_EQ(recorder.getReferenceCount(), 1u);
    EXPECT_EQ(recorder.calls, 0);
}

}  // namespace
