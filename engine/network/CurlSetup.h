#pragma once

// What the HTTP client and the downloader set up alike on libcurl: the
// library's one initialisation, the URL check and the limits of a transfer.

#include <curl/curl.h>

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
