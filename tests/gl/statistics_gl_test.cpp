// The director's statistics display on real GL: with it on, text appears in
// the bottom-left corner over the scene, and nowhere else; with it off, none.
// The figures it shows are the scene's, not counting its own drawing, and
// with more than one camera the sums of what each camera drew.
// Skipped, saying so, without a display.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <vector>

#include "2d/Layer.h"
#include "2d/Scene.h"
#include "3d/Camera.h"
#include "base/Scheduler.h"

#include "window_fixture.h"

using namespace cocos2d;

namespace {

constexpr int kWide = 320;
constexpr int kHigh = 200;

class StatisticsGL : public WindowGL {
protected:
    void SetUp() override {
        openWindow("statistics_gl_test", kWide, kHigh);
        if (IsSkipped()) return;
        // A dark scene with one quad of its own, so that it has draw calls.
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(0, 0, 40, 255), kWide, kHigh));
        director->runWithScene(scene);
    }

    // Draws frames (the statistics text follows the frame rate, measured
    // over a tenth of a second) and reads the window back.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            director->getScheduler()->update(0.05f);
            director->drawScene();
        }
        pixels.assign(kWide * kHigh * 4, 0);
        glReadPixels(0, 0, kWide, kHigh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }

    // Pixels of bright text inside the rectangle (GL's rows, bottom up).
    int brightPixels(int left, int bottom, int right, int top) const {
        int n = 0;
        for (int y = bottom; y < top; ++y)
            for (int x = left; x < right; ++x) {
                const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * kWide + x) * 4];
                if (p[0] > 128 && p[1] > 128) ++n;
            }
        return n;
    }

    std::vector<unsigned char> pixels;
};

TEST_F(StatisticsGL, ShowInTheBottomLeftCornerOnlyWhenOn) {
    const struct {
        bool on;
        bool shown;
    } cases[] = {{false, false}, {true, true}, {false, false}};
    unsigned int sceneBatches = 0;
    for (const auto& c : cases) {
        director->setDisplayStats(c.on);
        EXPECT_EQ(director->isDisplayStats(), c.on);
        frames(3);
        const int corner = brightPixels(0, 0, kWide / 2 + 40, kHigh / 3);
        if (c.shown)
            EXPECT_GT(corner, 100) << "no statistics in the corner";
        else
            EXPECT_EQ(corner, 0) << "statistics shown while off";
        EXPECT_EQ(brightPixels(0, kHigh / 3, kWide, kHigh), 0) << "drawn outside the corner";
        EXPECT_EQ(brightPixels(kWide / 2 + 40, 0, kWide, kHigh / 3), 0) << "drawn outside the corner";
        // The scene's own draw calls, whether or not the statistics are drawn.
        if (sceneBatches == 0) sceneBatches = director->getDrawnBatches();
        EXPECT_EQ(director->getDrawnBatches(), sceneBatches) << (c.on ? "on" : "off");
        EXPECT_GT(director->getDrawnVertices(), 0u);
    }
    EXPECT_GT(sceneBatches, 0u);
}

// A scene with a second camera renders once per camera, each render counted
// on its own; the figures shown are their sums. Each camera draws one quad
// of its own (six vertices, one call): the default one a red quad on the
// left, the second a green one on the right.
TEST_F(StatisticsGL, FiguresWithTwoCamerasAreTheSumsOfWhatEachCameraDrew) {
    director->setDisplayStats(true);
    frames(1);
    Scene* scene = director->getRunningScene();
    ASSERT_NE(scene, nullptr);
    for (Node* child : scene->getChildren()) child->setVisible(false);
    LayerColor* left = LayerColor::create(Color4B(255, 0, 0, 255), kWide / 2, kHigh);
    LayerColor* right = LayerColor::create(Color4B(0, 255, 0, 255), kWide / 2, kHigh);
    right->setPosition(kWide / 2, 0);
    right->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
    Camera* second = Camera::create();
    second->setCameraFlag(CameraFlag::USER1);
    scene->addChild(left);
    scene->addChild(right);
    scene->addChild(second);
    const struct {
        bool left, right;
        unsigned int batches;
        std::size_t vertices;
    } cases[] = {{true, false, 1, 6}, {false, true, 1, 6}, {true, true, 2, 12}};
    for (const auto& c : cases) {
        left->setVisible(c.left);
        right->setVisible(c.right);
        frames(2);
        EXPECT_EQ(director->getDrawnBatches(), c.batches) << c.left << c.right;
        EXPECT_EQ(director->getDrawnVertices(), c.vertices) << c.left << c.right;
        // Above the statistics text: the quads each camera drew.
        const unsigned char* l = &pixels[(static_cast<std::size_t>(kHigh - 10) * kWide + 10) * 4];
        const unsigned char* r = &pixels[(static_cast<std::size_t>(kHigh - 10) * kWide + kWide - 10) * 4];
        EXPECT_EQ(l[0] > 200, c.left);
        EXPECT_EQ(r[1] > 200, c.right);
    }
}

} // namespace
