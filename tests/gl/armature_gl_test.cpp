// Armatures on real GL: the fixture's bones read back from the window where
// their displays sit, before and after "walk" moves them. Skipped, saying
// so, without a display.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "build_paths.h"
#include "cocostudio/CocoStudio.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "window_fixture.h"

using namespace cocos2d;
using namespace cocostudio;

namespace {

constexpr int kArmatureWindow = 96;

class ArmatureGL : public WindowGL {
protected:
    void SetUp() override {
        openWindow("armature_gl_test", kArmatureWindow, kArmatureWindow);
        if (IsSkipped()) return;
        FileUtils::getInstance()->addSearchPath(build_paths::armatureFixtureDir, true);
        ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/hero.json");
    }
    void TearDown() override {
        if (!IsSkipped()) {
            ArmatureDataManager::destroyInstance();
            director->getTextureCache()->removeAllTextures();
        }
        WindowGL::TearDown();
    }
};

TEST_F(ArmatureGL, ThePlayingArmaturesDisplaysMoveWithTheirBones) {
    // At (24, 24): the 16 x 16 red body about its bone, the 8 x 8 green arm
    // about (34, 44), 10 right of and 20 above the body.
    Armature* hero = Armature::create("hero");
    ASSERT_NE(hero, nullptr);
    hero->setPosition(24, 24);
    draw(hero);
    EXPECT_TRUE(redAt(24, 24)) << "the body's centre";
    EXPECT_TRUE(redAt(17, 17)) << "near its bottom-left corner";
    EXPECT_TRUE(blackAt(14, 24)) << "left of it";
    EXPECT_TRUE(greenAt(34, 44)) << "the arm's centre";
    EXPECT_TRUE(blackAt(54, 24)) << "where walk will move the body";

    // Ten frames into walk the body has moved 30 to the right, and the arm
    // with it, turned 45 degrees about its own centre.
    hero->getAnimation()->play("walk");
    hero->update(10.0f / 60.0f);
    draw(hero);
    EXPECT_TRUE(blackAt(24, 24)) << "the body has left";
    EXPECT_TRUE(redAt(54, 24)) << "the body's new centre";
    EXPECT_TRUE(blackAt(34, 44)) << "the arm has left";
    EXPECT_TRUE(greenAt(64, 44)) << "the arm's new centre";
    EXPECT_TRUE(greenAt(64, 48)) << "turned: its corner reaches up to 44 + 5.6";
    EXPECT_TRUE(blackAt(67, 47)) << "turned: no corner there any more";

    // And back by the loop's end.
    hero->update(10.0f / 60.0f);
    draw(hero);
    EXPECT_TRUE(redAt(24, 24));
    EXPECT_TRUE(blackAt(54, 24));
}

}  // namespace
