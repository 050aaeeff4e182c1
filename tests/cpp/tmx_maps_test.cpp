// The engine stand-in's TMX maps: every layer encoding read to the same GIDs
// and flags, malformed or oversized data refused, nothing loaded from
// outside the document, and tile positions per orientation.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "2d/Sprite.h"
#include "2d/TMXLayer.h"
#include "2d/TileMapAtlas.h"
#include "2d/TMXObjectGroup.h"
#include "2d/TMXTiledMap.h"
#include "2d/TMXXMLParser.h"
#include "engine_fixture.h"
#include "game_fixture.h"
#include "image_files.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "tmx_text.h"

using namespace cocos2d;

namespace {

using tmx_text::base64;
using tmx_text::compress;
using tmx_text::littleEndian;

// Flags share the 32-bit word with the tile's number, so a GID that carries them has to be masked
// before it is used as a number.
constexpr uint32_t H = kTMXTileHorizontalFlag, V = kTMXTileVerticalFlag, D = kTMXTileDiagonalFlag;
// A 3 x 2 layer: every flag alone and together, and an empty tile.
const std::vector<uint32_t> kGIDs = {1, 2 | H, 0, 3 | V, 4 | D, 5 | H | V | D};

// Base64 text broken into indented lines of five letters, as editors wrap it.
std::string wrapped(const std::string& text) {
    // Base64 works in groups of four letters. Lines of five split the groups across line breaks,
    // so a decoder that handled each line by itself would fail.
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 5) out += "\n\t " + text.substr(i, 5);
    return out + "\r\n";
}

std::string csv(const std::vector<uint32_t>& gids) {
    std::string out;
    // Three numbers a row: a newline before the first, a comma and newline before each third one
    // after it, a plain comma elsewhere. The reader therefore meets white space on both sides of
    // the numbers.
    for (std::size_t i = 0; i < gids.size(); ++i) out += (i ? (i % 3 ? "," : ",\n") : "\n") + std::to_string(gids[i]);
    return out + "\n";
}

std::string xmlTiles(const std::vector<uint32_t>& gids) {
    std::string out;
    // Flags are part of the decimal number: 5 with all three is 3758096389, which does not fit in
    // a signed 32-bit integer.
    for (uint32_t g : gids) out += "<tile gid=\"" + std::to_string(g) + "\"/>";
    return out;
}

// A map of one layer of `width` x `height` whose <data> has these attributes
// and this content.
std::string mapWith(const std::string& dataAttributes, const std::string& data, int width = 3, int height = 2,
                    const std::string& orientation = "orthogonal") {
    // The same text serves the map and its layer, so their sizes agree in every document made
    // here.
    std::string size = "width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
    // The attributes follow the tag name directly, so a caller's string has to begin with a space
    // or be empty.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"" + orientation + "\" " +
           size + " tilewidth=\"16\" tileheight=\"8\">\n<layer name=\"ground\" " + size + "><data" + dataAttributes +
           ">" + data + "</data></layer>\n</map>\n";
}

class TMXMapsTest : public EngineTest {};

TEST_F(TMXMapsTest, EveryEncodingGivesTheSameGIDsAndFlags) {
    const std::string bytes = littleEndian(kGIDs);
    struct Row {
        const char* what;
        std::string map;
    };
    const Row rows[] = {
        {"XML tiles", mapWith("", xmlTiles(kGIDs))},
        {"CSV", mapWith(" encoding=\"csv\"", csv(kGIDs))},
        {"base64", mapWith(" encoding=\"base64\"", "\n   " + base64(bytes) + "\n  ")},
        {"base64 + zlib", mapWith(" encoding=\"base64\" compression=\"zlib\"", base64(compress(bytes, false)))},
        {"base64 + gzip", mapWith(" encoding=\"base64\" compression=\"gzip\"", base64(compress(bytes, true)))},
        {"base64, wrapped", mapWith(" encoding=\"base64\"", wrapped(base64(bytes)))},
        {"base64 + zlib, wrapped",
         mapWith(" encoding=\"base64\" compression=\"zlib\"", wrapped(base64(compress(bytes, false))))},
    };
    for (const Row& row : rows) {
        // Each document is read twice: once into the parser's records, where flags are still part
        // of the GIDs, and once into a map, whose layer separates the two.
        TMXMapInfo* info = TMXMapInfo::createWithXML(row.map, "");
        ASSERT_NE(info, nullptr) << row.what;
        ASSERT_EQ(info->getLayers().size(), 1) << row.what;
        EXPECT_EQ(info->getLayers().at(0)->_tiles, kGIDs) << row.what;

        TMXTiledMap* map = TMXTiledMap::createWithXML(row.map, "");
        ASSERT_NE(map, nullptr) << row.what;
        TMXLayer* layer = map->getLayer("ground");
        ASSERT_NE(layer, nullptr) << row.what;
        for (std::size_t i = 0; i < kGIDs.size(); ++i) {
            TMXTileFlags flags;
            // Tiles are stored row by row, three to a row: index 4 is column 1, row 1, which holds
            // 4 with the diagonal flag.
            Vec2 at(static_cast<float>(i % 3), static_cast<float>(i / 3));
            // The return value is the bare tile number and the flags come out through the pointer.
            // Together the two masks cover the whole stored word, so no bit is lost unnoticed.
            EXPECT_EQ(layer->getTileGIDAt(at, &flags), kGIDs[i] & kTMXFlippedMask) << row.what << " tile " << i;
            EXPECT_EQ(static_cast<uint32_t>(flags), kGIDs[i] & kTMXFlipedAll) << row.what << " tile " << i;
        }
    }
}

// Layers far larger than the decoder's buffers, their text in lines of a few
// letters: the GIDs are the same whatever pieces the text arrives in.
TEST_F(TMXMapsTest, LargeLayersDecodeWhateverPiecesTheirTextComesIn) {
    // 160 x 160 is 25600 GIDs or 102400 bytes, which makes about 136 thousand letters of base64.
    constexpr int kSide = 160;
    std::vector<uint32_t> gids(kSide * kSide);
    uint32_t seed = 11;
    for (uint32_t& gid : gids) {
        // Unsigned arithmetic wraps at 2^32, so the sequence is well defined and the same in every
        // run.
        seed = seed * 1103515245 + 12345;
        // A tile number from 0 to 999, with the top three bits of the seed as its flags. Numbers
        // this varied also keep the compressed data from shrinking to almost nothing.
        gid = (seed >> 12) % 1000 | (seed & 0xe0000000u);
    }
    const std::string bytes = littleEndian(gids);
    struct Row {
        const char* what;
        std::string attributes;
        std::string data;
    };
    const Row rows[] = {
        {"base64", " encoding=\"base64\"", base64(bytes)},
        {"base64, wrapped", " encoding=\"base64\"", wrapped(base64(bytes))},
        {"zlib", " encoding=\"base64\" compression=\"zlib\"", base64(compress(bytes, false))},
        {"zlib, wrapped", " encoding=\"base64\" compression=\"zlib\"", wrapped(base64(compress(bytes, false)))},
        {"gzip, wrapped", " encoding=\"base64\" compression=\"gzip\"", wrapped(base64(compress(bytes, true)))},
    };
    for (const Row& row : rows) {
        TMXMapInfo* info = TMXMapInfo::createWithXML(mapWith(row.attributes, row.data, kSide, kSide), "");
        ASSERT_NE(info, nullptr) << row.what;
        // Compared inside EXPECT_TRUE, so a failure names the row without printing the two
        // vectors.
        EXPECT_TRUE(info->getLayers().at(0)->_tiles == gids) << row.what;
    }
}

TEST_F(TMXMapsTest, DataThatIsNotWidthTimesHeightGIDsFailsTheLoad) {
    const std::string bytes = littleEndian(kGIDs);
    // The second argument picks the container: false gives zlib, true gives gzip.
    const std::string zlib = compress(bytes, false), gzip = compress(bytes, true);
    struct Row {
        const char* what;
        std::string map;
    };
    // The layer is 3 x 2, so exactly six GIDs or 24 bytes are right; one too few and one too many
    // both fail. 4294967296 is 2^32, the first number a GID cannot hold. Cutting six bytes off the
    // gzip data leaves the tiles whole and damages just the eight-byte trailer, so the end of the
    // stream has to be checked too.
    const Row rows[] = {
        {"XML: a tile short", mapWith("", xmlTiles({1, 2, 3, 4, 5}))},
        {"XML: a tile over", mapWith("", xmlTiles({1, 2, 3, 4, 5, 6, 7}))},
        {"CSV: a GID short", mapWith(" encoding=\"csv\"", "1,2,3,4,5")},
        {"CSV: a GID over", mapWith(" encoding=\"csv\"", "1,2,3,4,5,6,7")},
        {"CSV: not a number", mapWith(" encoding=\"csv\"", "1,2,x,4,5,6")},
        {"CSV: beyond 32 bits", mapWith(" encoding=\"csv\"", "1,2,4294967296,4,5,6")},
        {"base64: a byte short", mapWith(" encoding=\"base64\"", base64(bytes.substr(0, bytes.size() - 1)))},
        {"base64: a GID over", mapWith(" encoding=\"base64\"", base64(bytes + std::string(4, '\0')))},
        {"base64: not base64", mapWith(" encoding=\"base64\"", "AAAA*AAA")},
        {"base64: a letter over", mapWith(" encoding=\"base64\"", base64(bytes) + "A")},
        {"base64: letters after the padding",
         mapWith(" encoding=\"base64\"", base64(bytes.substr(0, bytes.size() - 1)) + "AAAA")},
        {"zlib: not base64", mapWith(" encoding=\"base64\" compression=\"zlib\"", "eJ*AAA")},
        {"zlib: truncated", mapWith(" encoding=\"base64\" compression=\"zlib\"", base64(zlib.substr(0, zlib.size() / 2)))},
        {"zlib: too much", mapWith(" encoding=\"base64\" compression=\"zlib\"",
                                   base64(compress(bytes + std::string(4, '\0'), false)))},
        {"gzip: truncated", mapWith(" encoding=\"base64\" compression=\"gzip\"", base64(gzip.substr(0, gzip.size() - 6)))},
        {"gzip read as zlib", mapWith(" encoding=\"base64\" compression=\"zlib\"", base64(gzip))},
        {"unknown compression", mapWith(" encoding=\"base64\" compression=\"lzma\"", base64(bytes))},
        {"unknown encoding", mapWith(" encoding=\"hex\"", "00")},
        // 2^20 x 2^20 tiles would be 4 TiB of GIDs.
        {"absurd size", mapWith(" encoding=\"csv\"", "1", 1 << 20, 1 << 20)},
        {"negative size", mapWith(" encoding=\"csv\"", "", -3, 2)},
    };
    for (const Row& row : rows) {
        // Both ways in must give null: the records alone, and the map built from them. A layer is
        // not kept with part of its tiles.
        EXPECT_EQ(TMXMapInfo::createWithXML(row.map, ""), nullptr) << row.what;
        EXPECT_EQ(TMXTiledMap::createWithXML(row.map, ""), nullptr) << row.what;
    }
}

// A layer claiming 4096 x 4096 tiles in a file far too short to hold them,
// even compressed: in every encoding the load fails, with the line the
// data's end would give, before its 64 MB of GIDs are made room for.
TEST_F(TMXMapsTest, ALayerItsFileCannotHoldTakesNoRoom) {
    // Three GIDs, 12 bytes, stand against the 4096 x 4096 x 4 bytes that the layer claims.
    const std::string bytes = littleEndian({1, 2, 3});
    struct Row {
        const char* what;
        std::string map;
        // The message expected after the parser's prefix. It differs by encoding, which shows
        // which reader noticed the shortage.
        const char* why;
    } rows[] = {
        {"XML tiles", mapWith("", xmlTiles({1, 2, 3}), 4096, 4096), "a layer's tiles do not fill its size"},
        {"CSV", mapWith(" encoding=\"csv\"", "1,2,3", 4096, 4096), "a layer's CSV data is not width x height GIDs"},
        {"base64", mapWith(" encoding=\"base64\"", base64(bytes), 4096, 4096),
         "a layer's data is not width x height GIDs"},
        {"base64 + zlib",
         mapWith(" encoding=\"base64\" compression=\"zlib\"", base64(compress(bytes, false)), 4096, 4096),
         "a layer's compressed data is not width x height GIDs"},
        {"base64 + gzip",
         mapWith(" encoding=\"base64\" compression=\"gzip\"", base64(compress(bytes, true)), 4096, 4096),
         "a layer's compressed data is not width x height GIDs"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Made by hand rather than through createWithXML, which returns null on failure: this way
        // the half-read records can still be examined afterwards.
        auto* info = new TMXMapInfo();
        info->autorelease();
        testing::internal::CaptureStdout();
        EXPECT_FALSE(info->parseXMLString(row.map));
        // The whole output is compared, so a second line, or one from another stage of the load,
        // would fail too.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("cocos2d: TMXMapInfo: ") + row.why + "\n");
        // The layer's record exists even though the load failed, so its storage can be measured.
        ASSERT_EQ(info->getLayers().size(), 1u);
        // Capacity counts the room taken, while the size would stay small even after a large
        // reservation. The bound is less than a single row of the claimed layer.
        EXPECT_LT(info->getLayers().at(0)->_tiles.capacity(), 4096u);
    }
}

// A tile-map atlas makes a quad for each tile drawn: one with more than a
// frame draws, or more tiles than an atlas holds, is refused in one line.
TEST_F(TMXMapsTest, ATileMapAtlasOfMoreThanAFrameDrawsIsRefused) {
    GameFolder game;
    // 16 x 16 pixels in items of 8 x 8 make four items, enough for the one item that the maps
    // below use.
    image_files::write(game.path("items.png").string(),
                       image_files::png(16, 16, PNG_COLOR_TYPE_GRAY, image_files::Bytes(16 * 16, 200)));
    // A run-length TGA of `width` x `height` whose every `every`-th tile is
    // item 1, the rest empty.
    auto writeTGA = [&](const char* name, int width, int height, int every) {
        // The first 12 bytes of the TGA header; type 10 is run-length encoded true colour. A list
        // of characters is used because a string literal would end at its first zero byte.
        std::string tga = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // Width and height go in low byte first, followed by 24 bits per pixel and an empty
        // descriptor, which completes the 18 bytes.
        tga += {static_cast<char>(width & 255), static_cast<char>(width >> 8), static_cast<char>(height & 255),
                static_cast<char>(height >> 8), 24, 0};
        const long tiles = static_cast<long>(width) * height;
        for (long i = 0; i < tiles;) {
            // A header byte of 0 announces one raw pixel. Its red byte, stored last, is the item's
            // number.
            if (i % every == 0) {
                tga += {0, 0, 0, 1};  // one raw pixel: blue, green, red
                ++i;
                continue;
            }
            // A run ends at whichever comes first: the 128 pixels a packet can hold, the end of
            // the map, or the next tile with an item. With every fifth tile set, the run from tile
            // 1 is 5 - 1 = 4 long.
            const long run = std::min({128L, tiles - i, every - i % every});
            // The high bit marks a run and the rest is its length less one, so four empty tiles
            // are written as 0x83 and one black pixel.
            tga += {static_cast<char>(0x80 | (run - 1)), 0, 0, 0};
            i += run;
        }
        game.write(name, tga);
    };
    const struct {
        const char* what;
        int width, height, every;
        const char* line;  // empty: made
    } rows[] = {
        {"every tile of a frame's worth", 512, 512, 1, ""},
        {"most tiles empty", 1024, 1024, 5, ""},
        {"one tile more than a frame draws", 513, 512, 1,
         "cocos2d: TileMapAtlas: \"map.tga\" is refused: 262656 tiles to draw (a frame draws at most 262144)\n"},
        {"more tiles than an atlas holds", 1025, 1024, 1000,
         "cocos2d: TileMapAtlas: \"map.tga\" is refused: 1049600 tiles (at most 1048576)\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row overwrites the same file, which is why the messages all name it alike.
        writeTGA("map.tga", row.width, row.height, row.every);
        testing::internal::CaptureStdout();
        TileMapAtlas* atlas = TileMapAtlas::create("items.png", "map.tga", 8, 8);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), row.line);
        // An empty line starts with the terminating zero, and means that the atlas should have
        // been made.
        EXPECT_EQ(atlas != nullptr, *row.line == '\0');
        if (atlas) {
            // The division rounds up because tile 0 has an item: 1048576 tiles with every fifth
            // set give 209716.
            EXPECT_EQ(atlas->getQuadsToDraw(), (row.width * row.height + row.every - 1) / row.every);
        }
        // Frees the atlas made in this row before the next is built, rather than letting up to
        // 262144 quads a row pile up until the test ends.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
}

TEST_F(TMXMapsTest, AnExternalEntityLoadsNothing) {
    // The process number in the name keeps test runs at the same time from sharing the file.
    std::filesystem::path secret = std::filesystem::temp_directory_path() /
                                   ("quillomar-tmx-secret-" + std::to_string(getpid()));
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the document is parsed.
    std::ofstream(secret) << "SECRET";
    // The entity stands right before the 7 in the layer's data. If it were replaced by the file's
    // text, the data would no longer read as the single GID 7.
    std::string map = "<?xml version=\"1.0\"?>\n<!DOCTYPE map [<!ENTITY leak SYSTEM \"file://" + secret.string() +
                      "\">]>\n<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" "
                      "tileheight=\"8\"><properties><property name=\"p\" value=\"x\"/></properties>"
                      "<layer name=\"l\" width=\"1\" height=\"1\"><data encoding=\"csv\">&leak;7</data></layer></map>";
    TMXMapInfo* info = TMXMapInfo::createWithXML(map, "");
    // Removed before any check, so a failing one does not leave the file behind.
    std::filesystem::remove(secret);
    // Whether or not the document is taken, the file's text is in nothing.
    if (!info) return;
    ASSERT_EQ(info->getLayers().size(), 1);
    // If the document is accepted, the entity must have contributed nothing, which leaves the one
    // GID that a 1 x 1 layer needs.
    EXPECT_EQ(info->getLayers().at(0)->_tiles, std::vector<uint32_t>{7});
}

TEST_F(TMXMapsTest, TilePositionsFollowTheOrientation) {
    struct Row {
        const char* orientation;
        Vec2 tile;
        // In pixels with y pointing up, so row 0, the top one, has the larger y.
        Vec2 position;
    };
    // A 3 x 2 layer of 16 x 8 tiles; rows count from the top.
    const Row rows[] = {
        {"orthogonal", {0, 0}, {0, 8}},    {"orthogonal", {2, 1}, {32, 0}}, {"orthogonal", {1, 0}, {16, 8}},
        {"isometric", {0, 0}, {16, 8}},    {"isometric", {2, 0}, {32, 0}},  {"isometric", {0, 1}, {8, 4}},
        {"isometric", {2, 1}, {24, -4}},   {"hexagonal", {1, 0}, {12, 4}},  {"hexagonal", {2, 1}, {24, 0}},
    };
    for (const Row& row : rows) {
        TMXTiledMap* map = TMXTiledMap::createWithXML(mapWith("", xmlTiles(kGIDs), 3, 2, row.orientation), "");
        ASSERT_NE(map, nullptr) << row.orientation;
        // Orthogonal (0, 0) is one row above the bottom: y = (2 - 1 - 0) x 8 = 8. Isometric steps
        // are half tiles: (2, 1) gives x = 8 x (3 + 2 - 1 - 1) = 24 and y = 4 x (4 - 2 - 1 - 2) =
        // -4, so a negative y is correct. Hexagonal columns are three quarters of a tile apart, 12
        // pixels, and odd ones sit half a tile lower.
        Vec2 at = map->getLayer("ground")->getPositionAt(row.tile);
        EXPECT_EQ(at, row.position) << row.orientation << " " << row.tile.x << "," << row.tile.y;
    }
}

TEST_F(TMXMapsTest, RecordsHoldTilesetsPropertiesAndObjects) {
    std::string map =
        "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
        "<properties><property name=\"music\" value=\"sea.ogg\"/></properties>"
        "<tileset firstgid=\"5\" name=\"ground\" tilewidth=\"8\" tileheight=\"8\" spacing=\"2\" margin=\"1\">"
        "<image source=\"ground.png\" width=\"31\" height=\"21\"/>"
        "<tile id=\"1\"><properties><property name=\"solid\" value=\"1\"/></properties></tile></tileset>"
        "<layer name=\"l\" width=\"2\" height=\"1\" opacity=\"0.5\" visible=\"0\">"
        "<properties><property name=\"depth\" value=\"3\"/></properties><data encoding=\"csv\">5,6</data></layer>"
        "<objectgroup name=\"spawns\" offsetx=\"4\"><properties><property name=\"kind\" value=\"enemy\"/></properties>"
        "<object name=\"a\" x=\"10\" y=\"20\"><properties><property name=\"hp\" value=\"3\"/></properties>"
        "<polygon points=\"0,0 4,5\"/></object></objectgroup></map>";
    // The second argument is the folder that the tileset's image path is taken from, as the
    // expected res/ground.png shows.
    TMXMapInfo* info = TMXMapInfo::createWithXML(map, "res");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getProperties().at("music").asString(), "sea.ogg");
    ASSERT_EQ(info->getTilesets().size(), 1);
    TMXTilesetInfo* tileset = info->getTilesets().at(0);
    EXPECT_EQ(tileset->_sourceImage, "res/ground.png");
    // Three tiles across: 1 + 8 + 2 + 8 + 2 + 8 + 1 + ... pixels.
    EXPECT_EQ(tileset->getRectForGID(5), Rect(1, 1, 8, 8));
    // The flag is masked off first. GID 6 is then the second tile of a set that starts at 5, at x
    // = 1 + 1 x (8 + 2) = 11.
    EXPECT_EQ(tileset->getRectForGID(6 | H), Rect(11, 1, 8, 8));
    // GID 8 is number 3 in the set. With three tiles across it begins the second row, at y = 1 +
    // (8 + 2) = 11.
    EXPECT_EQ(tileset->getRectForGID(8), Rect(1, 11, 8, 8));
    // The file numbers tiles within their set, while this table goes by GID: id 1 in a set
    // starting at 5 is found under 6.
    EXPECT_EQ(info->getTileProperties().at(6).asValueMap().at("solid").asString(), "1");
    TMXLayerInfo* layer = info->getLayers().at(0);
    // 0.5 x 255 is 127.5, rounded up rather than cut off.
    EXPECT_EQ(layer->_opacity, 128);
    EXPECT_FALSE(layer->_visible);
    EXPECT_EQ(layer->getProperties().at("depth").asString(), "3");
    ASSERT_EQ(info->getObjectGroups().size(), 1);
    TMXObjectGroup* group = info->getObjectGroups().at(0);
    // The group gives no vertical offset, and the missing attribute counts as 0.
    EXPECT_EQ(group->getPositionOffset(), Vec2(4, 0));
    EXPECT_EQ(group->getProperty("kind").asString(), "enemy");
    ValueMap object = group->getObject("a");
    EXPECT_EQ(object.at("x").asFloat(), 10);
    // An object's own properties land in the same map as its attributes, so hp is found beside x.
    EXPECT_EQ(object.at("hp").asString(), "3");
    EXPECT_EQ(object.at("points").asValueVector().size(), 2u);
    // An unknown name gives an empty map, not an error.
    EXPECT_TRUE(group->getObject("b").empty());
    // The parser's working state is back at rest.
    EXPECT_EQ(info->getParentElement(), TMXPropertyNone);
    EXPECT_FALSE(info->isStoringCharacters());
}

// A map hands its own records' tiles to its layers; layers made from records
// a caller holds copy them, so every such layer gets them.
TEST_F(TMXMapsTest, LayersMadeFromHeldRecordsLeaveTheirTiles) {
    TMXMapInfo* info = TMXMapInfo::createWithXML(mapWith(" encoding=\"csv\"", csv(kGIDs)), "");
    ASSERT_NE(info, nullptr);
    TMXLayerInfo* layerInfo = info->getLayers().at(0);
    for (int i = 0; i < 2; ++i) {
        // The layer is made without a tileset. Both times round use the same record, so a layer
        // that moved the tiles out would leave the second one empty.
        TMXLayer* layer = TMXLayer::create(nullptr, layerInfo, info);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(std::vector<uint32_t>(layer->getTiles(), layer->getTiles() + layer->getTileCount()), kGIDs)
            << "layer " << i;
    }
    EXPECT_EQ(layerInfo->_tiles, kGIDs);
}

TEST_F(TMXMapsTest, LayersRefuseCoordinatesOutsideThemAndKeepTheirSize) {
    TMXTiledMap* map = TMXTiledMap::createWithXML(mapWith("", xmlTiles(kGIDs)), "");
    ASSERT_NE(map, nullptr);
    TMXLayer* layer = map->getLayer("ground");
    // Past the left, right and bottom edges, then values that no integer can represent. Converting
    // those to int is undefined in C++, so they have to be refused while they are still floats.
    const Vec2 outside[] = {{-1, 0}, {3, 0}, {0, 2}, {NAN, 0}, {0, INFINITY}, {1e30f, 1e30f}};
    for (const Vec2& at : outside) {
        // Starts with a flag set, so the zero expected below proves that the refusing call writes
        // to it.
        TMXTileFlags flags = kTMXTileDiagonalFlag;
        EXPECT_EQ(layer->getTileGIDAt(at, &flags), 0u);
        EXPECT_EQ(flags, 0u);
        EXPECT_EQ(layer->getTileAt(at), nullptr);
        // Both calls must do nothing here. The comparison after the loop would show a write that
        // landed on another tile.
        layer->setTileGID(9, at);
        layer->removeTileAt(at);
    }
    EXPECT_EQ(std::vector<uint32_t>(layer->getTiles(), layer->getTiles() + layer->getTileCount()), kGIDs);

    // A tile's sprite is made once; a GID of 0 removes the tile and its sprite.
    Sprite* sprite = layer->getTileAt(Vec2(0, 0));
    // Stops the test here if there is no sprite, since its parent is read below.
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(layer->getTileAt(Vec2(0, 0)), sprite);
    EXPECT_EQ(sprite->getParent(), layer);
    layer->setTileGID(0, Vec2(0, 0));
    EXPECT_EQ(layer->getTileAt(Vec2(0, 0)), nullptr);
    // The tile's sprite was the layer's one child, so removing the tile has to take it out of the
    // layer as well.
    EXPECT_EQ(layer->getChildrenCount(), 0);

    layer->setLayerSize(Size(2, 3));
    EXPECT_EQ(layer->getTileCount(), 6u);
    // Tiles keep their coordinates, not their index: (1, 1) moves from index 4 to index 3 as the
    // rows become two wide. Keeping the flat array as it was would give 3 here. The row that is
    // new reads as empty.
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 1)), 4u);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 2)), 0u);
    layer->setLayerSize(Size(1 << 20, 1 << 20));
    // 2^20 x 2^20 tiles are refused, and the former size stays in force, so size and tile count
    // still agree.
    EXPECT_EQ(layer->getLayerSize(), Size(2, 3));
    layer->releaseMap();
    EXPECT_EQ(layer->getTileCount(), 6u);
    // After the tiles are given up the count still follows from the size, but reading one gives 0
    // instead of touching freed memory.
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 1)), 0u);
}

// setTile changes the one tile's quad (or adds or removes it in its place):
// after each change the atlas holds what making every quad again gives.
TEST_F(TMXMapsTest, TileMapAtlasTilesChangeAsAWholeRebuildWouldHaveThem) {
    // Items of 8 x 8 on a 32 x 32 texture: four a row.
    std::vector<unsigned char> pixels(32 * 32 * 4, 255);
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()),
                                      Texture2D::PixelFormat::RGBA8888, 32, 32, Size(32, 32)));
    // Two atlases of 4 x 3 tiles, bottom row first; red is the item, 0
    // empty. The second is made again after each change.
    TileMapAtlas* atlases[2];
    // By reference, so that the new atlas is stored in the array and not in a copy of the pointer.
    for (TileMapAtlas*& atlas : atlases) {
        atlas = new TileMapAtlas();
        // Room for 12 quads, one for each of the 4 x 3 tiles, so filling every tile would still
        // fit.
        ASSERT_TRUE(atlas->initWithTexture(texture, 8, 8, 12));
        auto* image = new sImageTGA{4, 3, 24, {}};
        for (int item : {1, 0, 2, 3, 0, 0, 5, 6, 7, 0, 9, 0})
            image->imageData.insert(image->imageData.end(), {static_cast<uint8_t>(item), 40, 50});
        atlas->setTGAInfo(image);
    }
    TileMapAtlas* changed = atlases[0];
    TileMapAtlas* rebuilt = atlases[1];
    // Seven of the twelve tiles are not empty, and empty ones get no quad. A tile's place among
    // the quads therefore depends on how many filled tiles come before it.
    ASSERT_EQ(changed->getTextureAtlas()->getTotalQuads(), 7);
    // Copies the quads in use out of the atlas, so the two can be compared by content, order
    // included.
    auto quadsOf = [](TileMapAtlas* atlas) {
        TextureAtlas* quads = atlas->getTextureAtlas();
        return std::vector<V3F_C4B_T2F_Quad>(quads->getQuads(), quads->getQuads() + quads->getTotalQuads());
    };

    struct Step {
        const char* what;
        Vec2 at;
        Color3B tile;
    };
    // The steps build on each other. The number of quads goes 7, 6, 7, 8, 9, 8, 7 as tiles are
    // emptied and filled, and each change in the number moves the quads behind it. The last step
    // lies past the right edge and must change nothing.
    const Step steps[] = {
        {"another item", {2, 1}, {11, 40, 50}},
        {"the same item in other colours", {0, 0}, {1, 99, 99}},
        {"the first tile emptied", {0, 0}, {0, 0, 0}},
        {"the first tile filled again", {0, 0}, {4, 0, 0}},
        {"a middle tile filled", {1, 1}, {8, 0, 0}},
        {"the last tile filled", {3, 2}, {10, 0, 0}},
        {"the last tile emptied", {3, 2}, {0, 0, 0}},
        {"a middle tile emptied", {2, 0}, {0, 0, 0}},
        {"a tile after it changed", {3, 0}, {12, 0, 0}},
        {"outside", {4, 0}, {12, 0, 0}},
    };
    for (const Step& step : steps) {
        for (TileMapAtlas* atlas : atlases) atlas->setTile(step.tile, step.at);
        // Just the second atlas is made again from its tiles; the first has to arrive at the same
        // quads through setTile alone.
        rebuilt->updateAtlasValues();
        EXPECT_EQ(quadsOf(changed), quadsOf(rebuilt)) << step.what;
        EXPECT_EQ(changed->getQuadsToDraw(), rebuilt->getQuadsToDraw()) << step.what;
        // A tile keeps its whole colour, not just the red that picks the item, so the recoloured
        // tile must read back with its 99s. Outside the map the answer is black; checking x
        // suffices, as no step leaves through y.
        EXPECT_EQ(changed->getTileAt(step.at), step.at.x < 4 ? step.tile : Color3B(0, 0, 0)) << step.what;
    }
    for (TileMapAtlas* atlas : atlases) atlas->release();
    texture->release();
}

}  // namespace
