// Progress timers and motion streaks on real GL: the part of the sprite a
// timer's percentage gives and a streak's ribbon, read back from the window.
// Skipped, saying so, without a display.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "2d/Director.h"
#include "2d/MotionStreak.h"
#include "2d/ProgressTimer.h"
#include "2d/Sprite.h"
#include "base/AutoreleasePool.h"
#include "platform/GLViewImpl.h"
#include "platform/Image.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

#include "window_fixture.h"

using namespace cocos2d;

namespace {

// Checks two nodes by drawing them into a real window and reading single pixels back. Each test
// builds its node, sets its state, calls draw and then probes points chosen to lie clearly inside
// or outside the expected shape. The timer test runs a table of cases through one loop, while the
// streak test moves one node between updates to lay down its points.
class AnimationNodesGL : public WindowGL {
protected:
    void SetUp() override { openWindow("animation_nodes_gl_test", kWindow, kWindow); }

    // A timer of a red 2 x 2 texture, 32 x 32 points large, centred: its
    // sprite covers (16..48, 16..48).
    static ProgressTimer* redTimer() {
        // All 16 bytes start at 255, then the loop zeroes green and blue in each 4-byte pixel,
        // leaving opaque red.
        std::vector<unsigned char> red(2 * 2 * 4, 255);
        for (std::size_t i = 0; i < red.size(); i += 4) red[i + 1] = red[i + 2] = 0;
        Image image;
        EXPECT_TRUE(image.initWithRawData(red.data(), red.size(), 2, 2, 8));
        auto* texture = new Texture2D();
        EXPECT_TRUE(texture->initWithImage(&image));
        // Gives the reference from new to the pool, so the sprite's own hold decides how long the
        // texture lives.
        texture->autorelease();
        ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(texture));
        timer->setScale(16);
        timer->setPosition(kWindow / 2, kWindow / 2);
        return timer;
    }

    // Whether the pixel is the sprite's red, else the black cleared to.
    static bool isRed(int x, int y) {
        // The thresholds leave room for small rounding differences in the colours read back.
        std::array<int, 4> rgba = pixel(x, y);
        return rgba[0] > 200 && rgba[1] < 50;
    }
};

TEST_F(AnimationNodesGL, DrawsThePartOfItsSpriteItsPercentageGives) {
    struct Probe {
        int x, y;
        bool red;
    };
    struct Case {
        const char* name;
        ProgressTimer::Type type;
        float percentage;
        Vec2 midpoint;
        Vec2 rate;
        std::vector<Probe> probes;
    };
    // For the bar, midpoint x 0 and rate (1, 0) grow it rightwards from the left edge: 50 % of 32
    // ends at 16 + 16 = 32, so probes at 30 and 34 straddle the edge. The radial case probes the
    // middle of each quarter.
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
    for (const Case& c : cases) {
        // A new timer per case keeps settings from carrying over.
        ProgressTimer* timer = redTimer();
        timer->setType(c.type);
        timer->setPercentage(c.percentage);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        draw(timer);
        for (const Probe& p : c.probes)
            EXPECT_EQ(isRed(p.x, p.y), p.red) << c.name << " at " << p.x << ", " << p.y;
    }
}

TEST_F(AnimationNodesGL, AStreakDrawsARibbonAlongItsPoints) {
    // The cast picks the texture overload, as a bare nullptr could also mean a path. The fade of
    // 10 seconds far outlasts the 0.02 that pass here.
    MotionStreak* streak = MotionStreak::create(10, 1, 8, Color3B(0, 255, 0), static_cast<Texture2D*>(nullptr));
    streak->setPosition(10, 32);
    streak->update(0.01f);
    // A move of 44, well over the minimum segment of 1, so the next update adds a second point.
    streak->setPosition(54, 32);
    streak->update(0.01f);
    ASSERT_EQ(streak->getPoints().size(), 2u);
    draw(streak);
    EXPECT_GT(pixel(32, 32)[1], 200) << "on the ribbon";
    // The stroke of 8 reaches 4 either side of y = 32: 35 is inside, 40 outside.
    EXPECT_GT(pixel(32, 35)[1], 200) << "within half the stroke";
    EXPECT_EQ(pixel(32, 40)[1], 0) << "beyond half the stroke";
    EXPECT_EQ(pixel(58, 32)[1], 0) << "past the head";
    streak->reset();
    draw(streak);
    EXPECT_EQ(pixel(32, 32)[1], 0) << "nothing after a reset";
}

} // namespace
