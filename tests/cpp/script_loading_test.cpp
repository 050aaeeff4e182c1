// Script loading: compiled scripts first, the source as fallback, one
// compilation per path until the cache forgets it.
#include <fstream>
#include <iterator>

#include "game_fixture.h"

// Checks how the host picks, runs and remembers scripts, starting with the helper that strips a
// file extension. ScriptLoadingTest writes sources and compiled files into the game folder, runs
// them by their .js path and reads back a script global to tell which text ran. A script that has
// run stays cached under its path, so a test that changes a file must remove the cached entry or
// restart the runtime before the change shows.
TEST(StripFileExtension, KeepsDirectoriesAndHiddenFiles) {
    // The extension begins at the last dot of the last path part, so "a.b.c" gives "a.b" while the
    // dot in "data.old/main" is left alone. A dot that starts a file name does not begin an
    // extension.
    const struct {
        const char* path;
        const char* stripped;
    } cases[] = {
        {"src/app.js", "src/app"},
        {"main", "main"},
        {".hidden", ".hidden"},
        {"data.old/main", "data.old/main"},
        {"data.old/main.js", "data.old/main"},
        {"dir/.hidden", "dir/.hidden"},
        {"a.b.c", "a.b"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(stripFileExtension(c.path), c.stripped) << c.path;
}

// Each test calls launch() itself before anything else, since compiling, running and eval all need
// the running host.
class ScriptLoadingTest : public HostTest {
protected:
    // Writes `source` compiled to the host's bytecode at `jscPath`.
    void writeCompiled(const std::string& jscPath, const std::string& source) {
        // The encoder reads a source file, not a string, so the text goes through a temporary file
        // that is removed again below.
        game.write("compile-me.js", source);
        std::filesystem::create_directories(game.path(jscPath).parent_path());
        JS::RootedObject global(cx(), host()->mainGlobal());
        // The script engine compiles inside a realm, so the main global's realm is entered for the
        // length of this helper.
        JSAutoRealm realm(cx(), global);
        // A fatal failure leaves only this helper; the calling test goes on and fails at its own
        // checks.
        ASSERT_TRUE(encodeScriptFile(cx(), "compile-me.js", game.path(jscPath).string()));
        game.remove("compile-me.js");
    }
    bool run(const char* path) { return host()->runScriptFile(path); }
};

TEST_F(ScriptLoadingTest, CompiledFileWinsOverSource) {
    launch();
    // Source and compiled file set the same global to different words, so its value tells which
    // one ran.
    writeCompiled("a.jsc", "var which = 'compiled'; function f() { return 41 + 1; }");
    game.write("a.js", "var which = 'source';");
    ASSERT_TRUE(run("a.js"));
    EXPECT_EQ(eval("which"), "compiled");
    EXPECT_EQ(eval("f()"), "42") << "lazily compiled functions work after decoding";
}

TEST_F(ScriptLoadingTest, CompiledFileRunsWithoutSource) {
    launch();
    writeCompiled("lib/only.jsc", "var onlyCompiled = true;");
    ASSERT_TRUE(run("lib/only.js"));
    EXPECT_EQ(eval("onlyCompiled"), "true");
    // The cache key is the .js path that was asked for, although the code came from the .jsc file.
    EXPECT_NE(host()->findCachedScript("lib/only.js"), nullptr);
}

// Damaged or foreign compiled files: each falls back to its source with one
// log line naming it, and none of the damage reaches the engine's decoder
// (which would run whatever it misread).
TEST_F(ScriptLoadingTest, DamagedOrForeignCompiledFilesFallBackToTheSourceWithOneLogLine) {
    launch();
    writeCompiled("good.jsc", "var which = 'compiled'; function f() { return 'compiled ' + which.length; }");
    std::ifstream in(game.path("good.jsc"), std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header: "QJSC", version, build id length n, the id, length, CRC-32.
    ASSERT_GT(good.size(), 6u);
    ASSERT_EQ(good.substr(0, 4), "QJSC");
    // The cast keeps an id length above 127 from turning negative where char is signed.
    const std::size_t idLength = static_cast<unsigned char>(good[5]);
    // Six bytes of magic, version and id length, then the id, then four bytes of length and four
    // of checksum.
    const std::size_t header = 6 + idLength + 8;
    // Leaves more than 16 encoded bytes, so the four-byte overwrites below stay inside the file
    // and the middle lies well clear of both ends.
    ASSERT_GT(good.size(), header + 16);
    const std::size_t middle = header + (good.size() - header) / 2;
    // XOR with a non-zero mask always changes the byte, so a flipped copy can never equal the good
    // file.
    auto flipped = [&](std::size_t at, unsigned char bits) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ bits);
        return bytes;
    };
    // Four 0xFF bytes placed over the length field claim far more data than the file has, which is
    // why that row expects the file to be called cut short.
    auto overwritten = [&](std::size_t at) { return std::string(good).replace(at, 4, "\xFF\xFF\xFF\xFF"); };

    const char* const kChecksum = "its bytes do not match its checksum";
    const char* const kCut = "it is cut short";
    const char* const kForeign = "it was compiled by another build of the script engine";
    const char* const kNotOurs = "it is not a compiled script of this host";
    // The reasons show the order of the checks: magic and version, then build id, then length,
    // then checksum. Five bytes are too few for the fixed start and count as no compiled script,
    // while eight bytes pass that start and count as cut short.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"first encoded bit flipped", flipped(header, 0x01), kChecksum},
        {"a middle bit flipped", flipped(middle, 0x10), kChecksum},
        {"last bit flipped", flipped(good.size() - 1, 0x80), kChecksum},
        {"checksum bit flipped", flipped(header - 1, 0x04), kChecksum},
        {"first encoded word overwritten", overwritten(header), kChecksum},
        {"a middle word overwritten", overwritten(middle), kChecksum},
        {"a byte appended", good + '\0', kChecksum},
        {"length overwritten", overwritten(6 + idLength), kCut},
        {"cut in the middle", good.substr(0, middle), kCut},
        {"cut after the header", good.substr(0, header), kCut},
        {"cut inside the header", good.substr(0, 8), kCut},
        {"another build's id", flipped(6 + idLength - 1, 0x01), kForeign},
        {"the build id's length changed", flipped(5, 0x02), kForeign},
        {"another format version", flipped(4, 0x02), kNotOurs},
        {"encoded bytes without the header", good.substr(header), kNotOurs},
        {"a stranger's magic", flipped(0, 0x20), kNotOurs},
        {"five bytes", good.substr(0, 5), kNotOurs},
        {"empty", "", kNotOurs},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new name for each row keeps the cache from answering for an earlier one, and the name
        // inside the source shows that this row's fallback ran.
        const std::string name = "s" + std::to_string(n++);
        game.write(name + ".jsc", c.bytes);
        game.write(name + ".js", "var which = 'source " + name + "';");
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const bool ran = run((name + ".js").c_str());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(ran);
        // Comparing the whole output, not searching in it, also proves that nothing else was
        // logged.
        EXPECT_EQ(out, "Compiled script " + name + ".jsc is not used: " + c.reason + "\n");
        EXPECT_EQ(eval("which"), "source " + name);
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
    }

    // Any one byte changed, wherever it stands, is refused.
    game.write("each.js", "var which = 'source';");
    for (std::size_t at = 0; at < good.size(); ++at) {
        game.write("each.jsc", flipped(at, 0xFF));
        // Clears the word left by the previous byte's run; otherwise a run that did nothing would
        // still pass.
        eval("which = ''");
        testing::internal::CaptureStdout();
        const bool ran = run("each.js");
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ran) << "byte " << at;
        ASSERT_EQ(eval("which"), "source") << "byte " << at;
        // Without this the next pass would run the cached source and never open the newly damaged
        // file.
        host()->removeCachedScript("each.js");
    }

    // Undamaged, the same file still loads.
    game.write("good.js", "var which = 'source';");
    ASSERT_TRUE(run("good.js"));
    // The function adds the length of 'compiled', which is 8, so both the global and the decoded
    // function come from the compiled file.
    EXPECT_EQ(eval("f()"), "compiled 8");
}

TEST_F(ScriptLoadingTest, CompiledOnceUntilRemovedFromCache) {
    launch();
    game.write("count.js", "var runs = (typeof runs === 'number' ? runs : 0) + 1; var version = 1;");
    ASSERT_TRUE(run("count.js"));
    game.write("count.js", "var version = 2;");
    ASSERT_TRUE(run("count.js"));
    // The cached first text runs twice, raising `runs` to 2 and setting `version` to 1 again; the
    // rewritten file would have given 1,2.
    EXPECT_EQ(eval("runs + ',' + version"), "2,1") << "the second run uses the cached script";

    host()->removeCachedScript("count.js");
    EXPECT_EQ(host()->findCachedScript("count.js"), nullptr);
    ASSERT_TRUE(run("count.js"));
    EXPECT_EQ(eval("version"), "2");
}

TEST_F(ScriptLoadingTest, MissingFileFailsQuietly) {
    launch();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // A missing file is told only by the return value: no log line, no error text and no pending
    // exception.
    EXPECT_FALSE(run("nowhere.js"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
}

TEST_F(ScriptLoadingTest, SyntaxErrorIsReportedAndNothingIsCached) {
    launch();
    game.write("bad.js", "var x = ;");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(run("bad.js"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(game.path("bad.js").string() + ":1:SyntaxError"), std::string::npos) << err;
    EXPECT_EQ(host()->findCachedScript("bad.js"), nullptr);
    // The error has been reported and cleared, so it cannot surface in the next script call.
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
}

TEST_F(ScriptLoadingTest, RequireReturnsCompletionValue) {
    launch();
    // The parentheses make this an object expression; without them the braces would open a block.
    game.write("value.js", "({answer: 42})");
    JS::RootedValue result(cx());
    ASSERT_TRUE(host()->requireScriptFile("value.js", &result));
    ASSERT_TRUE(result.isObject());
}

TEST_F(ScriptLoadingTest, RestartCompilesAgain) {
    launch();
    game.write("lib.js", "var libVersion = 1;");
    ASSERT_TRUE(run("lib.js"));
    game.write("lib.js", "var libVersion = 2;");
    // The order matters: the old runtime goes, registration is set up again, and only then can the
    // app launch. The cached script goes with the old runtime, so the new text is compiled.
    host()->shutdownRuntime();
    host()->initRegistration();
    ASSERT_TRUE(app->launch());
    ASSERT_TRUE(run("lib.js"));
    EXPECT_EQ(eval("libVersion"), "2");
}
