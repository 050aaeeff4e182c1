// TMX layers on real GL: each tile's colour shows at its position, flips
// turn the tile's texture, and a layer's tiles (its tile sprites too) are one
// batch. Skipped, saying so, without a display.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "2d/Sprite.h"
#include "2d/TMXLayer.h"
#include "2d/TMXXMLParser.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "platform/GLViewImpl.h"
#include "platform/Image.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

using namespace cocos2d;

namespace {

using Rgba = std::array<int, 4>;

constexpr int kSize = 64;
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};
constexpr uint32_t H = kTMXTileHorizontalFlag, V = kTMXTileVerticalFlag, D = kTMXTileDiagonalFlag;

class TileMapsGL : public ::testing::Test {
protected:
    void SetUp() override {
        GLViewImpl* view = GLViewImpl::createWithRect("tile_maps_gl_test", Rect(0, 0, kSize, kSize));
        if (!view->isOpenGLReady()) GTEST_SKIP() << "no display: tile-map pixel tests skipped";
        director = Director::getInstance();
        director->setOpenGLView(view);
        renderer = director->getRenderer();
    }

    void TearDown() override {
        if (IsSkipped()) return;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        PoolManager::getInstance()->getCurrentPool()->clear();
        director->end();
        director->mainLoop();
    }

    // 2 x 2 pixels, drawn sharp: red, green on top, blue, white below.
    static Texture2D* quarters() {
        const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        Image image;
        EXPECT_TRUE(image.initWithRawData(pixels, sizeof pixels, 2, 2, 8));
        auto* texture = new Texture2D();
        EXPECT_TRUE(texture->initWithImage(&image));
        texture->setAliasTexParameters();
        texture->autorelease();
        return texture;
    }

    // An orthogonal layer of `width` x 1 or 2 tiles of `tilePixels` square
    // pixels of the quarters texture, drawn `scale` times larger.
    static TMXLayer* layerOf(int width, const std::vector<uint32_t>& gids, float tilePixels, float scale) {
        auto* map = new TMXMapInfo();
        map->autorelease();
        map->setTileSize(Size(tilePixels, tilePixels));
        auto* info = new TMXLayerInfo();
        info->autorelease();
        info->_name = "l";
        info->_layerSize = Size(static_cast<float>(width), static_cast<float>(gids.size() / width));
        info->_tiles = gids;
        auto* tileset = new TMXTilesetInfo();
        tileset->autorelease();
        tileset->_firstGid = 1;
        tileset->_tileSize = Size(tilePixels, tilePixels);
        tileset->_imageSize = Size(2, 2);
        TMXLayer* layer = TMXLayer::create(tileset, info, map);
        EXPECT_NE(layer, nullptr);
        layer->setTexture(quarters());
        layer->setScale(scale);
        layer->setAnchorPoint(Vec2::ZERO);
        return layer;
    }

    void frame(Node* root) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        root->visit(renderer, Mat4::IDENTITY, 0);
        renderer->render();
    }

    static Rgba pixel(int x, int y) {
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    Director* director = nullptr;
    Renderer* renderer = nullptr;
};

TEST_F(TileMapsGL, EachTileShowsItsColourAtItsPositionInOneBatch) {
    // Tiles of one pixel each, 16 times larger: GIDs 1 to 4 are red, green,
    // blue and white. The top row is the layer's first.
    TMXLayer* layer = layerOf(2, {1, 2, 3, 4}, 1, 16);
    frame(layer);
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    EXPECT_EQ(pixel(8, 24), kRed);
    EXPECT_EQ(pixel(24, 24), kGreen);
    EXPECT_EQ(pixel(8, 8), kBlue);
    EXPECT_EQ(pixel(24, 8), kWhite);
    EXPECT_EQ(pixel(40, 8), (Rgba{0, 0, 0, 255}));

    // A tile's sprite is drawn in its place, in the same batch; a changed
    // GID shows at once, a removed tile not at all.
    Sprite* sprite = layer->getTileAt(Vec2(0, 0));
    ASSERT_NE(sprite, nullptr);
    layer->setTileGID(4, Vec2(1, 0));
    layer->removeTileAt(Vec2(0, 1));
    frame(layer);
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    EXPECT_EQ(pixel(8, 24), kRed);
    EXPECT_EQ(pixel(24, 24), kWhite);
    EXPECT_EQ(pixel(8, 8), (Rgba{0, 0, 0, 255}));
}

TEST_F(TileMapsGL, FlipsTurnTheTile) {
    // Four tiles of the whole texture, 16 pixels each: plain, flipped
    // horizontally, vertically and diagonally. Each one's top-left quarter:
    const Rgba topLeft[] = {kRed, kGreen, kBlue, kRed};
    const Rgba topRight[] = {kGreen, kRed, kWhite, kBlue};
    TMXLayer* layer = layerOf(4, {1, 1 | H, 1 | V, 1 | D}, 2, 8);
    frame(layer);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pixel(16 * i + 4, 12), topLeft[i]) << "tile " << i;
        EXPECT_EQ(pixel(16 * i + 12, 12), topRight[i]) << "tile " << i;
    }
    // The flips of a tile's sprite match the layer's own drawing.
    for (int i = 0; i < 4; ++i) ASSERT_NE(layer->getTileAt(Vec2(static_cast<float>(i), 0)), nullptr);
    frame(layer);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pixel(16 * i + 4, 12), topLeft[i]) << "sprite " << i;
        EXPECT_EQ(pixel(16 * i + 12, 12), topRight[i]) << "sprite " << i;
    }
}

}  // namespace
