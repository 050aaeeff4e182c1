#pragma once

// What the HTTP client and the downloader set up alike on libcurl: the
// library's one initialisation, the URL check and the limits of a transfer.

#include <curl/curl.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

namespace cocos2d::network::curl_setup {

// Initialises libcurl once per process, whoever asks first; undone only at
// the process's exit.
void initOnce();

// Parses `text` into `url` with libcurl's own parser, which the transfer
// then uses as it is (what is checked is what is fetched). Empty when it is
// an http or https URL, else why it is refused.
std::string checkWebUrl(CURLU* url, const char* text);

// The options every transfer takes: the parsed URL, http and https only (a
// redirect to anything else fails), at most ten redirects, no signals, the
// connect and total time-outs, the byte cap (refused up front when the
// server announces more), and the buffer for libcurl's error text.
void applyCommonOptions(CURL* easy, CURLU* url, long connectTimeoutMs, long totalTimeoutMs,
                        std::size_t maxBytes, char* errorBuffer);

// The bytes that transfers of one kind hold in memory at once, across every
// client of that kind, counted against a cap: one answer's cap alone lets
// many answers side by side hold many times it.
class HeldBytes {
public:
    // Counts `bytes` more; false, and nothing counted, when the count would
    // pass `cap`. Any thread.
    bool take(std::size_t bytes, std::size_t cap) {
        std::size_t now = _held.load(std::memory_order_relaxed);
        do {
            if (bytes > cap || now > cap - bytes) return false;
        } while (!_held.compare_exchange_weak(now, now + bytes, std::memory_order_relaxed));
        return true;
    }
    void give(std::size_t bytes) { _held.fetch_sub(bytes, std::memory_order_relaxed); }
    std::size_t held() const { return _held.load(std::memory_order_relaxed); }

private:
    std::atomic<std::size_t> _held{0};
};

// One transfer's part of a HeldBytes count, given back when it lets go of
// its bytes or is destroyed.
class HeldShare {
public:
    explicit HeldShare(HeldBytes& pool) : _pool(pool) {}
    ~HeldShare() { release(); }
    HeldShare(const HeldShare&) = delete;
    HeldShare& operator=(const HeldShare&) = delete;

    bool take(std::size_t bytes, std::size_t cap) {
        if (!_pool.take(bytes, cap)) return false;
        _bytes += bytes;
        return true;
    }
    void release() {
        _pool.give(_bytes);
        _bytes = 0;
    }

private:
    HeldBytes& _pool;
    std::size_t _bytes = 0;
};

// Queues `transfer` for the transfer thread `worker` over `multi`, waking
// it, or starting it with `run` when it does not run yet.
template <class SharedPtr, class Ptr, class Run>
void queueTransfer(std::thread& worker, const SharedPtr& shared, CURLM* multi, Ptr transfer, Run&& run) {
    {
        std::lock_guard lock(shared->mutex);
        shared->incoming.push_back(std::move(transfer));
    }
    if (worker.joinable())
        curl_multi_wakeup(multi);
    else
        worker = std::thread(std::forward<Run>(run));
}

// Stops the transfer thread `worker` running runTransfers over `multi`
// (nothing when it does not run) and waits for it. `shared` points at what
// the thread shares; it may be null once the thread is gone.
template <class SharedPtr>
void stopTransfers(std::thread& worker, const SharedPtr& shared, CURLM* multi) {
    if (!worker.joinable()) return;
    {
        std::lock_guard lock(shared->mutex);
        shared->stop = true;
    }
    curl_multi_wakeup(multi);
    worker.join();
}

// A transfer thread's loop over `multi`, until `shared.stop`: the transfers
// queued in `shared.incoming` join libcurl, and each one done is finished
// and handed to `done`. At the stop the unfinished ones leave libcurl; they
// and anything still queued stay for the caller, which lets go of them on
// the thread that owns them. `Ptr` owns a transfer, which has `easy`,
// `finish(CURLcode)` and `releaseCurl()`.
template <class Shared, class Ptr, class Done>
void runTransfers(CURLM* multi, Shared& shared, std::unordered_map<CURL*, Ptr>& active, Done&& done) {
    for (;;) {
        {
            std::lock_guard lock(shared.mutex);
            if (shared.stop) break;
            for (Ptr& t : shared.incoming) {
                curl_multi_add_handle(multi, t->easy);
                active.emplace(t->easy, std::move(t));
            }
            shared.incoming.clear();
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto found = active.find(message->easy_handle);
            if (found == active.end()) continue;
            Ptr t = std::move(found->second);
            active.erase(found);
            curl_multi_remove_handle(multi, t->easy);
            t->finish(message->data.result);
            t->releaseCurl();
            done(std::move(t));
        }
        // Sleeps until a socket is ready, a libcurl timer is due, or a new
        // transfer or the stop wakes it (curl_multi_wakeup).
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [easy, t] : active) {
        curl_multi_remove_handle(multi, easy);
        t->releaseCurl();
    }
}

}  // namespace cocos2d::network::curl_setup
