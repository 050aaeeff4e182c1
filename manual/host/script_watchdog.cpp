#include "host/script_watchdog.h"

#include <chrono>
#include <cstdio>

#include "host/scripting_core.h"
#include "platform/Application.h"
#include "platform/GLViewImpl.h"

namespace {

using Clock = std::chrono::steady_clock;

// How often the thread looks, and how long one entry into scripts, or one
// stretch of the loop's work, must hold the main thread before it counts as
// held up: longer than any frame the loop waits for (a paused director draws
// four frames a second).
constexpr std::chrono::milliseconds kLookEvery{100};
constexpr std::chrono::milliseconds kStuckAfter{500};
// How long a quit request may wait for the main thread to come back to the
// loop before the process is ended without it: far past any frame a healthy
// game draws, a slow machine's and the sanitized build's included, and well
// within the ten seconds or so a desktop or a service manager waits before it
// kills.
constexpr std::chrono::seconds kGrace{3};

// Said by the line that ends the script.
constexpr const char* kWindowClosed = "closing the window";

// How long the main thread has stayed inside one odd-numbered stretch of a
// mark (an entry into scripts, a stretch of the loop's work), as seen by the
// looks of this thread; zero outside any.
class Stretch {
public:
    Clock::duration heldFor(uint64_t mark, Clock::time_point now) {
        if ((mark & 1) == 0) return Clock::duration::zero();
        if (mark != _mark) {
            _mark = mark;
            _since = now;
        }
        return now - _since;
    }
    void reset() { _mark = 0; }

private:
    uint64_t _mark = 0;
    Clock::time_point _since;
};

[[noreturn]] void endWithoutTheMainThread(const char* reason) {
    char line[160];
    std::snprintf(line, sizeof line, "%s: the main thread did not return within %lld s; ending", reason,
                  static_cast<long long>(kGrace.count()));
    cocos2d::Application::endProcessNow(line);
}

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
    Stretch entry, work, quitWait;
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_wake.wait_for(lock, kLookEvery, [this] { return _stop; })) {
        const Clock::time_point now = Clock::now();
        const uint64_t entryMark = _host.scriptEntryMark();
        const uint64_t workMark = cocos2d::Application::loopWorkMark();
        const bool scriptHeld = entry.heldFor(entryMark, now) >= kStuckAfter;
        const bool frameHeld = work.heldFor(workMark, now) >= kStuckAfter;
        const char* reason = cocos2d::Application::pendingQuitReason();
        // Reading the display's queue also finds a display that is gone,
        // which ends the process from here.
        if (!reason && (scriptHeld || frameHeld) && cocos2d::GLViewImpl::takeCloseRequest()) {
            reason = kWindowClosed;
            cocos2d::Application::requestQuit(reason);
        }
        // Asked again at every look while the entry lasts: an ended script
        // may have been called by one that does not end either.
        if (reason && scriptHeld) _host.interruptScriptEntry(entryMark, reason);
        // The loop takes a quit request between frames; one that waits past
        // the grace period for a stretch of work to end waits on a native
        // call that no interrupt reaches (a long physics step, a library
        // that loops): the process ends without the main thread.
        if (!reason)
            quitWait.reset();
        else if (quitWait.heldFor(workMark, now) >= kGrace)
            endWithoutTheMainThread(reason);
    }
}
