#include <csignal>
#include <cstdio>
#include <filesystem>

#include "AppDelegate.h"

namespace {

void onQuitSignal(int) { cocos2d::Application::requestQuit(); }

// A game folder holds the start-up scripts (as source or compiled); anywhere
// else the host has nothing to run.
bool inGameFolder() {
    namespace fs = std::filesystem;
    std::error_code error;
    return fs::exists("script/jsb_prepare.js", error) || fs::exists("script/jsb_prepare.jsc", error);
}

int runGame() {
    if (!inGameFolder()) {
        std::fprintf(stderr,
                     "quillomar: no script/jsb_prepare.js here; start it in a game folder, which holds "
                     "script/jsb_prepare.js, script/jsb_boot.js and main.js (as sample/ does)\n");
        return 1;
    }
    // Ctrl-C or a service manager's stop ends the game the way closing the
    // window does, so the script runtime shuts down cleanly.
    std::signal(SIGINT, onQuitSignal);
    std::signal(SIGTERM, onQuitSignal);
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
