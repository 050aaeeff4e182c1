#include "host/script_watchdog.h"

#include <chrono>

#include "host/scripting_core.h"
#include "platform/Application.h"
#include "platform/GLViewImpl.h"

namespace {

// How often the thread looks, and how long one entry into scripts must hold
// the main thread before it counts as stuck: longer than any frame the loop
// waits for (a paused director draws four frames a second).
constexpr std::chrono::milliseconds kLookEvery{100};
constexpr std::chrono::milliseconds kStuckAfter{500};

// Said by the line that ends the script.
constexpr const char* kWindowClosed = "closing the window";

}  // namespace

ScriptWatchdog::ScriptWatchdog(ScriptingCore& host) : _host(host), _thread([this] { run(); }) {}

ScriptWatchdog::~ScriptWatchdog() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _thread.join();
}

void ScriptWatchdog::run() {
    using clock = std::chrono::steady_clock;
    // The entry being timed, and since when this thread has seen it.
    uint64_t watched = 0;
    clock::time_point since;
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_wake.wait_for(lock, kLookEvery, [this] { return _stop; })) {
        const uint64_t mark = _host.scriptEntryMark();
        if ((mark & 1) == 0) continue;  // not inside scripts
        const clock::time_point now = clock::now();
        if (mark != watched) {
            watched = mark;
            since = now;
            continue;
        }
        if (now - since < kStuckAfter) continue;
        const char* reason = cocos2d::Application::pendingQuitReason();
        if (!reason && cocos2d::GLViewImpl::takeCloseRequest()) {
            reason = kWindowClosed;
            cocos2d::Application::requestQuit(reason);
        }
        // Asked again at every look while the entry lasts: an ended script
        // may have been called by one that does not end either.
        if (reason) _host.interruptScriptEntry(mark, reason);
    }
}
