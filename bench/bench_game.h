#pragma once

// A game for benchmarks that run frames: a temporary folder with the
// sample's start-up scripts, an empty main.js and the files a benchmark adds,
// and the host launched on it headless. Gone, folder and all, with the object.

#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "2d/Director.h"
#include "AppDelegate.h"
#include "bench_util.h"
#include "build_paths.h"

namespace bench {

class Game {
public:
    // (relative path, text) of each further file.
    using Files = std::vector<std::pair<std::string, std::string>>;
    explicit Game(const Files& files = Files()) {
        namespace fs = std::filesystem;
        unsetenv("DISPLAY");
        const fs::path sample = build_paths::sampleDir;
        std::string pattern = (fs::temp_directory_path() / "quillomar-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        _folder = pattern;
        fs::create_directories(_folder / "script");
        for (const char* name : {"script/jsb_prepare.js", "script/jsb_boot.js"})
            std::ofstream(_folder / name, std::ios::binary) << fileText(sample / name);
        std::ofstream(_folder / "main.js") << "";
        for (const auto& [path, text] : files) {
            fs::create_directories((_folder / path).parent_path());
            std::ofstream(_folder / path, std::ios::binary) << text;
        }
        fs::current_path(_folder);
        _app = std::make_unique<AppDelegate>();
        _app->setupGLContextAttributes();
        if (!_app->launch()) std::abort();
    }
    ~Game() {
        _app.reset();
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(_folder);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Runs `source` in the main global; a script that throws reports its
    // error and ends the benchmark.
    static void eval(const char* source) {
        ScriptingCore* host = ScriptingCore::getInstance();
        JSContext* cx = host->mainContext();
        JS::RootedObject global(cx, host->mainGlobal());
        JSAutoRealm realm(cx, global);
        JS::CompileOptions options(cx);
        options.setFileAndLine("bench", 1);
        JS::SourceText<mozilla::Utf8Unit> text;
        JS::RootedValue ignored(cx);
        if (!text.init(cx, source, std::strlen(source), JS::SourceOwnership::Borrowed) ||
            !JS::Evaluate(cx, options, text, &ignored)) {
            reportPendingException(cx);
            std::abort();
        }
    }

    // A script global's value, read without compiling anything.
    static JS::Value global(const char* name) {
        ScriptingCore* host = ScriptingCore::getInstance();
        JSContext* cx = host->mainContext();
        JS::RootedObject global(cx, host->mainGlobal());
        JSAutoRealm realm(cx, global);
        JS::RootedValue value(cx);
        if (!JS_GetProperty(cx, global, name, &value)) std::abort();
        return value;
    }

    static void frame() { cocos2d::Director::getInstance()->mainLoop(); }

    // Runs frames back to back until `done`; ends the benchmark when that
    // has not come within `limit`.
    template <class Done>
    static void framesUntil(Done&& done, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                std::fprintf(stderr, "no end after %lld s\n", static_cast<long long>(limit.count()));
                std::abort();
            }
            frame();
        }
    }

private:
    std::filesystem::path _folder;
    std::unique_ptr<AppDelegate> _app;
};

}  // namespace bench
