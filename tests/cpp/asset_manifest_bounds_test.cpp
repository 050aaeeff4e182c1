// Asset manifests are bounded in bytes and in search paths, whether the text
// comes from a server or from the game's own files; a file over the cap is
// not read at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "extension/AssetsManagerEx.h"
#include "game_fixture.h"
#include "platform/FileUtils.h"

using namespace cocos2d;
using cocos2d::extension::AssetsManagerEx;
using cocos2d::extension::Manifest;

namespace {

// A manifest of `version` with `searchPaths` search paths and one asset,
// padded with spaces to `bytes` bytes.
std::string paddedManifestText(const std::string& version, std::size_t searchPaths, std::size_t bytes) {
    std::string text = R"({"version": ")" + version + R"(", "searchPaths": [)";
    for (std::size_t i = 0; i < searchPaths; ++i) text += (i ? ", \"p" : "\"p") + std::to_string(i) + "\"";
    text += R"(], "assets": {"a.txt": {"size": 1}}})";
    if (text.size() < bytes) text.append(bytes - text.size(), ' ');
    return text;
}

using ManifestBoundsTest = EngineTest;

TEST_F(ManifestBoundsTest, AManifestOverTheSizeOrSearchPathCapIsNoManifest) {
    const std::size_t bytes = Manifest::kMaxBytes, paths = Manifest::kMaxSearchPaths;
    const struct {
        const char* what;
        std::string text;
        bool manifest, version;  // read by parse, by parseVersion
    } cases[] = {
        {"at both caps", paddedManifestText("2", paths, bytes), true, true},
        {"a byte over the size cap", paddedManifestText("2", 0, bytes + 1), false, false},
        {"a search path over the cap (a version file needs none)", paddedManifestText("2", paths + 1, 0), false, true},
    };
    for (const auto& c : cases) {
        auto* manifest = new Manifest();
        EXPECT_EQ(manifest->parse(c.text), c.manifest) << c.what;
        EXPECT_EQ(manifest->isLoaded(), c.manifest) << c.what;
        EXPECT_EQ(manifest->getSearchPaths().size(), c.manifest ? paths : 0) << c.what;
        EXPECT_EQ(manifest->getText().size(), c.manifest ? c.text.size() : 0) << c.what;
        manifest->release();
        auto* version = new Manifest();
        EXPECT_EQ(version->parseVersion(c.text), c.version) << c.what;
        EXPECT_EQ(version->getVersion(), c.version ? "2" : "") << c.what;
        version->release();
    }
}

// The game's manifest and the one the last update saved are files of the
// same format: one over the cap loads nothing, and the other is the local one.
TEST_F(ManifestBoundsTest, ALocalManifestFileOverTheCapIsNotLoaded) {
    GameFolder game;
    FileUtils* files = FileUtils::getInstance();
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    const std::string fits = paddedManifestText("3", 1, Manifest::kMaxBytes);
    const std::string over = paddedManifestText("3", 1, Manifest::kMaxBytes + 1);
    const struct {
        const char* what;
        std::string bundled, saved;
        const char* version;  // of the local manifest; "" when none loads
    } cases[] = {
        {"the game's, at the cap", fits, "", "3"},
        {"the game's, over it", over, "", ""},
        {"a saved one at the cap, newer than the game's", paddedManifestText("1", 0, 0), fits, "3"},
        {"a saved one over it", paddedManifestText("1", 0, 0), over, "1"},
    };
    int round = 0;
    for (const auto& c : cases) {
        const std::string storage = "store" + std::to_string(++round) + "/";
        game.write("local.manifest", c.bundled);
        if (!c.saved.empty()) game.write(storage + AssetsManagerEx::kManifestFileName, c.saved);
        files->purgeCachedEntries();
        auto* manager = new AssetsManagerEx("local.manifest", game.path(storage).string());
        EXPECT_EQ(manager->getLocalManifest()->getVersion(), c.version) << c.what;
        EXPECT_EQ(manager->getLocalManifest()->isLoaded(), *c.version != '\0') << c.what;
        manager->release();
        // A saved manifest put the storage folder first among the search paths.
        files->setSearchPaths(searchPaths);
    }
}

}  // namespace
