// The engine's key/value store on a real SQLite file, and sys.localStorage
// in the host.

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "game_fixture.h"
#include "platform/FileUtils.h"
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
    EXPECT_FALSE(localStorageSetItem("k", "v"));
    EXPECT_EQ(localStorageError(), "setItem failed: no store is open");
    EXPECT_EQ(get("k"), "<absent:<untouched>>");
    EXPECT_FALSE(localStorageRemoveItem("k"));
    EXPECT_EQ(localStorageError(), "removeItem failed: no store is open");
    EXPECT_FALSE(localStorageClear());
    EXPECT_EQ(localStorageError(), "clear failed: no store is open");

    std::ofstream(path) << "this is no database, though it is long enough to have a header of one";
    testing::internal::CaptureStdout();
    localStorageInit(path);
    std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_NE(logged.find("localStorage: " + path), std::string::npos) << logged;
    EXPECT_FALSE(localStorageSetItem("k", "v"));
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

// A store that cannot be opened leaves the functions in place: one log line
// says why at the start, reads find nothing, writes raise that reason.
TEST_F(HostTest, WithoutAStoreTheFunctionsStillAnswer) {
    fs::create_directories(game.path("data/jsb.sqlite"));
    testing::internal::CaptureStdout();
    launch();
    std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_NE(logged.find("localStorage: cannot open"), std::string::npos) << logged;
    EXPECT_EQ(eval("try { sys.localStorage.setItem('k', 'v'); } catch (e) {} String(sys.localStorage.getItem('k'))"),
              "null");
    EXPECT_EQ(eval("var raised = 0;\n"
                   "try { sys.localStorage.clear(); } catch (e) { ++raised; }\n"
                   "try { sys.localStorage.removeItem('k'); } catch (e) { ++raised; }\n"
                   "raised"),
              "2");
}

// --- failures of the store itself -------------------------------------------

// Root passes over file modes; the calling thread gives that up while this
// lives, so that a read-only file is one for it too.
class WithoutOverridingFileModes {
public:
    WithoutOverridingFileModes() {
        syscall(SYS_capget, &_header, _saved);
        __user_cap_data_struct dropped[2] = {_saved[0], _saved[1]};
        dropped[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        syscall(SYS_capset, &_header, dropped);
    }
    ~WithoutOverridingFileModes() { syscall(SYS_capset, &_header, _saved); }
    WithoutOverridingFileModes(const WithoutOverridingFileModes&) = delete;
    WithoutOverridingFileModes& operator=(const WithoutOverridingFileModes&) = delete;

private:
    __user_cap_header_struct _header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct _saved[2] = {};
};

// Another connection to the store's file holding its write lock while it
// lives.
class HeldLock {
public:
    explicit HeldLock(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &_db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(_db);
    }
    ~HeldLock() { sqlite3_close(_db); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    sqlite3* _db = nullptr;
};

// A store at `path` holding "kept" = "old", closed.
void makeStore(const std::string& path) {
    localStorageInit(path);
    ASSERT_TRUE(localStorageSetItem("kept", "old")) << localStorageError();
    localStorageFree();
}

// Each way the store's file can fail a script: the writes raise the cause
// (after the native's two log lines), the reads find what can be read.
TEST_F(LaunchedHostTest, EachStoreFailureRaisesItsCause) {
    const std::string path = cocos2d::FileUtils::getInstance()->getWritablePath() + "/jsb.sqlite";
    struct Case {
        const char* name;
        // Makes the file fail; what it returns lives while the calls run.
        std::function<std::shared_ptr<void>()> make;
        std::string cause;       // of every write's failure; empty: none fails
        std::string openLog;     // logged when the store opens
        std::string kept;        // what getItem('kept') gives
        std::string firstRead;   // what the first read logs
    };
    const Case cases[] = {
        {"a lock another connection holds",
         [&] {
             makeStore(path);
             return std::make_shared<HeldLock>(path);
         },
         "database is locked", "", "old", ""},
        {"a read-only file",
         [&] {
             makeStore(path);
             fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             return std::make_shared<WithoutOverridingFileModes>();
         },
         "attempt to write a readonly database", "", "old", ""},
        {"a corrupt table",
         [&] {
             makeStore(path);
             // The second page, the table's root, overwritten.
             std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(4096);
             file << std::string(4096, '\xff');
             return nullptr;
         },
         "database disk image is malformed", "", "null",
         "localStorage: getItem failed: database disk image is malformed\n"},
        {"a file that is no database",
         [&] {
             std::ofstream(path) << std::string(200, 'x');
             return nullptr;
         },
         path + " is no store: file is not a database",
         "localStorage: " + path + " is no store: file is not a database\n", "null",
         "localStorage: getItem finds no store: " + path + " is no store: file is not a database\n"},
        {"a folder in its place",
         [&] {
             fs::create_directories(path);
             return nullptr;
         },
         "cannot open " + path + ": unable to open database file",
         "localStorage: cannot open " + path + ": unable to open database file\n", "null",
         "localStorage: getItem finds no store: cannot open " + path + ": unable to open database file\n"},
        // SQLite's empty database: the store starts empty in it.
        {"a zero-length file",
         [&] {
             std::ofstream(path).flush();
             return nullptr;
         },
         "", "", "null", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        localStorageFree();
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove_all(path + suffix);
        std::shared_ptr<void> failing = c.make();
        testing::internal::CaptureStdout();
        localStorageInit(path);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.openLog);

        // Reads first: a store that could not be opened says so at the first
        // call, once.
        for (const std::string& logged : {c.firstRead, c.openLog.empty() ? c.firstRead : std::string()}) {
            testing::internal::CaptureStdout();
            EXPECT_EQ(eval("String(sys.localStorage.getItem('kept'))"), c.kept);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), logged);
        }
        const struct {
            const char* call;
            const char* what;
            const char* native;
        } writes[] = {
            {"sys.localStorage.setItem('new', 'value')", "setItem", "JSB_localStorageSetItem"},
            {"sys.localStorage.removeItem('kept')", "removeItem", "JSB_localStorageRemoveItem"},
            {"sys.localStorage.clear()", "clear", "JSB_localStorageClear"},
        };
        for (const auto& write : writes) {
            const auto start = std::chrono::steady_clock::now();
            if (c.cause.empty())
                EXPECT_EQ(eval(write.call), "undefined") << write.call;
            else
                expectFailure(write.call, std::string(write.what) + " failed: " + c.cause, write.native);
            // A held lock is waited for briefly, not a second per call.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << write.call;
        }
        if (!c.cause.empty() && c.kept != "null") {
            EXPECT_EQ(eval("String(sys.localStorage.getItem('kept'))"), c.kept) << "a failed write changed nothing";
        }
        failing.reset();
    }
    localStorageFree();
}

}  // namespace
