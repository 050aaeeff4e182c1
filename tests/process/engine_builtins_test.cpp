// The engine's built-in code is parsed at a game's first start and kept
// under the writable path; later starts decode it. A kept parse that is
// damaged, cut or another engine library's must cost a parse, never the game.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host_process.h"

using namespace std::chrono_literals;

namespace {

// Every line uses built-ins written in script inside the engine.
constexpr const char* kMain =
    "cc.log('built-ins: ' + [3, 1, 2].map(function (x) { return x * 2; }).sort().join() + ' ' +\n"
    "       '7'.padStart(3, '0') + ' ' + [[1], [2, [3]]].flat(2).length + ' ' +\n"
    "       Array.from(new Set([1, 1, 2])).length);\n"
    "var scene = new cc.Scene();\n"
    "cc.director.runWithScene(scene);\n"
    "scene.scheduleOnce(function () { cc.director.end(); }, 0.1);\n";
constexpr const char* kExpected = "built-ins: 2,4,6 007 3 2";

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ino_t inode(const std::filesystem::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The file: the key's length and the key, the bytes' CRC-32, the bytes.
std::size_t bytesAt(const std::string& file) {
    uint32_t keyLength = 0;
    std::memcpy(&keyLength, file.data(), sizeof keyLength);
    return sizeof keyLength + keyLength + 4;
}

TEST(EngineBuiltInsTest, AreParsedOnceAndAKeptParseThatCannotServeIsParsedAgain) {
    GameProcess game;
    game.writeStartupScripts();
    game.write("main.js", kMain);
    const std::filesystem::path kept = game.path("data/quillomar/script-engine/self-hosted.bin");
    auto play = [&](const char* what) {
        game.start({{"QUILLOMAR_OFFSCREEN", "1"}, {"DISPLAY", ""}, {"XDG_DATA_HOME", game.path("data").string()}});
        const int status = game.waitForEnd(60s * kSlowdown);
        EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << "\n" << game.err();
        EXPECT_NE(game.out().find(kExpected), std::string::npos) << what << "\n" << game.out() << game.err();
    };

    play("the first start");
    const std::string parse = readAll(kept);
    ASSERT_GT(parse.size(), 1000u);
    const ino_t first = inode(kept);
    play("a later start");
    EXPECT_EQ(inode(kept), first) << "decoded, not parsed and kept again";

    const std::size_t at = bytesAt(parse);
    std::string garbled = parse;
    for (std::size_t i = at; i < garbled.size(); i += 97) garbled[i] ^= 0x5a;
    std::string otherLibrary = parse;
    otherLibrary[sizeof(uint32_t) + 2] ^= 1;
    // Damage the checksum does not see: only the engine can refuse it.
    std::string refused = parse.substr(0, at) + std::string(parse.size() - at, '\x5a');
    const auto crc = static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(refused.data() + at), refused.size() - at));
    std::memcpy(refused.data() + at - 4, &crc, sizeof crc);
    const struct {
        const char* what;
        std::string bytes;
        bool keptAgain;
    } cases[] = {
        {"a damaged parse", garbled, true},
        {"a cut parse", parse.substr(0, parse.size() / 2), true},
        {"a parse without its bytes", parse.substr(0, at), true},
        {"another engine library's parse", otherLibrary, true},
        {"bytes the engine cannot decode", refused, false},
    };
    for (const auto& c : cases) {
        std::ofstream(kept, std::ios::binary | std::ios::trunc) << c.bytes;
        const ino_t damaged = inode(kept);
        play(c.what);
        if (c.keptAgain) {
            EXPECT_NE(inode(kept), damaged) << c.what << ": parsed and kept anew";
            EXPECT_EQ(readAll(kept), parse) << c.what;
        }
    }
}

}  // namespace
