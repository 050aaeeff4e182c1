// Large tile layers on real GL: a map of one 4096 x 4096 layer, from a small
// file of zlib-compressed data, draws in its first frames the tiles the view
// shows and few others, and leaves none of those out, whichever way the
// layer is turned, scaled or tilted and whichever target it is drawn into.
// Skipped, saying so, without a display.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "2d/RenderTexture.h"
#include "2d/Scene.h"
#include "2d/TMXLayer.h"
#include "2d/TMXTiledMap.h"
#include "platform/Image.h"

#include "pixels.h"
#include "scene_window_fixture.h"
#include "tmx_text.h"

using namespace cocos2d;

// Named: the files of a program compile together, and these names are common.
namespace tile_layer_gl {

constexpr int kWide = 160, kHigh = 120;
// Tiles a side, and pixels a tile (a tileset tile too).
constexpr int kSide = 4096, kTile = 8;
constexpr int kMiddle = kSide / 2, kLast = kSide - 1;
// The tiles of the window at scale 1, and the most vertices a frame of them
// may take: room for the tiles its edges cut and for an isometric layer's
// two tiles a tile's area.
constexpr int kWindowTiles = kWide * kHigh / (kTile * kTile);
constexpr std::size_t kMostVertices = 4 * kWindowTiles * 6;

// The layer's GIDs: 1 (red) everywhere but for 3 x 3 blocks of 2 (green)
// about the middle tile and in the last corner.
uint32_t gidAt(int x, int y) {
    auto near = [](int v, int centre) { return v >= centre - 1 && v <= centre + 1; };
    return (near(x, kMiddle) && near(y, kMiddle)) || (x >= kLast - 2 && y >= kLast - 2) ? 2 : 1;
}

// The layer's data: its GIDs, little-endian, zlib-compressed row by row
// (never all 64 MB at once), in base64.
std::string layerData() {
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    std::string packed;
    std::vector<uint32_t> row(kSide);
    std::vector<unsigned char> out(1 << 16);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) row[static_cast<std::size_t>(x)] = gidAt(x, y);
        const std::string bytes = tmx_text::littleEndian(row);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        stream.avail_in = static_cast<uInt>(bytes.size());
        const int flush = y == kSide - 1 ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, flush);
            packed.append(reinterpret_cast<char*>(out.data()), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return tmx_text::base64(packed);
}

class TileLayerGL : public SceneWindowGL {
protected:
    void SetUp() override { openSceneWindow("tile_layer_gl_test", kWide, kHigh); }

    // Writes the tileset image (GID 1 red, 2 green) and the map in
    // `orientation` beside it; the map's path.
    std::string writeMap(const char* orientation, const std::string& data) {
        std::vector<unsigned char> rgba;
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < 2 * kTile; ++x) {
                const unsigned char red = x < kTile ? 255 : 0;
                rgba.insert(rgba.end(), {red, static_cast<unsigned char>(255 - red), 0, 255});
            }
        Image image;
        EXPECT_TRUE(image.initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), 2 * kTile, kTile, 8));
        EXPECT_TRUE(image.saveToFile((folder / "colours.png").string(), false));
        const std::string side = std::to_string(kSide), tile = std::to_string(kTile);
        const std::string path = (folder / (std::string(orientation) + ".tmx")).string();
        const std::string size = "width=\"" + side + "\" height=\"" + side + "\"";
        const std::string tileSize = "tilewidth=\"" + tile + "\" tileheight=\"" + tile + "\"";
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\""
                            << orientation << "\" " << size << " " << tileSize << ">\n"
                            << "<tileset firstgid=\"1\" name=\"colours\" " << tileSize << ">\n"
                            << "<image source=\"colours.png\" width=\"" << 2 * kTile << "\" height=\"" << tile
                            << "\"/>\n</tileset>\n<layer name=\"ground\" " << size << ">\n"
                            << "<data encoding=\"base64\" compression=\"zlib\">\n"
                            << data << "\n</data>\n</layer>\n</map>\n";
        return path;
    }

    // Places `map` so that its tile (x, y)'s middle is at `at` in its parent.
    static void showTile(TMXTiledMap* map, int x, int y, const Vec2& at) {
        const Vec2 corner = map->getLayer("ground")->getPositionAt(Vec2(static_cast<float>(x), static_cast<float>(y)));
        map->setPosition(at - corner - Vec2(kTile / 2.0f, kTile / 2.0f));
    }

    // The window's pixels, RGBA, bottom row first.
    static std::vector<unsigned char> windowPixels() {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(kWide) * kHigh * 4);
        glReadPixels(0, 0, kWide, kHigh, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    // The pixels left black: where no tile was drawn.
    static int blackPixels(const unsigned char* rgba, std::size_t count) {
        int black = 0;
        for (std::size_t i = 0; i < count; ++i, rgba += 4)
            if (rgba[0] < 30 && rgba[1] < 30) ++black;
        return black;
    }
};

// Made and drawn through the director, the first frames show the middle of
// the layer, and then its last corner, drawing only about the window's
// tiles; memory stays far below what a quad for every tile took.
TEST_F(TileLayerGL, ALargeLayersFirstFramesDrawOnlyWhatTheViewShows) {
    const std::string data = layerData();
    // About 90 KB of text for 16.7 M tiles.
    EXPECT_LT(data.size(), 200000u);
    Scene* stage = Scene::create();
    director->runWithScene(stage);
    const Vec2 centre(kWide / 2.0f, kHigh / 2.0f);
    for (const char* orientation : {"orthogonal", "isometric", "hexagonal"}) {
        SCOPED_TRACE(orientation);
        TMXTiledMap* map = TMXTiledMap::create(writeMap(orientation, data));
        ASSERT_NE(map, nullptr);
        stage->addChild(map);
        const struct {
            const char* where;
            int tile;
            // Whether the layer fills the window there.
            bool fills;
        } views[] = {{"the middle", kMiddle, true}, {"the last corner", kLast, false}};
        for (const auto& view : views) {
            SCOPED_TRACE(view.where);
            showTile(map, view.tile, view.tile, centre);
            for (int frame = 0; frame < 2; ++frame) director->drawScene();
            EXPECT_GT(director->getDrawnVertices(), 0u);
            EXPECT_LE(director->getDrawnVertices(), kMostVertices);
            EXPECT_EQ(rgb(kWide / 2, kHigh / 2), kRgbGreen);
            if (view.fills) {
                const std::vector<unsigned char> pixels = windowPixels();
                EXPECT_EQ(blackPixels(pixels.data(), pixels.size() / 4), 0);
            }
            // A tile set now shows in the next frame.
            map->getLayer("ground")->setTileGID(1, Vec2(static_cast<float>(view.tile), static_cast<float>(view.tile)));
            director->drawScene();
            EXPECT_EQ(rgb(kWide / 2, kHigh / 2), kRgbRed);
        }
        stage->removeAllChildren();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss, 800L * 1024) << "kilobytes at the most";
}

// Through a turn, a scale, a tilt under the window's perspective, and into a
// render target larger than the window: every pixel the layer covers is
// drawn. A tile the view shows that was left out leaves black behind.
TEST_F(TileLayerGL, TurnedScaledTiltedOrTargetedLayersLeaveNoShownTileOut) {
    const std::string data = layerData();
    constexpr int kTarget = 256;
    const struct {
        const char* what;
        std::function<void(Node*)> place;
        bool target = false;
    } cases[] = {
        {"turned", [](Node* n) { n->setRotation(30); }},
        {"turned and halved", [](Node* n) { n->setRotation(-60), n->setScale(0.5f); }},
        {"enlarged", [](Node* n) { n->setScale(3.3f); }},
        {"stretched and skewed", [](Node* n) { n->setScale(0.7f, 2.0f), n->setSkewX(20); }},
        {"tilted back", [](Node* n) { n->setRotation3D(Vec3(-25, 0, 0)); }},
        {"tilted sideways and turned", [](Node* n) { n->setRotation3D(Vec3(0, 20, 15)); }},
        {"in a larger target", [](Node*) {}, true},
        {"turned in a larger target", [](Node* n) { n->setRotation(45); }, true},
    };
    for (const char* orientation : {"orthogonal", "isometric", "hexagonal"}) {
        TMXTiledMap* map = TMXTiledMap::create(writeMap(orientation, data));
        ASSERT_NE(map, nullptr);
        showTile(map, kMiddle, kMiddle, Vec2::ZERO);
        // Kept across the cases, also past a failed one.
        map->retain();
        const std::unique_ptr<TMXTiledMap, void (*)(TMXTiledMap*)> held(map, [](TMXTiledMap* m) { m->release(); });
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(orientation) + ", " + c.what);
            // The layer's middle at the middle of what is drawn.
            Node* holder = Node::create();
            holder->setPosition(c.target ? Vec2(kTarget / 2.0f, kTarget / 2.0f) : Vec2(kWide / 2.0f, kHigh / 2.0f));
            map->removeFromParent();
            holder->addChild(map);
            c.place(holder);
            if (c.target) {
                RenderTexture* rt = RenderTexture::create(kTarget, kTarget);
                ASSERT_NE(rt, nullptr);
                rt->beginWithClear(0, 0, 0, 1);
                holder->visit();
                rt->end();
                Image* image = rt->newImage();
                ASSERT_NE(image, nullptr);
                EXPECT_EQ(blackPixels(image->getData(), static_cast<std::size_t>(kTarget) * kTarget), 0);
                EXPECT_EQ(pixelAt(image, kTarget / 2, kTarget / 2), kGreen);
            } else {
                draw(holder);
                const std::vector<unsigned char> pixels = windowPixels();
                EXPECT_EQ(blackPixels(pixels.data(), pixels.size() / 4), 0);
                EXPECT_EQ(rgb(kWide / 2, kHigh / 2), kRgbGreen);
                EXPECT_GT(renderer->getDrawnVertices(), 0u);
                EXPECT_LE(renderer->getDrawnVertices(), 20 * kMostVertices);
            }
            map->removeFromParent();
            PoolManager::getInstance()->getCurrentPool()->clear();
        }
    }
}

}  // namespace tile_layer_gl
