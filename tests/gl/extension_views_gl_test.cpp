// A clipping scroll view on real GL: its container's child shows inside the
// view rectangle only, read back from the window. Skipped, saying so,
// without a display.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

#include "2d/Layer.h"
#include "extension/ScrollView.h"

#include "window_fixture.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

class ScrollViewGL : public WindowGL {
protected:
    void SetUp() override { openWindow("extension_views_gl_test", kWindow, kWindow); }

};

// A 20 x 20 view at (10, 10) over a red layer that covers the window.
TEST_F(ScrollViewGL, AClippingViewShowsItsChildInsideItsRectangleOnly) {
    Node* root = Node::create();
    ScrollView* view = ScrollView::create(Size(20, 20));
    view->setPosition(10, 10);
    LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255), kWindow, kWindow);
    red->setPosition(-10, -10);
    view->addChild(red);
    view->setContentSize(Size(kWindow, kWindow));
    view->setContentOffset(Vec2::ZERO);
    root->addChild(view);

    const std::array<int, 3> redPixel{255, 0, 0}, black{0, 0, 0};
    struct Probe {
        int x, y;
        bool inside;
    };
    const Probe probes[] = {{11, 11, true}, {20, 20, true}, {28, 28, true},
                            {5, 5, false}, {20, 40, false}, {40, 20, false}, {60, 60, false}};
    draw(root);
    for (const Probe& p : probes) EXPECT_EQ(rgb(p.x, p.y), p.inside ? redPixel : black) << p.x << "," << p.y;

    // Unclipped, the child covers the window; scrolled, it still fills the view.
    view->setClippingToBounds(false);
    draw(root);
    for (const Probe& p : probes) EXPECT_EQ(rgb(p.x, p.y), redPixel) << p.x << "," << p.y;
    view->setClippingToBounds(true);
    view->setContentOffset(Vec2(-30, -30));
    draw(root);
    EXPECT_EQ(rgb(20, 20), redPixel);
    EXPECT_EQ(rgb(40, 40), black);
}

}  // namespace
