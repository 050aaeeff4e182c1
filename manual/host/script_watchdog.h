#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

class ScriptingCore;

// Ends a script that holds the main thread when the game is asked to end,
// and the process when the main thread does not come back. A signal handler
// can only note a quit request, and the main thread takes it between frames,
// which a script that never returns never reaches; nor does the main thread,
// stuck there, read the window's events, where a request to close the window
// waits. So a thread of its own looks a few times a second. Once the main
// thread has stayed inside one entry into scripts, or one frame, for half a
// second, it takes the window manager's request to close the window out of
// the display's queue itself (Xlib is thread-safe here; the read also finds a
// display that has gone away, which ends the process at once). While a quit
// is pending it asks the JS engine to interrupt a script held that long: the
// host's interrupt callback ends the script on the main thread, the loop
// takes the quit request, and the game ends the way it always does. A native
// call (a long physics step, a library that loops) is beyond any interrupt:
// when the frame that holds the main thread has not ended three seconds
// after the quit request, the watchdog ends the process with one line on
// standard error, "<why>: the main thread did not return within 3 s; ending",
// and status 1.
class ScriptWatchdog {
public:
    explicit ScriptWatchdog(ScriptingCore& host);
    // Stops and joins the thread: no interrupt is asked for after it.
    ~ScriptWatchdog();
    ScriptWatchdog(const ScriptWatchdog&) = delete;
    ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;

private:
    void run();

    ScriptingCore& _host;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stop = false;
    std::thread _thread;
};
