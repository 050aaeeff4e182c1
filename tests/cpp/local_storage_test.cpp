// The engine's key/value store on a real SQLite file, and sys.localStorage
// in the host.

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <string>

#include "game_fixture.h"
#include "storage/LocalStorage.h"

namespace fs = std::filesystem;

namespace {

class LocalStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillomar-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = (dir / "jsb.sqlite").string();
    }
    void TearDown() override {
        localStorageFree();
        fs::remove_all(dir);
    }
    static std::string get(const std::string& key) {
        std::string value = "<untouched>";
        return localStorageGetItem(key, &value) ? value : "<absent:" + value + ">";
    }

    fs::path dir;
    std::string path;
};

TEST_F(LocalStorageTest, StoresReplacesRemovesAndClears) {
    localStorageInit(path);
    EXPECT_EQ(get("k"), "<absent:<untouched>>");
    const std::string nul("a\0b", 3);
    struct Case {
        std::string key, value;
    };
    const Case cases[] = {{"k", "v"}, {"", "empty key"}, {"empty value", ""}, {nul, nul}, {"unicode é ✓", "😀"}};
    for (const Case& c : cases) {
        localStorageSetItem(c.key, c.value);
        EXPECT_EQ(get(c.key), c.value) << c.key;
    }
    EXPECT_EQ(get("a"), "<absent:<untouched>>") << "keys are whole byte strings";
    localStorageSetItem("k", "replaced");
    EXPECT_EQ(get("k"), "replaced");
    localStorageRemoveItem("k");
    EXPECT_EQ(get("k"), "<absent:<untouched>>");
    localStorageRemoveItem("never there");
    EXPECT_EQ(get(""), "empty key");
    localStorageClear();
    for (const Case& c : cases) EXPECT_EQ(get(c.key), "<absent:<untouched>>") << c.key;
}

TEST_F(LocalStorageTest, ValuesOutliveClosingAndOneStoreStaysOpen) {
    localStorageInit(path);
    localStorageSetItem("kept", "yes");
    // A second init while the store is open keeps the open one.
    localStorageInit((dir / "other.sqlite").string());
    EXPECT_EQ(get("kept"), "yes");
    EXPECT_FALSE(fs::exists(dir / "other.sqlite"));
    localStorageFree();
    EXPECT_EQ(get("kept"), "<absent:<untouched>>") << "no store once freed";
    localStorageFree();
    localStorageInit(path);
    EXPECT_EQ(get("kept"), "yes");
}

// Without a store (none opened, or a file that is none) reads find nothing,
// writes change nothing, and nothing breaks; a log line says why.
TEST_F(LocalStorageTest, WithoutAStoreNothingIsFoundOrKept) {
    localStorageSetItem("k", "v");
    EXPECT_EQ(get("k"), "<absent:<untouched>>");
    localStorageRemoveItem("k");
    localStorageClear();

    std::ofstream(path) << "this is no database, though it is long enough to have a header of one";
    testing::internal::CaptureStdout();
    localStorageInit(path);
    std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_NE(logged.find("localStorage: " + path), std::string::npos) << logged;
    localStorageSetItem("k", "v");
    EXPECT_EQ(get("k"), "<absent:<untouched>>");

    testing::internal::CaptureStdout();
    localStorageInit((dir / "missing" / "jsb.sqlite").string());
    logged = testing::internal::GetCapturedStdout();
    EXPECT_NE(logged.find("localStorage: cannot open"), std::string::npos) << logged;
    EXPECT_EQ(get("k"), "<absent:<untouched>>");
}

// sys is made afresh at every start, whatever the game's first script put
// there, and holds the store's four functions.
TEST_F(HostTest, SysIsMadeAfreshWithOnlyLocalStorage) {
    std::ifstream prepare(game.path("script/jsb_prepare.js"));
    std::string text((std::istreambuf_iterator<char>(prepare)), std::istreambuf_iterator<char>());
    game.write("script/jsb_prepare.js", text + "\nvar sys = {old: 1, localStorage: 'stale'};\n");
    launch();
    EXPECT_EQ(eval("Object.keys(sys).join()"), "localStorage");
    EXPECT_EQ(eval("Object.keys(sys.localStorage).sort().join()"), "clear,getItem,removeItem,setItem");
}

// The store is jsb.sqlite under the writable path, open once the runtime has
// started; the natives reach it.
TEST_F(HostTest, TheStoreIsJsbSqliteUnderTheWritablePath) {
    launch();
    EXPECT_TRUE(fs::exists(game.path("data/jsb.sqlite")));
    EXPECT_EQ(eval("sys.localStorage.setItem('k', 'from script'), 1"), "1");
    std::string value;
    EXPECT_TRUE(localStorageGetItem("k", &value));
    EXPECT_EQ(value, "from script");
    localStorageSetItem("n", "from C++");
    EXPECT_EQ(eval("sys.localStorage.getItem('n')"), "from C++");
}

// Failures name their native in the first log line.
TEST_F(LaunchedHostTest, LocalStorageFailuresAreLogged) {
    struct Case {
        const char* call;
        const char* message;
        const char* native;
    };
    const Case cases[] = {
        {"sys.localStorage.getItem()", "Invalid number of arguments", "JSB_localStorageGetItem"},
        {"sys.localStorage.getItem('a', 'b')", "Invalid number of arguments", "JSB_localStorageGetItem"},
        {"sys.localStorage.setItem('a')", "Invalid number of arguments", "JSB_localStorageSetItem"},
        {"sys.localStorage.removeItem()", "Invalid number of arguments", "JSB_localStorageRemoveItem"},
        {"sys.localStorage.clear(1)", "Invalid number of arguments", "JSB_localStorageClear"},
        {"sys.localStorage.getItem({})", "Error processing arguments", "JSB_localStorageGetItem"},
        {"sys.localStorage.setItem(null, 'a')", "Error processing arguments", "JSB_localStorageSetItem"},
        {"sys.localStorage.setItem('a', true)", "Error processing arguments", "JSB_localStorageSetItem"},
        {"sys.localStorage.removeItem(undefined)", "Error processing arguments", "JSB_localStorageRemoveItem"},
    };
    for (const Case& c : cases) expectFailure(c.call, c.message, c.native);
}

// A store that cannot be opened leaves the functions in place: reads find
// nothing, writes keep nothing, and one log line says why.
TEST_F(HostTest, WithoutAStoreTheFunctionsStillAnswer) {
    fs::create_directories(game.path("data/jsb.sqlite"));
    testing::internal::CaptureStdout();
    launch();
    std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_NE(logged.find("localStorage: cannot open"), std::string::npos) << logged;
    EXPECT_EQ(eval("sys.localStorage.setItem('k', 'v'), String(sys.localStorage.getItem('k'))"), "null");
    EXPECT_EQ(eval("sys.localStorage.clear(), sys.localStorage.removeItem('k'), 1"), "1");
}

}  // namespace
