// The engine's file utilities: finding files, reading, writing, and the
// instance that scripts reach.
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/FileUtils.h"

using cocos2d::Data;
using cocos2d::FileUtils;
using cocos2d::Value;
using cocos2d::ValueMap;
namespace fs = std::filesystem;

namespace {

// A game folder with an instance of its own: search paths set by one test do
// not reach the next.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::destroyInstance(); }
    void TearDown() override { FileUtils::destroyInstance(); }

    FileUtils* files() const { return FileUtils::getInstance(); }
    // The full path of a file of the game folder, as a look-up gives it.
    std::string inGame(const std::string& relative) const {
        return relative.empty() ? "" : game.path(relative).string();
    }

    GameFolder game;
};

TEST_F(FileUtilsTest, SearchPathsTimesResolutionOrders) {
    for (const char* file : {"a.png", "hd/a.png", "res/a.png", "res/hd/a.png", "res/img/b.png", "res/img/hd/b.png",
                             "res/hd/c.png", "extra/c.png", "extra/sd/c.png"})
        game.write(file, file);
    const std::string extra = game.path("extra").string();
    const struct {
        std::vector<std::string> searchPaths, orders;
        std::string name, found;  // relative to the game folder; "" for none
    } cases[] = {
        // The default root comes first, each resolution order within it.
        {{}, {}, "a.png", "a.png"},
        {{"res"}, {"hd"}, "a.png", "hd/a.png"},
        {{"res"}, {}, "a.png", "a.png"},
        // The resolution directory goes between the name's directory and file.
        {{"res"}, {"hd"}, "img/b.png", "res/img/hd/b.png"},
        {{"res"}, {}, "img/b.png", "res/img/b.png"},
        // Search paths are the outer loop, resolution orders the inner one.
        {{"extra", "res"}, {"sd", "hd"}, "c.png", "extra/sd/c.png"},
        {{"res", "extra"}, {"sd", "hd"}, "c.png", "res/hd/c.png"},
        {{"res", "extra"}, {"sd"}, "c.png", "extra/sd/c.png"},
        {{extra}, {}, "c.png", "extra/c.png"},
        // Spellings of one path give one result.
        {{"./res//", "res"}, {"hd/"}, "./img//b.png", "res/img/hd/b.png"},
        {{"res"}, {"hd"}, "missing.png", ""},
        {{"res"}, {"hd"}, "img", ""},  // a directory is no file
        {{"res"}, {}, "", ""},
    };
    for (const auto& c : cases) {
        files()->setSearchPaths(c.searchPaths);
        files()->setSearchResolutionsOrder(c.orders);
        // Twice: the remembered result is the one first found.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(files()->fullPathForFilename(c.name), inGame(c.found)) << c.name << " round " << round;
            EXPECT_EQ(files()->isFileExist(c.name), !c.found.empty()) << c.name;
        }
    }
}

TEST_F(FileUtilsTest, SearchListsEndInSlashesAndHoldEachEntryOnce) {
    files()->setSearchPaths({"res", "res/", "./res", "/abs//x", ""});
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{"res/", "/abs/x/", ""}));
    files()->addSearchPath("extra");
    files()->addSearchPath("res");  // listed already: stays where it is
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{"res/", "/abs/x/", "", "extra/"}));
    files()->addSearchPath("extra", true);  // a script adding its update folder again at each start
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{"extra/", "res/", "/abs/x/", ""}));

    EXPECT_EQ(files()->getSearchResolutionsOrder(), std::vector<std::string>{""});
    files()->setSearchResolutionsOrder({"hd", "hd/"});
    EXPECT_EQ(files()->getSearchResolutionsOrder(), (std::vector<std::string>{"hd/", ""}));
    files()->addSearchResolutionsOrder("sd", true);
    files()->addSearchResolutionsOrder("ld");
    EXPECT_EQ(files()->getSearchResolutionsOrder(), (std::vector<std::string>{"sd/", "hd/", "", "ld/"}));
}

TEST_F(FileUtilsTest, RememberedNamesFollowChanges) {
    game.write("res/a.txt", "deep");
    files()->addSearchPath("res");
    EXPECT_EQ(files()->fullPathForFilename("a.txt"), inGame("res/a.txt"));

    // A file that appears where the search looks first is seen after a purge.
    fs::copy_file(game.path("res/a.txt"), game.path("a.txt"));
    EXPECT_EQ(files()->fullPathForFilename("a.txt"), inGame("res/a.txt"));
    files()->purgeCachedEntries();
    EXPECT_EQ(files()->fullPathForFilename("a.txt"), inGame("a.txt"));

    // A remembered name is given again without asking the file system; a
    // remembered file that is gone is looked for again when it is read.
    game.remove("a.txt");
    EXPECT_EQ(files()->fullPathForFilename("a.txt"), inGame("a.txt"));
    EXPECT_EQ(files()->getStringFromFile("a.txt"), "deep");
    EXPECT_EQ(files()->fullPathForFilename("a.txt"), inGame("res/a.txt"));

    // What the instance writes itself needs no purge.
    ASSERT_TRUE(files()->writeStringToFile("top", inGame("a.txt")));
    EXPECT_EQ(files()->getStringFromFile("a.txt"), "top");

    // The working directory is read with the search set-up: another one is
    // another default root after a change to the set-up or a purge.
    GameFolder other;
    other.write("a.txt", "other");
    EXPECT_EQ(files()->getStringFromFile("a.txt"), "top");
    files()->purgeCachedEntries();
    EXPECT_EQ(files()->getStringFromFile("a.txt"), "other");
    game.write("b.txt", "b");
    EXPECT_EQ(files()->fullPathForFilename("b.txt"), "");
    files()->addSearchPath(game.path("").string());
    EXPECT_EQ(files()->fullPathForFilename("b.txt"), inGame("b.txt"));
}

// A remembered name costs a table look-up: no system call at all (the
// working directory is not read again either).
TEST_F(FileUtilsTest, ARememberedNameIsNotLookedForAgain) {
    game.write("res/a.txt", "a");
    files()->addSearchPath("res");
    const std::string found = files()->fullPathForFilename("a.txt");
    ASSERT_EQ(found, inGame("res/a.txt"));
    const std::string absolute = files()->fullPathForFilename(found);
    ASSERT_EQ(absolute, found);
    // Moved away behind the instance's back: a look-up that asked the file
    // system would see it gone.
    fs::rename(game.path("res"), game.path("moved"));
    EXPECT_EQ(files()->fullPathForFilename("a.txt"), found);
    EXPECT_EQ(files()->fullPathForFilename(found), found);
    EXPECT_TRUE(files()->isFileExist("a.txt"));
    // Reading it finds out, and forgets it.
    EXPECT_EQ(files()->getStringFromFile("a.txt"), "");
    EXPECT_EQ(files()->fullPathForFilename("a.txt"), "");
}

TEST_F(FileUtilsTest, DefaultResourceRootHoldsRelativeNamesAndSearchPaths) {
    game.write("assets/a.txt", "root");
    game.write("assets/res/b.txt", "deep");
    files()->setSearchPaths({"res"});
    files()->setDefaultResourceRootPath(inGame("assets"));
    EXPECT_EQ(files()->getDefaultResourceRootPath(), inGame("assets") + "/");
    EXPECT_EQ(files()->fullPathForFilename("a.txt"), inGame("assets/a.txt"));
    EXPECT_EQ(files()->fullPathForFilename("b.txt"), inGame("assets/res/b.txt"));
    EXPECT_TRUE(files()->isDirectoryExist("res"));
    files()->setDefaultResourceRootPath("");
    EXPECT_EQ(files()->fullPathForFilename("a.txt"), "");
    EXPECT_TRUE(files()->isDirectoryExist("assets/res"));
    EXPECT_FALSE(files()->isDirectoryExist("res"));
}

std::string lookupPlist(int version) {
    return "<plist><dict><key>metadata</key><dict><key>version</key><integer>" + std::to_string(version) +
           "</integer></dict><key>filenames</key><dict><key>old.png</key><string>res/new.png</string></dict>"
           "</dict></plist>";
}

TEST_F(FileUtilsTest, LookupDictionaryRenamesBeforeTheSearch) {
    game.write("res/new.png", "x");
    game.write("v1.plist", lookupPlist(1));
    game.write("v2.plist", lookupPlist(2));

    files()->loadFilenameLookupDictionaryFromFile("v2.plist");  // another version changes nothing
    EXPECT_EQ(files()->fullPathForFilename("old.png"), "");
    files()->loadFilenameLookupDictionaryFromFile("v1.plist");
    EXPECT_EQ(files()->fullPathForFilename("old.png"), inGame("res/new.png"));
    EXPECT_EQ(files()->fullPathFromRelativeFile("old.png", "/x/y/sheet.plist"), "/x/y/res/new.png");
    EXPECT_EQ(files()->fullPathFromRelativeFile("other.png", "sheet.plist"), "other.png");
    files()->loadFilenameLookupDictionaryFromFile("missing.plist");  // keeps the one it has
    EXPECT_EQ(files()->fullPathForFilename("old.png"), inGame("res/new.png"));
    files()->setFilenameLookupDictionary({});
    EXPECT_EQ(files()->fullPathForFilename("old.png"), "");
}

TEST_F(FileUtilsTest, MissingAndUnreadableFilesGiveNothing) {
    game.write("empty.txt", "");
    fs::create_directories(game.path("dir"));
    for (const std::string& name :
         std::vector<std::string>{"missing.txt", "dir", inGame("dir"), inGame("missing.txt"), "/dev/null", ""}) {
        EXPECT_TRUE(files()->getDataFromFile(name).isNull()) << name;
        EXPECT_EQ(files()->getStringFromFile(name), "") << name;
        EXPECT_TRUE(files()->getValueMapFromFile(name).empty()) << name;
        EXPECT_TRUE(files()->getValueVectorFromFile(name).empty()) << name;
        EXPECT_EQ(files()->getFileSize(name), -1) << name;
    }
    EXPECT_EQ(files()->getFileSize("empty.txt"), 0);
    EXPECT_EQ(files()->getStringFromFile("empty.txt"), "");
}

TEST_F(FileUtilsTest, SizesPastTwoGigabytes) {
    const long size = 3L << 30;
    {
        std::ofstream create(game.path("big.bin"));
    }
    fs::resize_file(game.path("big.bin"), static_cast<std::uintmax_t>(size));  // sparse: takes no room
    EXPECT_EQ(files()->getFileSize("big.bin"), size);
    EXPECT_EQ(files()->getFileSize(inGame("big.bin")), size);
}

TEST_F(FileUtilsTest, NameParts) {
    const struct {
        std::string path, extension;
    } extensions[] = {
        {"a/b.PNG", ".png"}, {"a.tar.gz", ".gz"}, {"noext", ""}, {"dir.d/file", ""}, {".hidden", ""}, {"", ""},
    };
    for (const auto& c : extensions) EXPECT_EQ(files()->getFileExtension(c.path), c.extension) << c.path;
    EXPECT_TRUE(files()->isAbsolutePath("/a"));
    EXPECT_FALSE(files()->isAbsolutePath("a/b"));
    EXPECT_FALSE(files()->isAbsolutePath(""));
    EXPECT_EQ(files()->getSuitableFOpen("a b.txt"), "a b.txt");
}

TEST_F(FileUtilsTest, WritesRenamesAndRemoves) {
    const std::string dir = inGame("save");
    EXPECT_FALSE(files()->writeStringToFile("x", dir + "/a.txt"));  // no such directory
    EXPECT_TRUE(files()->createDirectory(dir + "/deep/er"));
    EXPECT_TRUE(files()->createDirectory(dir));  // there already
    EXPECT_TRUE(files()->isDirectoryExist(dir + "/deep"));
    EXPECT_TRUE(files()->isDirectoryExist("save/deep/er"));

    ASSERT_TRUE(files()->writeStringToFile(std::string("a\0b", 3), dir + "/a.txt"));
    EXPECT_EQ(files()->getStringFromFile(dir + "/a.txt"), std::string("a\0b", 3));
    const std::vector<std::uint8_t> bytes{0, 255, 10, 13};
    ASSERT_TRUE(files()->writeDataToFile(Data(bytes), dir + "/b.bin"));
    Data read = files()->getDataFromFile("save/b.bin");
    EXPECT_EQ(std::vector<std::uint8_t>(read.getBytes(), read.getBytes() + read.getSize()), bytes);
    ASSERT_TRUE(files()->writeStringToFile("shorter", dir + "/a.txt"));
    EXPECT_EQ(files()->getStringFromFile(dir + "/a.txt"), "shorter");

    // Both forms of rename; the two-path form replaces a file of the new name.
    EXPECT_TRUE(files()->renameFile(dir, "a.txt", "c.txt"));
    EXPECT_FALSE(files()->isFileExist(dir + "/a.txt"));
    EXPECT_EQ(files()->getStringFromFile(dir + "/c.txt"), "shorter");
    EXPECT_TRUE(files()->renameFile(dir + "/c.txt", dir + "/b.bin"));
    EXPECT_EQ(files()->getStringFromFile(dir + "/b.bin"), "shorter");
    EXPECT_FALSE(files()->renameFile(dir + "/c.txt", dir + "/d.txt"));
    EXPECT_FALSE(files()->renameFile(dir, "b.bin", "deep"));  // onto a directory

    EXPECT_FALSE(files()->removeFile(dir + "/deep"));  // a directory is no file
    EXPECT_TRUE(files()->removeFile(dir + "/b.bin"));
    EXPECT_FALSE(files()->removeFile(dir + "/b.bin"));

    game.write("save/deep/er/f.txt", "x");
    EXPECT_TRUE(files()->removeDirectory(dir));
    EXPECT_FALSE(files()->isDirectoryExist(dir));
    for (const char* refused : {"", "/", "/..", "missing"}) EXPECT_FALSE(files()->removeDirectory(refused)) << refused;
}

TEST_F(FileUtilsTest, WritablePathAndPopupFlag) {
    files()->setWritablePath(inGame("w"));
    EXPECT_EQ(files()->getWritablePath(), inGame("w") + "/");
    EXPECT_TRUE(files()->isPopupNotify());
    files()->setPopupNotify(false);
    EXPECT_FALSE(files()->isPopupNotify());
}

TEST_F(FileUtilsTest, GetValueMapFromDataReadsOnlyTheBytesGiven) {
    const std::string doc = "<plist><dict><key>k</key><integer>7</integer></dict></plist>";
    const ValueMap full{{"k", Value(7)}};
    const struct {
        int size;
        bool read;
    } cases[] = {
        {static_cast<int>(doc.size()), true},
        {static_cast<int>(doc.size()) + 1000, true},  // limited to the bytes there are
        {INT_MAX, true},
        {static_cast<int>(doc.size()) - 1, false},  // cut short: not well-formed
        {0, false},
        {-1, false},
        {INT_MIN, false},
    };
    for (const auto& c : cases) EXPECT_EQ(files()->getValueMapFromData(doc, c.size), c.read ? full : ValueMap()) << c.size;
    EXPECT_TRUE(files()->getValueMapFromData(nullptr, 10).empty());
}

// Installs the instance it is given and counts the ones deleted.
class CountedFileUtils : public FileUtils {
public:
    CountedFileUtils() = default;
    ~CountedFileUtils() override { ++deleted; }
    static inline int deleted = 0;
};

TEST_F(FileUtilsTest, SetDelegateKeepsTheInstalledOneAndDropsTheOld) {
    CountedFileUtils::deleted = 0;
    auto* first = new CountedFileUtils;
    FileUtils::setDelegate(first);
    first->addSearchPath("kept");
    FileUtils::setDelegate(first);  // installed already: stays, state and all
    EXPECT_EQ(CountedFileUtils::deleted, 0);
    EXPECT_EQ(FileUtils::getInstance(), first);
    EXPECT_EQ(first->getSearchPaths(), std::vector<std::string>{"kept/"});

    FileUtils::setDelegate(new CountedFileUtils);
    EXPECT_EQ(CountedFileUtils::deleted, 1);
    FileUtils::setDelegate(nullptr);
    EXPECT_EQ(CountedFileUtils::deleted, 2);
    FileUtils* fresh = FileUtils::getInstance();
    EXPECT_TRUE(fresh->getSearchPaths().empty());
}

// A script's object for a dropped instance no longer reaches it.
class FileUtilsScriptTest : public LaunchedHostTest {};

TEST_F(FileUtilsScriptTest, DroppedInstancesAreUnbound) {
    FileUtils* files = FileUtils::getInstance();
    JS::RootedObject obj(cx(), JS_NewPlainObject(cx()));
    newProxy(files, obj, nullptr);

    FileUtils::setDelegate(files);
    EXPECT_NE(findProxyByNative(files), nullptr);

    FileUtils::setDelegate(new CountedFileUtils);
    EXPECT_EQ(findProxyByNative(files), nullptr);
    EXPECT_EQ(findProxyByJSObject(obj), nullptr);

    FileUtils* installed = FileUtils::getInstance();
    JS::RootedObject second(cx(), JS_NewPlainObject(cx()));
    newProxy(installed, second, nullptr);
    FileUtils::destroyInstance();
    EXPECT_EQ(findProxyByNative(installed), nullptr);
    EXPECT_EQ(findProxyByJSObject(second), nullptr);
}

// A size past what an int32 holds reaches scripts whole, as a double.
TEST_F(FileUtilsScriptTest, SizesPastTwoGigabytesReachScripts) {
    {
        std::ofstream create(game.path("big.bin"));
    }
    fs::resize_file(game.path("big.bin"), 3ull << 30);  // sparse: takes no room
    EXPECT_EQ(eval("cc.FileUtils.getInstance().getFileSize('big.bin')"), "3221225472");
    EXPECT_EQ(eval("cc.FileUtils.getInstance().getFileSize('missing.bin')"), "-1");
}

}  // namespace
