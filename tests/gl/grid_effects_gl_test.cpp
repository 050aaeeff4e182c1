// Grid effects on real GL: a grid node with an active grid draws its
// children into the grid's render target and that through the grid's
// vertices, so an effect changes the frame while it runs, and the frame is
// the plain one again once the grid is gone. Skipped, saying so, without a
// display.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "2d/Grid.h"
#include "2d/Layer.h"
#include "2d/NodeGrid.h"
#include "actions/ActionGrid3D.h"
#include "actions/ActionTiledGrid.h"
#include "base/AutoreleasePool.h"

#include "window_fixture.h"

using namespace cocos2d;

namespace {

constexpr int kSize = 64;

class GridEffectsGL : public WindowGL {
protected:
    void SetUp() override {
        openWindow("grid_effects_gl_test", kSize, kSize);
        if (IsSkipped()) return;
        // Four quarters of four colours: an effect that moves them shows.
        scene = Node::create();
        scene->retain();
        grid = NodeGrid::create();
        scene->addChild(grid);
        const Color4B colours[] = {Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255), Color4B(0, 0, 255, 255),
                                   Color4B(255, 255, 255, 255)};
        for (int i = 0; i < 4; ++i) {
            LayerColor* quarter = LayerColor::create(colours[i], kSize / 2, kSize / 2);
            quarter->setPosition(static_cast<float>(i % 2 * kSize / 2), static_cast<float>(i / 2 * kSize / 2));
            grid->addChild(quarter);
        }
    }
    void TearDown() override {
        if (scene) scene->release();
        WindowGL::TearDown();
    }

    // The window's pixels after a frame of the scene, bottom row first.
    std::vector<unsigned char> frame() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        scene->visit(renderer, Mat4::IDENTITY, 0);
        renderer->render();
        std::vector<unsigned char> pixels(kSize * kSize * 4);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        PoolManager::getInstance()->getCurrentPool()->clear();
        return pixels;
    }

    // Pixels whose colour differs by more than `tolerance` in a channel.
    static int differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int tolerance) {
        int count = 0;
        for (std::size_t i = 0; i < a.size(); i += 4)
            for (std::size_t c = 0; c < 4; ++c)
                if (std::abs(a[i + c] - b[i + c]) > tolerance) {
                    ++count;
                    break;
                }
        return count;
    }

    Node* scene = nullptr;
    NodeGrid* grid = nullptr;
};

TEST_F(GridEffectsGL, AnUndistortedGridShowsTheFrameAsItWas) {
    const std::vector<unsigned char> plain = frame();
    EXPECT_EQ(plain[0], 255) << "red at the bottom left";
    // Held: each frame empties the autorelease pool.
    const std::array<GridBase*, 2> grids = {Grid3D::create(Size(8, 8)), TiledGrid3D::create(Size(8, 8))};
    for (GridBase* g : grids) g->retain();
    for (GridBase* g : grids) {
        grid->setGrid(g);
        g->setActive(true);
        EXPECT_EQ(differing(plain, frame(), 2), 0) << "the capture is neither flipped nor moved";
        g->setActive(false);
        EXPECT_EQ(differing(plain, frame(), 0), 0);
    }
    grid->setGrid(nullptr);
    for (GridBase* g : grids) g->release();
}

TEST_F(GridEffectsGL, EffectsChangeTheFrameUntilTheirGridIsGone) {
    const std::vector<unsigned char> plain = frame();
    struct Row {
        const char* name;
        GridAction* effect;
    };
    const Row rows[] = {
        {"Waves3D", Waves3D::create(2, Size(8, 8), 2, 30)},
        {"ShakyTiles3D", ShakyTiles3D::create(2, Size(8, 8), 4, false)},
        {"ShuffleTiles", ShuffleTiles::create(2, Size(4, 4), 5)},
        {"SplitRows", SplitRows::create(2, 4)},
    };
    // Held before the first frame empties the autorelease pool.
    for (const Row& row : rows) {
        ASSERT_NE(row.effect, nullptr) << row.name;
        row.effect->retain();
    }
    for (const Row& row : rows) {
        row.effect->startWithTarget(grid);
        row.effect->step(0);
        row.effect->step(0.6f);
        EXPECT_GT(differing(plain, frame(), 8), kSize) << row.name << " distorts what is drawn";
        row.effect->stop();
        EXPECT_EQ(grid->getGrid(), nullptr) << row.name;
        EXPECT_EQ(differing(plain, frame(), 0), 0) << row.name << ": the plain frame again";
        row.effect->release();
    }
}

}  // namespace
