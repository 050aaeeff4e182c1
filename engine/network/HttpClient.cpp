#include "network/HttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <string>
#include <vector>

#include "2d/Director.h"
#include "base/Scheduler.h"
#include "network/CurlSetup.h"

namespace cocos2d::network {

namespace {

HttpClient* s_client = nullptr;

// What the responses of all requests hold, from their first byte to the end
// of their delivery.
curl_setup::HeldBytes s_responsesHeld;

const char* const kMethods[] = {"GET", "POST", "PUT", "DELETE"};

} // namespace

// One request from sendImmediate to its delivery. Made and destroyed on the
// main thread; between the two the worker alone touches it.
struct HttpClient::Transfer {
    HttpRequest* request;  // retained
    Scheduler* scheduler;  // retained: the delivery goes through it

    // What is sent, copied from the request.
    std::string body;
    curl_slist* headerLines = nullptr;
    CURLU* url = nullptr;
    CURL* easy = nullptr;

    // What came back.
    std::size_t cap = 0;
    std::size_t heldCap = 0;
    std::size_t received = 0;
    curl_setup::HeldShare held{s_responsesHeld};
    bool overCap = false;
    bool overHeldCap = false;
    bool succeeded = false;
    long code = -1;
    std::vector<char> header;
    std::vector<char> data;
    std::string error;
    char curlError[CURL_ERROR_SIZE] = {};

    Transfer(HttpRequest* request, Scheduler* scheduler) : request(request), scheduler(scheduler) {
        request->retain();
        scheduler->retain();
    }
    ~Transfer() {
        releaseCurl();
        request->release();
        scheduler->release();
    }
    // Frees what libcurl made for the transfer (once it is out of the multi
    // handle).
    void releaseCurl() {
        curl_easy_cleanup(easy);
        curl_url_cleanup(url);
        curl_slist_free_all(headerLines);
        easy = nullptr;
        url = nullptr;
        headerLines = nullptr;
    }

    // Counts `bytes` more against the caps; false once one is passed.
    bool take(std::size_t bytes) {
        received += bytes;
        overCap = received > cap;
        if (overCap) return false;
        overHeldCap = !held.take(bytes, heldCap);
        return !overHeldCap;
    }
    static std::size_t onHeader(char* bytes, std::size_t size, std::size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const std::size_t n = size * count;
        if (!t->take(n)) return 0;
        t->header.insert(t->header.end(), bytes, bytes + n);
        return n;
    }
    static std::size_t onData(char* bytes, std::size_t size, std::size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const std::size_t n = size * count;
        if (!t->take(n)) return 0;
        t->data.insert(t->data.end(), bytes, bytes + n);
        return n;
    }

    void fail(std::string why) {
        succeeded = false;
        code = -1;
        error = std::move(why);
        // Part of an answer is no answer.
        header = {};
        data = {};
        held.release();
    }
    void finish(CURLcode result) {
        if (result == CURLE_OK) {
            succeeded = true;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        } else if (overHeldCap) {
            fail("the responses in flight would hold more than " + std::to_string(heldCap) + " bytes");
        } else if (overCap || result == CURLE_FILESIZE_EXCEEDED) {
            fail("the response is larger than " + std::to_string(cap) + " bytes");
        } else {
            fail(curlError[0] ? curlError : curl_easy_strerror(result));
        }
    }
};

// What the main thread and the worker share, under the mutex. Deliveries
// queued on a scheduler reach it through a weak pointer: once the client is
// gone they find nothing to deliver.
struct HttpClient::Shared {
    std::mutex mutex;
    bool stop = false;
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::vector<std::unique_ptr<Transfer>> done;
    HttpClient* client;

    explicit Shared(HttpClient* client) : client(client) {}
    std::unique_ptr<Transfer> takeDone(Transfer* transfer) {
        std::lock_guard lock(mutex);
        for (auto it = done.begin(); it != done.end(); ++it) {
            if (it->get() != transfer) continue;
            std::unique_ptr<Transfer> taken = std::move(*it);
            done.erase(it);
            return taken;
        }
        return nullptr;
    }
};

std::size_t HttpClient::heldBytes() { return s_responsesHeld.held(); }

HttpClient* HttpClient::getInstance() {
    if (!s_client) s_client = new HttpClient();
    return s_client;
}

void HttpClient::destroyInstance() {
    HttpClient* client = s_client;
    s_client = nullptr;
    delete client;
}

HttpClient::HttpClient() : _shared(std::make_shared<Shared>(this)) {
    curl_setup::initOnce();
}

HttpClient::~HttpClient() {
    curl_setup::stopTransfers(_worker, _shared, _multi);
    // The worker has let go of its transfers; what they hold goes here, on
    // the main thread, undelivered.
    _active.clear();
    _shared->incoming.clear();
    _shared->done.clear();
    _shared.reset();
    curl_multi_cleanup(_multi);
}

void HttpClient::sendImmediate(HttpRequest* request) {
    if (!request) return;
    auto transfer = std::make_unique<Transfer>(request, Director::getInstance()->getScheduler());
    Transfer& t = *transfer;
    t.cap = _maxResponseSize;
    t.heldCap = _maxHeldBytes;

    auto refuse = [&](std::string why) {
        t.fail(std::move(why));
        t.releaseCurl();
        post(_shared, std::move(transfer));
    };
    const int type = static_cast<int>(request->getRequestType());
    if (type < 0 || type > 3) return refuse("the request has no method");

    t.url = curl_url();
    if (!t.url) return refuse("out of memory");
    if (std::string why = curl_setup::checkWebUrl(t.url, request->getUrl()); !why.empty()) return refuse(why);

    for (const std::string& line : request->getHeaders()) {
        // A line break would start a header (or a body) of its own.
        if (line.find_first_of("\r\n") != std::string::npos) return refuse("a header line holds a line break");
        curl_slist* appended = curl_slist_append(t.headerLines, line.c_str());
        if (!appended) return refuse("out of memory");
        t.headerLines = appended;
    }

    t.easy = curl_easy_init();
    if (!t.easy) return refuse("out of memory");
    CURL* easy = t.easy;
    curl_setup::applyCommonOptions(easy, t.url, static_cast<long>(_connectTimeout) * 1000,
                                   static_cast<long>(_readTimeout) * 1000, t.cap, t.curlError);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    if (t.headerLines) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headerLines);

    const auto method = request->getRequestType();
    if (method == HttpRequest::Type::GET) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        if (method != HttpRequest::Type::POST) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, kMethods[type]);
        t.body.assign(request->getRequestData(), request->getRequestDataSize());
        if (method != HttpRequest::Type::DELETE || !t.body.empty()) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body.data());
        }
    }

    if (!_multi) _multi = curl_multi_init();
    if (!_multi) return refuse("out of memory");
    curl_setup::queueTransfer(_worker, _shared, _multi, std::move(transfer), [this] { work(); });
}

void HttpClient::post(const std::shared_ptr<Shared>& shared, std::unique_ptr<Transfer> transfer) {
    Transfer* t = transfer.get();
    Scheduler* scheduler = t->scheduler;
    {
        std::lock_guard lock(shared->mutex);
        shared->done.push_back(std::move(transfer));
    }
    scheduler->performFunctionInCocosThread([weak = std::weak_ptr<Shared>(shared), t] {
        std::shared_ptr<Shared> alive = weak.lock();
        if (!alive) return;
        if (std::unique_ptr<Transfer> taken = alive->takeDone(t)) alive->client->deliver(*taken);
    });
}

void HttpClient::deliver(Transfer& t) {
    auto* response = new HttpResponse(t.request);
    response->setSucceed(t.succeeded);
    response->setResponseCode(t.code);
    response->setResponseHeader(std::move(t.header));
    response->setResponseData(std::move(t.data));
    response->setErrorBuffer(t.error);
    HttpRequest* request = t.request;
    if (Ref* target = request->getTarget(); target && request->getSelector()) (target->*request->getSelector())(this, response);
    response->release();
}

void HttpClient::work() {
    // Cancelled: the main thread releases the unfinished requests once this
    // thread is joined.
    curl_setup::runTransfers(_multi, *_shared, _active, [this](std::unique_ptr<Transfer> t) { post(_shared, std::move(t)); });
}

} // namespace cocos2d::network
