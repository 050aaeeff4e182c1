#include <csignal>

#include "AppDelegate.h"

namespace {

void onQuitSignal(int) { cocos2d::Application::requestQuit(); }

int runGame() {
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
