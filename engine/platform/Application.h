#pragma once

#include <cstdint>
#include <string>

namespace cocos2d {

enum class LanguageType { ENGLISH = 0, CHINESE, FRENCH, ITALIAN, GERMAN, SPANISH, DUTCH, RUSSIAN, KOREAN, JAPANESE, HUNGARIAN, PORTUGUESE, ARABIC, NORWEGIAN, POLISH, TURKISH, UKRAINIAN, ROMANIAN, BULGARIAN };

// The hooks the engine's application loop calls on the game's delegate.
class ApplicationProtocol {
public:
    enum class Platform { OS_WINDOWS = 0, OS_LINUX, OS_MAC, OS_ANDROID, OS_IPHONE, OS_IPAD };

    virtual ~ApplicationProtocol() = default;
    // Called once the window system is ready; builds the game.
    virtual bool launch() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    virtual void setAnimationInterval(float interval) = 0;
    // Lets the delegate choose the GL context attributes before the view opens.
    virtual void setupGLContextAttributes() {}
    virtual LanguageType getCurrentLanguage() = 0;
    virtual const char* getCurrentLanguageCode() = 0;
    virtual Platform getTargetPlatform() = 0;
    virtual bool openURL(const std::string& url) = 0;
};

class Application : public ApplicationProtocol {
public:
    Application();
    ~Application() override;

    static Application* getInstance();

    // Launches the game and runs the main loop until the view closes or the
    // director ends; returns the process exit code.
    int run();

    void setAnimationInterval(float interval) override;
    float getAnimationInterval() const { return _animationInterval; }
    // The language of the process locale (LC_ALL, then LC_MESSAGES, then
    // LANG); English for "C", "POSIX" and languages without a value here.
    LanguageType getCurrentLanguage() override;
    // Its two- or three-letter code, in lower case ("en" by default).
    const char* getCurrentLanguageCode() override;
    Platform getTargetPlatform() override { return Platform::OS_LINUX; }
    // Hands an http or https address to `xdg-open` on PATH, started directly
    // (no shell) with the address as its one argument and only the standard
    // streams open, and reaped when it ends. False, starting nothing, for
    // other addresses, addresses holding control characters, or when no
    // `xdg-open` can be started; true once it runs, whatever it then makes
    // of the address.
    bool openURL(const std::string& url) override;

    // Asks a running loop to end after the current frame, saying why: a text
    // that lives as long as the process ("SIGINT"). Safe from a signal handler
    // and from any thread.
    static void requestQuit(const char* reason = "a quit request");
    // Why the loop was asked to end, while it has not taken the request yet;
    // null otherwise. Any thread.
    static const char* pendingQuitReason();
    // Counts the main thread's ways into and out of the loop's work (the
    // launch, each frame, the last frame): odd while run() is inside one, and
    // the same value for as long as it stays there; even between frames,
    // where the loop takes a quit request, and when no loop runs. Any thread.
    static uint64_t loopWorkMark();
    // Ends the process at once, from any thread, whatever the main thread is
    // doing: `line` (and a line end) on standard error, standard output
    // flushed unless another thread is writing to it, status 1. No exit
    // handler runs: the audio library, whose threads still run, aborts under
    // them.
    [[noreturn]] static void endProcessNow(const char* line);

protected:
    // What run returns once the loop has ended.
    int _exitStatus = 0;

private:
    float _animationInterval = 1.0f / 60.0f;
};

} // namespace cocos2d
