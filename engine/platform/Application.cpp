#include "platform/Application.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "2d/Director.h"
#include "base/Console.h"
#include "platform/GLView.h"

namespace cocos2d {

static Application* s_application = nullptr;
// Set by requestQuit, taken by the loop. A pointer is written in one step, as
// a signal handler needs.
static std::atomic<const char*> s_quitReason{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);
static std::atomic<uint64_t> s_loopWorkMark{0};

namespace {

// One stretch of the loop's work, counted on the way in and on the way out.
class LoopWork {
public:
    LoopWork() { s_loopWorkMark.fetch_add(1, std::memory_order_release); }
    ~LoopWork() { s_loopWorkMark.fetch_add(1, std::memory_order_release); }
    LoopWork(const LoopWork&) = delete;
    LoopWork& operator=(const LoopWork&) = delete;
};

} // namespace

Application::Application() { s_application = this; }

Application::~Application() {
    if (s_application == this) s_application = nullptr;
}

Application* Application::getInstance() { return s_application; }

void Application::requestQuit(const char* reason) { s_quitReason.store(reason ? reason : "a quit request"); }

const char* Application::pendingQuitReason() { return s_quitReason.load(); }

uint64_t Application::loopWorkMark() { return s_loopWorkMark.load(std::memory_order_acquire); }

void Application::endProcessNow(const char* line) {
    // Straight to the descriptors: the stuck thread may hold a stream's lock.
    std::string text = std::string(line) + "\n";
    if (ftrylockfile(stdout) == 0) {
        fflush_unlocked(stdout);
        funlockfile(stdout);
    }
    for (std::size_t written = 0; written < text.size();) {
        ssize_t n = write(STDERR_FILENO, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    _exit(1);
}

void Application::setAnimationInterval(float interval) { _animationInterval = interval; }

int Application::run() {
    s_quitReason.store(nullptr);
    setupGLContextAttributes();
    {
        LoopWork work;
        if (!launch()) return 1;
    }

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
        if (s_quitReason.exchange(nullptr)) director->end();
        auto interval = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(_animationInterval));
        auto now = clock::now();
        if (now - last >= interval) {
            last = now;
            LoopWork work;
            director->mainLoop();
        } else {
            std::this_thread::sleep_for(interval - (now - last));
        }
    }
    // Let the director purge itself while the view still exists.
    if (Director* current = Director::getInstanceIfAlive()) {
        LoopWork work;
        current->end();
        current->mainLoop();
    }
    view->release();
    return _exitStatus;
}

LanguageType Application::getCurrentLanguage() {
    const char* code = getCurrentLanguageCode();
    static const struct { const char* code; LanguageType type; } table[] = {
        {"zh", LanguageType::CHINESE}, {"fr", LanguageType::FRENCH},     {"it", LanguageType::ITALIAN},
        {"de", LanguageType::GERMAN},  {"es", LanguageType::SPANISH},    {"nl", LanguageType::DUTCH},
        {"ru", LanguageType::RUSSIAN}, {"ko", LanguageType::KOREAN},     {"ja", LanguageType::JAPANESE},
        {"hu", LanguageType::HUNGARIAN}, {"pt", LanguageType::PORTUGUESE}, {"ar", LanguageType::ARABIC},
        {"nb", LanguageType::NORWEGIAN}, {"nn", LanguageType::NORWEGIAN}, {"no", LanguageType::NORWEGIAN},
        {"pl", LanguageType::POLISH},  {"tr", LanguageType::TURKISH},    {"uk", LanguageType::UKRAINIAN},
        {"ro", LanguageType::ROMANIAN}, {"bg", LanguageType::BULGARIAN},
    };
    for (const auto& row : table)
        if (std::strcmp(code, row.code) == 0) return row.type;
    return LanguageType::ENGLISH;
}

// The locale's language: the first of LC_ALL, LC_MESSAGES and LANG that is
// set and not empty, as POSIX orders them, up to its territory, codeset or
// modifier ("pt_BR.UTF-8" is "pt"). "C", "POSIX" and anything that is not
// two or three letters read as English.
const char* Application::getCurrentLanguageCode() {
    static char code[4];
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    std::size_t length = locale ? std::strcspn(locale, "_.@") : 0;
    bool letters = length == 2 || length == 3;
    for (std::size_t i = 0; letters && i < length; ++i)
        letters = std::isalpha(static_cast<unsigned char>(locale[i])) != 0;
    if (!letters) length = 0;
    for (std::size_t i = 0; i < length; ++i) code[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i])));
    code[length] = '\0';
    if (length == 0) std::strcpy(code, "en");
    return code;
}

// Only web addresses are opened, by the desktop's opener, started directly
// with the address as its one argument: no shell reads it, and an option or
// a local file cannot be smuggled in.
static bool isWebAddress(const std::string& url) {
    std::size_t colon = url.find(':');
    if (colon == std::string::npos || url.compare(colon, 3, "://") != 0) return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return false;
    // The opener is a script: control characters (NUL cuts an argument short)
    // have no place in an address.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

bool Application::openURL(const std::string& url) {
    if (!isWebAddress(url)) {
        log("Application::openURL: only http and https addresses are opened");
        return false;
    }
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return false;
    // The opener starts with the default signal mask, whatever the game blocks.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    // The opener, and the browser it may start, get the standard streams
    // only: none of the game's files, sockets or window connection.
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        posix_spawnattr_destroy(&attributes);
        return false;
    }
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, "xdg-open", &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed) {
        log("Application::openURL: cannot start xdg-open: %s", std::strerror(failed));
        return false;
    }
    // The opener may wait for the browser: it is reaped without holding up
    // the game.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace cocos2d
