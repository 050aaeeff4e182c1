// The host as a process, as a game developer meets it: started in a folder
// that lacks its scripts, with a main.js that fails, asked to end while a
// script never returns, losing its display; and the README's picture, which
// must be what the sample draws.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "build_paths.h"
#include "host_process.h"

// Last: Xlib's macros (None, Bool, Status) would rename what they follow.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace std::chrono_literals;

extern char** environ;

namespace {

// How the process ended, for failure messages.
std::string describe(int status) {
    if (status == -1) return "still running";
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

bool exitedWith(int status, int code) { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == code; }

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// --- a game folder without its start-up scripts ---

TEST(GameFolderTest, AFolderWithoutItsStartupScriptsIsRefusedInOneLine) {
    const struct {
        std::vector<const char*> files;
        const char* named;  // what the line says is missing
    } cases[] = {
        {{}, "no script/jsb_prepare.js, script/jsb_boot.js and main.js here"},
        {{"script/jsb_prepare.js", "script/jsb_boot.js"}, "no main.js here"},
        {{"script/jsb_prepare.js", "main.js"}, "no script/jsb_boot.js here"},
        {{"script/jsb_boot.js", "main.js"}, "no script/jsb_prepare.js here"},
        // Compiled scripts count; a folder of that name does not.
        {{"script/jsb_prepare.jsc", "script/jsb_boot.jsc", "main.js/x"}, "no main.js here"},
    };
    for (const auto& c : cases) {
        GameProcess game;
        for (const char* file : c.files) game.write(file, "");
        game.start();
        int status = game.waitForEnd(30s * kSlowdown);
        EXPECT_TRUE(exitedWith(status, 1)) << c.named << ": " << describe(status);
        EXPECT_EQ(game.out(), "") << c.named;
        EXPECT_EQ(lineCount(game.err()), 1) << c.named << "\n" << game.err();
        EXPECT_NE(game.err().find(std::string("quillomar: ") + c.named + "; start it in a game folder"),
                  std::string::npos)
            << game.err();
    }
}

// --- start-up scripts that fail ---

// A game that ends itself a few frames in, whatever became of main.js.
constexpr const char* kEndsItself =
    "var scene = new cc.Scene();\n"
    "cc.director.runWithScene(scene);\n"
    "scene.scheduleOnce(function () { cc.director.end(); }, 0.2);\n";

TEST(StartupScriptTest, AScriptThatFailsToRunMakesTheEndAFailure) {
    const struct {
        const char* name;
        const char* bootEnd;  // appended to the boot script
        const char* main;
        const char* stderrText;  // empty: nothing on standard error
        int status;
    } cases[] = {
        {"runs", "", kEndsItself, "", 0},
        {"throws at its top level", "", "cc.director.runWithScene(new cc.Scene());\nthrow new Error('no level 1');\n",
         "main.js:2:Error: no level 1", 1},
        {"has a syntax error", "", "var x = ;\n", "main.js:1:SyntaxError: ", 1},
        {"boot script throws", "\nthrow new TypeError('boot broke');\n", kEndsItself, "TypeError: boot broke", 1},
    };
    for (const auto& c : cases) {
        GameProcess game;
        game.writeStartupScripts();
        if (*c.bootEnd) {
            std::ifstream in(game.path("script/jsb_boot.js"));
            std::string boot((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            game.write("script/jsb_boot.js", boot + c.bootEnd);
        }
        // A failed main.js leaves no scene to end the game: the game then
        // runs until it is stopped, as a player would.
        game.write("main.js", c.main);
        game.start({{"QUILLOMAR_OFFSCREEN", "0"}, {"DISPLAY", ""}});
        if (*c.stderrText) {
            EXPECT_TRUE(game.waitForOutput(c.stderrText, 30s * kSlowdown, true)) << c.name << "\n" << game.err();
            game.signal(SIGTERM);
        }
        int status = game.waitForEnd(30s * kSlowdown);
        EXPECT_TRUE(exitedWith(status, c.status)) << c.name << ": " << describe(status) << "\n" << game.err();
        if (!*c.stderrText) {
            EXPECT_EQ(game.err(), "") << c.name;
        }
    }
}

// --- a script that never returns, asked to end ---

// The window of process `pid` (GLFW names its process on it), or 0.
Window windowOfProcess(Display* display, Window parent, pid_t pid) {
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) return 0;
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success &&
            data && items == 1 && format == 32 && static_cast<pid_t>(*reinterpret_cast<long*>(data)) == pid)
            found = children[i];
        if (data) XFree(data);
        if (!found) found = windowOfProcess(display, children[i], pid);
    }
    if (children) XFree(children);
    return found;
}

// Asks the window of `pid` to close, as a window manager does when its close
// button is clicked; false when there is no such window.
bool closeWindowOf(pid_t pid) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    Window window = windowOfProcess(display, DefaultRootWindow(display), pid);
    if (window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }
    XCloseDisplay(display);
    return window != 0;
}

// A scene whose update loops for ever once it has said so; its exit is heard
// when the game ends as it always does.
constexpr const char* kLoopsInUpdate =
    "var Looping = cc.Scene.extend({\n"
    "    onExit: function () { log('the scene exited'); this._super(); }\n"
    "});\n"
    "var scene = new Looping();\n"
    "scene.init();\n"
    "cc.director.runWithScene(scene);\n"
    "scene.schedule(function () {\n"
    "    log('looping');\n"
    "    try { for (;;) {} } catch (e) { log('caught ' + e); }\n"
    "    log('came back');\n"
    "});\n";

constexpr const char* kLoopsAtTopLevel =
    "log('looping');\n"
    "try { for (;;) {} } finally { log('came back'); }\n";

TEST(QuitRequestTest, EndsAScriptThatNeverReturns) {
    enum class Ask { kSignal, kCloseWindow };
    const struct {
        const char* name;
        const char* main;
        Ask ask;
        int signal;
        const char* line;  // the one line on standard error
        int status;
    } cases[] = {
        {"SIGINT in update", kLoopsInUpdate, Ask::kSignal, SIGINT, "main.js:9:SIGINT ended the running script", 0},
        {"SIGTERM in update", kLoopsInUpdate, Ask::kSignal, SIGTERM, "main.js:9:SIGTERM ended the running script", 0},
        {"closing the window in update", kLoopsInUpdate, Ask::kCloseWindow, 0,
         "main.js:9:closing the window ended the running script", 0},
        // main.js never got to its end: the game ends as one whose main.js failed.
        {"SIGINT in main.js", kLoopsAtTopLevel, Ask::kSignal, SIGINT, "main.js:2:SIGINT ended the running script", 1},
    };
    for (const auto& c : cases) {
        if (c.ask == Ask::kCloseWindow && !haveDisplay()) {
            std::cout << "no display: " << c.name << " not run\n";
            continue;
        }
        GameProcess game;
        game.writeStartupScripts();
        game.write("main.js", c.main);
        // Offscreen where a signal asks: no window needed.
        if (c.ask == Ask::kSignal)
            game.start({{"DISPLAY", ""}});
        else
            game.start();
        ASSERT_TRUE(game.waitForOutput("looping", 60s * kSlowdown)) << c.name << "\n" << game.out() << game.err();
        // Well inside the loop.
        std::this_thread::sleep_for(300ms);
        auto asked = std::chrono::steady_clock::now();
        if (c.ask == Ask::kSignal)
            game.signal(c.signal);
        else
            ASSERT_TRUE(closeWindowOf(game.pid())) << c.name << ": no window";
        EXPECT_TRUE(game.waitForOutput(c.line, 10s * kSlowdown, true)) << c.name << "\n" << game.err();
        auto ended = std::chrono::steady_clock::now() - asked;
        EXPECT_LT(ended, 2s) << c.name << ": the script ran on for a while";
        int status = game.waitForEnd(30s * kSlowdown);
        EXPECT_TRUE(exitedWith(status, c.status)) << c.name << ": " << describe(status) << "\n" << game.err();
        EXPECT_EQ(lineCount(game.err()), 1) << c.name << "\n" << game.err();
        EXPECT_EQ(game.out().find("came back"), std::string::npos) << c.name << ": the loop was not ended";
        EXPECT_EQ(game.out().find("caught"), std::string::npos) << c.name << ": the end was catchable";
        if (c.main == kLoopsInUpdate) {
            EXPECT_NE(game.out().find("the scene exited"), std::string::npos) << c.name << ": no normal end\n"
                                                                            << game.out();
        }
    }
}

// --- a lost display ---

// An X server of the test's own, which it can take away.
class OwnDisplay {
public:
    OwnDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&_pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        // Xvfb writes its display number once it takes connections.
        char number[16] = {};
        std::size_t got = 0;
        while (_pid > 0 && got < sizeof number - 1) {
            ssize_t n = read(fds[0], number + got, sizeof number - 1 - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
            if (std::memchr(number, '\n', got)) break;
        }
        close(fds[0]);
        if (got > 0) _name = ":" + std::string(number, std::strcspn(number, "\n"));
    }
    ~OwnDisplay() { takeAway(); }
    const std::string& name() const { return _name; }
    void takeAway() {
        if (_pid <= 0) return;
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
        _pid = -1;
    }

private:
    pid_t _pid = -1;
    std::string _name;
};

TEST(LostDisplayTest, EndsTheHostWithOneLineAndAFailure) {
    OwnDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no Xvfb to start";
    GameProcess game;
    game.writeStartupScripts();
    // Sound plays while the display goes: the audio library's threads run.
    game.write("main.js",
               "var scene = new cc.Scene();\n"
               "cc.director.runWithScene(scene);\n"
               "cc.AudioEngine.getInstance().playMusic('hum.wav', true);\n"
               "scene.scheduleOnce(function () { log('drawing'); }, 0.1);\n");
    std::string hum = "RIFF";
    // A WAV header, then a second of 8 kHz 8-bit silence.
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const uint32_t samples = 8000;
    hum += le32(36 + samples) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(8000) + le32(8000) + le16(1) +
           le16(8) + "data" + le32(samples) + std::string(samples, char(128));
    game.write("hum.wav", hum);
    game.start({{"DISPLAY", display.name()}});
    ASSERT_TRUE(game.waitForOutput("drawing", 60s * kSlowdown)) << game.out() << game.err();
    EXPECT_EQ(game.out().find("running headless"), std::string::npos) << "no window opened";
    display.takeAway();
    int status = game.waitForEnd(30s * kSlowdown);
    EXPECT_TRUE(exitedWith(status, 1)) << describe(status) << "\n" << game.err();
    EXPECT_EQ(lineCount(game.err()), 1) << game.err();
    EXPECT_NE(game.err().find("GLViewImpl: the connection to the display \"" + display.name() +
                              "\" was lost; the game ends"),
              std::string::npos)
        << game.err();
}

// --- a main thread held up beyond any interrupt, asked to end ---

// How long the host gives the main thread to come back once asked to end.
constexpr auto kGrace = 3s;

// One step of a space whose 400 circles all overlap (80 000 contacts),
// solved with 20 000 iterations: a minute in Chipmunk's code on a fast
// machine, with no script to interrupt.
constexpr const char* kLongPhysicsStep =
    "var space = new cp.Space();\n"
    "space.setIterations(20000);\n"
    "for (var i = 0; i < 400; ++i) {\n"
    "    var body = space.addBody(new cp.Body(1, 1));\n"
    "    body.setPos({x: i % 7, y: i % 5});\n"
    "    space.addShape(new cp.CircleShape(body, 10, {x: 0, y: 0}));\n"
    "}\n"
    "var scene = new cc.Scene();\n"
    "cc.director.runWithScene(scene);\n"
    "scene.scheduleOnce(function () {\n"
    "    log('holding');\n"
    "    space.step(1 / 60);\n"
    "    log('came back');\n"
    "}, 0.1);\n";

// A time scale that makes one frame catch up with some fifteen million calls
// of a short script: each call returns at once, the scheduler's loop between
// them holds the frame for a minute or more.
constexpr const char* kFrameOfManyShortCalls =
    "var scene = new cc.Scene();\n"
    "cc.director.runWithScene(scene);\n"
    "var sum = 0, said = false;\n"
    "scene.scheduleOnce(function () {\n"
    "    cc.director.getScheduler().setTimeScale(1e8);\n"
    "    scene.schedule(function () {\n"
    "        if (!said) { said = true; log('holding'); }\n"
    "        for (var i = 0; i < 1000; ++i) sum += i;\n"
    "    }, 0.1);\n"
    "}, 0.1);\n";

// Asks the host to end in every way while `main` holds the main thread:
// each ends the process within the grace period with its one line and
// status 1.
void expectEndedWhileHeldUp(const char* main) {
    enum class Ask { kSignal, kCloseWindow, kLoseDisplay };
    const struct {
        const char* name;
        Ask ask;
        int signal;
        const char* line;  // the one line on standard error; empty: the lost display's
    } cases[] = {
        {"SIGTERM", Ask::kSignal, SIGTERM, "SIGTERM: the main thread did not return within 3 s; ending"},
        {"SIGINT", Ask::kSignal, SIGINT, "SIGINT: the main thread did not return within 3 s; ending"},
        {"closing the window", Ask::kCloseWindow, 0,
         "closing the window: the main thread did not return within 3 s; ending"},
        {"losing the display", Ask::kLoseDisplay, 0, ""},
    };
    for (const auto& c : cases) {
        if (c.ask == Ask::kCloseWindow && !haveDisplay()) {
            std::cout << "no display: " << c.name << " not run\n";
            continue;
        }
        std::optional<OwnDisplay> display;
        if (c.ask == Ask::kLoseDisplay) {
            display.emplace();
            if (display->name().empty()) {
                std::cout << "no Xvfb to start: " << c.name << " not run\n";
                continue;
            }
        }
        GameProcess game;
        game.writeStartupScripts();
        game.write("main.js", main);
        if (c.ask == Ask::kSignal)
            game.start({{"DISPLAY", ""}});
        else if (c.ask == Ask::kLoseDisplay)
            game.start({{"DISPLAY", display->name()}});
        else
            game.start();
        ASSERT_TRUE(game.waitForOutput("holding", 60s * kSlowdown)) << c.name << "\n" << game.out() << game.err();
        std::this_thread::sleep_for(300ms);
        const auto asked = std::chrono::steady_clock::now();
        if (c.ask == Ask::kSignal)
            game.signal(c.signal);
        else if (c.ask == Ask::kCloseWindow)
            ASSERT_TRUE(closeWindowOf(game.pid())) << c.name << ": no window";
        else
            display->takeAway();
        const int status = game.waitForEnd(kGrace + 7s);
        const auto ended = std::chrono::steady_clock::now() - asked;
        EXPECT_TRUE(exitedWith(status, 1)) << c.name << ": " << describe(status) << "\n" << game.err();
        EXPECT_LT(ended, kGrace + 3s) << c.name;
        const std::string line = *c.line ? std::string(c.line)
                                         : "GLViewImpl: the connection to the display \"" +
                                               (display ? display->name() : "") + "\" was lost; the game ends";
        EXPECT_EQ(game.err(), line + "\n") << c.name;
        // The main thread had the whole grace period to come back; a lost
        // display ends the game at once.
        if (*c.line) {
            EXPECT_GE(ended, kGrace) << c.name;
        }
        EXPECT_EQ(game.out().find("came back"), std::string::npos) << c.name;
    }
}

TEST(HeldUpMainThreadTest, ALongPhysicsStepEndsWithinTheGrace) { expectEndedWhileHeldUp(kLongPhysicsStep); }

TEST(HeldUpMainThreadTest, AFrameOfManyShortCallsEndsWithinTheGrace) {
    expectEndedWhileHeldUp(kFrameOfManyShortCalls);
}

// --- the README's picture ---

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

std::optional<Picture> readPicture(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) return std::nullopt;
    return picture;
}

// The share of 20 x 20 pixel cells whose mean colour differs by more than a
// sixth of the range in some channel: what a tolerant eye notices. The block
// stands a little elsewhere from run to run and the particles are random;
// a scene drawn differently (another background, text moved or missing)
// changes far more cells.
double differingCells(const Picture& a, const Picture& b) {
    constexpr int kCell = 20;
    constexpr double kLimit = 255.0 / 6;
    int cells = 0, differing = 0;
    for (int top = 0; top + kCell <= a.height; top += kCell)
        for (int left = 0; left + kCell <= a.width; left += kCell) {
            double sum[3] = {};
            for (int y = top; y < top + kCell; ++y)
                for (int x = left; x < left + kCell; ++x)
                    for (int c = 0; c < 3; ++c) {
                        std::size_t at = (static_cast<std::size_t>(y) * a.width + x) * 4 + c;
                        sum[c] += static_cast<double>(a.rgba[at]) - b.rgba[at];
                    }
            ++cells;
            for (double s : sum)
                if (std::abs(s) / (kCell * kCell) > kLimit) {
                    ++differing;
                    break;
                }
        }
    return cells ? static_cast<double>(differing) / cells : 1.0;
}

TEST(ReadmePictureTest, IsWhatTheSampleDraws) {
    const std::string committed = std::string(build_paths::sourceDir) + "/docs/sample.png";
    std::optional<Picture> readme = readPicture(committed);
    ASSERT_TRUE(readme) << committed;
    const struct {
        const char* name;
        bool window;
    } cases[] = {{"in a window", true}, {"offscreen", false}};
    for (const auto& c : cases) {
        if (c.window && !haveDisplay()) {
            std::cout << "no display: the sample " << c.name << " not run\n";
            continue;
        }
        GameProcess run;
        const std::string frame = run.path("frame.png").string();
        std::map<std::string, std::string> environment = {{"QUILLOMAR_SCREENSHOT", frame}};
        if (!c.window) {
            environment["DISPLAY"] = "";
            // Mesa's EGL driver, unloaded at exit, leaves allocations the leak
            // check cannot place; the windowed run keeps the check.
            const char* asan = std::getenv("ASAN_OPTIONS");
            environment["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":detect_leaks=0";
        }
        run.start(environment, std::string(build_paths::sourceDir) + "/sample");
        ASSERT_TRUE(run.waitForOutput("saved the frame to", 60s * kSlowdown)) << c.name << "\n" << run.out();
        run.signal(SIGTERM);
        EXPECT_TRUE(exitedWith(run.waitForEnd(30s * kSlowdown), 0)) << c.name;
        std::optional<Picture> drawn = readPicture(frame);
        ASSERT_TRUE(drawn) << c.name;
        ASSERT_EQ(drawn->width, readme->width) << c.name;
        ASSERT_EQ(drawn->height, readme->height) << c.name;
        double share = differingCells(*drawn, *readme);
        std::cout << c.name << ": " << share * 100 << "% of the cells differ\n";
        EXPECT_LT(share, 0.08) << c.name << ": docs/sample.png is not what the sample draws; "
                                            "scripts/screenshot.sh makes it anew";
    }
}

} // namespace
