// Controls on real GL, read back from the window: a push button's background
// where it stands, and its highlighted background (zoomed) while a touch
// holds it; a switch's on and off sprites as it is set, animated over
// frames. Skipped, saying so, without a display.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/Touch.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "base/Scheduler.h"
#include "extension/ControlButton.h"
#include "extension/ControlSwitch.h"
#include "platform/Image.h"
#include "ui/Scale9Sprite.h"

#include "pixels.h"
#include "window_fixture.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

class ControlButtonGL : public WindowGL {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("extension_controls_gl_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        openWindow("extension_controls_gl_test", kWindow, kWindow);
    }
    void TearDown() override {
        WindowGL::TearDown();
        std::filesystem::remove_all(dir);
    }

    // An 8 x 8 PNG of one colour.
    std::string image(const char* name, Rgb c) {
        std::vector<unsigned char> rgba;
        for (int i = 0; i < 64; ++i)
            rgba.insert(rgba.end(), {static_cast<unsigned char>(c[0]), static_cast<unsigned char>(c[1]),
                                     static_cast<unsigned char>(c[2]), 255});
        Image img;
        EXPECT_TRUE(img.initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), 8, 8, 8));
        std::string path = (dir / name).string();
        EXPECT_TRUE(img.saveToFile(path, false));
        return path;
    }

    std::filesystem::path dir;
};

TEST_F(ControlButtonGL, ItsBackgroundShowsAndItsHighlightedOneWhileTouched) {
    const Rgb red{255, 0, 0}, green{0, 255, 0}, black{0, 0, 0};
    auto* normal = ui::Scale9Sprite::create(image("red.png", red));
    auto* hot = ui::Scale9Sprite::create(image("green.png", green));
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(hot, nullptr);
    ControlButton* button = ControlButton::create(nullptr, normal);
    ASSERT_NE(button, nullptr);
    button->setBackgroundSpriteForState(hot, Control::State::HIGH_LIGHTED);
    button->setPreferredSize(Size(32, 32));
    button->setPosition(Vec2(kWindow / 2, kWindow / 2));  // covers 16..48

    struct Probe {
        int x, y;
        bool normalCovers, zoomedCovers;  // zoomed 1.1 times: 14.4..49.6
    };
    const Probe probes[] = {{32, 32, true, true}, {17, 17, true, true}, {47, 47, true, true},
                            {15, 32, false, true}, {32, 49, false, true}, {8, 8, false, false},
                            {56, 32, false, false}};
    draw(button);
    for (const Probe& p : probes) EXPECT_EQ(rgb(p.x, p.y), p.normalCovers ? red : black) << p.x << "," << p.y;

    auto* touch = new Touch();
    touch->setTouchInfo(1, 0, 0);
    const float top = touch->getLocation().y;
    touch->setTouchInfo(1, kWindow / 2, top - kWindow / 2);
    ASSERT_TRUE(button->onTouchBegan(touch, nullptr));
    draw(button);
    for (const Probe& p : probes) EXPECT_EQ(rgb(p.x, p.y), p.zoomedCovers ? green : black) << p.x << "," << p.y;

    button->onTouchEnded(touch, nullptr);
    draw(button);
    for (const Probe& p : probes) EXPECT_EQ(rgb(p.x, p.y), p.normalCovers ? red : black) << p.x << "," << p.y;
    touch->release();
}

// A switch 48 x 16 in the middle of a running scene: red when on, green when
// off, with a blue thumb 8 wide at the side it is on.
TEST_F(ControlButtonGL, ASwitchShowsItsOnSpriteWhenOnAndItsOffSpriteWhenOff) {
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    auto sprite = [&](const char* name, Rgb c, float wide, float high) {
        Sprite* s = Sprite::create(image(name, c));
        EXPECT_NE(s, nullptr) << name;
        if (s) s->setScale(wide / 8, high / 8);
        return s;
    };
    // The parts are 8 x 8 images scaled; the mask only sizes the switch.
    Sprite* mask = Sprite::create();
    mask->setTextureRect(Rect(0, 0, 48, 16));
    ControlSwitch* toggle = ControlSwitch::create(mask, sprite("on.png", red, 48, 16), sprite("off.png", green, 48, 16),
                                                  sprite("thumb.png", blue, 8, 16));
    ASSERT_NE(toggle, nullptr);
    toggle->setPosition(Vec2(kWindow / 2, kWindow / 2));  // 8..56 by 24..40
    Scene* scene = Scene::create();
    scene->addChild(toggle);
    director->runWithScene(scene);
    auto frame = [&](float dt) {
        director->getScheduler()->update(dt);
        director->setNextDeltaTimeZero(true);
        director->drawScene();
    };
    // [the body's colour at the middle, the colour at each end]
    auto expectShows = [&](Rgb body, bool on, const char* when) {
        EXPECT_EQ(rgb(32, 32), body) << when;
        EXPECT_EQ(rgb(12, 32), on ? body : blue) << when;
        EXPECT_EQ(rgb(52, 32), on ? blue : body) << when;
        EXPECT_EQ(rgb(32, 44), (Rgb{0, 0, 0})) << when;
    };
    frame(0);
    expectShows(green, false, "made off");
    toggle->setOn(true);
    frame(0);
    expectShows(red, true, "set on");
    // Animated: off only once the thumb has slid past the middle.
    toggle->setOn(false, true);
    frame(ControlSwitch::kAnimationDuration / 4);
    EXPECT_EQ(rgb(32, 32 + 6), red) << "a quarter of the way";
    for (int i = 0; i < 5; ++i) frame(ControlSwitch::kAnimationDuration / 4);
    expectShows(green, false, "slid off");
    toggle->setOn(true, true);
    for (int i = 0; i < 5; ++i) frame(ControlSwitch::kAnimationDuration / 4);
    expectShows(red, true, "slid on");
}

}  // namespace
