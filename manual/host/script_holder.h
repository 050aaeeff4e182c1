#pragma once

#include <cstddef>

// A native object that holds roots in the script runtime (a function for an
// engine callback, a script object for touches). Holders may outlive the
// runtime: at its shutdown every live holder is disarmed, its roots released;
// a disarmed holder calls nothing.
class ScriptHolder {
public:
    static void disarmAll();
    static std::size_t liveCount();

protected:
    ScriptHolder();
    virtual ~ScriptHolder();
    ScriptHolder(const ScriptHolder&) = delete;
    ScriptHolder& operator=(const ScriptHolder&) = delete;

    // Releases the holder's roots.
    virtual void disarm() = 0;

private:
    ScriptHolder* _prev = nullptr;
    ScriptHolder* _next = nullptr;
};
