// Progress timers on real GL: the part of the sprite their percentage gives,
// read back from the window. Skipped, saying so, without a display.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "2d/ProgressTimer.h"
#include "2d/Sprite.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "platform/GLViewImpl.h"
#include "platform/Image.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

using namespace cocos2d;

namespace {

constexpr int kWindow = 64;

// Needs a GL context of its own: SetUp hands the view to the director, and TearDown ends the
// director again so that the next test starts with a new one. A skipped test never gave the
// director a view, so TearDown leaves it alone.
class ProgressTimerGL : public ::testing::Test {
protected:
    void SetUp() override {
        GLViewImpl* view = GLViewImpl::createWithRect("progress_timer_gl_test", Rect(0, 0, kWindow, kWindow));
        if (!view->isOpenGLReady()) GTEST_SKIP() << "no display: progress timer pixel tests skipped";
        Director::getInstance()->setOpenGLView(view);
    }

    void TearDown() override {
        if (IsSkipped()) return;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // The timers and textures go first, while the context is still there; the mainLoop after
        // end does the actual shutdown.
        PoolManager::getInstance()->getCurrentPool()->clear();
        Director::getInstance()->end();
        Director::getInstance()->mainLoop();
    }

    // A timer of a red 2 x 2 texture, 32 x 32 points large, centred: its
    // sprite covers (16..48, 16..48).
    static ProgressTimer* redTimer() {
        std::vector<unsigned char> red(2 * 2 * 4, 255);
        // The vector starts as opaque white; zeroing green and blue in each group of four bytes
        // leaves opaque red.
        for (std::size_t i = 0; i < red.size(); i += 4) red[i + 1] = red[i + 2] = 0;
        Image image;
        EXPECT_TRUE(image.initWithRawData(red.data(), red.size(), 2, 2, 8));
        auto* texture = new Texture2D();
        EXPECT_TRUE(texture->initWithImage(&image));
        texture->autorelease();
        ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(texture));
        timer->setScale(16);
        timer->setPosition(kWindow / 2, kWindow / 2);
        return timer;
    }

    // Whether the pixel is the sprite's red, else the black cleared to.
    static bool isRed(int x, int y) {
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // The thresholds leave room for rounding, and the one on green tells red from white.
        return rgba[0] > 200 && rgba[1] < 50;
    }
};

TEST_F(ProgressTimerGL, DrawsThePartOfItsSpriteItsPercentageGives) {
    struct Probe {
        int x, y;
        bool red;
    };
    struct Case {
        const char* name;
        ProgressTimer::Type type;
        float percentage;
        // For a bar, the midpoint is where it grows from and the rate is the share of each axis
        // that the percentage changes. (0, 0.5) with (1, 0) grows from the left edge in x alone,
        // at full height.
        Vec2 midpoint;
        Vec2 rate;
        std::vector<Probe> probes;
    };
    // The sprite covers 16 to 48 on both axes. At 50 % the bar ends at x = 16 + 32 * 0.5 = 32, so
    // 30 is red near the bottom and the top while 34 is black; x = 8 is outside the sprite. The
    // radial timer turns clockwise from the top, so 25 % is a quarter turn and ends at the right:
    // of the four quarter centres only (40, 40) is red.
    const Case cases[] = {
        {"a bar at 50 % covers the left half of its sprite",
         ProgressTimer::Type::BAR,
         50,
         {0, 0.5f},
         {1, 0},
         {{18, 32, true}, {30, 20, true}, {30, 44, true}, {34, 32, false}, {46, 32, false}, {8, 32, false}}},
        {"a radial timer at 25 % shows the top right quarter",
         ProgressTimer::Type::RADIAL,
         25,
         {0.5f, 0.5f},
         {1, 1},
         {{40, 40, true}, {24, 40, false}, {40, 24, false}, {24, 24, false}}},
        {"nothing at 0 %", ProgressTimer::Type::BAR, 0, {0, 0.5f}, {1, 0}, {{24, 32, false}, {40, 32, false}}},
    };
    Renderer* renderer = Director::getInstance()->getRenderer();
    for (const Case& c : cases) {
        // A new timer for each case, so no type, midpoint or rate is carried over from the one
        // before. The clear below does the same for the pixels.
        ProgressTimer* timer = redTimer();
        timer->setType(c.type);
        timer->setPercentage(c.percentage);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        timer->visit(renderer, Mat4::IDENTITY, 0);
        renderer->render();
        for (const Probe& p : c.probes)
            EXPECT_EQ(isRed(p.x, p.y), p.red) << c.name << " at " << p.x << ", " << p.y;
    }
}

} // namespace
