// Labels on real GL: a system-font label's text is drawn inside its bounds
// in its colour, its outline around it, and a text field shows its
// placeholder until text arrives. Skipped, saying so, without a display.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "2d/Director.h"
#include "2d/Label.h"
#include "2d/TextFieldTTF.h"
#include "base/AutoreleasePool.h"
#include "platform/GLViewImpl.h"
#include "renderer/Renderer.h"

#include "window_fixture.h"

using namespace cocos2d;

namespace {

// The window is 160 x 80 pixels, and frame() and count() both rely on these two sizes: one reads
// back kWide * kHigh * 4 = 51200 bytes, the other walks the same rows, so they must change
// together.
constexpr int kWide = 160;
constexpr int kHigh = 80;

class LabelGL : public WindowGL {
protected:
    void SetUp() override { openWindow("label_gl_test", kWide, kHigh); }

    // Clears to black, draws `root` and reads the window back, rows bottom up.
    std::vector<unsigned char> frame(Node* root) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // visit() only queues the draw commands and render() issues them, so the pixels must be
        // read after both. The autorelease pool is left alone here, so a label that nobody
        // retained can be drawn again in the same test.
        root->visit(renderer, Mat4::IDENTITY, 0);
        renderer->render();
        std::vector<unsigned char> pixels(static_cast<std::size_t>(kWide) * kHigh * 4);
        // A row is 160 * 4 = 640 bytes, a multiple of GL's default pack alignment of 4, so rows
        // follow each other without padding.
        glReadPixels(0, 0, kWide, kHigh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Pixels matching `is`, counted inside and outside the rectangle.
    static std::array<int, 2> count(const std::vector<unsigned char>& pixels, const Rect& bounds,
                                    const std::function<bool(const unsigned char*)>& is) {
        std::array<int, 2> inOut{0, 0};
        for (int y = 0; y < kHigh; ++y)
            for (int x = 0; x < kWide; ++x) {
                // Both the read-back and the node coordinates start at the bottom left, so y needs
                // no flip: pixel (20, 20) is at byte (20 * 160 + 20) * 4 = 12880.
                const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * kWide + x) * 4];
                if (!is(p)) continue;
                // The upper edges are excluded: bounds from 20 with a width of 30 take columns 20
                // to 49, which is 30 of them.
                bool inside = x >= bounds.getMinX() && x < bounds.getMaxX() && y >= bounds.getMinY() &&
                              y < bounds.getMaxY();
                ++inOut[inside ? 0 : 1];
            }
        return inOut;
    }

    // With the anchor at zero the position is the label's bottom left corner, so its bounds are
    // (20, 20) plus its content size. The margin leaves room to notice drawing outside them.
    static Label* placed(Label* label) {
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(Vec2(20, 20));
        return label;
    }

};

// The limits leave room for smoothed edges: (128, 0, 0) is still reddish, while white or an even
// mix of red and green is neither reddish nor greenish.
bool reddish(const unsigned char* p) { return p[0] > 100 && p[1] < 40 && p[2] < 40; }
bool greenish(const unsigned char* p) { return p[1] > 100 && p[0] < 40 && p[2] < 40; }
// Far lower limit than the colour tests, so a faint edge such as (60, 0, 0), which reddish()
// misses, still counts as a stray pixel.
bool lit(const unsigned char* p) { return p[0] > 20 || p[1] > 20 || p[2] > 20; }

} // namespace

TEST_F(LabelGL, ALabelDrawsItsTextInsideItsBoundsInItsColour) {
    Label* label = placed(Label::createWithSystemFont("HH", "DejaVu Sans", 32));
    ASSERT_NE(label, nullptr);
    label->setTextColor(Color4B(255, 0, 0, 255));
    Rect bounds(20, 20, label->getContentSize().width, label->getContentSize().height);
    ASSERT_GT(bounds.size.width, 20);
    auto pixels = frame(label);
    auto red = count(pixels, bounds, reddish);
    EXPECT_GT(red[0], 100) << "the text's strokes";
    // This would hold for an empty frame too; the count of red strokes above is what shows that
    // something was drawn.
    EXPECT_EQ(count(pixels, bounds, lit)[1], 0) << "nothing outside the bounds";

    // The bounds stay those measured before the outline, so the checks below count only pixels
    // inside the plain text's rectangle.
    label->enableOutline(Color4B(0, 255, 0, 255), 2);
    pixels = frame(label);
    EXPECT_GT(count(pixels, bounds, greenish)[0], 20) << "the outline around the strokes";
    EXPECT_GT(count(pixels, bounds, reddish)[0], 50) << "the text over its outline";
}

TEST_F(LabelGL, ATextFieldShowsItsPlaceholderUntilTextArrives) {
    TextFieldTTF* field = TextFieldTTF::textFieldWithPlaceHolder("II", "DejaVu Sans", 32);
    ASSERT_NE(field, nullptr);
    placed(field);
    field->setColorSpaceHolder(Color4B(0, 255, 0, 255));
    field->setTextColor(Color4B(255, 0, 0, 255));
    // The rectangle is the whole window, so element 0 of each count is the total and element 1
    // stays 0.
    Rect everywhere(0, 0, kWide, kHigh);
    auto pixels = frame(field);
    EXPECT_GT(count(pixels, everywhere, greenish)[0], 50);
    EXPECT_EQ(count(pixels, everywhere, reddish)[0], 0);
    // The text repeats the placeholder's letters, so the two frames are told apart by colour
    // alone: green for the placeholder, red for the text.
    field->setString("II");
    pixels = frame(field);
    EXPECT_EQ(count(pixels, everywhere, greenish)[0], 0);
    EXPECT_GT(count(pixels, everywhere, reddish)[0], 50);
}
