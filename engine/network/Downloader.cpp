#include "network/Downloader.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "2d/Director.h"
#include "base/Scheduler.h"
#include "network/CurlSetup.h"

namespace cocos2d::network {

namespace {

Downloader::Limits s_defaultLimits;
// What the data tasks of every downloader hold in memory, from their first
// byte until they are delivered and let go.
curl_setup::HeldBytes s_downloadsHeld;
// The live downloaders, for cancelAll. Main thread only.
std::vector<Downloader*> s_live;

} // namespace

// One task from its creation to its delivery. Made on the main thread; while
// it is in flight the worker alone touches its transfer state, and the
// progress counters are shared through atomics.
struct Downloader::Transfer : std::enable_shared_from_this<Transfer> {
    std::shared_ptr<DownloadTask> task = std::make_shared<DownloadTask>();
    std::weak_ptr<Shared> shared;

    CURLU* url = nullptr;
    CURL* easy = nullptr;
    char curlError[CURL_ERROR_SIZE] = {};

    // Where the bytes go: memory, or the ".part" file beside the task's path.
    bool toFile = false;
    std::string partPath;
    std::FILE* file = nullptr;
    std::vector<unsigned char> data;

    std::size_t cap = 0;
    std::size_t heldCap = 0;
    curl_setup::HeldShare held{s_downloadsHeld};
    bool overCap = false;
    bool overHeldCap = false;
    bool writeFailed = false;
    std::atomic<int64_t> received{0};
    std::atomic<int64_t> expected{-1};
    std::atomic<bool> progressQueued{false};
    int64_t reported = 0;  // main thread: the bytes reported so far
    bool finished = false;  // main thread: its end was delivered

    // The end: success, or the codes and text of the failure.
    int errorCode = DownloadTask::ERROR_NO_ERROR;
    int errorCodeInternal = 0;
    std::string error;

    ~Transfer() {
        releaseCurl();
        closeFile();
        // A transfer that did not complete leaves no file.
        if (!partPath.empty()) {
            std::error_code ignored;
            std::filesystem::remove(partPath, ignored);
        }
    }
    void releaseCurl() {
        curl_easy_cleanup(easy);
        curl_url_cleanup(url);
        easy = nullptr;
        url = nullptr;
    }
    void closeFile() {
        if (file && std::fclose(file) != 0) writeFailed = true;
        file = nullptr;
    }
    void fail(int code, int internal, std::string why) {
        errorCode = code;
        errorCodeInternal = internal;
        error = std::move(why);
        data = {};
        held.release();
    }

    static std::size_t onData(char* bytes, std::size_t size, std::size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const std::size_t n = size * count;
        const int64_t now = t->received.load(std::memory_order_relaxed) + static_cast<int64_t>(n);
        if (static_cast<std::size_t>(now) > t->cap) {
            t->overCap = true;
            return 0;
        }
        if (t->toFile) {
            if (std::fwrite(bytes, 1, n, t->file) != n) {
                t->writeFailed = true;
                return 0;
            }
        } else {
            if (!t->held.take(n, t->heldCap)) {
                t->overHeldCap = true;
                return 0;
            }
            t->data.insert(t->data.end(), bytes, bytes + n);
        }
        if (t->expected.load(std::memory_order_relaxed) < 0) {
            curl_off_t length = -1;
            if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
                t->expected.store(length, std::memory_order_relaxed);
        }
        t->received.store(now, std::memory_order_relaxed);
        if (!t->progressQueued.exchange(true)) {
            if (std::shared_ptr<Shared> shared = t->shared.lock()) postProgress(shared, t->shared_from_this());
        }
        return n;
    }

    // On the worker, once libcurl is done with it.
    void finish(CURLcode result) {
        closeFile();
        if (result == CURLE_OK && !writeFailed) {
            if (toFile) {
                std::error_code moved;
                std::filesystem::rename(partPath, task->storagePath, moved);
                if (moved) return fail(DownloadTask::ERROR_FILE_OP_FAILED, 0, "cannot move the file into place: " + moved.message());
                partPath.clear();
            }
            return;
        }
        if (writeFailed) return fail(DownloadTask::ERROR_FILE_OP_FAILED, result, "cannot write the file");
        if (overHeldCap)
            return fail(DownloadTask::ERROR_IMPL_INTERNAL, result,
                        "the downloads in memory would hold more than " + std::to_string(heldCap) + " bytes");
        if (overCap || result == CURLE_FILESIZE_EXCEEDED)
            return fail(DownloadTask::ERROR_IMPL_INTERNAL, result, "the download is larger than " + std::to_string(cap) + " bytes");
        fail(DownloadTask::ERROR_IMPL_INTERNAL, result, curlError[0] ? curlError : curl_easy_strerror(result));
    }
};

// What the main thread and the worker share, under the mutex. Deliveries
// queued on the scheduler reach the downloader through a weak pointer: once
// it is gone or cancelled they find nothing to deliver.
struct Downloader::Shared {
    std::mutex mutex;
    bool stop = false;
    std::vector<std::shared_ptr<Transfer>> incoming;
    Downloader* owner;
    Scheduler* scheduler;

    Shared(Downloader* owner, Scheduler* scheduler) : owner(owner), scheduler(scheduler) { scheduler->retain(); }
    ~Shared() { scheduler->release(); }
};

void Downloader::setDefaultLimits(const Limits& limits) { s_defaultLimits = limits; }
Downloader::Limits Downloader::defaultLimits() { return s_defaultLimits; }
std::size_t Downloader::heldBytes() { return s_downloadsHeld.held(); }

Downloader::Downloader() : Downloader(s_defaultLimits) {}

Downloader::Downloader(const Limits& limits) : _limits(limits) {
    curl_setup::initOnce();
    s_live.push_back(this);
}

Downloader::~Downloader() {
    stopWorker();
    curl_multi_cleanup(_multi);
    s_live.erase(std::remove(s_live.begin(), s_live.end(), this), s_live.end());
}

void Downloader::cancelAll() {
    const std::vector<Downloader*> live = s_live;
    for (Downloader* downloader : live) {
        // Dropping one downloader's callbacks may destroy another.
        if (std::find(s_live.begin(), s_live.end(), downloader) != s_live.end()) downloader->cancel();
    }
}

void Downloader::cancel() {
    stopWorker();
    // The callbacks may hold what owns this downloader: they go last, and
    // nothing here touches it after them.
    auto dataSuccess = std::move(onDataTaskSuccess);
    auto fileSuccess = std::move(onFileTaskSuccess);
    auto progress = std::move(onTaskProgress);
    auto error = std::move(onTaskError);
    onDataTaskSuccess = nullptr;
    onFileTaskSuccess = nullptr;
    onTaskProgress = nullptr;
    onTaskError = nullptr;
}

void Downloader::stopWorker() {
    curl_setup::stopTransfers(_worker, _shared, _multi);
    // The worker has let go of its transfers; they go here, undelivered,
    // their partial files with them.
    _active.clear();
    _shared.reset();
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadDataTask(const std::string& srcUrl,
                                                                      const std::string& identifier) {
    auto transfer = std::make_shared<Transfer>();
    transfer->task->requestURL = srcUrl;
    transfer->task->identifier = identifier;
    return start(std::move(transfer));
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& srcUrl,
                                                                      const std::string& storagePath,
                                                                      const std::string& identifier) {
    auto transfer = std::make_shared<Transfer>();
    transfer->task->requestURL = srcUrl;
    transfer->task->identifier = identifier;
    transfer->task->storagePath = storagePath;
    transfer->toFile = true;
    return start(std::move(transfer));
}

std::shared_ptr<const DownloadTask> Downloader::start(std::shared_ptr<Transfer> transfer) {
    if (!_shared) _shared = std::make_shared<Shared>(this, Director::getInstance()->getScheduler());
    Transfer& t = *transfer;
    t.shared = _shared;
    t.cap = _limits.maxBytes;
    t.heldCap = _limits.maxHeldBytes;
    std::shared_ptr<const DownloadTask> task = t.task;

    auto refuse = [&](int code, int internal, std::string why) {
        t.fail(code, internal, std::move(why));
        t.releaseCurl();
        post(_shared, transfer);
        return task;
    };

    t.url = curl_url();
    if (!t.url) return refuse(DownloadTask::ERROR_IMPL_INTERNAL, CURLE_OUT_OF_MEMORY, "out of memory");
    if (std::string why = curl_setup::checkWebUrl(t.url, t.task->requestURL.c_str()); !why.empty()) {
        const bool scheme = why.rfind("unsupported scheme", 0) == 0;
        return refuse(DownloadTask::ERROR_INVALID_PARAMS, scheme ? CURLE_UNSUPPORTED_PROTOCOL : CURLE_URL_MALFORMAT, why);
    }
    if (t.toFile) {
        if (t.task->storagePath.empty()) return refuse(DownloadTask::ERROR_INVALID_PARAMS, 0, "no file path");
        const std::filesystem::path target(t.task->storagePath);
        std::error_code made;
        if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), made);
        t.partPath = t.task->storagePath + ".part";
        t.file = made ? nullptr : std::fopen(t.partPath.c_str(), "wb");
        if (!t.file) {
            t.partPath.clear();
            return refuse(DownloadTask::ERROR_FILE_OP_FAILED, 0, "cannot open " + t.task->storagePath + " for writing");
        }
    }

    t.easy = curl_easy_init();
    if (!t.easy) return refuse(DownloadTask::ERROR_IMPL_INTERNAL, CURLE_OUT_OF_MEMORY, "out of memory");
    curl_setup::applyCommonOptions(t.easy, t.url, _limits.connectTimeoutMs, _limits.totalTimeoutMs, t.cap,
                                   t.curlError);
    curl_easy_setopt(t.easy, CURLOPT_HTTPGET, 1L);
    // An error status is no download.
    curl_easy_setopt(t.easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, &Transfer::onData);
    curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);

    if (!_multi) _multi = curl_multi_init();
    if (!_multi) return refuse(DownloadTask::ERROR_IMPL_INTERNAL, CURLE_OUT_OF_MEMORY, "out of memory");
    curl_setup::queueTransfer(_worker, _shared, _multi, std::move(transfer), [this] { work(); });
    return task;
}

void Downloader::post(const std::shared_ptr<Shared>& shared, const std::shared_ptr<Transfer>& transfer) {
    shared->scheduler->performFunctionInCocosThread([weak = std::weak_ptr<Shared>(shared), transfer] {
        if (std::shared_ptr<Shared> alive = weak.lock()) alive->owner->deliver(*transfer);
    });
}

void Downloader::postProgress(const std::shared_ptr<Shared>& shared, const std::shared_ptr<Transfer>& transfer) {
    shared->scheduler->performFunctionInCocosThread([weak = std::weak_ptr<Shared>(shared), transfer] {
        if (std::shared_ptr<Shared> alive = weak.lock()) alive->owner->deliverProgress(*transfer);
    });
}

void Downloader::deliverProgress(Transfer& t) {
    t.progressQueued.store(false);
    if (t.finished) return;
    const int64_t received = t.received.load(std::memory_order_relaxed);
    const int64_t delta = received - t.reported;
    if (delta <= 0 || !onTaskProgress) return;
    t.reported = received;
    // A copy: the callback may destroy this downloader.
    auto progress = onTaskProgress;
    progress(*t.task, delta, received, t.expected.load(std::memory_order_relaxed));
}

void Downloader::deliver(Transfer& t) {
    // The last progress first, so that a listener sees every byte counted.
    deliverProgress(t);
    t.finished = true;
    if (t.errorCode != DownloadTask::ERROR_NO_ERROR) {
        if (auto error = onTaskError) error(*t.task, t.errorCode, t.errorCodeInternal, t.error);
    } else if (t.toFile) {
        if (auto success = onFileTaskSuccess) success(*t.task);
    } else if (auto success = onDataTaskSuccess) {
        success(*t.task, t.data);
    }
}

void Downloader::work() {
    std::shared_ptr<Shared> shared = _shared;
    curl_setup::runTransfers(_multi, *shared, _active, [&](std::shared_ptr<Transfer> t) { post(shared, t); });
    // Cancelled: the main thread lets go of the unfinished transfers once
    // this thread is joined.
    std::lock_guard lock(shared->mutex);
    shared->incoming.clear();
}

} // namespace cocos2d::network
