#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AppDelegate.h"

namespace {

void onInterruptSignal(int) { cocos2d::Application::requestQuit("SIGINT"); }
void onTerminateSignal(int) { cocos2d::Application::requestQuit("SIGTERM"); }

// The start-up scripts a game folder holds, each as source or compiled.
const char* const kStartupScripts[] = {"script/jsb_prepare.js", "script/jsb_boot.js", "main.js"};

// Those of the start-up scripts the working directory lacks, joined for a
// sentence ("a", "a and b", "a, b and c"); empty in a game folder.
std::string missingStartupScripts() {
    namespace fs = std::filesystem;
    std::vector<std::string> missing;
    for (const char* script : kStartupScripts) {
        std::error_code error;
        std::string compiled = std::string(script) + "c";
        if (!fs::is_regular_file(script, error) && !fs::is_regular_file(compiled, error)) missing.push_back(script);
    }
    std::string text;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (i > 0) text += i + 1 == missing.size() ? " and " : ", ";
        text += missing[i];
    }
    return text;
}

int runGame() {
    // Without its start-up scripts the host has nothing to run: it would open
    // a window and wait for nothing.
    if (std::string missing = missingStartupScripts(); !missing.empty()) {
        std::fprintf(stderr,
                     "quillomar: no %s here; start it in a game folder, which holds "
                     "script/jsb_prepare.js, script/jsb_boot.js and main.js (as sample/ does)\n",
                     missing.c_str());
        return 1;
    }
    // Ctrl-C or a service manager's stop ends the game the way closing the
    // window does, so the script runtime shuts down cleanly; a script that
    // never returns is ended first.
    std::signal(SIGINT, onInterruptSignal);
    std::signal(SIGTERM, onTerminateSignal);
    AppDelegate app;
    return cocos2d::Application::getInstance()->run();
}

}  // namespace

#ifdef _WIN32
#include <windows.h>
int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) { return runGame(); }
#else
int main() { return runGame(); }
#endif
