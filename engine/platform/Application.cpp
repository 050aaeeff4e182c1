#include "platform/Application.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "base/Console.h"
#include "base/Director.h"
#include "platform/GLView.h"

namespace cocos2d {

static Application* s_application = nullptr;
static std::atomic<bool> s_quitRequested{false};

Application::Application() { s_application = this; }

Application::~Application() {
    if (s_application == this) s_application = nullptr;
}

Application* Application::getInstance() { return s_application; }

void Application::requestQuit() { s_quitRequested.store(true); }

void Application::setAnimationInterval(float interval) { _animationInterval = interval; }

int Application::run() {
    s_quitRequested.store(false);
    setupGLContextAttributes();
    if (!launch()) return 1;

    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view) {
        log("Application: the launch hook set no view");
        return 1;
    }
    view->retain();

    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!view->windowShouldClose()) {
        if (s_quitRequested.exchange(false)) director->end();
        auto interval = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(_animationInterval));
        auto now = clock::now();
        if (now - last >= interval) {
            last = now;
            director->mainLoop();
        } else {
            std::this_thread::sleep_for(interval - (now - last));
        }
    }
    // Let the director purge itself while the view still exists.
    if (Director* current = Director::getInstanceIfAlive()) {
        current->end();
        current->mainLoop();
    }
    view->release();
    return 0;
}

LanguageType Application::getCurrentLanguage() {
    const char* code = getCurrentLanguageCode();
    static const struct { const char* code; LanguageType type; } table[] = {
        {"zh", LanguageType::CHINESE}, {"fr", LanguageType::FRENCH},     {"it", LanguageType::ITALIAN},
        {"de", LanguageType::GERMAN},  {"es", LanguageType::SPANISH},    {"nl", LanguageType::DUTCH},
        {"ru", LanguageType::RUSSIAN}, {"ko", LanguageType::KOREAN},     {"ja", LanguageType::JAPANESE},
        {"hu", LanguageType::HUNGARIAN}, {"pt", LanguageType::PORTUGUESE}, {"ar", LanguageType::ARABIC},
        {"nb", LanguageType::NORWEGIAN}, {"pl", LanguageType::POLISH},   {"tr", LanguageType::TURKISH},
        {"uk", LanguageType::UKRAINIAN}, {"ro", LanguageType::ROMANIAN}, {"bg", LanguageType::BULGARIAN},
    };
    for (const auto& row : table)
        if (std::strcmp(code, row.code) == 0) return row.type;
    return LanguageType::ENGLISH;
}

const char* Application::getCurrentLanguageCode() {
    static char code[3] = "en";
    const char* lang = std::getenv("LANG");
    if (lang && std::strlen(lang) >= 2 && lang[0] != 'C') {
        code[0] = lang[0];
        code[1] = lang[1];
    }
    return code;
}

bool Application::openURL(const std::string& url) {
    (void)url;
    log("Application::openURL: opening URLs is not supported on this platform");
    return false;
}

} // namespace cocos2d
