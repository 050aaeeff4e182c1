// Start-up: the host up to main.js with every registration, against a bare
// context and global, in time and in resident memory. Each run is a fresh
// process, as a game start is.
#include <js/Initialization.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "AppDelegate.h"
#include "bench_util.h"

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

}  // namespace

int main(int argc, char** argv) {
    // The sample game's start-up scripts, with an empty main.js.
    std::filesystem::path sample = argc > 1 ? argv[1] : QUILLOMAR_SAMPLE_DIR;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "quillomar-startup-bench";
    std::filesystem::create_directories(dir / "script");
    std::filesystem::copy_file(sample / "script/jsb_prepare.js", dir / "script/jsb_prepare.js",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(sample / "script/jsb_boot.js", dir / "script/jsb_boot.js",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(dir / "main.js") << "";
    std::filesystem::current_path(dir);

    Sample bare = best(startBare, 5);
    Sample host = best(startHost, 5);
    std::printf("Start-up (best of 5 fresh processes)\n");
    bench::reportValue("bare context and global: time", bare.ms, "ms", "baseline");
    bench::report("host up to main.js, all registrations: time", host.ms, "ms", bare.ms, "at most 2x");
    bench::reportValue("bare context and global: resident memory", bare.rssMiB, "MiB", "baseline");
    bench::report("host up to main.js, all registrations: memory", host.rssMiB, "MiB", bare.rssMiB, "at most 2x");
    std::filesystem::remove_all(dir);
    return 0;
}
