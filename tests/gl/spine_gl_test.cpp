// Skeletons on real GL: the walker fixture's "body" region, read back from
// the window where its bone places it, before and after "walk" moves the
// bone; tinted by the node; the debug lines over it. Skipped, saying so,
// without a display.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "build_paths.h"
#include "renderer/TextureCache.h"
#include "spine/SkeletonAnimation.h"
#include "window_fixture.h"

using namespace cocos2d;

namespace {

const std::string kFixtures = std::string(build_paths::fixtureDir) + "/spine/";

class SpineGL : public WindowGL {
protected:
    void SetUp() override { openWindow("spine_gl_test", kWindow, kWindow); }
    void TearDown() override {
        if (!IsSkipped()) Director::getInstance()->getTextureCache()->removeAllTextures();
        WindowGL::TearDown();
    }

    // The walker with its origin at (16, 16): in its setup pose the 8 x 8
    // body sits on the leg at (8, 16), so it covers (20..28, 28..36).
    static spine::SkeletonAnimation* walker() {
        spine::SkeletonAnimation* node =
            spine::SkeletonAnimation::createWithFile(kFixtures + "walker.json", kFixtures + "walker.atlas");
        EXPECT_NE(node, nullptr);
        if (node) node->setPosition(16, 16);
        return node;
    }

    static bool isGreen(int x, int y) {
        const std::array<int, 4> p = pixel(x, y);
        return p[0] < 30 && p[1] > 220 && p[2] < 30;
    }
    static bool isBlack(int x, int y) {
        const std::array<int, 4> p = pixel(x, y);
        return p[0] < 30 && p[1] < 30 && p[2] < 30;
    }
};

TEST_F(SpineGL, TheBodyShowsItsPageColourWhereItsBoneIs) {
    spine::SkeletonAnimation* node = walker();
    ASSERT_NE(node, nullptr);
    draw(node);
    EXPECT_TRUE(isGreen(24, 32)) << "the body's centre";
    EXPECT_TRUE(isGreen(21, 29)) << "near its bottom-left corner";
    EXPECT_TRUE(isGreen(27, 35)) << "near its top-right corner";
    EXPECT_TRUE(isBlack(18, 32)) << "left of it";
    EXPECT_TRUE(isBlack(24, 38)) << "above it";
    EXPECT_TRUE(isBlack(48, 32)) << "where walk will move it";
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);

    // Half-way through walk the hip has moved 24 to the right and the leg
    // has turned the body 45 degrees about its centre.
    node->setAnimation(0, "walk", true);
    node->update(0.5f);
    draw(node);
    EXPECT_TRUE(isBlack(24, 32)) << "the body has left";
    EXPECT_TRUE(isGreen(48, 32)) << "the body's new centre";
    EXPECT_TRUE(isGreen(48, 36)) << "towards a corner of the turned square";
    EXPECT_TRUE(isBlack(52, 36)) << "past a side of the turned square";
    EXPECT_TRUE(isBlack(24, 32));

    // "jump" hides the body from 0.25 s on.
    node->setAnimation(0, "jump", false);
    node->update(0.3f);
    draw(node);
    EXPECT_TRUE(isBlack(48, 32));
    EXPECT_TRUE(isBlack(16, 40));
}

TEST_F(SpineGL, TheNodesColourAndOpacityTintTheSlots) {
    spine::SkeletonAnimation* node = walker();
    ASSERT_NE(node, nullptr);
    node->setColor(Color3B(255, 128, 255));
    draw(node);
    std::array<int, 4> p = pixel(24, 32);
    EXPECT_NEAR(p[1], 128, 2);
    node->setColor(Color3B::WHITE);
    node->setOpacity(0);
    draw(node);
    EXPECT_TRUE(isBlack(24, 32));
    node->setOpacity(255);
    node->getSkeleton()->slots[0].a = 0.5f;
    draw(node);
    p = pixel(24, 32);
    EXPECT_NEAR(p[1], 128, 2) << "half the slot's alpha over black";
}

TEST_F(SpineGL, DebugLinesDrawTheBonesAndSlotOutlinesOverTheSkeleton) {
    spine::SkeletonAnimation* node = walker();
    ASSERT_NE(node, nullptr);
    auto isRed = [](int x, int y) {
        const std::array<int, 4> p = pixel(x, y);
        return p[0] > 220 && p[1] < 30 && p[2] < 30;
    };
    auto isBlue = [](int x, int y) {
        const std::array<int, 4> p = pixel(x, y);
        return p[0] < 30 && p[1] < 30 && p[2] > 220;
    };
    // The hip runs from (16, 32) to (24, 32), a line one unit wide.
    node->setDebugBonesEnabled(true);
    draw(node);
    EXPECT_TRUE(isRed(18, 31) || isRed(18, 32)) << "the hip";
    EXPECT_TRUE(isRed(24, 32) || isRed(24, 31)) << "the leg, over the body";
    EXPECT_TRUE(isBlack(18, 36));
    EXPECT_EQ(renderer->getDrawnBatches(), 2u);

    node->setDebugBonesEnabled(false);
    node->setDebugSlotsEnabled(true);
    draw(node);
    EXPECT_TRUE(isBlue(20, 32) || isBlue(19, 32)) << "the body's left side";
    EXPECT_TRUE(isGreen(24, 32)) << "inside, the body";
    EXPECT_FALSE(isRed(18, 31) || isRed(18, 32));
}

} // namespace
