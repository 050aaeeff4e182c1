#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

class ScriptingCore;

// Ends a script that holds the main thread when the game is asked to end. A
// signal handler can only note a quit request, and the main thread takes it
// between frames, which a script that never returns never reaches; nor does
// the main thread, stuck there, read the window's events, where a request to
// close the window waits. So a thread of its own looks a few times a second:
// once the main thread has stayed inside one entry into scripts for half a
// second while a quit is pending, or the window manager has asked to close
// the window (taken from the display's queue from this thread, as Xlib is
// thread-safe here), it asks the JS engine to interrupt that entry. The host's
// interrupt callback then ends the script on the main thread, the loop takes
// the quit request, and the game ends the way it always does.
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
