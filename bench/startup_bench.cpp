// Start-up, each run a fresh process as a game start is:
// - the host up to main.js with every registration, against a bare context
//   and global, in time and in resident memory;
// - the sample game's first frame drawn offscreen, from the process's start
//   to the frame finished, against a minimal EGL program that makes a
//   context, a framebuffer, one shader and one draw (bench/minimal_egl.cpp).
//   Warm: after a first start that stored the shader binaries and the
//   engine's parsed built-in code (and filled the driver's own caches), as
//   every start after a game's first is. The same program linked with every
//   shared library the host loads is the floor a host of these libraries
//   cannot go under: the dynamic loader's share of a start.
// Every run works in a folder of its own, gone at the end.
#include <js/Initialization.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "2d/Director.h"
#include "AppDelegate.h"
#include "bench_util.h"
#include "build_paths.h"
#include "platform/GLViewImpl.h"

namespace startup_bench {

namespace fs = std::filesystem;

namespace {

struct Sample {
    double ms;
    double rssMiB;
};

const JSClass bareGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps};

Sample startBare() {
    auto start = std::chrono::steady_clock::now();
    JS_Init();
    JSContext* cx = JS_NewContext(8 * 1024 * 1024);
    JS::InitSelfHostedCode(cx);
    JS::RealmOptions options;
    JS::RootedObject global(cx, JS_NewGlobalObject(cx, &bareGlobalClass, nullptr, JS::FireOnNewGlobalHook, options));
    {
        JSAutoRealm realm(cx, global);
        JS::InitRealmStandardClasses(cx);
    }
    auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count(), bench::residentMiB()};
}

// The launch of the real delegate, without a window: the start-up scripts,
// all 27 registration callbacks, then main.js.
Sample startHost() {
    auto start = std::chrono::steady_clock::now();
    ScriptingCore* host = ScriptingCore::getInstance();
    for (RegistrationCallback callback : moduleRegistrationCallbacks()) host->addRegistrationCallback(callback);
    host->startRuntime();
    host->runScriptFile("script/jsb_boot.js");
    host->runScriptFile("main.js");
    auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count(), bench::residentMiB()};
}

Sample inChild(Sample (*run)()) {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        Sample s = run();
        if (write(fds[1], &s, sizeof s) != sizeof s) _exit(1);
        _exit(0);
    }
    Sample s{};
    if (read(fds[0], &s, sizeof s) != sizeof s) std::abort();
    waitpid(pid, nullptr, 0);
    close(fds[0]);
    close(fds[1]);
    return s;
}

Sample best(Sample (*run)(), int rounds) {
    Sample b{1e300, 1e300};
    for (int i = 0; i < rounds; ++i) {
        Sample s = inChild(run);
        b.ms = std::min(b.ms, s.ms);
        b.rssMiB = std::min(b.rssMiB, s.rssMiB);
    }
    return b;
}

// --- first frames ------------------------------------------------------------------

int64_t now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

// What a first-frame process reports: the moments (CLOCK_MONOTONIC
// nanoseconds) it reached; the first is 0 when it could not draw.
struct Moments {
    int64_t main = 0;
    // The GL context made (the host: its view, with the default programs).
    int64_t context = 0;
    // The host only: the scripts run, up to main.js.
    int64_t scripts = 0;
    int64_t frame = 0;
};

// The child side for the host: the game in the working directory, launched
// as the host launches it, offscreen, to its first frame finished.
[[noreturn]] void firstFrameOfGame(int fd) {
    Moments moments{now()};
    unsetenv("DISPLAY");
    {
        using namespace cocos2d;
        // Made once and never freed: the process ends at the frame.
        auto* app = new AppDelegate();
        app->setupGLContextAttributes();
        Director* director = Director::getInstance();
        GLViewImpl* view = GLViewImpl::createWithRect("Quillomar", Rect(0, 0, 960, 540), 1.0f);
        director->setOpenGLView(view);
        moments.context = now();
        if (view->isOpenGLReady() && app->launch()) {
            moments.scripts = now();
            director->mainLoop();
            glFinish();
            moments.frame = now();
        } else {
            moments.main = 0;
        }
    }
    _exit(write(fd, &moments, sizeof moments) == sizeof moments && moments.main ? 0 : 1);
}

// Starts `argv` with a pipe's writing end as its last argument and reads
// its moments; their times are from just before the start. False when it
// could not draw.
bool timedStart(std::vector<std::string> argv, std::size_t momentBytes, std::vector<double>& ms) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    argv.push_back(std::to_string(fds[1]));
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    // What the game logs is not the benchmark's.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    std::fflush(nullptr);
    const int64_t start = now();
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, args[0], &quiet, nullptr, args.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    close(fds[1]);
    Moments moments;
    const bool read = spawned && ::read(fds[0], &moments, momentBytes) == static_cast<ssize_t>(momentBytes);
    close(fds[0]);
    int status = 0;
    if (spawned) waitpid(pid, &status, 0);
    if (!read || !moments.main) return false;
    const auto* at = reinterpret_cast<const int64_t*>(&moments);
    ms.clear();
    for (std::size_t i = 0; i < momentBytes / sizeof(int64_t); ++i) ms.push_back(double(at[i] - start) / 1e6);
    return true;
}

// A program started for its first frame, and its best run (by its last
// moment) so far.
struct Start {
    std::vector<std::string> argv;
    std::size_t momentBytes;
    std::vector<double> best;
    std::vector<double> first;  // the untimed first start
};

// One untimed start of each, then `rounds` rounds that start each once in
// turn: a change in the machine's load falls on all of them alike, not on
// whichever ran during it. False when one could not draw.
bool bestStarts(std::vector<Start*> starts, int rounds) {
    std::vector<double> ms;
    for (Start* s : starts) {
        if (!timedStart(s->argv, s->momentBytes, s->first)) return false;
        s->best.assign(s->first.size(), 1e300);
    }
    for (int i = 0; i < rounds; ++i) {
        for (Start* s : starts) {
            if (!timedStart(s->argv, s->momentBytes, ms)) return false;
            if (ms.back() < s->best.back()) s->best = ms;
        }
    }
    return true;
}

// A copy of the game in `folder`: its files, with the start-up scripts.
void copyGame(const fs::path& game, const fs::path& folder) {
    fs::copy(game, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// False when the host draws nothing where the minimal EGL program draws:
// a fault, which fails even a short run.
bool firstFrames(const fs::path& sample, const fs::path& work) {
    // The game's own copy, and a writable path of this run's own: the
    // first start finds no shader binaries.
    const fs::path game = work / "game";
    copyGame(sample, game);
    setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
    const int rounds = bench::count(5, 1);

    Start minimal{{build_paths::minimalEgl}, 3 * sizeof(int64_t)};
    Start minimalLinked{{build_paths::minimalEglHostLibraries}, 3 * sizeof(int64_t)};
    // This program again (every benchmark's), told to run this one.
    Start sampleGame{{"/proc/self/exe", "startup_bench", "--first-frame"}, sizeof(Moments)};
    if (!timedStart(minimal.argv, minimal.momentBytes, minimal.first)) {
        std::printf("first frames: the minimal EGL program draws nothing here (no EGL?): not measured\n");
        return true;
    }
    const fs::path previous = fs::current_path();
    fs::current_path(game);
    const bool drawn = bestStarts({&sampleGame, &minimal, &minimalLinked}, rounds);
    fs::current_path(previous);
    if (!drawn) {
        std::printf("first frames: the host (or the minimal program with its libraries) drew no frame offscreen\n");
        return false;
    }
    const std::vector<double>& floor = minimal.best;
    const std::vector<double>& linked = minimalLinked.best;
    const std::vector<double>& host = sampleGame.best;
    const std::vector<double>& cold = sampleGame.first;
    std::printf("Start-up to the first frame, offscreen (best of %d warm starts, each program in turn)\n", rounds);
    bench::row("minimal EGL program: main() reached", floor[0], "ms");
    bench::row("minimal EGL program: its context current", floor[1], "ms");
    bench::row("minimal EGL program: one shader, one draw, finished", floor[2], "ms");
    bench::row("minimal EGL program, the host's libraries: main() reached", linked[0], "ms");
    bench::row("minimal EGL program, the host's libraries: its context current", linked[1], "ms");
    bench::row("minimal EGL program, the host's libraries: its frame finished", linked[2], "ms", floor[2]);
    bench::row("the sample: main() reached", host[0], "ms");
    bench::row("the sample: its view, with the default programs", host[1], "ms");
    bench::row("the sample: scripts up to main.js run", host[2], "ms");
    bench::report("the sample: its first frame finished (warm)", host[3], "ms", floor[2], 1.3);
    bench::row("the sample's first frame (warm), against the host's libraries' floor", host[3], "ms", linked[2]);
    bench::row("the sample's first start: the view (no shader binaries yet)", cold[1], "ms");
    bench::row("the sample's first start: its first frame finished", cold[3], "ms", floor[2]);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--first-frame") == 0) firstFrameOfGame(std::atoi(argv[2]));
    bench::parseArguments(argc, argv);
    // The sample game (or the game folder given), and a folder of this
    // run's own.
    fs::path sample = build_paths::sampleDir;
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-') sample = fs::absolute(argv[i]);
    std::string pattern = (fs::temp_directory_path() / "quillomar-startup-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path work = pattern;

    // The sample's start-up scripts, with an empty main.js.
    const fs::path bareGame = work / "bare";
    fs::create_directories(bareGame / "script");
    for (const char* name : {"script/jsb_prepare.js", "script/jsb_boot.js"}) fs::copy_file(sample / name, bareGame / name);
    std::ofstream(bareGame / "main.js") << "";
    fs::current_path(bareGame);
    const int rounds = bench::count(5, 1);
    Sample bare = best(startBare, rounds);
    Sample host = best(startHost, rounds);
    std::printf("Start-up to main.js (best of %d fresh processes)\n", rounds);
    bench::row("bare context and global: time", bare.ms, "ms");
    bench::report("host up to main.js, all registrations: time", host.ms, "ms", bare.ms, 2);
    bench::row("bare context and global: resident memory", bare.rssMiB, "MiB");
    bench::report("host up to main.js, all registrations: memory", host.rssMiB, "MiB", bare.rssMiB, 2);

    const bool drawn = firstFrames(sample, work);
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(work);
    return drawn ? 0 : 1;
}

}  // namespace startup_bench
