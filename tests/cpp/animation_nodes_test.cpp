// Progress timers' shown part, and motion streaks recording and forgetting
// the points their position passes through, frame by frame.
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "2d/MotionStreak.h"
#include "2d/ProgressTimer.h"
#include "2d/Sprite.h"
#include "engine_fixture.h"
#include "game_fixture.h"

using namespace cocos2d;

namespace {

// The area of a fan of triangles around its first point.
float fanArea(const std::vector<Vec2>& fan) {
    // Starts at zero so that a fan of fewer than three points, which has no triangle, gives 0; the
    // empty polygons expected in the table below rely on this.
    float area = 0;
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        Vec2 a = fan[i] - fan[0], b = fan[i + 1] - fan[0];
        // Half the cross product of two sides is a triangle's area: sides (1,0) and (0,1) give
        // 0.5. The absolute value makes the winding irrelevant, but overlapping triangles would
        // add up rather than cancel.
        area += std::abs(a.x * b.y - a.y * b.x) / 2;
    }
    return area;
}

// Whether `p` lies in one of the fan's triangles.
bool inFan(const std::vector<Vec2>& fan, const Vec2& p) {
    // The sign tells on which side of the line from o to a the point b lies; zero means on the
    // line.
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        float d1 = cross(fan[0], fan[i], p), d2 = cross(fan[i], fan[i + 1], p), d3 = cross(fan[i + 1], fan[0], p);
        bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
        // A point is outside a triangle only when it lies on differing sides of its edges. Zeros
        // count as inside, so points on an edge are in, whichever way the fan winds.
        if (!(negative && positive)) return true;
    }
    return false;
}

using ProgressTimerTest = EngineTest;

TEST_F(ProgressTimerTest, ShowsThePartItsPercentageGives) {
    // Points and areas are fractions of the unit square, with y growing upwards, so an area of 1
    // is the whole picture.
    struct Case {
        const char* name;
        int type;
        float percentage;
        Vec2 midpoint;
        Vec2 rate;
        bool reverse;
        float area;
        std::vector<Vec2> shown, hidden;
    };
    // Plain integers rather than enumerators, so that a row can also hold 7 and go through the
    // same cast.
    const int radial = 0, bar = 1;
    const Vec2 centre(0.5f, 0.5f);
    // For bars the rate says how far each axis follows the percentage. At 50 with rate (1,1) both
    // sides halve, 0.5 * 0.5 = 0.25, and around the centre that leaves 0.25 to 0.75, which hides
    // (0.1,0.1).
    const Case cases[] = {
        {"a quarter sweeps clockwise from twelve", radial, 25, centre, {1, 1}, false, 0.25f, {{0.9f, 0.9f}},
         {{0.1f, 0.9f}, {0.9f, 0.1f}}},
        {"reversed, it sweeps the other way", radial, 25, centre, {1, 1}, true, 0.25f, {{0.1f, 0.9f}},
         {{0.9f, 0.9f}}},
        {"three quarters leave the top left", radial, 75, centre, {1, 1}, false, 0.75f,
         {{0.9f, 0.1f}, {0.1f, 0.1f}}, {{0.1f, 0.9f}}},
        {"all of it", radial, 100, centre, {1, 1}, false, 1, {{0.01f, 0.99f}, {0.99f, 0.01f}}, {}},
        {"around a corner a quarter turn is the whole", radial, 25, {0, 0}, {1, 1}, false, 1, {{0.5f, 0.5f}}, {}},
        {"nothing at 0 %", radial, 0, centre, {1, 1}, false, 0, {}, {{0.5f, 0.5f}}},
        {"a bar from the left", bar, 50, {0, 0.5f}, {1, 0}, false, 0.5f, {{0.25f, 0.9f}}, {{0.75f, 0.5f}}},
        {"a bar from the top", bar, 25, {0.5f, 1}, {0, 1}, false, 0.25f, {{0.5f, 0.9f}}, {{0.5f, 0.5f}}},
        {"a bar from the middle, both ways", bar, 50, centre, {1, 1}, false, 0.25f, {{0.5f, 0.5f}},
         {{0.1f, 0.1f}}},
        {"a bar of rate 0 is whole", bar, 10, centre, {0, 0}, false, 1, {{0.01f, 0.01f}}, {}},
        {"a type outside the enumeration shows nothing", 7, 50, centre, {1, 1}, false, 0, {}, {{0.5f, 0.5f}}},
    };
    for (const Case& c : cases) {
        // A new timer for each row keeps one row's settings from reaching the next.
        ProgressTimer* timer = ProgressTimer::create(Sprite::create());
        timer->setType(static_cast<ProgressTimer::Type>(c.type));
        timer->setPercentage(c.percentage);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setReverseDirection(c.reverse);
        std::vector<Vec2> fan = timer->shownPolygon();
        // The area alone cannot tell which part is shown, so the sample points below check its
        // place.
        EXPECT_NEAR(fanArea(fan), c.area, 1e-4f) << c.name;
        for (const Vec2& p : c.shown) EXPECT_TRUE(inFan(fan, p)) << c.name << ": " << p.x << "," << p.y;
        for (const Vec2& p : c.hidden) EXPECT_FALSE(inFan(fan, p)) << c.name << ": " << p.x << "," << p.y;
    }
}

TEST_F(ProgressTimerTest, KeepsItsFractionsAndPercentageInRange) {
    ProgressTimer* timer = ProgressTimer::create(nullptr);
    timer->setPercentage(-5);
    EXPECT_EQ(timer->getPercentage(), 0);
    timer->setPercentage(250);
    EXPECT_EQ(timer->getPercentage(), 100);
    // Each coordinate is clamped on its own: -1 becomes 0 and 2 becomes 1.
    timer->setMidpoint(Vec2(-1, 2));
    EXPECT_TRUE(timer->getMidpoint().equals(Vec2(0, 1)));
    timer->setBarChangeRate(Vec2(3, -3));
    EXPECT_TRUE(timer->getBarChangeRate().equals(Vec2(1, 0)));
}

class MotionStreakTest : public ScriptSceneTest {
protected:
    // Finds the streak through the script variable of that name, which a test must have set first.
    // The returned copy stays as it was while later frames run.
    std::vector<Vec2> points() { return nativeOf<MotionStreak>("streak")->getPoints(); }
    void moveTo(int x, int y) {
        eval("streak.setPosition(" + std::to_string(x) + ", " + std::to_string(y) + ")");
        // The streak records during a frame's update, so each move needs a frame of its own to be
        // seen.
        frame();
    }
};

TEST_F(MotionStreakTest, RecordsItsPathWhileItRunsAndForgetsItAfterTheFadeTime) {
    // A fade time of 1 second, a minimum segment of 5 and a stroke of 4; the steps and the sleep
    // below are chosen to fit these.
    eval("var scene = new cc.Scene();"
         "var streak = cc.MotionStreak.create(1, 5, 4, {r: 255, g: 255, b: 255}, null);");
    keep({"scene", "streak"});
    moveTo(1, 1);
    EXPECT_TRUE(points().empty()) << "not running: nothing recorded";
    eval("scene.addChild(streak)");
    runScene("scene");
    // Drops anything recorded at (1,1) as the scene started, so that the path begins with the next
    // move.
    eval("streak.reset()");
    moveTo(10, 0);
    moveTo(20, 0);
    moveTo(22, 0);  // closer than the minimum segment to the last point
    moveTo(30, 0);
    const std::vector<Vec2> path = points();
    // Four moves leave three points, since (22,0) is only 2 from (20,0). Stops here on a mismatch
    // because the lines below index the points.
    ASSERT_EQ(path.size(), 3u);
    EXPECT_TRUE(path[0].equals(Vec2(10, 0)));
    EXPECT_TRUE(path[1].equals(Vec2(20, 0)));
    EXPECT_TRUE(path[2].equals(Vec2(30, 0)));

    // Past the fade time of a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // The streak has not moved, but with the old points gone there is none left to be too close
    // to, so (30,0) is taken again.
    frame();
    const std::vector<Vec2> after = points();
    ASSERT_EQ(after.size(), 1u) << "faded points dropped; the head recorded anew";
    EXPECT_TRUE(after[0].equals(Vec2(30, 0)));

    eval("streak.reset()");
    // No frame runs in between: the reset itself empties the list.
    EXPECT_TRUE(points().empty());
}

} // namespace
