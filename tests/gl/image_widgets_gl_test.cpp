// Image widgets on real GL: a button's normal and pressed images, and a
// nine-slice sprite's corners kept unscaled while it stretches, read back
// from the window. Skipped, saying so, without a display.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/Touch.h"
#include "platform/Image.h"
#include "ui/CocosGUI.h"

#include "window_fixture.h"

using namespace cocos2d;

namespace {

class ImageWidgetsGL : public WindowGL {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("image_widgets_gl_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        openWindow("image_widgets_gl_test", kWindow, kWindow);
    }
    void TearDown() override {
        WindowGL::TearDown();
        std::filesystem::remove_all(dir);
    }

    // A PNG of w x h pixels, each given by `colour(x, y)` (y from the top).
    template <class F>
    std::string image(const char* name, int w, int h, F colour) {
        std::vector<unsigned char> rgba;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::array<unsigned char, 3> c = colour(x, y);
                rgba.insert(rgba.end(), {c[0], c[1], c[2], 255});
            }
        Image img;
        EXPECT_TRUE(img.initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), w, h, 8));
        std::string path = (dir / name).string();
        EXPECT_TRUE(img.saveToFile(path, false));
        return path;
    }

    std::filesystem::path dir;
};

using Texel = std::array<unsigned char, 3>;

TEST_F(ImageWidgetsGL, AButtonShowsItsPressedImageWhileHeld) {
    std::string red = image("red.png", 8, 8, [](int, int) { return Texel{255, 0, 0}; });
    std::string green = image("green.png", 8, 8, [](int, int) { return Texel{0, 255, 0}; });
    ui::Button* button = ui::Button::create(red, green);
    ASSERT_NE(button, nullptr);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(32, 32));
    button->setPosition(Vec2(kWindow / 2, kWindow / 2));  // covers 16..48
    draw(button);
    EXPECT_EQ(rgb(32, 32), (std::array<int, 3>{255, 0, 0})) << "normal";
    EXPECT_EQ(rgb(8, 8), (std::array<int, 3>{0, 0, 0})) << "outside";

    auto* touch = new Touch();
    touch->setTouchInfo(1, 0, 0);
    float top = touch->getLocation().y;
    touch->setTouchInfo(1, kWindow / 2, top - kWindow / 2);
    ASSERT_TRUE(button->onTouchBegan(touch, nullptr));
    draw(button);
    EXPECT_EQ(rgb(32, 32), (std::array<int, 3>{0, 255, 0})) << "pressed while held";
    button->onTouchEnded(touch, nullptr);
    draw(button);
    EXPECT_EQ(rgb(32, 32), (std::array<int, 3>{255, 0, 0})) << "normal again";
    touch->release();
}

TEST_F(ImageWidgetsGL, NineSlicesKeepTheirCornersWhileTheMiddleStretches) {
    // 12 x 12: a 4-pixel blue frame round a white middle.
    std::string framed = image("framed.png", 12, 12, [](int x, int y) {
        bool edge = x < 4 || y < 4 || x >= 8 || y >= 8;
        return edge ? Texel{0, 0, 255} : Texel{255, 255, 255};
    });
    ui::Scale9Sprite* nine = ui::Scale9Sprite::create(framed, Rect::ZERO, Rect(4, 4, 4, 4));
    ASSERT_NE(nine, nullptr);
    nine->setAnchorPoint(Vec2::ZERO);
    nine->setPreferredSize(Size(48, 48));
    nine->setPosition(Vec2(8, 8));  // covers 8..56
    draw(nine);
    const std::array<int, 3> blue{0, 0, 255}, white{255, 255, 255};
    EXPECT_EQ(rgb(10, 10), blue) << "a corner";
    EXPECT_EQ(rgb(10, 32), blue) << "the left side";
    // (Nearer the side, filtering blends in the frame's texels.)
    EXPECT_EQ(rgb(20, 32), white) << "past the unscaled 4-point side";
    EXPECT_EQ(rgb(32, 32), white) << "the stretched middle";
    EXPECT_EQ(rgb(53, 53), blue) << "the opposite corner";
    // Without slicing the whole image stretches: its frame grows with it.
    nine->setScale9Enabled(false);
    draw(nine);
    EXPECT_EQ(rgb(14, 32), blue);
    EXPECT_EQ(rgb(20, 32), blue);
    EXPECT_EQ(rgb(32, 32), white);
}

}  // namespace
