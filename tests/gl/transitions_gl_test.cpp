// Scene transitions on real GL: while a transition runs, the director draws
// both of its scenes, each where the transition has put it; once it ends,
// only the incoming scene shows. Skipped, saying so, without a display.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "2d/Layer.h"
#include "2d/Scene.h"
#include "2d/Transition.h"
#include "2d/TransitionPageTurn.h"
#include "base/Scheduler.h"

#include "window_fixture.h"

using namespace cocos2d;

namespace {

constexpr int kSize = 64;

struct Pixel {
    int r, g, b;
};

Pixel pixelAt(const std::vector<unsigned char>& pixels, int x, int y) {
    const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * kSize + x) * 4];
    return {p[0], p[1], p[2]};
}

bool isRed(Pixel p) { return p.r > 200 && p.b < 50; }
bool isBlue(Pixel p) { return p.b > 200 && p.r < 50; }

class TransitionsGL : public WindowGL {
protected:
    void SetUp() override {
        openWindow("transitions_gl_test", kSize, kSize);
        if (IsSkipped()) return;
        red = filled(Color4B(255, 0, 0, 255));
        blue = filled(Color4B(0, 0, 255, 255));
        director->runWithScene(red);
        frame(0);
    }
    void TearDown() override {
        if (IsSkipped()) return;
        red->release();
        blue->release();
        WindowGL::TearDown();
    }

    static Scene* filled(const Color4B& colour) {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(colour, kSize, kSize));
        scene->retain();
        return scene;
    }

    // Steps the scheduler by `dt`, then draws a director frame (with no time
    // of its own) and reads the window back.
    void frame(float dt) {
        director->getScheduler()->update(dt);
        director->setNextDeltaTimeZero(true);
        director->drawScene();
        pixels.assign(kSize * kSize * 4, 0);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }

    Pixel at(int x, int y) const { return pixelAt(pixels, x, y); }

    Scene* red = nullptr;
    Scene* blue = nullptr;
    std::vector<unsigned char> pixels;
};

TEST_F(TransitionsGL, BothScenesShowWhileATransitionRunsAndOnlyTheNewOneAfter) {
    struct Row {
        const char* name;
        std::function<TransitionScene*(Scene*)> make;
        // What a frame halfway through shows.
        std::function<void(const std::vector<unsigned char>&)> halfway;
    };
    const Row rows[] = {
        {"SlideInL", [](Scene* in) { return TransitionSlideInL::create(1, in); },
         [](const std::vector<unsigned char>& t) {
             EXPECT_TRUE(isBlue(pixelAt(t, 2, kSize / 2))) << "the incoming scene comes in from the left";
             EXPECT_TRUE(isRed(pixelAt(t, kSize - 3, kSize / 2))) << "the outgoing scene leaves on the right";
         }},
        {"MoveInR", [](Scene* in) { return TransitionMoveInR::create(1, in); },
         [](const std::vector<unsigned char>& t) {
             EXPECT_TRUE(isRed(pixelAt(t, 2, kSize / 2)));
             EXPECT_TRUE(isBlue(pixelAt(t, kSize - 3, kSize / 2)));
         }},
        {"CrossFade", [](Scene* in) { return TransitionCrossFade::create(1, in); },
         [](const std::vector<unsigned char>& t) {
             const Pixel p = pixelAt(t, kSize / 2, kSize / 2);
             EXPECT_GT(p.r, 40) << "something of the outgoing scene";
             EXPECT_GT(p.b, 40) << "something of the incoming scene";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row goes from red to blue.
        if (director->getRunningScene() != red) {
            director->replaceScene(red);
            frame(0);
        }
        ASSERT_TRUE(isRed(at(kSize / 2, kSize / 2)));
        director->replaceScene(row.make(blue));
        frame(0);  // the transition comes on
        frame(0);  // its actions take their first step
        frame(0.5f);
        row.halfway(pixels);
        frame(0.6f);  // past the end
        frame(0);     // the transition hands over
        frame(0);
        EXPECT_EQ(director->getRunningScene(), blue);
        EXPECT_TRUE(isBlue(at(kSize / 2, kSize / 2)));
        EXPECT_TRUE(isBlue(at(2, 2)));
    }
}

}  // namespace
