// The ease curves of the engine stand-in, checked by their properties rather
// than their formulas: the end points, the mirror between In and Out, the
// symmetry of InOut, where they rise steadily, overshoot, oscillate or
// bounce, and values of the published easing equations.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionInterval.h"
#include "engine_fixture.h"

using namespace cocos2d;

namespace {

using Curve = std::function<ActionEase*(ActionInterval*)>;

template <class E>
Curve plain() {
    return [](ActionInterval* inner) -> ActionEase* { return E::create(inner); };
}
template <class E>
Curve with(float parameter) {
    return [parameter](ActionInterval* inner) -> ActionEase* { return E::create(inner, parameter); };
}

// The In, Out and InOut curves of a family, with values of the published
// equations at 0.3 and 0.8.
struct Family {
    const char* name;
    Curve in, out, inOut;
    float in3, in8, out3, out8, inOut3, inOut8;
};

// Elastic curves with the default period of 0.3.
const std::vector<Family>& families() {
    static const std::vector<Family> all = {
        {"sine", plain<EaseSineIn>(), plain<EaseSineOut>(), plain<EaseSineInOut>(), 0.1089935f, 0.690983f,
         0.4539905f, 0.9510565f, 0.2061074f, 0.9045085f},
        {"quadratic", plain<EaseQuadraticActionIn>(), plain<EaseQuadraticActionOut>(),
         plain<EaseQuadraticActionInOut>(), 0.09f, 0.64f, 0.51f, 0.96f, 0.18f, 0.92f},
        {"cubic", plain<EaseCubicActionIn>(), plain<EaseCubicActionOut>(), plain<EaseCubicActionInOut>(), 0.027f,
         0.512f, 0.657f, 0.992f, 0.108f, 0.968f},
        {"quartic", plain<EaseQuarticActionIn>(), plain<EaseQuarticActionOut>(), plain<EaseQuarticActionInOut>(),
         0.0081f, 0.4096f, 0.7599f, 0.9984f, 0.0648f, 0.9872f},
        {"quintic", plain<EaseQuinticActionIn>(), plain<EaseQuinticActionOut>(), plain<EaseQuinticActionInOut>(),
         0.00243f, 0.32768f, 0.83193f, 0.99968f, 0.03888f, 0.99488f},
        {"exponential", plain<EaseExponentialIn>(), plain<EaseExponentialOut>(), plain<EaseExponentialInOut>(),
         0.0078125f, 0.25f, 0.875f, 0.9960938f, 0.03125f, 0.9921875f},
        {"circle", plain<EaseCircleActionIn>(), plain<EaseCircleActionOut>(), plain<EaseCircleActionInOut>(),
         0.0460608f, 0.4f, 0.7141428f, 0.9797959f, 0.1f, 0.9582576f},
        {"back", plain<EaseBackIn>(), plain<EaseBackOut>(), plain<EaseBackInOut>(), -0.08019954f, 0.2941978f,
         0.9071323f, 1.046451f, -0.07883348f, 1.092556f},
        {"elastic", plain<EaseElasticIn>(), plain<EaseElasticOut>(), plain<EaseElasticInOut>(), -0.00390625f,
         -0.125f, 0.875f, 1.001953f, -0.015625f, 0.9921875f},
        {"bounce", plain<EaseBounceIn>(), plain<EaseBounceOut>(), plain<EaseBounceInOut>(), 0.069375f, 0.6975f,
         0.680625f, 0.94f, 0.045f, 0.88625f},
        // The rate as the exponent: t^2.5, t^(1/2.5), and 2.5 into and out of
        // the middle. Out is no mirror of In here.
        {"rate 2.5", with<EaseIn>(2.5f), with<EaseOut>(2.5f), with<EaseInOut>(2.5f), 0.04929503f,
         std::pow(0.8f, 2.5f), 0.6178009f, std::pow(0.8f, 0.4f), 0.1394274f, 1 - 0.5f * std::pow(0.4f, 2.5f)},
    };
    return all;
}

constexpr float kClose = 2e-5f;

class EaseCurvesTest : public EngineTest {
protected:
    // The curve of `make`, as its ease computes it.
    static std::function<float(float)> curveOf(const Curve& make) {
        ActionEase* ease = make(DelayTime::create(1.0f));
        EXPECT_NE(ease, nullptr);
        ease->retain();
        eases.push_back(ease);
        return [ease](float t) { return ease->easeTime(t); };
    }
    void TearDown() override {
        for (ActionEase* ease : eases) ease->release();
        eases.clear();
        EngineTest::TearDown();
    }
    static inline std::vector<ActionEase*> eases;

    // Times 0, 1/n, ..., 1.
    static std::vector<float> grid(int n = 400) {
        std::vector<float> times;
        for (int i = 0; i <= n; ++i) times.push_back(static_cast<float>(i) / static_cast<float>(n));
        return times;
    }
};

TEST_F(EaseCurvesTest, EveryCurveRunsFromZeroToOne) {
    std::vector<std::pair<std::string, Curve>> curves;
    for (const Family& f : families()) {
        curves.emplace_back(std::string(f.name) + " in", f.in);
        curves.emplace_back(std::string(f.name) + " out", f.out);
        curves.emplace_back(std::string(f.name) + " in-out", f.inOut);
    }
    curves.emplace_back("elastic out, period 0.45", with<EaseElasticOut>(0.45f));
    curves.emplace_back("Bezier", [](ActionInterval* inner) -> ActionEase* {
        EaseBezierAction* ease = EaseBezierAction::create(inner);
        ease->setBezierParamer(0.0f, 1.4f, -0.4f, 1.0f);
        return ease;
    });
    for (const auto& [name, make] : curves) {
        auto curve = curveOf(make);
        EXPECT_NEAR(curve(0.0f), 0.0f, 1e-6f) << name;
        EXPECT_NEAR(curve(1.0f), 1.0f, 1e-6f) << name;
    }
}

TEST_F(EaseCurvesTest, InMirrorsOutAndInOutIsSymmetric) {
    for (const Family& f : families()) {
        SCOPED_TRACE(f.name);
        const bool mirrored = std::string(f.name) != "rate 2.5";
        auto in = curveOf(f.in), out = curveOf(f.out), inOut = curveOf(f.inOut);
        for (float t : grid(40)) {
            if (mirrored) {
                EXPECT_NEAR(in(t), 1 - out(1 - t), kClose) << t;
            }
            EXPECT_NEAR(inOut(t) + inOut(1 - t), 1.0f, kClose) << t;
        }
        EXPECT_NEAR(inOut(0.5f), 0.5f, kClose);
    }
}

TEST_F(EaseCurvesTest, PublishedValues) {
    for (const Family& f : families()) {
        SCOPED_TRACE(f.name);
        auto in = curveOf(f.in), out = curveOf(f.out), inOut = curveOf(f.inOut);
        EXPECT_NEAR(in(0.3f), f.in3, kClose);
        EXPECT_NEAR(in(0.8f), f.in8, kClose);
        EXPECT_NEAR(out(0.3f), f.out3, kClose);
        EXPECT_NEAR(out(0.8f), f.out8, kClose);
        EXPECT_NEAR(inOut(0.3f), f.inOut3, kClose);
        EXPECT_NEAR(inOut(0.8f), f.inOut8, kClose);
    }
    // The Bezier ease is the cubic of its four values: 3 (0.1) t (1-t)^2 +
    // 3 (0.9) t^2 (1-t) + t^3 at 0.3.
    auto bezier = curveOf([](ActionInterval* inner) -> ActionEase* {
        EaseBezierAction* ease = EaseBezierAction::create(inner);
        ease->setBezierParamer(0.0f, 0.1f, 0.9f, 1.0f);
        return ease;
    });
    EXPECT_NEAR(bezier(0.3f), 0.2412f, kClose);
    EXPECT_NEAR(bezier(0.5f), 0.5f, kClose);
}

// Sine, the powers, exponential, circle and the rate curves never turn back
// and stay within 0..1; back leaves 0..1 on the side of its start (In) or of
// its end (Out); bounce stays within 0..1 and touches 1 at each landing.
TEST_F(EaseCurvesTest, ShapeOfEachFamily) {
    for (const Family& f : families()) {
        const std::string name = f.name;
        if (name == "back" || name == "elastic" || name == "bounce") continue;
        for (const Curve* make : {&f.in, &f.out, &f.inOut}) {
            auto curve = curveOf(*make);
            float previous = curve(0.0f);
            for (float t : grid()) {
                const float value = curve(t);
                EXPECT_GE(value, previous - 1e-6f) << name << " at " << t;
                EXPECT_GE(value, 0.0f) << name << " at " << t;
                EXPECT_LE(value, 1.0f + 1e-6f) << name << " at " << t;
                previous = value;
            }
        }
    }

    auto backIn = curveOf(plain<EaseBackIn>()), backOut = curveOf(plain<EaseBackOut>());
    float lowest = 0, highest = 1;
    for (float t : grid()) {
        lowest = std::min(lowest, backIn(t));
        highest = std::max(highest, backOut(t));
    }
    // The overshoot 1.70158 backs off by a tenth.
    EXPECT_NEAR(lowest, -0.100004f, 1e-4f);
    EXPECT_NEAR(highest, 1.100004f, 1e-4f);
    EXPECT_LT(backIn(0.5f), 0.0f);
    EXPECT_GT(backIn(0.9f), 0.0f) << "the back-off is over before the end";

    auto bounceOut = curveOf(plain<EaseBounceOut>());
    for (float t : grid()) {
        EXPECT_GE(bounceOut(t), 0.0f) << t;
        EXPECT_LE(bounceOut(t), 1.0f + 1e-6f) << t;
    }
    for (float landing : {1 / 2.75f, 2 / 2.75f, 2.5f / 2.75f}) EXPECT_NEAR(bounceOut(landing), 1.0f, 1e-5f) << landing;
    EXPECT_LT(bounceOut(1.5f / 2.75f), 0.76f) << "up again between landings";
}

// Elastic Out crosses 1 every half period, starting at a quarter period; In
// crosses 0 at the mirrored times. A longer period spaces the crossings out.
TEST_F(EaseCurvesTest, ElasticOscillatesWithItsPeriod) {
    for (float period : {0.3f, 0.45f}) {
        SCOPED_TRACE(period);
        auto out = curveOf(with<EaseElasticOut>(period)), in = curveOf(with<EaseElasticIn>(period));
        int crossings = 0;
        for (float middle = period / 2; middle < 0.95f; middle += period / 2, ++crossings) {
            // Between two crossings the curve stays on one side, and the
            // sides alternate.
            const float side = (crossings % 2 == 0) ? 1.0f : -1.0f;
            for (float offset : {-0.2f, 0.0f, 0.2f}) {
                const float t = middle + offset * period / 2;
                EXPECT_GT((out(t) - 1) * side, 0.0f) << t;
                EXPECT_GT(-in(1 - t) * side, 0.0f) << 1 - t;
            }
            EXPECT_NEAR(out(middle - period / 4), 1.0f, 1e-5f) << "a crossing";
        }
        EXPECT_GE(crossings, 4);
    }
    // A period not above 0 is the default one.
    auto fallback = curveOf(with<EaseElasticOut>(-1.0f)), standard = curveOf(plain<EaseElasticOut>());
    for (float t : {0.1f, 0.37f, 0.8f}) EXPECT_FLOAT_EQ(fallback(t), standard(t)) << t;
}

}  // namespace
