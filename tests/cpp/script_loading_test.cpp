// Script loading: compiled scripts first, the source as fallback, one
// compilation per path until the cache forgets it.
#include "game_fixture.h"

TEST(StripFileExtension, KeepsDirectoriesAndHiddenFiles) {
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

class ScriptLoadingTest : public HostTest {
protected:
    // Writes `source` compiled to the host's bytecode at `jscPath`.
    void writeCompiled(const std::string& jscPath, const std::string& source) {
        game.write("compile-me.js", source);
        std::filesystem::create_directories(game.path(jscPath).parent_path());
        JS::RootedObject global(cx(), host()->mainGlobal());
        JSAutoRealm realm(cx(), global);
        ASSERT_TRUE(encodeScriptFile(cx(), "compile-me.js", game.path(jscPath).string()));
        game.remove("compile-me.js");
    }
    bool run(const char* path) { return host()->runScriptFile(path); }
};

TEST_F(ScriptLoadingTest, CompiledFileWinsOverSource) {
    launch();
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
    EXPECT_NE(host()->findCachedScript("lib/only.js"), nullptr);
}

TEST_F(ScriptLoadingTest, CorruptCompiledFileFallsBackToSource) {
    launch();
    game.write("b.jsc", std::string(64, '\x07'));
    game.write("b.js", "var which = 'source';");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(run("b.js"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(eval("which"), "source");
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
}

TEST_F(ScriptLoadingTest, CompiledOnceUntilRemovedFromCache) {
    launch();
    game.write("count.js", "var runs = (typeof runs === 'number' ? runs : 0) + 1; var version = 1;");
    ASSERT_TRUE(run("count.js"));
    game.write("count.js", "var version = 2;");
    ASSERT_TRUE(run("count.js"));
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
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
}

TEST_F(ScriptLoadingTest, RequireReturnsCompletionValue) {
    launch();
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
    host()->shutdownRuntime();
    host()->initRegistration();
    ASSERT_TRUE(app->launch());
    ASSERT_TRUE(run("lib.js"));
    EXPECT_EQ(eval("libVersion"), "2");
}
