#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

typedef void CURLM;
typedef void CURL;

namespace cocos2d::network {

// One download: its URL, the caller's identifier, and for a file task the
// path the file ends up at.
struct DownloadTask {
    // The error codes of onTaskError (the transfer library's own code comes
    // with them).
    static constexpr int ERROR_NO_ERROR = 0;
    static constexpr int ERROR_INVALID_PARAMS = -1;  // refused before anything was sent
    static constexpr int ERROR_FILE_OP_FAILED = -2;  // the file could not be written or moved
    static constexpr int ERROR_IMPL_INTERNAL = -3;   // the transfer failed (the library's code says how)

    std::string identifier;
    std::string requestURL;
    std::string storagePath;
};

// Downloads into memory (data tasks) or into files (file tasks), many at a
// time, on one worker thread of its own (started by the first task), on the
// HTTP client's set-up: http and https only, also for redirects; a
// connection time-out, a time-out for the whole transfer, a byte cap, and a
// cap on the bytes all data tasks hold in memory at once; an HTTP status of
// 400 or more is a failure.
//
// Every callback is called on the main thread, at a tick of the director's
// scheduler: never inside createDownload...Task, never on the worker.
// Progress comes at most once per task per tick, always before the task's
// success or error, which comes once. A file task writes to the path with
// ".part" appended and moves it into place when the download is complete;
// a failed one leaves no file.
//
// Main thread only. A downloader may be destroyed from its own callback.
// Destroying it, or cancelAll, cancels its transfers: nothing of them is
// called any more and their partial files are removed.
class Downloader {
public:
    struct Limits {
        long connectTimeoutMs = 30'000;
        long totalTimeoutMs = 600'000;
        std::size_t maxBytes = std::size_t(256) << 20;
        // The most bytes the data tasks of all downloaders may hold in memory
        // at once (two downloads of the largest size): the task whose bytes
        // would pass it fails.
        std::size_t maxHeldBytes = std::size_t(512) << 20;
    };
    // The limits of downloaders made without their own (for the tests).
    static void setDefaultLimits(const Limits& limits);
    static Limits defaultLimits();
    // The bytes the data tasks of all downloaders hold in memory now.
    static std::size_t heldBytes();

    Downloader();
    explicit Downloader(const Limits& limits);
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    std::function<void(const DownloadTask& task, std::vector<unsigned char>& data)> onDataTaskSuccess;
    std::function<void(const DownloadTask& task)> onFileTaskSuccess;
    // Bytes since the last report, bytes so far, and the bytes announced (-1
    // when the server announced none).
    std::function<void(const DownloadTask& task, int64_t bytesReceived, int64_t totalBytesReceived,
                       int64_t totalBytesExpected)>
        onTaskProgress;
    // The code (DownloadTask::ERROR_...), the transfer library's code (0
    // when it played no part) and what went wrong.
    std::function<void(const DownloadTask& task, int errorCode, int errorCodeInternal, const std::string& errorStr)>
        onTaskError;

    std::shared_ptr<const DownloadTask> createDownloadDataTask(const std::string& srcUrl,
                                                               const std::string& identifier = "");
    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& srcUrl,
                                                               const std::string& storagePath,
                                                               const std::string& identifier = "");

    // Cancels the transfers of every downloader (a restart of the game, its
    // end) and drops their callbacks.
    static void cancelAll();

private:
    struct Transfer;
    struct Shared;

    std::shared_ptr<const DownloadTask> start(std::shared_ptr<Transfer> transfer);
    void cancel();
    void stopWorker();
    static void post(const std::shared_ptr<Shared>& shared, const std::shared_ptr<Transfer>& transfer);
    static void postProgress(const std::shared_ptr<Shared>& shared, const std::shared_ptr<Transfer>& transfer);
    void deliver(Transfer& transfer);
    void deliverProgress(Transfer& transfer);
    void work();

    Limits _limits;
    std::shared_ptr<Shared> _shared;
    CURLM* _multi = nullptr;
    std::thread _worker;
    // The worker's transfers in flight.
    std::unordered_map<CURL*, std::shared_ptr<Transfer>> _active;
};

} // namespace cocos2d::network
