#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

// The real `quillomar` binary run as a player runs it: in a game folder of
// its own (a temporary folder, removed afterwards), with standard output and
// standard error caught in files there.
class GameProcess {
public:
    // A game folder holding nothing; write() fills it. With `startupScripts`
    // it holds the sample's start-up scripts and the given main.js.
    GameProcess();
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    void write(const std::string& relativePath, const std::string& text) const;
    // The sample's script/jsb_prepare.js and script/jsb_boot.js.
    void writeStartupScripts() const;
    std::filesystem::path path(const std::string& relativePath = "") const { return _folder / relativePath; }

    // Starts the host in the folder with these variables set (an empty value
    // unsets one), or in `folder` when given.
    void start(const std::map<std::string, std::string>& environment = {},
               const std::filesystem::path& folder = {});
    pid_t pid() const { return _pid; }
    // Sends a signal to the running host.
    void signal(int number) const;
    // Waits until standard output (or error) holds `text`, or the host has
    // ended, or `timeout` has passed; whether the text is there.
    bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout, bool onStderr = false);
    // Waits for the host to end: its wait status, or -1 when it is still
    // running after `timeout` (it is then killed).
    int waitForEnd(std::chrono::milliseconds timeout);

    std::string out() const;
    std::string err() const;

private:
    std::filesystem::path _folder;
    pid_t _pid = -1;
};

// Test timeouts stretch by this factor in slow (sanitized) builds.
constexpr int kSlowdown = QUILLOMAR_TEST_SLOWDOWN;

// The lines of a text, without their line ends.
int lineCount(const std::string& text);
