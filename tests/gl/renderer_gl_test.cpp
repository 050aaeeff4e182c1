// The frame on real GL: scenes are visited into the renderer, drawn, and
// their pixels read back from the window's framebuffer (or a framebuffer
// object of the test's own). Skipped, saying so, without a display.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "2d/AtlasNode.h"
#include "2d/ClippingNode.h"
#include "2d/Director.h"
#include "2d/Layer.h"
#include "2d/ParticleBatchNode.h"
#include "2d/ParticleSystemQuad.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "2d/SpriteBatchNode.h"
#include "2d/TMXLayer.h"
#include "base/AutoreleasePool.h"
#include "platform/GLViewImpl.h"
#include "platform/Image.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLStateCache.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"

#include "window_fixture.h"
#include "needs_gl.h"
#include "pixels.h"

using namespace cocos2d;

namespace {

constexpr int kSize = 64;
// What frame() clears to, alpha included, so a probe of this colour means that nothing was drawn
// there.
const Rgba kBackground{0, 0, 0, 255};

std::string show(const Rgba& c) {
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ", " +
           std::to_string(c[3]) + ")";
}

// Compares channel by channel, alpha too, and not by a sum: a tolerance of 8 allows each channel
// to be off by 8. A tolerance of 0 asks for equal colours.
bool near(const Rgba& a, const Rgba& b, int tolerance) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

// A scene and what its pixels must be after a frame.
struct Probe {
    int x, y;
    Rgba expected;
};
// The scene is a function and not a node, so its nodes are made just before they are drawn and can
// be released before the next case. `batches` is compared only when expectPixels is asked to
// count.
struct PixelCase {
    const char* name;
    std::function<Node*()> scene;
    std::vector<Probe> probes;
    int tolerance = 0;
    // Draw calls, unless counting them is left out.
    unsigned int batches = 1;
};

class RendererGL : public WindowGL {
protected:
    void SetUp() override { openWindow("renderer_gl_test", kSize, kSize); }

    // A 2 x 2 texture, drawn with its pixels sharp: red, green on top, blue,
    // white below.
    static Texture2D* quarters() {
        // Rows from the top, four bytes a pixel: red and green, then blue and white. Four
        // different colours make a flip, a shift or a wrong tile visible in a single probe.
        const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        Image image;
        EXPECT_TRUE(image.initWithRawData(pixels, sizeof pixels, 2, 2, 8));
        auto* texture = new Texture2D();
        EXPECT_TRUE(texture->initWithImage(&image));
        // Nearest filtering. With linear filtering a texture this small, drawn 16 times larger,
        // would blend its four colours over most of the sprite and exact probes would fail.
        texture->setAliasTexParameters();
        texture->autorelease();
        return texture;
    }

    // The quarters texture 32 x 32 points large, centred in the window: its
    // red quarter covers (16..32, 32..48) in GL's coordinates.
    static Sprite* bigQuarters() {
        Sprite* sprite = Sprite::createWithTexture(quarters());
        sprite->setScale(16);
        sprite->setPosition(kSize / 2, kSize / 2);
        return sprite;
    }

    // Clears to black, visits `root` into `into` and draws it.
    void frame(Node* root, Renderer* into = nullptr) {
        // Without a renderer of its own the frame goes to the fixture's. Tests of log lines pass a
        // new one, because a renderer remembers what it has already reported.
        into = into ? into : renderer;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        root->visit(into, Mat4::IDENTITY, 0);
        into->render();
    }

    static Rgba pixel(int x, int y) {
        // Zeros have alpha 0 and the cleared background has 255, so a read that fails is not taken
        // for an empty pixel.
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    // Draws each case's scene and reads its probes back.
    void expectPixels(const std::vector<PixelCase>& cases, bool countBatches) {
        for (const PixelCase& c : cases) {
            SCOPED_TRACE(c.name);
            // The scene is built here, inside the trace, so a failure while building it also names
            // its case.
            frame(c.scene());
            for (const Probe& p : c.probes) {
                Rgba seen = pixel(p.x, p.y);
                EXPECT_TRUE(near(seen, p.expected, c.tolerance))
                    << "at " << p.x << ", " << p.y << ": " << show(seen) << " instead of " << show(p.expected);
            }
            // The count is that of the last render, so it has to be read before the next case is
            // drawn.
            if (countBatches) {
                EXPECT_EQ(renderer->getDrawnBatches(), c.batches);
            }
            // Frees this case's nodes and textures. Autoreleased objects made by a test before it
            // calls expectPixels go as well unless something else retains them.
            PoolManager::getInstance()->getCurrentPool()->clear();
        }
    }

};

// The children keep z-order 0, so they are drawn in the order of the list.
Node* group(std::initializer_list<Node*> children) {
    Node* node = Node::create();
    for (Node* child : children) node->addChild(child);
    return node;
}

LayerColor* layer(const Rgba& c) {
    return LayerColor::create(Color4B(c[0], c[1], c[2], c[3]), kSize, kSize);
}

// An orthogonal TMX layer of `width` x 1 or 2 tiles of `tilePixels` square
// pixels of `texture`, drawn `scale` times larger.
TMXLayer* tileLayer(Texture2D* texture, int width, const std::vector<uint32_t>& gids, float tilePixels, float scale) {
    // The map, layer and tileset are filled in by hand in place of a parsed TMX file; each is
    // autoreleased, so nothing here has to be freed.
    auto* map = new TMXMapInfo();
    map->autorelease();
    map->setTileSize(Size(tilePixels, tilePixels));
    auto* info = new TMXLayerInfo();
    info->autorelease();
    info->_name = "l";
    // The number of rows follows from the list: 4 GIDs at a width of 2 give 2 rows. The division
    // is a whole one, so the list must hold full rows.
    info->_layerSize = Size(static_cast<float>(width), static_cast<float>(gids.size() / width));
    info->_tiles = gids;
    auto* tileset = new TMXTilesetInfo();
    tileset->autorelease();
    // GID 1 is the tileset's first tile, and 0 stands for no tile. With the 2 x 2 image below,
    // tiles of one pixel give GIDs 1 to 4, and tiles of two pixels give GID 1 alone.
    tileset->_firstGid = 1;
    tileset->_tileSize = Size(tilePixels, tilePixels);
    tileset->_imageSize = Size(2, 2);
    TMXLayer* layer = TMXLayer::create(tileset, info, map);
    EXPECT_NE(layer, nullptr);
    // The tileset names no image file, so the layer gets its pixels from here.
    layer->setTexture(texture);
    layer->setScale(scale);
    // With the anchor in the lower-left corner the layer grows up and to the right when scaled, so
    // its lowest left tile starts at the window's origin.
    layer->setAnchorPoint(Vec2::ZERO);
    return layer;
}

// Flags in the high bits of a GID; they are combined with the tile's number by a bitwise or.
constexpr uint32_t kFlipH = kTMXTileHorizontalFlag, kFlipV = kTMXTileVerticalFlag, kFlipD = kTMXTileDiagonalFlag;

} // namespace

TEST_F(RendererGL, ScenesShowTheirPixels) {
    // The `true` at the end has the draw calls compared as well: one for each scene unless its
    // case says otherwise. Scenes of two layers must therefore join them into a single call.
    expectPixels({
        {"a coloured layer fills the window", [] { return layer(kRed); }, {{0, 0, kRed}, {kSize - 1, kSize - 1, kRed}}},
        {"a gradient runs from its start at the top to its end at the bottom",
         [] { return LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255)); },
         {{32, kSize - 1, kRed}, {32, 0, kBlue}},
         8},
        {"a gradient's vector points from start to end",
         [] {
             return LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255), Vec2(1, 0));
         },
         {{0, 32, kRed}, {kSize - 1, 32, kBlue}},
         8},
        {"a diagonal gradient, compressed, reaches both colours in the corners",
         [] {
             return LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255), Vec2(1, 1));
         },
         {{0, 0, kRed}, {kSize - 1, kSize - 1, kBlue}},
         8},
        {"not compressed, a level gradient stops short of its colours at the edges",
         [] {
             // Left uncompressed, the gradient starts and ends part of the way in: the left edge
             // has about 0.854 of red, 218, and the remaining 37 of blue, and the right edge
             // mirrors it.
             auto* g = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255), Vec2(1, 0));
             g->setCompressedInterpolation(false);
             return g;
         },
         // (1 + 1/sqrt 2) / 2 of the start at the left edge: 218 of red.
         {{0, 32, {218, 0, 37, 255}}, {kSize - 1, 32, {37, 0, 218, 255}}},
         8},
        {"a sprite shows its texture's pixels where it stands",
         [] { return bigQuarters(); },
         {{24, 40, kRed}, {40, 40, kGreen}, {24, 24, kBlue}, {40, 24, kWhite}, {8, 8, kBackground}}},
        {"flipped in x, left and right change places",
         [] {
             Sprite* s = bigQuarters();
             s->setFlippedX(true);
             return s;
         },
         {{24, 40, kGreen}, {40, 40, kRed}}},
        {"flipped in y, top and bottom change places",
         [] {
             Sprite* s = bigQuarters();
             s->setFlippedY(true);
             return s;
         },
         {{24, 40, kBlue}, {24, 24, kRed}}},
        {"a sprite's colour tints its texture",
         [] {
             Sprite* s = bigQuarters();
             // The tint multiplies channel by channel: white times red is red, and green times red
             // is black, which looks like the background.
             s->setColor(Color3B(255, 0, 0));
             return s;
         },
         {{40, 24, kRed}, {40, 40, kBackground}}},
        {"a sprite of opacity 0 is not seen",
         [] {
             Sprite* s = bigQuarters();
             // The sprite is still drawn, as the default of one draw call says; its alpha makes it
             // add nothing. An invisible node, in the next case, costs no draw call at all.
             s->setOpacity(0);
             return s;
         },
         {{24, 40, kBackground}}},
        {"an invisible parent hides its sprite",
         [] {
             Node* parent = group({bigQuarters()});
             parent->setVisible(false);
             return group({parent});
         },
         {{24, 40, kBackground}},
         0,
         0},
        {"a parent's position moves its sprite",
         [] {
             Node* parent = group({bigQuarters()});
             // 16 to the left: the red quarter's centre moves from x = 24 to 8, and the green
             // one's from 40 to 24, where red was.
             parent->setPosition(-16, 0);
             return parent;
         },
         {{8, 40, kRed}, {24, 40, kGreen}}},
        {"the higher local z-order draws over the lower, whatever the order of adding",
         [] {
             Node* root = Node::create();
             root->addChild(layer(kRed), 1);
             root->addChild(layer(kGreen), 0);
             return root;
         },
         {{32, 32, kRed}}},
        {"a global z-order draws over any local one",
         [] {
             Node* root = Node::create();
             root->addChild(layer(kRed), 1);
             LayerColor* green = layer(kGreen);
             // The red layer has the higher local order and would win without this. The global
             // order is compared first, across the whole scene, and the local one only decides
             // among equals.
             green->setGlobalZOrder(1);
             root->addChild(green, 0);
             return root;
         },
         {{32, 32, kGreen}}},
    }, true);
}

TEST_F(RendererGL, SpritesOfOneTextureBatchIntoOneDrawCall) {
    Texture2D* texture = quarters();
    // A hundred sprites in a batch node, and a hundred loose ones: the batch
    // node's quads are one command, the loose sprites' quads join into one.
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 100);
    Node* loose = Node::create();
    for (int i = 0; i < 100; ++i) {
        Sprite* inBatch = Sprite::createWithTexture(texture);
        // A grid 6 points apart: sprite 0 stands at (3, 3) and sprite 99 at (57, 57). The row
        // comes from a whole division, taken before the cast.
        inBatch->setPosition(static_cast<float>(i % 10) * 6 + 3, static_cast<float>(i / 10) * 6 + 3);
        batch->addChild(inBatch);
        Sprite* alone = Sprite::createWithTexture(texture);
        // The loose sprites share ten places, x = 0 to 9 on row 60, above the grid. They overlap
        // their neighbours, so the order of drawing shows.
        alone->setPosition(static_cast<float>(i % 10), 60);
        loose->addChild(alone);
    }
    frame(batch);
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    // 100 quads of two triangles, with 6 indices each: indices are counted, not the 4 corners of a
    // quad.
    EXPECT_EQ(renderer->getDrawnVertices(), 600u);
    // The sprite at (3, 3) shows its four pixels around its centre.
    EXPECT_EQ(pixel(2, 3), kRed);
    // The sprite is 2 x 2 and covers 2 to 4 on both axes, so (2, 3) is its upper left pixel, red,
    // and (3, 2) its lower right one, white.
    EXPECT_EQ(pixel(3, 2), kWhite);
    Node* both = group({batch, loose});
    frame(both);
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    // The sprite at x = 0 puts its green right half on this pixel, and the one at x = 1, drawn
    // after it, covers that with its red left half. Red thus needs the joined quads to keep their
    // order.
    EXPECT_EQ(pixel(0, 60), kRed);
    // A sprite of another blend function breaks the run.
    static_cast<Sprite*>(loose->getChildren().at(50))->setBlendFunc(BlendFunc::ADDITIVE);
    frame(both);
    // The batch node with the first 50 loose sprites, then the one that differs, then the other
    // 49. Sprites after the odd one cannot join the first run, as that would change what is drawn
    // over what.
    EXPECT_EQ(renderer->getDrawnBatches(), 3u);
}

TEST_F(RendererGL, AnAtlasNodeDrawsItsQuadsInItsColour) {
    auto* atlas = new AtlasNode();
    // Tiles of 1 x 1 pixel, with room for two quads.
    ASSERT_TRUE(atlas->initWithTexture(quarters(), 1, 1, 2));
    atlas->autorelease();
    // Two tiles side by side, each 16 points wide: the white pixel, then the
    // green one.
    auto tile = [](float x, float u, float v) {
        // (u, v) is the upper left corner of a quarter of the texture, and v grows downwards, so
        // the quad's lower corners take v + 0.5. (0.5, 0.5) picks the white pixel and (0.5, 0) the
        // green one.
        V3F_C4B_T2F_Quad quad;
        const Color4B white(255, 255, 255, 255);
        quad.bl = {Vec3(x, 0, 0), white, Tex2F(u, v + 0.5f)};
        quad.br = {Vec3(x + 16, 0, 0), white, Tex2F(u + 0.5f, v + 0.5f)};
        quad.tl = {Vec3(x, 16, 0), white, Tex2F(u, v)};
        quad.tr = {Vec3(x + 16, 16, 0), white, Tex2F(u + 0.5f, v)};
        return quad;
    };
    TextureAtlas* quads = atlas->getTextureAtlas();
    ASSERT_TRUE(quads->insertQuad(tile(0, 0.5f, 0.5f), 0));
    ASSERT_TRUE(quads->insertQuad(tile(16, 0.5f, 0.0f), 1));
    // The quads' own corners stay white, so the tint has to come from the node. Yellow turns the
    // white tile yellow and leaves the green one as it was, since green times yellow is green.
    atlas->setColor(Color3B(255, 255, 0));
    frame(atlas);
    EXPECT_EQ(pixel(8, 8), (Rgba{255, 255, 0, 255}));
    EXPECT_EQ(pixel(24, 8), kGreen);
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    // The second quad stays in the atlas but is no longer drawn.
    atlas->setQuadsToDraw(1);
    atlas->setColor(Color3B::WHITE);
    frame(atlas);
    EXPECT_EQ(pixel(8, 8), kWhite);
    EXPECT_EQ(pixel(24, 8), kBackground);
}

TEST_F(RendererGL, ARenderTargetReceivesWhatIsVisitedBetweenItsBeginAndEnd) {
    constexpr int kTarget = 16;
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTarget, kTarget, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has none.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    GL::bindFramebuffer(0);  // the window, or the offscreen view's framebuffer

    // Green over the window; red into the target, which is 16 pixels: the
    // layer's lower-left quarter fills it. Its begin stands before the green
    // layer, yet a target keeps what went to it.
    LayerColor* outside = layer(kGreen);
    LayerColor* inside = layer(kRed);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The target gets a projection of its own, 16 units for 16 pixels, in place of the window's
    // 64. It is cleared to blue first, so red at both corners shows that the layer filled it.
    renderer->beginRenderTarget(0, framebuffer, kTarget, kTarget, Renderer::targetProjection(kTarget, kTarget), true,
                                Color4F(0, 0, 1, 1));
    inside->visit(renderer, Mat4::IDENTITY, 0);
    renderer->endRenderTarget();
    outside->visit(renderer, Mat4::IDENTITY, 0);
    renderer->render();
    EXPECT_EQ(pixel(32, 32), kGreen);
    // The target's viewport is 16 wide. The window's must be back once the frame is drawn, or
    // whatever is drawn next would be squeezed into a corner.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], kSize);

    // pixel() reads from the bound framebuffer, so the target is bound for its probes and the
    // window again after them.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    EXPECT_EQ(pixel(0, 0), kRed);
    EXPECT_EQ(pixel(kTarget - 1, kTarget - 1), kRed);
    GL::bindFramebuffer(0);

    // Cleared to its colour when nothing is drawn into it.
    renderer->beginRenderTarget(0, framebuffer, kTarget, kTarget, Renderer::targetProjection(kTarget, kTarget), true,
                                Color4F(0, 0, 1, 1));
    renderer->endRenderTarget();
    renderer->endRenderTarget();  // one too many: ignored
    renderer->render();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    EXPECT_EQ(pixel(5, 5), kBlue);
    GL::bindFramebuffer(0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
}

TEST_F(RendererGL, CustomCommandsRunInTheirPlace) {
    // A custom command that fills the window blue, queued between two
    // layers: the upper layer (a quarter of the window) covers it.
    CustomCommand fill([] {
        // The clear wipes the whole window, the red layer included. Blue at (32, 32) shows that it
        // ran after that layer, and green at (8, 8) that it ran before the upper one.
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    });
    LayerColor* below = layer(kRed);
    LayerColor* above = LayerColor::create(Color4B(0, 255, 0, 255), 16, 16);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    below->visit(renderer, Mat4::IDENTITY, 0);
    renderer->addCustom(0, &fill);
    above->visit(renderer, Mat4::IDENTITY, 0);
    renderer->render();
    EXPECT_EQ(pixel(8, 8), kGreen);
    EXPECT_EQ(pixel(32, 32), kBlue);
    // The two layers could share a call if they were neighbours; the command between them keeps
    // them apart. The custom command is not counted itself.
    EXPECT_EQ(renderer->getDrawnBatches(), 2u);
}

TEST_F(RendererGL, ACustomCommandDestroyedBeforeTheDrawingIsNotCalled) {
    int calls = 0;
    // The renderer is given a plain pointer, so destroying the command has to take it out of the
    // queue. The two commands add 1 and 10, so the sum tells which of them ran: 10 is the kept one
    // alone, 11 would be both.
    auto gone = std::make_unique<CustomCommand>([&calls] { calls += 1; });
    CustomCommand kept([&calls] { calls += 10; });
    renderer->addCustom(0, gone.get());
    renderer->addCustom(0, &kept);
    gone.reset();
    renderer->render();
    EXPECT_EQ(calls, 10);
}

TEST_F(RendererGL, TheDirectorsFrameDrawsTheRunningScene) {
    Scene* scene = Scene::create();
    scene->addChild(layer(kRed));
    scene->addChild(bigQuarters());
    director->runWithScene(scene);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "quillomar_renderer_frame.png";
    // A picture left by an earlier run would otherwise be read if this frame saved none.
    std::filesystem::remove(file);
    // Only asks for the picture; mainLoop draws the frame and writes the file.
    director->saveNextFrame(file.string());
    director->mainLoop();
    // The layer has no texture and the sprite has one, so they cannot share a draw call.
    EXPECT_EQ(director->getDrawnBatches(), 2u);
    Image image;
    ASSERT_TRUE(image.initWithImageFile(file.string()));
    ASSERT_EQ(image.getWidth(), kSize);
    // Rows from the top: (40, 40) in GL's coordinates is row 23.
    auto at = [&](int x, int y) {
        // The file may hold three or four channels, so their number is taken from the data's
        // length. The comparison leaves alpha out by setting it to 255.
        const int channels = static_cast<int>(image.getDataLen() / (kSize * kSize));
        const unsigned char* p = image.getData() + (static_cast<std::size_t>(kSize - 1 - y) * kSize + x) * channels;
        return Rgba{p[0], p[1], p[2], 255};
    };
    EXPECT_EQ(at(2, 2), kRed);
    EXPECT_EQ(at(40, 40), kGreen);
    std::filesystem::remove(file);
}

TEST_F(RendererGL, WhatCannotBeDrawnIsLeftOutWithOneLogLinePerCause) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto unlinked = [] {
        auto* program = new GLProgram();
        program->autorelease();
        return program;
    };
    struct Case {
        const char* name;
        std::function<Node*()> scene;
        // Searched for as a substring, so the rest of the message may change without breaking the
        // test.
        const char* logged;  // a part of the one line
        bool drawn = false;
    };
    const Case cases[] = {
        {"a NaN position",
         [&] {
             LayerColor* l = layer(kRed);
             l->setPosition(nan, 0);
             return l;
         },
         "non-finite"},
        {"an infinite scale",
         [&] {
             Sprite* s = bigQuarters();
             s->setScale(inf);
             return s;
         },
         "non-finite"},
        {"a NaN size",
         [&] {
             LayerColor* l = layer(kRed);
             l->setContentSize(Size(nan, 10));
             return l;
         },
         "non-finite"},
        {"a NaN global z-order draws in z-order 0",
         [&] {
             // The one case that is still drawn: a z-order that cannot be sorted is replaced by 0,
             // while a position or size that is not finite leaves nothing sensible to draw.
             LayerColor* l = layer(kRed);
             l->setGlobalZOrder(nan);
             return l;
         },
         "non-finite",
         true},
        {"a texture without pixels",
         [&] {
             auto* empty = new Texture2D();
             empty->autorelease();
             // The sprite gets its size from this rectangle, as the texture has none to give. It
             // covers the probe at (32, 32), so black there means that it was left out and not
             // that it was too small.
             Sprite* s = Sprite::createWithTexture(empty, Rect(0, 0, 64, 64));
             s->setPosition(32, 32);
             return s;
         },
         "texture"},
        {"a program that never linked",
         [&] {
             LayerColor* l = layer(kRed);
             l->setGLProgram(unlinked());
             return l;
         },
         "program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new renderer for each case, because a cause is logged once per renderer: with a shared
        // one, the second "non-finite" case would find its line already spent.
        Renderer fresh;
        // The first frame must log exactly one line and the second none, while both show the same
        // pixels: leaving something out goes on after the log falls silent.
        for (int round = 0; round < 2; ++round) {
            testing::internal::CaptureStdout();
            frame(c.scene(), &fresh);
            std::string out = testing::internal::GetCapturedStdout();
            EXPECT_EQ(pixel(32, 32), c.drawn ? kRed : kBackground);
            if (round == 0) {
                EXPECT_NE(out.find(c.logged), std::string::npos) << out;
                EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
            } else {
                EXPECT_EQ(out, "");
            }
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
}

TEST_F(RendererGL, HugeCountsAndDeepNestingAreRefusedWithOneLogLine) {
    Renderer fresh;
    // More quads than a frame holds, in three commands: the last is refused.
    const std::size_t third = Renderer::kMaxVerticesPerFrame / 4 / 3 + 1;
    // `third` is just over a third of what a frame holds. If the limit were 1200 vertices, it
    // would be 1200 / 4 / 3 + 1 = 101 quads: two commands take 808 vertices, and a third would
    // bring them to 1212.
    std::vector<V3F_C4B_T2F_Quad> quads(third);
    RenderMaterial material;
    material.program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR);
    testing::internal::CaptureStdout();
    // The third and the fourth call are both refused, yet they share one log line.
    for (int i = 0; i < 4; ++i) fresh.addQuads(0, material, quads.data(), quads.size(), Mat4::IDENTITY);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("at most"), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    fresh.render();
    // The two accepted commands are drawn whole, at 6 indices a quad; a refused one is dropped
    // entirely and not cut to fit.
    EXPECT_EQ(fresh.getDrawnVertices(), 2 * third * 6);

    // Triangles whose indices point past their vertices.
    const V3F_C4B_T2F vertices[3] = {};
    // Three vertices allow the indices 0 to 2, so 3 is the first one past them. One such index
    // drops the whole command.
    const uint32_t indices[] = {0, 1, 3};
    testing::internal::CaptureStdout();
    fresh.addTriangles(0, material, vertices, 3, indices, 3, Mat4::IDENTITY);
    fresh.render();
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("index"), std::string::npos) << out;
    EXPECT_EQ(fresh.getDrawnBatches(), 0u);

    // Render targets nested past the limit draw nothing inside them.
    testing::internal::CaptureStdout();
    // Counting from 0 up to and including the limit plus 2 makes three begins more than
    // kMaxTargetDepth, still with a single log line.
    for (int i = 0; i <= Renderer::kMaxTargetDepth + 2; ++i)
        fresh.beginRenderTarget(0, 0, kSize, kSize, Renderer::targetProjection(kSize, kSize), false, Color4F());
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    // These targets were begun and never ended, so what was queued is thrown away and not
    // rendered.
    fresh.clear();

    // Clipping deeper than the stencil's bits.
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    testing::internal::CaptureStdout();
    // Each push returns the index of the layer it took, from 0 up to one less than the number of
    // bits; -1 means that none is left.
    for (int i = 0; i < bits; ++i) EXPECT_EQ(fresh.pushStencilLayer(), i);
    EXPECT_EQ(fresh.pushStencilLayer(), -1);
    EXPECT_EQ(fresh.pushStencilLayer(), -1);
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    // With 8 bits this is 11 pops after 10 pushes, two of which failed. The depth must stop at 0
    // and not go below it.
    for (int i = 0; i < bits + 3; ++i) fresh.popStencilLayer();
    EXPECT_EQ(fresh.getStencilDepth(), 0);
}

TEST_F(RendererGL, AScriptsNullRendererDrawsNothing) {
    LayerColor* red = layer(kRed);
    // Both entry points must accept a null renderer and queue nothing; the render below then finds
    // no work.
    red->visit(nullptr, Mat4::IDENTITY, 0);
    red->draw(nullptr, Mat4::IDENTITY, 0);
    renderer->render();
    EXPECT_EQ(renderer->getDrawnBatches(), 0u);
    // The forms without a renderer use the director's.
    red->visit();
    renderer->render();
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
}

namespace {

// A layer of `c` covering (x..x+w, y..y+h) in the window.
LayerColor* rect(int x, int y, int w, int h, const Rgba& c) {
    LayerColor* l = LayerColor::create(Color4B(c[0], c[1], c[2], c[3]), static_cast<float>(w), static_cast<float>(h));
    l->setPosition(static_cast<float>(x), static_cast<float>(y));
    return l;
}

ClippingNode* clipping(Node* stencil, std::initializer_list<Node*> children, bool inverted = false,
                       float alphaThreshold = 1) {
    ClippingNode* clip = ClippingNode::create(stencil);
    // A threshold of 1 switches the alpha test off, so by default the stencil's whole quad counts,
    // its transparent pixels included.
    clip->setInverted(inverted);
    clip->setAlphaThreshold(alphaThreshold);
    for (Node* child : children) clip->addChild(child);
    return clip;
}

// 2 x 1 pixels: opaque white on the left, fully transparent on the right.
Texture2D* halfTransparent() {
    const unsigned char pixels[] = {255, 255, 255, 255, 0, 0, 0, 0};
    Image image;
    EXPECT_TRUE(image.initWithRawData(pixels, sizeof pixels, 2, 1, 8));
    auto* texture = new Texture2D();
    EXPECT_TRUE(texture->initWithImage(&image));
    // Nearest filtering keeps a hard edge between the opaque and the transparent half when the
    // stencil is scaled up.
    texture->setAliasTexParameters();
    texture->autorelease();
    return texture;
}

// An emitter of the quarters texture's white pixel whose particles stay
// near it: slow, large and long-lived, in one colour.
ParticleSystemQuad* steadyEmitter(Texture2D* texture, float x, float y, const Color4F& colour) {
    ParticleSystemQuad* e = ParticleSystemQuad::createWithTotalParticles(50);
    // The rectangle counts from the texture's upper left, so (1, 1) is the lower right pixel, the
    // white one, and the particles show their own colour.
    e->setTextureWithRect(texture, Rect(1, 1, 1, 1));
    // Five updates of 1/60 s emit about 8 particles of the 50 there is room for. None of them
    // nears the end of its life of 10 seconds, and each is 12 points wide and has hardly moved, so
    // the emitter's position is covered.
    e->setEmissionRate(100);
    e->setLife(10);
    e->setSpeed(2);
    e->setAngleVar(180);
    e->setStartSize(12);
    e->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    e->setStartColor(colour);
    e->setEndColor(colour);
    e->setPosition(x, y);
    return e;
}

} // namespace

TEST_F(RendererGL, AClippingNodeShowsItsChildrenOnlyWhereItsStencilDraws) {
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    // The nested cases hold two stencil layers at once, and each takes a bit.
    if (bits < 2) SKIP_WITHOUT_GL("no stencil buffer");
    // The `false` at the end leaves the draw calls uncompared, so `batches` means nothing in these
    // cases.
    expectPixels({
        {"inside the stencil only; a later sibling is not clipped",
         [] { return group({clipping(rect(16, 16, 16, 16, kBlue), {layer(kRed)}), rect(0, 0, 8, 8, kGreen)}); },
         {{24, 24, kRed}, {40, 40, kBackground}, {12, 24, kBackground}, {4, 4, kGreen}}},
        {"inverted: everywhere but the stencil",
         [] { return clipping(rect(16, 16, 16, 16, kBlue), {layer(kRed)}, true); },
         {{24, 24, kBackground}, {40, 40, kRed}, {4, 4, kRed}}},
        {"a child of a higher global z-order is clipped all the same",
         [] {
             LayerColor* child = layer(kRed);
             // Sorted over the whole scene, this child would be drawn after the clipping had
             // ended, and unclipped. It must be sorted within its clipping node instead.
             child->setGlobalZOrder(5);
             return clipping(rect(16, 16, 16, 16, kBlue), {child});
         },
         {{24, 24, kRed}, {40, 40, kBackground}}},
        {"the stencil moves with the clipping node",
         [] {
             ClippingNode* clip = clipping(rect(16, 16, 16, 16, kBlue), {rect(-32, -32, 128, 128, kRed)});
             // The stencil moves from 16..32 to 32..48. The child is large enough to cover the
             // window even after the move, so black at (24, 24) comes from the clipping and not
             // from a missing child.
             clip->setPosition(16, 16);
             return clip;
         },
         {{40, 40, kRed}, {24, 24, kBackground}}},
        {"an alpha threshold keeps the stencil's transparent pixels out",
         [] {
             Sprite* stencil = Sprite::createWithTexture(halfTransparent());
             // 2 x 1 pixels at 16 times their size cover 16 to 48 in x and 24 to 40 in y. The
             // opaque half ends at x = 32, so 24 is within it and 40 is in the transparent half,
             // whose alpha of 0 is below the threshold.
             stencil->setScale(16);
             stencil->setPosition(32, 32);
             return clipping(stencil, {layer(kRed)}, false, 0.5f);
         },
         {{24, 32, kRed}, {40, 32, kBackground}}},
        {"an alpha threshold of 1 takes the stencil's whole quad",
         [] {
             Sprite* stencil = Sprite::createWithTexture(halfTransparent());
             stencil->setScale(16);
             stencil->setPosition(32, 32);
             return clipping(stencil, {layer(kRed)});
         },
         {{24, 32, kRed}, {40, 32, kRed}, {8, 8, kBackground}}},
        {"without a stencil nothing shows, inverted everything",
         [] { return group({clipping(nullptr, {rect(0, 0, 32, 64, kRed)}),
                            clipping(nullptr, {rect(32, 0, 32, 64, kGreen)}, true)}); },
         {{16, 32, kBackground}, {48, 32, kGreen}}},
        {"nested clippings show their children where both stencils draw",
         [] {
             // The inner stencil is the window's lower half and the outer one its left half;
             // together they leave the lower left quarter. Each black probe lies inside just one
             // of the two.
             ClippingNode* inner = clipping(rect(0, 0, 64, 32, kBlue), {layer(kRed)});
             return clipping(rect(0, 0, 32, 64, kBlue), {inner});
         },
         {{16, 16, kRed}, {48, 16, kBackground}, {16, 48, kBackground}}},
        {"an inverted clipping inside another",
         [] {
             // Inverted, the inner node shows what is above its stencil, but still within the
             // outer left half: (16, 48) is red and (48, 48) is not. The green rectangle at x = 40
             // follows the inner node and must meet the outer clipping again.
             ClippingNode* inner = clipping(rect(0, 0, 64, 32, kBlue), {layer(kRed)}, true);
             return clipping(rect(0, 0, 32, 64, kBlue), {inner, rect(40, 0, 8, 8, kGreen)});
         },
         {{16, 48, kRed}, {16, 16, kBackground}, {48, 48, kBackground}, {44, 4, kBackground}}},
        {"a clipping inside a stencil clips what that stencil draws",
         [] {
             // The stencil is itself clipped to the lower left quarter, so only that quarter lets
             // the red through. The green sibling shows that no clipping outlasts its node.
             ClippingNode* stencil = clipping(rect(0, 0, 64, 32, kBlue), {rect(0, 0, 32, 64, kBlue)});
             return group({clipping(stencil, {layer(kRed)}), rect(56, 56, 8, 8, kGreen)});
         },
         {{16, 16, kRed}, {48, 16, kBackground}, {16, 48, kBackground}, {60, 60, kGreen}}},
    }, false);
}

TEST_F(RendererGL, ClippingsNestedPastTheStencilBitsDrawUnclippedWithOneLogLine) {
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    if (bits < 1) SKIP_WITHOUT_GL("no stencil buffer");
    // Each level clips to the left half; the one past the bits would clip
    // to a corner, but draws its child whole.
    Node* innermost = clipping(rect(0, 0, 4, 4, kBlue), {layer(kRed)});
    Node* root = innermost;
    // As many levels around the innermost one as there are bits, which makes one level too many.
    // Each repeats the same left half, so they clip like a single one.
    for (int i = 0; i < bits; ++i) root = clipping(rect(0, 0, 32, 64, kBlue), {root});
    Renderer fresh;
    for (int round = 0; round < 2; ++round) {
        testing::internal::CaptureStdout();
        // The renderer is kept for both rounds, so the second one also checks that the line is not
        // logged again.
        frame(root, &fresh);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), round == 0 ? 1 : 0) << out;
        // This pixel is outside the innermost stencil of 4 x 4, so red means that the level past
        // the bits did not clip. Black at (48, 32) shows that the levels around it still do.
        EXPECT_EQ(pixel(16, 32), kRed);
        EXPECT_EQ(pixel(48, 32), kBackground);
        EXPECT_EQ(fresh.getStencilDepth(), 0);
    }
    // The layers are free again: the same clipping alone clips.
    innermost->removeFromParent();
    // Now the same node is the outermost level and gets a stencil layer, so its child is cut to
    // the corner and (16, 32) turns black.
    frame(innermost, &fresh);
    EXPECT_EQ(pixel(2, 2), kRed);
    EXPECT_EQ(pixel(16, 32), kBackground);
}

TEST_F(RendererGL, AnEmittersColourShowsNearItsPositionAfterAFewFrames) {
    ParticleSystemQuad* emitter = steadyEmitter(quarters(), 20, 40, Color4F(1, 0, 0, 1));
    frame(emitter);
    EXPECT_EQ(pixel(20, 40), kBackground) << "nothing emitted yet";
    // The emitter belongs to no running scene, so its time is moved on by hand.
    for (int i = 0; i < 5; ++i) emitter->update(1.0f / 60);
    frame(emitter);
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    EXPECT_EQ(pixel(20, 40), kRed) << show(pixel(20, 40));
    EXPECT_EQ(pixel(50, 10), kBackground) << "far from the emitter";
}

TEST_F(RendererGL, AParticleBatchNodeDrawsAllItsEmittersInOneCall) {
    Texture2D* texture = quarters();
    // Room for 10 particles, while the two emitters have about 16 between them after the updates,
    // so the batch must grow. They share its texture, which one draw call needs.
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(texture, 10);
    ParticleSystemQuad* left = steadyEmitter(texture, 12, 12, Color4F(1, 0, 0, 1));
    ParticleSystemQuad* right = steadyEmitter(texture, 50, 50, Color4F(0, 0, 1, 1));
    batch->addChild(left);
    batch->addChild(right);
    for (int i = 0; i < 5; ++i) {
        left->update(1.0f / 60);
        right->update(1.0f / 60);
    }
    frame(batch);
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    EXPECT_EQ(pixel(12, 12), kRed) << show(pixel(12, 12));
    EXPECT_EQ(pixel(50, 50), kBlue) << show(pixel(50, 50));
}

// TMX layers: each tile's colour at its position, flips turning the tile, a
// layer's tiles (its tile sprites too) in one batch.
TEST_F(RendererGL, EachTileOfATMXLayerShowsItsColourAtItsPositionInOneBatch) {
    // Tiles of one pixel each, 16 times larger: GIDs 1 to 4 are red, green,
    // blue and white. The top row is the layer's first.
    TMXLayer* layer = tileLayer(quarters(), 2, {1, 2, 3, 4}, 1, 16);
    // The layer covers 32 x 32 points from the origin, 16 for each tile. Tile rows count from the
    // top and GL's from the bottom, so the first row is at y = 16 to 32.
    frame(layer);
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    EXPECT_EQ(pixel(8, 24), kRed);
    EXPECT_EQ(pixel(24, 24), kGreen);
    EXPECT_EQ(pixel(8, 8), kBlue);
    EXPECT_EQ(pixel(24, 8), kWhite);
    EXPECT_EQ(pixel(40, 8), kBackground);

    // A tile's sprite is drawn in its place, in the same batch; a changed
    // GID shows at once, a removed tile not at all.
    Sprite* sprite = layer->getTileAt(Vec2(0, 0));
    ASSERT_NE(sprite, nullptr);
    // GID 4 is the white tile, put where the green one was. The tile taken out below was the blue
    // one, at column 0 of the second row.
    layer->setTileGID(4, Vec2(1, 0));
    layer->removeTileAt(Vec2(0, 1));
    frame(layer);
    // One draw call again: the red tile now has a sprite, and that sprite has to share the layer's
    // batch.
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    EXPECT_EQ(pixel(8, 24), kRed);
    EXPECT_EQ(pixel(24, 24), kWhite);
    EXPECT_EQ(pixel(8, 8), kBackground);
}

TEST_F(RendererGL, TMXTileFlipsTurnTheTile) {
    // Four tiles of the whole texture, 16 pixels each: plain, flipped
    // horizontally, vertically and diagonally. Each one's top-left quarter:
    const Rgba topLeft[] = {kRed, kGreen, kBlue, kRed};
    // The diagonal flip mirrors the tile across the line from its upper left to its lower right
    // corner. Red stays where it is, and green and blue trade places, so the upper right quarter
    // turns blue.
    const Rgba topRight[] = {kGreen, kRed, kWhite, kBlue};
    // Tiles of 2 pixels take the whole image as GID 1; drawn 8 times larger, each is 16 points
    // wide and its quarters are 8.
    TMXLayer* layer = tileLayer(quarters(), 4, {1, 1 | kFlipH, 1 | kFlipV, 1 | kFlipD}, 2, 8);
    frame(layer);
    for (int i = 0; i < 4; ++i) {
        // The centre of tile i's upper left quarter: the tiles start 16 apart and the upper
        // quarters cover y = 8 to 16. Tile 2, for example, is read at x = 36 and x = 44.
        EXPECT_EQ(pixel(16 * i + 4, 12), topLeft[i]) << "tile " << i;
        EXPECT_EQ(pixel(16 * i + 12, 12), topRight[i]) << "tile " << i;
    }
    // The flips of a tile's sprite match the layer's own drawing.
    for (int i = 0; i < 4; ++i) ASSERT_NE(layer->getTileAt(Vec2(static_cast<float>(i), 0)), nullptr);
    // By now each tile has been asked for and has a sprite, so this frame goes through the
    // sprites' own flips and must give the same colours as before.
    frame(layer);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pixel(16 * i + 4, 12), topLeft[i]) << "sprite " << i;
        EXPECT_EQ(pixel(16 * i + 12, 12), topRight[i]) << "sprite " << i;
    }
}
