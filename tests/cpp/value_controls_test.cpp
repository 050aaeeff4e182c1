// The value controls of the engine stand-in: the slider's limits and layout,
// the potentiometer's dial, the pickers' colours, the stepper's steps and
// autorepeat, the switch's states; and, in the real host, touches through
// the event dispatcher reaching script targets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "2d/Director.h"
#include "2d/Label.h"
#include "2d/ProgressTimer.h"
#include "2d/Sprite.h"
#include "base/Scheduler.h"
#include "base/Touch.h"
#include "engine_fixture.h"
#include "extension/Extension.h"
#include "game_fixture.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using Ev = Control::EventType;

namespace {

// An untextured sprite of a size.
Sprite* block(float wide, float high) {
    // `create` returns an autoreleased sprite, so tests can pass blocks straight into a control
    // without releasing them. The rectangle gives the sprite its content size, from which the
    // controls work out their layout.
    Sprite* sprite = Sprite::create();
    sprite->setTextureRect(Rect(0, 0, wide, high));
    return sprite;
}

// Counts a control's VALUE_CHANGED events.
class Counter : public Ref {
public:
    // Takes sender and event, though it uses neither, because countChanges casts it to
    // Control::Handler.
    void heard(Ref*, Ev) { ++count; }
    int count = 0;
};

// A counter registered on `control`, held by it.
Counter* countChanges(Control* control) {
    auto* counter = new Counter();
    control->addTargetWithActionForControlEvents(counter, static_cast<Control::Handler>(&Counter::heard),
                                                 Ev::VALUE_CHANGED);
    // Gives up the reference from `new`, leaving the control's registration as the owner. The
    // returned pointer is borrowed and must not be read once the control is gone.
    counter->release();
    return counter;
}

// A touch at a point of a node's space, the node being in no tree.
Touch* touchAt(Touch* touch, Node* node, Vec2 local) {
    // Touch info counts y downwards while getLocation counts it upwards, so a touch at 0 reads
    // back the height of the view. With a height of 320, a world y of 20 is set as 300 and reads
    // back as 20.
    touch->setTouchInfo(1, 0, 0);
    const float top = touch->getLocation().y;
    const Vec2 world = node->convertToWorldSpace(local);
    touch->setTouchInfo(1, world.x, top - world.y);
    return touch;
}

using ValueControlTest = EngineTest;

TEST_F(ValueControlTest, SliderKeepsItsValueWithinTheAllowedRangeInsideTheRange) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can capture nothing and work on
        // the slider they are handed.
        void (*set)(ControlSlider*);
        float value, minimum, maximum, allowedMinimum, allowedMaximum;
    };
    const Case cases[] = {
        {"within", [](ControlSlider* s) { s->setValue(0.25f); }, 0.25f, 0, 1, 0, 1},
        {"above", [](ControlSlider* s) { s->setValue(7); }, 1, 0, 1, 0, 1},
        {"below the allowed minimum",
         [](ControlSlider* s) {
             // The limit is raised first, so the 0.1 that follows is lifted to 0.5.
             s->setMinimumAllowedValue(0.5f);
             s->setValue(0.1f);
         },
         0.5f, 0, 1, 0.5f, 1},
        {"an allowed maximum beyond the maximum is the maximum",
         [](ControlSlider* s) {
             s->setMaximumAllowedValue(5);
             s->setValue(3);
         },
         1, 0, 1, 0, 1},
        {"a new range moves the value into it", [](ControlSlider* s) { s->setMinimumValue(10); }, 10, 10, 11, 10, 11},
        {"a maximum under the minimum moves the minimum",
         [](ControlSlider* s) {
             // The range may not be empty: a maximum of -2 under the minimum of 0 pushes the
             // minimum to one below it, -3. The value 0.5 then comes down to -2, and the allowed
             // limits follow the new range.
             s->setValue(0.5f);
             s->setMaximumValue(-2);
         },
         -2, -3, -2, -3, -2},
    };
    for (const Case& c : cases) {
        // A fresh slider for each row, starting from the range 0 to 1. The counter is attached
        // before the row's setters run, so their events are counted.
        ControlSlider* slider = ControlSlider::create(block(100, 10), block(100, 10), block(10, 20));
        Counter* changes = countChanges(slider);
        c.set(slider);
        EXPECT_FLOAT_EQ(slider->getValue(), c.value) << c.name;
        EXPECT_FLOAT_EQ(slider->getMinimumValue(), c.minimum) << c.name;
        EXPECT_FLOAT_EQ(slider->getMaximumValue(), c.maximum) << c.name;
        EXPECT_FLOAT_EQ(slider->getMinimumAllowedValue(), c.allowedMinimum) << c.name;
        EXPECT_FLOAT_EQ(slider->getMaximumAllowedValue(), c.allowedMaximum) << c.name;
        // Only that something was announced is checked, since rows call different numbers of
        // setters.
        EXPECT_GT(changes->count, 0) << c.name;
    }
}

TEST_F(ValueControlTest, SliderPlacesItsThumbAndCutsItsProgressByTheValue) {
    ControlSlider* slider = ControlSlider::create(block(100, 10), block(80, 6), block(10, 20), block(12, 20));
    // The range becomes -1 to 3, so 2 lies (2 + 1) / 4 = 0.75 along it. That puts the thumb at 75
    // on the 100 wide track, half its height up, and cuts the 80 wide progress sprite to 60.
    slider->setMinimumValue(-1);
    slider->setMaximumValue(3);
    slider->setValue(2);  // three quarters
    EXPECT_EQ(slider->getContentSize(), Size(100, 10));
    EXPECT_FLOAT_EQ(slider->getThumbSprite()->getPosition().x, 75);
    EXPECT_FLOAT_EQ(slider->getThumbSprite()->getPosition().y, 5);
    EXPECT_FLOAT_EQ(slider->getProgressSprite()->getContentSize().width, 60);
    EXPECT_TRUE(slider->getThumbSprite()->isVisible());
    EXPECT_FALSE(slider->getSelectedThumbSprite()->isVisible());
    slider->setSelected(true);
    EXPECT_FALSE(slider->getThumbSprite()->isVisible());
    EXPECT_TRUE(slider->getSelectedThumbSprite()->isVisible());

    // A touch's place along the track, kept on it.
    auto* touch = new Touch();
    // Only x is held to the track: -30 becomes 0 and 130 becomes 100, while y passes through as it
    // is.
    for (float x : {-30.0f, 0.0f, 40.0f, 130.0f}) {
        const Vec2 at = slider->locationFromTouch(touchAt(touch, slider, Vec2(x, 4)));
        EXPECT_FLOAT_EQ(at.x, std::fmin(std::fmax(x, 0.0f), 100.0f)) << x;
        EXPECT_FLOAT_EQ(at.y, 4) << x;
    }
    touch->release();
    EXPECT_EQ(slider->locationFromTouch(nullptr), Vec2::ZERO);

    // A part shared by two slots stays a child until neither has it.
    Sprite* thumb = slider->getThumbSprite();
    // The thumb now fills both slots. Replacing it in the first must not remove it from the
    // slider, as the second still shows it; clearing the second does.
    slider->setSelectedThumbSprite(thumb);
    slider->setThumbSprite(block(4, 4));
    EXPECT_EQ(thumb->getParent(), slider);
    slider->setSelectedThumbSprite(nullptr);
    EXPECT_EQ(thumb->getParent(), nullptr);
}

TEST_F(ValueControlTest, PotentiometerAnglesDistancesAndTheDial) {
    ControlPotentiometer* dial = ControlPotentiometer::create("", "", "");
    EXPECT_EQ(dial, nullptr) << "no files, no dial";
    // A bare dial, not yet initialised: the angle and distance helpers need no sprites, and the
    // init call comes further down.
    dial = new ControlPotentiometer();
    dial->autorelease();
    // [line A, line B, degrees from A to B]
    struct Angle {
        Vec2 a0, a1, b0, b1;
        float degrees;
    };
    // Only directions count, not where the lines start: (1, 1) to (-1, 1) goes from 45 to 135
    // degrees, so 90. The sixth row crosses the half turn, where plain subtraction gives about
    // -359.885, which must wrap to 0.1146. A line of no length has no direction and gives 0.
    const Angle angles[] = {
        {{0, 0}, {1, 0}, {0, 0}, {0, 1}, 90},     {{0, 0}, {0, 1}, {0, 0}, {1, 0}, -90},
        {{5, 5}, {6, 6}, {0, 0}, {-1, 1}, 90},    {{0, 0}, {1, 0}, {0, 0}, {-1, 0}, 180},
        {{0, 0}, {1, -1}, {0, 0}, {-1, 1}, 180},  {{0, 0}, {-1, 0.001f}, {0, 0}, {-1, -0.001f}, 0.1146f},
        {{0, 0}, {0, 0}, {0, 0}, {1, 0}, 0},
    };
    for (const Angle& a : angles)
        EXPECT_NEAR(dial->angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(a.a0, a.a1, a.b0, a.b1),
                    a.degrees, 1e-3)
            << a.a1.x << "," << a.a1.y << " to " << a.b1.x << "," << a.b1.y;
    EXPECT_FLOAT_EQ(dial->distanceBetweenPointAndPoint(Vec2(1, 1), Vec2(4, 5)), 5);

    ProgressTimer* timer = ProgressTimer::create(block(40, 40));
    Sprite* thumb = block(10, 40);
    ASSERT_TRUE(dial->initWithTrackSprite_ProgressTimer_ThumbSprite(block(40, 40), timer, thumb));
    Counter* changes = countChanges(dial);
    // The old maximum of 1 is now under the minimum, so it moves to one above it, 11.
    dial->setMinimumValue(10);
    EXPECT_FLOAT_EQ(dial->getMaximumValue(), 11) << "a maximum not above the minimum";
    dial->setMaximumValue(30);
    // 15 lies a quarter of the way from 10 to 30: 25 percent on the timer and 90 of the thumb's
    // 360 degrees.
    dial->setValue(15);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 25);
    EXPECT_FLOAT_EQ(thumb->getRotation(), 90);
    dial->setValue(-5);
    EXPECT_FLOAT_EQ(dial->getValue(), 10);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0);

    // A quarter turn clockwise round the centre (20, 20) adds a quarter of
    // the range; turning back takes it away.
    changes->count = 0;
    // Starts straight above the centre. Each of the next two points is 45 degrees further
    // clockwise, an eighth of the range of 20, so the value goes from 10 through 12.5 to 15.
    dial->potentiometerBegan(Vec2(20, 40));
    EXPECT_TRUE(dial->isSelected());
    dial->potentiometerMoved(Vec2(30, 30));
    dial->potentiometerMoved(Vec2(40, 20));
    EXPECT_NEAR(dial->getValue(), 15, 1e-4);
    EXPECT_EQ(dial->getPreviousLocation(), Vec2(40, 20));
    dial->potentiometerMoved(Vec2(20, 40));
    EXPECT_NEAR(dial->getValue(), 10, 1e-4);
    dial->potentiometerEnded(Vec2(20, 40));
    EXPECT_FALSE(dial->isSelected());
    // One event for each of the three moves; the press and the release change no value and add
    // none.
    EXPECT_EQ(changes->count, 3);
}

TEST_F(ValueControlTest, ColoursConvertBothWays) {
    struct Case {
        Color3B rgb;
        // Hue in degrees, saturation and value from 0 to 1.
        double h, s, v;
    };
    // Greys have no hue and black has no saturation either, so those come out as 0. In the last
    // row the largest part is 128 and the smallest 64, which gives a saturation of 64 / 128 = 0.5.
    const Case cases[] = {{{255, 0, 0}, 0, 1, 1},       {{0, 255, 0}, 120, 1, 1}, {{0, 0, 255}, 240, 1, 1},
                          {{255, 255, 0}, 60, 1, 1},    {{255, 0, 255}, 300, 1, 1}, {{0, 0, 0}, 0, 0, 0},
                          {{255, 255, 255}, 0, 0, 1},   {{128, 64, 64}, 0, 0.5, 128 / 255.0}};
    for (const Case& c : cases) {
        const HSV hsv = hsvOfColor(c.rgb);
        EXPECT_NEAR(hsv.h, c.h, 1e-6) << int(c.rgb.r) << "," << int(c.rgb.g) << "," << int(c.rgb.b);
        EXPECT_NEAR(hsv.s, c.s, 1e-6);
        EXPECT_NEAR(hsv.v, c.v, 1e-6);
        // The way back is compared exactly, byte for byte, with no tolerance.
        EXPECT_EQ(colorOfHSV(hsv), c.rgb);
    }
    // 480 is one turn past 120, green; -120 is one turn short of 240, blue.
    EXPECT_EQ(colorOfHSV(HSV{480, 1, 1}), Color3B(0, 255, 0)) << "hues go round";
    EXPECT_EQ(colorOfHSV(HSV{-120, 1, 1}), Color3B(0, 0, 255));
}

// Touches on the parts move them, and the colour picker keeps its colour in
// step and tells its own targets; setting its colour moves the parts.
TEST_F(ValueControlTest, ColourPickerFollowsTouchesOnItsParts) {
    ControlColourPicker* picker = ControlColourPicker::create();
    ControlHuePicker* hue = picker->getHuePicker();
    ControlSaturationBrightnessPicker* square = picker->getcolourPicker();
    ASSERT_NE(hue, nullptr);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(hue->getParent(), picker);
    EXPECT_EQ(square->getParent(), picker);
    // Two counters, because a touch on the ring must be heard both by the ring's own targets and
    // by the picker's.
    Counter* changes = countChanges(picker);
    Counter* hueChanges = countChanges(hue);
    auto* touch = new Touch();

    // [place on the ring from its centre, hue]
    const Vec2 centre(hue->getContentSize().width / 2, hue->getContentSize().height / 2);
    // Hue runs anticlockwise from the right. The places lie at different distances from the
    // centre, since only their angle may matter.
    const struct {
        Vec2 offset;
        float hue;
    } ring[] = {{{40, 0}, 0}, {{0, 40}, 90}, {{-30, 0}, 180}, {{0, -40}, 270}, {{30, 30}, 45}};
    for (const auto& r : ring) {
        ASSERT_TRUE(hue->onTouchBegan(touchAt(touch, hue, centre + r.offset), nullptr)) << r.hue;
        hue->onTouchEnded(touch, nullptr);
        EXPECT_NEAR(hue->getHue(), r.hue, 1e-3);
        // The marker snaps to the ring's fixed radius in the direction of the touch, however far
        // from the centre the touch was.
        const Vec2 slider = hue->getSlider()->getPosition() - centre;
        EXPECT_NEAR(std::atan2(slider.y, slider.x), std::atan2(r.offset.y, r.offset.x), 1e-4) << r.hue;
        EXPECT_NEAR(slider.length(), ControlHuePicker::kRingRadius, 1e-3) << r.hue;
    }
    EXPECT_FALSE(hue->onTouchBegan(touchAt(touch, hue, Vec2(-5, -5)), nullptr)) << "outside the ring";
    // Five accepted touches, one event each on both counters; the refused one added nothing.
    EXPECT_EQ(hueChanges->count, 5);
    EXPECT_EQ(changes->count, 5);
    // Hue 45 at full saturation and brightness.
    EXPECT_EQ(picker->getColor(), Color3B(255, 191, 0));
    // 45 degrees is three quarters of the way from red to yellow, so green is 0.75 × 255 = 191.25,
    // kept as 191. The square's background takes this colour too.
    EXPECT_EQ(square->getBackground()->getColor(), Color3B(255, 191, 0));

    // The square: saturation to the right, brightness upwards; a drag
    // follows, kept within the square.
    ASSERT_TRUE(square->onTouchBegan(touchAt(touch, square, Vec2(50, 25)), nullptr));
    EXPECT_FLOAT_EQ(square->getSaturation(), 0.5f);
    EXPECT_FLOAT_EQ(square->getBrightness(), 0.25f);
    // x is past the right edge of the 100 wide square and is cut to 100, giving full saturation.
    // The press and this move each send one event, which takes the count from 5 to 7.
    square->onTouchMoved(touchAt(touch, square, Vec2(150, 100)), nullptr);
    square->onTouchEnded(touch, nullptr);
    EXPECT_FLOAT_EQ(square->getSaturation(), 1);
    EXPECT_FLOAT_EQ(square->getBrightness(), 1);
    EXPECT_EQ(square->getSlider()->getPosition(), Vec2(100, 100));
    EXPECT_EQ(changes->count, 7);

    // Setting the colour moves both parts and tells no one.
    picker->setColor(Color3B(0, 0, 128));
    EXPECT_NEAR(hue->getHue(), 240, 1e-3);
    EXPECT_FLOAT_EQ(square->getSaturation(), 1);
    EXPECT_NEAR(square->getBrightness(), 128 / 255.0, 1e-6);
    EXPECT_EQ(changes->count, 7);

    // A part let go (or kept after the picker goes) no longer reaches it.
    hue->retain();
    picker->setHuePicker(nullptr);
    EXPECT_EQ(hue->getParent(), nullptr);
    hue->setHuePercentage(0.5f);
    // The touch sets the hue back from half a turn to 0, a real change, yet the picker's count
    // must stay at 7.
    ASSERT_TRUE(hue->onTouchBegan(touchAt(touch, hue, centre + Vec2(10, 0)), nullptr));
    EXPECT_EQ(changes->count, 7);
    square->retain();
    picker->retain();
    // Drops the reference left over from `create`, so the release after it is the picker's last.
    // The square outlives it, and a touch on it must not call back into the picker that is gone.
    // The picker's counter goes with it, so no count is read from here on.
    PoolManager::getInstance()->getCurrentPool()->clear();
    picker->release();
    ASSERT_TRUE(square->onTouchBegan(touchAt(touch, square, Vec2(1, 1)), nullptr));
    touch->release();
    hue->release();
    square->release();
}

TEST_F(ValueControlTest, StepperStepsKeepsToItsLimitsOrWraps) {
    struct Case {
        const char* name;
        bool wraps;
        double start, step;
        ControlStepper::Part part;
        double after;
    };
    // The limits are 0 to 100. 99.5 plus 1 would be 100.5: without wrapping it stops at 100, with
    // wrapping it lands on 0 itself, not on the 0.5 left over. Going down from 0.5 mirrors this.
    const Case cases[] = {
        {"plus", false, 5, 1, ControlStepper::Part::PLUS, 6},
        {"minus", false, 5, 2.5, ControlStepper::Part::MINUS, 2.5},
        {"plus at the maximum stays", false, 99.5, 1, ControlStepper::Part::PLUS, 100},
        {"minus below the minimum stops there", false, 0.5, 1, ControlStepper::Part::MINUS, 0},
        {"plus past the maximum wraps to the minimum", true, 99.5, 1, ControlStepper::Part::PLUS, 0},
        {"minus past the minimum wraps to the maximum", true, 0.5, 1, ControlStepper::Part::MINUS, 100},
    };
    for (const Case& c : cases) {
        ControlStepper* stepper = ControlStepper::create(block(30, 20), block(40, 30));
        // The two parts sit side by side, so widths add up, 30 + 40, and the taller one sets the
        // height.
        ASSERT_EQ(stepper->getContentSize(), Size(70, 30));
        stepper->setWraps(c.wraps);
        stepper->setStepValue(c.step);
        // Set before the counter is attached, so the one event expected below comes from the tap.
        stepper->setValue(c.start);
        Counter* changes = countChanges(stepper);
        auto* touch = new Touch();
        // The minus part covers x below 30, so 10 falls on it and 50 on the plus part.
        const Vec2 at = c.part == ControlStepper::Part::MINUS ? Vec2(10, 10) : Vec2(50, 10);
        ASSERT_TRUE(stepper->onTouchBegan(touchAt(touch, stepper, at), nullptr)) << c.name;
        stepper->onTouchEnded(touch, nullptr);
        touch->release();
        EXPECT_DOUBLE_EQ(stepper->getValue(), c.after) << c.name;
        EXPECT_EQ(changes->count, 1) << c.name;
    }

    // The labels of a limit reached grey, unless it wraps; the pressed part
    // is what a place and the value allow.
    ControlStepper* stepper = ControlStepper::create(block(30, 20), block(40, 30));
    stepper->setValue(0);
    EXPECT_EQ(stepper->getMinusLabel()->getColor(), Color3B(55, 55, 55));
    EXPECT_EQ(stepper->getPlusLabel()->getColor(), Color3B::WHITE);
    // Called directly, this marks the part under the place as pressed. At 0 without wrapping, the
    // minus part cannot be pressed at all.
    stepper->updateLayoutUsingTouchLocation(Vec2(10, 10));
    EXPECT_EQ(stepper->getTouchedPart(), ControlStepper::Part::NONE) << "nothing below the minimum";
    // Changing the wrap setting recolours the labels at once, without waiting for a new value.
    stepper->setWraps(true);
    EXPECT_EQ(stepper->getMinusLabel()->getColor(), Color3B::WHITE);
    stepper->updateLayoutUsingTouchLocation(Vec2(10, 10));
    EXPECT_EQ(stepper->getTouchedPart(), ControlStepper::Part::MINUS);
    EXPECT_NE(stepper->getMinusSprite()->getColor(), Color3B::WHITE) << "pressed";
    // x = 30 is exactly where the minus part ends, and that edge belongs to the plus part.
    stepper->updateLayoutUsingTouchLocation(Vec2(30, 10));
    EXPECT_EQ(stepper->getTouchedPart(), ControlStepper::Part::PLUS);
    // Limits: a minimum above the maximum moves it; a step of 0 is refused.
    stepper->setMinimumValue(200);
    // The minimum of 200 lifts the old maximum of 100 to 200, and the value must then be 200 as
    // well, the one number left in the range.
    EXPECT_DOUBLE_EQ(stepper->getMaximumValue(), 200);
    EXPECT_DOUBLE_EQ(stepper->getValue(), 200);
    stepper->setStepValue(0);
    EXPECT_DOUBLE_EQ(stepper->getStepValue(), 1);
}

TEST_F(ValueControlTest, SwitchSetsAndSlidesAndTouchesToggleOrDrag) {
    Label* on = Label::createWithSystemFont("On", "Arial", 10);
    Label* off = Label::createWithSystemFont("Off", "Arial", 10);
    ControlSwitch* toggle = ControlSwitch::create(block(60, 20), block(60, 20), block(60, 20), block(20, 20), on, off);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getContentSize(), Size(60, 20));
    EXPECT_FALSE(toggle->isOn());
    Counter* changes = countChanges(toggle);

    // Without the second argument there is no animation: state, thumb and labels change together.
    toggle->setOn(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FLOAT_EQ(toggle->getSliderPosition(), 1);
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());

    // Animated, it slides over the scheduler's time while it runs.
    Scene* scene = Scene::create();
    scene->addChild(toggle);
    // Entering the scene by hand makes the switch a running node, so that its slide gets the
    // scheduler's updates.
    scene->onEnter();
    toggle->setOn(false, true);
    // The state flips at once while the thumb still stands at 1; only the picture lags behind.
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FLOAT_EQ(toggle->getSliderPosition(), 1);
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // A quarter of the duration brings the thumb from 1 to 0.75, with "On" still showing. After
    // the next half it is at 0.25 and "On" is hidden. The last update runs past the end, and the
    // position must stop at 0.
    scheduler->update(ControlSwitch::kAnimationDuration / 4);
    EXPECT_NEAR(toggle->getSliderPosition(), 0.75f, 1e-5);
    EXPECT_TRUE(on->isVisible());
    scheduler->update(ControlSwitch::kAnimationDuration / 2);
    EXPECT_FALSE(on->isVisible());
    scheduler->update(ControlSwitch::kAnimationDuration);
    EXPECT_FLOAT_EQ(toggle->getSliderPosition(), 0);
    // One event for each setOn; the frames of the slide send none.
    EXPECT_EQ(changes->count, 2);

    // A tap toggles; a drag goes to the side the thumb was let go on.
    auto* touch = new Touch();
    ASSERT_TRUE(toggle->onTouchBegan(touchAt(touch, toggle, Vec2(10, 10)), nullptr));
    toggle->onTouchEnded(touch, nullptr);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FALSE(toggle->hasMoved());
    // Lets the slide finish, so that the drag below starts with the thumb at rest on the on side.
    scheduler->update(1);
    ASSERT_TRUE(toggle->onTouchBegan(touchAt(touch, toggle, Vec2(50, 10)), nullptr));
    toggle->onTouchMoved(touchAt(touch, toggle, Vec2(35, 10)), nullptr);
    EXPECT_TRUE(toggle->hasMoved());
    // The thumb is 20 wide on a width of 60, so its centre travels from 10 to 50. At 35 it is (35
    // - 10) / 40 = 0.625 along; at 20 it is 0.25, under half, so letting go there turns the switch
    // off.
    EXPECT_NEAR(toggle->getSliderPosition(), 0.625f, 1e-5);
    toggle->onTouchMoved(touchAt(touch, toggle, Vec2(20, 10)), nullptr);
    toggle->onTouchEnded(touch, nullptr);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_TRUE(toggle->hasMoved());
    scheduler->update(1);
    EXPECT_FLOAT_EQ(toggle->getSliderPosition(), 0);
    touch->release();
    // Two more than before: one for the tap and one for the whole drag, however many moves it had.
    EXPECT_EQ(changes->count, 4);
    scene->onExit();
}

// --- in the host ----------------------------------------------------------------

// A slider 100 wide centred under the touch, and a stepper, their value
// changes heard by script targets.
class ValueControlTouchTest : public TouchSceneTest {
protected:
    // Returns what was heard since the last call and empties the list. The collection forced here
    // would take a target that nothing but the control's registration refers to, so later events
    // prove that the registration keeps it. `h` comes last because the last expression is the
    // result.
    std::string heard() { return eval("var h = heard.join(); heard = []; forceGC(); h"); }
    void SetUp() override {
        TouchSceneTest::SetUp();
        // `listen` makes its target inside the function, so the script keeps no name for it. An
        // entry is the event number and the value to two places, with a leading "!" if `this` or
        // the sender is wrong, so that one string comparison checks them all.
        eval("var heard = []; function listen(c) { var t = {};"
             "  c.addTargetWithActionForControlEvents(t, function (sender, event) {"
             "    heard.push((this === t && sender === c ? '' : '!') + event + ':' + c.getValue().toFixed(2)); }, 256); }"
             "function block(w, h) { var s = new cc.Sprite(); s.setTextureRect({x: 0, y: 0, width: w, height: h}); return s; }");
    }
    // Places the control global `name` centred under the touch in the scene.
    void place(const char* name) {
        // `listen` comes after the control has been set up and added, so the setup is not heard.
        // `name` has to be a script global, since it is pasted into the code as it stands.
        const Vec2 at = touch->getLocation();
        eval(std::string(name) + ".setPosition({x: " + std::to_string(at.x) + ", y: " + std::to_string(at.y) +
             "}); scene.addChild(" + name + "); listen(" + name + "); forceGC();");
    }
};

TEST_F(ValueControlTouchTest, ADragOverASliderReachesTheScriptTarget) {
    // With a range of 0 to 10 over 100 units of track, each unit of offset from the middle is
    // worth 0.1.
    eval("var slider = cc.ControlSlider.create(block(100, 10), block(100, 10), block(10, 20));"
         "slider.setMaximumValue(10);");
    place("slider");
    auto* native = nativeOf<ControlSlider>("slider");
    ASSERT_NE(native, nullptr);
    frame();
    send(EventTouch::EventCode::BEGAN);        // the middle
    send(EventTouch::EventCode::MOVED, 25, 0);  // three quarters
    // A slider that took the press keeps following the touch after it has left the track; only the
    // value is held, here at 10.
    send(EventTouch::EventCode::MOVED, 90, 30); // past the end, and off it
    EXPECT_TRUE(native->isSelected());
    // Offsets count from the starting point, not from the last move: 50 - 45 = 5 units along, so
    // 0.5. The release itself still sets the value.
    send(EventTouch::EventCode::ENDED, -45, 0); // a twentieth
    EXPECT_EQ(heard(), "256:5.00,256:7.50,256:10.00,256:0.50");
    EXPECT_FALSE(native->isSelected());
    // Off the track, disabled or hidden: not taken.
    for (const char* setup : {"", "slider.setEnabled(false)", "slider.setVisible(false)"}) {
        eval(std::string("slider.setEnabled(true); slider.setVisible(true);") + setup);
        // The row without a setup touches 60 to the side, past the half width of 50. The other two
        // touch the middle, so that only the flag can be the reason for the refusal.
        send(EventTouch::EventCode::BEGAN, *setup ? 0 : 60, 0);
        send(EventTouch::EventCode::ENDED, 0, 0);
        EXPECT_EQ(heard(), "") << setup;
    }
}

// Held, the stepper steps again on the scheduler until the touch lifts.
TEST_F(ValueControlTouchTest, AHeldStepperRepeatsOnTheScheduler) {
    eval("var stepper = cc.ControlStepper.create(block(40, 40), block(40, 40));");
    place("stepper");
    frame();
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // The two 40 wide parts meet under the touch, so 20 to the right is the middle of the plus
    // part. The press steps at once, before any scheduler time passes.
    send(EventTouch::EventCode::BEGAN, 20, 0);  // the plus half
    EXPECT_EQ(heard(), "256:1.00");
    scheduler->update(0.4f);
    EXPECT_EQ(heard(), "") << "not before the first delay";
    // Brings the time held to 0.51, past the first delay. After that, each 0.15 is enough for one
    // more step.
    scheduler->update(0.11f);
    scheduler->update(0.15f);
    scheduler->update(0.15f);
    EXPECT_EQ(heard(), "256:2.00,256:3.00,256:4.00");
    // The move makes no step of its own; it turns the direction of the next repeat, from 4 down to
    // 3.
    send(EventTouch::EventCode::MOVED, -20, 0);  // onto the minus half
    scheduler->update(0.15f);
    EXPECT_EQ(heard(), "256:3.00");
    send(EventTouch::EventCode::ENDED, -20, 0);
    scheduler->update(1);
    EXPECT_EQ(heard(), "");
    EXPECT_EQ(eval("stepper.getValue()"), "3");
    // Removed from the scene while held, it stops.
    send(EventTouch::EventCode::BEGAN, 20, 0);
    // The retain keeps the native stepper alive once its parent lets it go, so it can be asked for
    // its value after the removal. The press gave one step to 4, and a full second more must add
    // none.
    eval("stepper.retain(); stepper.removeFromParent()");
    scheduler->update(1);
    EXPECT_EQ(heard(), "256:4.00");
    eval("stepper.release()");
}

// A tap on a switch in a scene toggles it and the script hears.
TEST_F(ValueControlTouchTest, ATapOnASwitchReachesTheScriptTarget) {
    // `listen` reports through getValue, so the switch is given one here that turns its state into
    // 1 or 0.
    eval("var sw = cc.ControlSwitch.create(block(40, 20), block(40, 20), block(40, 20), block(10, 20));"
         "sw.getValue = function () { return this.isOn() ? 1 : 0; };");
    place("sw");
    frame();
    send(EventTouch::EventCode::BEGAN);
    send(EventTouch::EventCode::ENDED);
    // The second tap lands 5 to the side but does not move while down, so it counts as a tap and
    // not as a drag.
    send(EventTouch::EventCode::BEGAN, 5, 0);
    send(EventTouch::EventCode::ENDED, 5, 0);
    EXPECT_EQ(heard(), "256:1.00,256:0.00");
    EXPECT_EQ(eval("sw.hasMoved()"), "false");
}

}  // namespace
