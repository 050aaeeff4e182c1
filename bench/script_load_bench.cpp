// Loading a large game script: compiling its source against decoding its
// compiled form (.jsc) alone, each up to the engine's stencil (neither
// instantiates nor runs it), and then the whole of each load as `require`
// does it, run included. Also the .jsc's size against the source's, and
// against what it must hold: the source text itself (functions' text is
// what Function.prototype.toString gives, which jsb_prepare.js reads to find
// methods that call _super, and inner functions compile from it at their
// first call) and the stencil beside it.
#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>
#include <js/experimental/JSStencil.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_util.h"
#include "host/compiled_scripts.h"
#include "host/scripting_core.h"

namespace script_load_bench {

namespace fs = std::filesystem;

namespace {

// About `bytes` of script in the shape of a game's bundle: classes as object
// literals of methods, helpers with loops and branches, tables of strings
// and numbers.
std::string largeScript(std::size_t bytes) {
    std::string text = "var game = {};\n";
    char chunk[1024];
    for (int i = 0; text.size() < bytes; ++i) {
        std::snprintf(chunk, sizeof chunk,
                      "game.Unit%d = {\n"
                      "    name: \"unit %d\", speed: %d.5, tags: [\"walker\", \"level%d\", \"team%d\"],\n"
                      "    ctor: function (x, y) { this.x = x; this.y = y; this.hp = %d; this.path = []; },\n"
                      "    step: function (dt) {\n"
                      "        var moved = 0;\n"
                      "        for (var i = 0; i < this.path.length; i++) {\n"
                      "            var p = this.path[i];\n"
                      "            if (p.x === this.x && p.y === this.y) continue;\n"
                      "            this.x += (p.x - this.x) * dt * this.speed;\n"
                      "            moved += Math.abs(p.y - this.y) > 1 ? 1 : 0;\n"
                      "        }\n"
                      "        return moved > %d ? \"far\" : \"near\";\n"
                      "    },\n"
                      "    hit: function (by) { this.hp -= by.power * %d; if (this.hp <= 0) game.removed.push(this.name); }\n"
                      "};\n"
                      "function score%d(list) { var s = 0; list.forEach(function (u) { s += u.hp %% %d; }); return s; }\n",
                      i, i, i % 17, i % 9, i % 4, 100 + i % 50, i % 7, i % 3 + 1, i, i % 11 + 2);
        text += chunk;
    }
    text += "game.removed = [];\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    bench::parseArguments(argc, argv);
    std::string pattern = (fs::temp_directory_path() / "quillomar-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path folder = pattern;

    ScriptingCore* host = ScriptingCore::getInstance();
    registrationCallbacks.clear();
    host->startRuntime();
    bench::AtEnd end([host] { delete host; });
    JSContext* cx = host->mainContext();
    JS::RootedObject global(cx, host->mainGlobal());
    JSAutoRealm realm(cx, global);

    const std::string source = largeScript(bench::count<std::size_t>(3 << 20, 64 << 10));
    const fs::path sourcePath = folder / "big.js", compiledPath = folder / "big.jsc";
    std::ofstream(sourcePath, std::ios::binary) << source;
    if (!encodeScriptFile(cx, sourcePath.string(), compiledPath.string())) std::abort();
    const std::string compiled = bench::fileText(compiledPath);
    std::printf("Loading a %.1f MB script\n", source.size() / 1048576.0);

    auto compile = [&](JS::CompileOptions& options) {
        JS::SourceText<mozilla::Utf8Unit> text;
        if (!text.init(cx, source.data(), source.size(), JS::SourceOwnership::Borrowed)) std::abort();
        RefPtr<JS::Stencil> stencil = JS::CompileGlobalScriptToStencil(cx, options, text);
        if (!stencil) std::abort();
        return stencil;
    };
    auto decode = [&] {
        const char* refusal = nullptr;
        auto bytes = reinterpret_cast<const unsigned char*>(compiled.data());
        RefPtr<JS::Stencil> stencil = decodeCompiledScript(cx, bytes, compiled.size(), &refusal);
        if (!stencil) std::abort();
        return stencil;
    };
    const int rounds = 11;
    const double compileMs = bench::medianNs(rounds, [&] {
        JS::CompileOptions options(cx);
        options.setFileAndLine(sourcePath.c_str(), 1);
        compile(options);
    }, [&] { JS_GC(cx); }) / 1e6;
    const double decodeMs = bench::medianNs(rounds, [&] { decode(); }, [&] { JS_GC(cx); }) / 1e6;
    bench::row("compile the source to a stencil (floor)", compileMs, "ms");
    bench::report("decode its .jsc to a stencil, against compiling", decodeMs, "ms", compileMs, 0.2);

    // The whole load, as require does it (a fresh file name each time, so
    // that the host's script cache never answers): read, compile or decode,
    // instantiate, run.
    auto requireMs = [&](const fs::path& original) {
        int n = 0;
        return bench::medianNs(rounds, [&] {
            const fs::path copy = folder / ("load" + std::to_string(n++) + original.extension().string());
            fs::copy_file(original, copy);
            JS::RootedValue result(cx);
            if (!host->requireScriptFile(copy.c_str(), &result)) std::abort();
            host->removeCachedScript(copy.c_str());
            fs::remove(copy);
        }, [&] { JS_GC(cx); }) / 1e6;
    };
    fs::rename(compiledPath, folder / "spare.jsc");  // so that big.js is read as source
    const double requireSource = requireMs(sourcePath);
    fs::rename(folder / "spare.jsc", compiledPath);
    fs::remove(sourcePath);
    const double requireCompiled = requireMs(compiledPath);
    std::ofstream(sourcePath, std::ios::binary) << source;
    bench::row("require of the source, run included", requireSource, "ms");
    bench::row("require of the .jsc, run included", requireCompiled, "ms", requireSource);

    // Size: the compiled form holds the source text whole (UTF-8, as read)
    // and, beside it, the stencil: the top level's bytecode, each function's
    // name, extent and closed-over names, and the atoms.
    const double sourceKiB = source.size() / 1024.0, compiledKiB = compiled.size() / 1024.0;
    bench::row("source", sourceKiB, "KiB");
    bench::row("its .jsc", compiledKiB, "KiB", sourceKiB);
    bench::row("its .jsc less the source text it carries", compiledKiB - sourceKiB, "KiB", sourceKiB);

    fs::remove_all(folder);
    return 0;
}

}  // namespace script_load_bench
