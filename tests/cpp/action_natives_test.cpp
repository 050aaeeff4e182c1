// The action natives seen from the engine side: which failures write the two
// log lines, what stands behind a JS object after a wrapping operation, the
// eases the descriptors make, and how long a cc.CallFunc holds its function.
#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>

#include "cocos2d/action_natives.h"
#include "cocos2d.h"
#include "game_fixture.h"
#include "host/script_holder.h"

using namespace cocos2d;

namespace {

// Gives each test a script realm with the helper `line` and a way to force garbage collection, so
// that a test can tell what the native side keeps alive from what is merely not collected yet.
class ActionNativesTest : public ScriptSceneTest {
protected:
    // The base class must set up first, because `eval` needs its script context. The JS `line`
    // puts the control points at one and two thirds of the way, which turns the cubic curve into
    // an even, straight move: with dx = 10 the half-way point is (3 * 10/3 + 3 * 20/3 + 10) / 8 =
    // 5.
    void SetUp() override {
        ScriptSceneTest::SetUp();
        eval("function line(d, dx) { return cc.BezierBy.create(d, [{x: dx / 3, y: 0}, {x: 2 * dx / 3, y: 0},"
             "                                                     {x: dx, y: 0}]); }");
    }
    // Collects twice so that an object without roots is really gone when a test looks for it.
    // PrepareForFullGC has to come before NonIncrementalGC, because it selects the zones that
    // collection works on.
    void collect() {
        JS_GC(cx());
        JS::PrepareForFullGC(cx());
        JS::NonIncrementalGC(cx(), JS::GCOptions::Shrink, JS::GCReason::API);
    }
};

// Pins the exact error text and log name of each refused call. Wrong argument counts and
// out-of-range values are raised without log lines; a failed conversion or a `this` without a
// fitting native is logged too. The bad element given to cc.Spawn.create is the exception: it
// reports an invalid native object but logs nothing.
TEST_F(ActionNativesTest, FailuresAreLoggedOrRaisedAtOnce) {
    struct Row {
        const char* call;
        const char* message;
        const char* logName;  // null: raised without log lines
    };
    // The function names inside the messages are part of what scripts see and do not follow one
    // pattern: the Bezier init says `BezierTo` for a wrong count but `Bezier` for a bad object. A
    // native of the wrong kind counts as none, as when a Catmull-Rom init is called on a Bezier
    // action, or repeatForever on an object that `_speed` has already turned into a Speed.
    const Row rows[] = {
        {"cc.BezierBy.create(1)", "wrong number of arguments: 1, was expecting 2", nullptr},
        {"cc.BezierTo.create(1, [{x: 0, y: 0}])", "Error processing arguments", "js_BezierActions_create"},
        {"cc.BezierBy.prototype.initWithDuration.call({}, 1, [])",
         "js_cocos2dx_Bezier_initWithDuration : Invalid Native Object", "js_BezierActions_initWithDuration"},
        {"new cc.BezierBy().initWithDuration(1)",
         "js_cocos2dx_BezierTo_initWithDuration : wrong number of arguments: 1, was expecting 2", nullptr},
        {"new cc.BezierTo().initWithDuration(1, 5)", "js_cocos2dx_Bezier_initWithDuration : Error processing arguments",
         "js_BezierActions_initWithDuration"},
        {"cc.CardinalSplineTo.create(1, [])", "wrong number of arguments: 2, was expecting 3", nullptr},
        {"cc.CardinalSplineBy.create(1, 5, 0)", "Error processing arguments", "js_CardinalSplineActions_create"},
        {"cc.CatmullRomTo.create(1, [], 0)", "wrong number of arguments: 3, was expecting 2", nullptr},
        {"cc.CatmullRomBy.create(1, [{}, 5])", "Error processing arguments", "js_CatmullRomActions_create"},
        {"cc.CatmullRomTo.prototype.initWithDuration.call(line(1, 1), 1, [])",
         "js_cocos2dx_CatmullRom_initWithDuration : Invalid Native Object", "js_CatmullRomActions_initWithDuration"},
        {"cc.CatmullRomBy.create(1, []).initWithDuration(1)",
         "js_cocos2dx_CatmullRom_initWithDuration : wrong number of arguments: 1, was expecting 2", nullptr},
        {"cc.CatmullRomTo.create(1, []).initWithDuration(1, [5])",
         "js_cocos2dx_CatmullRom_initWithDuration : Error processing arguments",
         "js_CatmullRomActions_initWithDuration"},
        {"cc.CardinalSplineTo.prototype.initWithDuration.call({}, 1, [], 0)",
         "js_cocos2dx_CardinalSplineTo_initWithDuration : Invalid Native Object",
         "js_cocos2dx_CardinalSplineTo_initWithDuration"},
        {"new cc.CardinalSplineTo().initWithDuration(1, [])",
         "js_cocos2dx_CardinalSplineTo_initWithDuration : wrong number of arguments: 2, was expecting 3", nullptr},
        {"new cc.CardinalSplineTo().initWithDuration(1, [], 0, 1)",
         "js_cocos2dx_CardinalSplineTo_initWithDuration : wrong number of arguments: 4, was expecting 3", nullptr},
        {"new cc.CardinalSplineTo().initWithDuration(1, null, 0)",
         "js_cocos2dx_CardinalSplineTo_initWithDuration : Error processing arguments",
         "js_cocos2dx_CardinalSplineTo_initWithDuration"},
        {"cc.ActionInterval.prototype.repeat.call({}, 2)", "js_cocos2dx_ActionInterval_repeat : Invalid Native Object",
         "js_cocos2dx_ActionInterval_repeat"},
        {"line(1, 1).repeat(0)", "js_cocos2dx_ActionInterval_repeat : Repeat times must be greater than 0", nullptr},
        {"line(1, 1).repeat(1, 2)",
         "js_cocos2dx_ActionInterval_repeat : wrong number of arguments: 2, was expecting 1", nullptr},
        {"line(1, 1)._speed(2).repeatForever()", "js_cocos2dx_ActionInterval_repeatForever : Invalid Native Object",
         "js_cocos2dx_ActionInterval_repeatForever"},
        {"line(1, 1)._speed(-0.5)", "js_cocos2dx_ActionInterval_speed : Speed must not be negative", nullptr},
        {"cc.ActionInterval.prototype._speed.call(new cc.Node(), 1)",
         "js_cocos2dx_ActionInterval_speed : Invalid Native Object", "js_cocos2dx_ActionInterval_speed"},
        {"cc.ActionInterval.prototype.easing.call(cc.CallFunc.create(function () {}))",
         "js_cocos2dx_ActionInterval_easing : Invalid Native Object", "js_cocos2dx_ActionInterval_easing"},
        {"line(1, 1).easing({tag: 1})",
         "js_cocos2dx_ActionInterval_easing : Invalid action: At least one action was expecting parameter", nullptr},
        {"cc.Sequence.create()", "wrong number of arguments", nullptr},
        {"cc.Spawn.create(line(1, 1), 5)", "Invalid Native Object", nullptr},
        {"cc.CallFunc.create()", "Invalid number of arguments", nullptr},
        {"cc.CallFunc.create(function () {}).initWithFunction(1, 2, 3, 4)", "Invalid number of arguments", nullptr},
        {"cc.CallFunc.prototype.initWithFunction.call({}, function () {})", "Invalid Native Object",
         "js_cocos2dx_CallFunc_initWithFunction"},
    };
    for (const Row& row : rows) expectFailure(row.call, row.message, row.logName);
}

// After a wrapping operation the JS object stands for the wrapper, whose
// inner action is the object's former native; the former native has no JS
// object left, and the new pairing keeps the JS object alive on its own.
TEST_F(ActionNativesTest, AWrappedActionsObjectStandsForTheWrapper) {
    // One wrapping operation: the script call, the exact native type it must leave behind `a`, and
    // how to reach the action inside that wrapper.
    struct Case {
        const char* wrap;
        // A reference is enough, since type_info objects live as long as the program.
        const std::type_info& wrapper;
        // A plain function pointer; the lambdas in the table capture nothing and so convert to it.
        // Each one casts to its own wrapper type to get at getInnerAction.
        Action* (*inner)(Action*);
    };
    const Case cases[] = {
        {"a.repeat(3)", typeid(Repeat), [](Action* a) -> Action* { return static_cast<Repeat*>(a)->getInnerAction(); }},
        {"a.repeatForever()", typeid(RepeatForever),
         [](Action* a) -> Action* { return static_cast<RepeatForever*>(a)->getInnerAction(); }},
        {"a._speed(0.5)", typeid(Speed), [](Action* a) -> Action* { return static_cast<Speed*>(a)->getInnerAction(); }},
        {"a.easing({tag: 6})", typeid(EaseSineIn),
         [](Action* a) -> Action* { return static_cast<ActionEase*>(a)->getInnerAction(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wrap);
        // The marker identifies this very JS object later on: an object newly made for the wrapper
        // would not carry it.
        eval("var a = line(1, 10); a.marker = 'mine';");
        Action* before = nativeOf<Action>("a");
        ASSERT_NE(before, nullptr);
        // The test takes its own reference, so that the pointer stays valid for the comparisons
        // below whatever the wrap does with the former native.
        before->retain();
        EXPECT_EQ(eval(std::string(c.wrap) + " === a"), "true");
        Action* after = nativeOf<Action>("a");
        ASSERT_NE(after, nullptr);
        // typeid compares the dynamic type exactly, so a subclass or a related ease would not
        // pass.
        EXPECT_EQ(typeid(*after), c.wrapper);
        EXPECT_EQ(c.inner(after), before);
        EXPECT_EQ(findProxyByNative(before), nullptr) << "the former native has no JS object";
        // Only the native behind the object changes. Its prototype stays, so a script still sees
        // the cc.BezierBy it created although a Repeat or a Speed now does the work.
        EXPECT_EQ(eval("a instanceof cc.BezierBy"), "true");

        // The native is held while the script's only variable is cleared. After that, nothing but
        // the pairing itself can keep the JS object through the collection.
        after->retain();
        eval("a = null;");
        collect();
        // Goes from the native back to its JS object. If the first object had been collected,
        // whatever came back here would have no marker and the isString check would fail.
        JS::RootedValue again(cx(), native_to_jsval(cx(), after));
        ASSERT_TRUE(again.isObject());
        JS::RootedObject obj(cx(), &again.toObject());
        JS::RootedValue marker(cx());
        ASSERT_TRUE(JS_GetProperty(cx(), obj, "marker", &marker));
        EXPECT_TRUE(marker.isString()) << "the same JS object, kept alive by its new pairing";
        after->release();
        before->release();
    }
    eval("var a = line(1, 10);");
    Action* plain = nativeOf<Action>("a");
    // An unknown tag and arguments that are not objects are skipped. That differs from a known tag
    // lacking its rate, such as {tag: 1}, which raises an error.
    EXPECT_EQ(eval("a.easing({tag: 99}, 5, 'x') === a"), "true");
    EXPECT_EQ(nativeOf<Action>("a"), plain) << "nothing to wrap: the pairing stays";
}

// Maps each descriptor tag from 0 to 33 to the ease it must create, and checks how `param` is
// read. Scripts pass these numbers, so changing one changes the curve they get.
TEST_F(ActionNativesTest, EaseTags) {
    // NaN equals nothing, not even itself. If an ease marked as having no parameter turned out to
    // be a rate or elastic one, the comparison with NaN would fail rather than pass unnoticed.
    const float none = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* descriptor;
        const std::type_info& type;
        float parameter;  // the rate or the period; NaN for the eases without one
    };
    // Shows the conversions too: the string '3' is read as the rate 3, an elastic ease with no
    // param or with 'x' falls back to the period 0.3, and the param 7 on tag 33 has no effect.
    const Row rows[] = {
        {"{tag: 0, param: 2}", typeid(EaseIn), 2},
        {"{tag: 1, param: '3'}", typeid(EaseOut), 3},
        {"{tag: 2, param: 4}", typeid(EaseInOut), 4},
        {"{tag: 3}", typeid(EaseExponentialIn), none},
        {"{tag: 4}", typeid(EaseExponentialOut), none},
        {"{tag: 5}", typeid(EaseExponentialInOut), none},
        {"{tag: 6}", typeid(EaseSineIn), none},
        {"{tag: 7}", typeid(EaseSineOut), none},
        {"{tag: 8}", typeid(EaseSineInOut), none},
        {"{tag: 9}", typeid(EaseElasticIn), 0.3f},
        {"{tag: 10, param: 0.5}", typeid(EaseElasticOut), 0.5f},
        {"{tag: 11, param: 'x'}", typeid(EaseElasticInOut), 0.3f},
        {"{tag: 12}", typeid(EaseBounceIn), none},
        {"{tag: 13}", typeid(EaseBounceOut), none},
        {"{tag: 14}", typeid(EaseBounceInOut), none},
        {"{tag: 15}", typeid(EaseBackIn), none},
        {"{tag: 16}", typeid(EaseBackOut), none},
        {"{tag: 17}", typeid(EaseBackInOut), none},
        {"{tag: 18, param: 0, param2: 0, param3: 1, param4: 1}", typeid(EaseBezierAction), none},
        {"{tag: 19}", typeid(EaseQuadraticActionIn), none},
        {"{tag: 20}", typeid(EaseQuadraticActionOut), none},
        {"{tag: 21}", typeid(EaseQuadraticActionInOut), none},
        {"{tag: 22}", typeid(EaseQuarticActionIn), none},
        {"{tag: 23}", typeid(EaseQuarticActionOut), none},
        {"{tag: 24}", typeid(EaseQuarticActionInOut), none},
        {"{tag: 25}", typeid(EaseQuinticActionIn), none},
        {"{tag: 26}", typeid(EaseQuinticActionOut), none},
        {"{tag: 27}", typeid(EaseQuinticActionInOut), none},
        {"{tag: 28}", typeid(EaseCircleActionIn), none},
        {"{tag: 29}", typeid(EaseCircleActionOut), none},
        {"{tag: 30}", typeid(EaseCircleActionInOut), none},
        {"{tag: 31}", typeid(EaseCubicActionIn), none},
        {"{tag: 32}", typeid(EaseCubicActionOut), none},
        {"{tag: 33, param: 7}", typeid(EaseCubicActionInOut), none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.descriptor);
        // A fresh move for each row; otherwise every ease would be wrapped around those of the
        // rows before it.
        eval("var a = line(1, 10);");
        Action* inner = nativeOf<Action>("a");
        EXPECT_EQ(eval(std::string("a.easing(") + row.descriptor + ") === a"), "true");
        auto* ease = dynamic_cast<ActionEase*>(nativeOf<Action>("a"));
        ASSERT_NE(ease, nullptr);
        EXPECT_EQ(typeid(*ease), row.type);
        EXPECT_EQ(ease->getInnerAction(), inner);
        // Holds for tags 0 to 2, whose parameter is a rate. The elastic eases of tags 9 to 11 are
        // checked below by their period.
        if (auto* rated = dynamic_cast<EaseRateAction*>(ease)) {
            EXPECT_FLOAT_EQ(rated->getRate(), row.parameter);
        }
        if (auto* elastic = dynamic_cast<EaseElastic*>(ease)) {
            EXPECT_FLOAT_EQ(elastic->getPeriod(), row.parameter);
        }
        // With the values 0, 0, 1, 1 the curve is 3t²(1 - t) + t³. At t = 0.25 that is 0.140625 +
        // 0.015625 = 0.15625.
        if (typeid(*ease) == typeid(EaseBezierAction)) {
            EXPECT_FLOAT_EQ(ease->easeTime(0.25f), 0.15625f) << "the curve of 0, 0, 1, 1";
        }
    }

    // Descriptors compose in order, each around what the ones before made.
    eval("var a = line(1, 10);");
    Action* inner = nativeOf<Action>("a");
    // The first descriptor ends up innermost: the result is an EaseOut of rate 3 around an EaseIn
    // of rate 2 around the move, and the unknown tag 99 between them adds no layer.
    eval("a.easing({tag: 0, param: 2}, {tag: 99}, {tag: 1, param: 3});");
    auto* outer = dynamic_cast<EaseOut*>(nativeOf<Action>("a"));
    ASSERT_NE(outer, nullptr);
    auto* middle = dynamic_cast<EaseIn*>(outer->getInnerAction());
    ASSERT_NE(middle, nullptr);
    EXPECT_FLOAT_EQ(outer->getRate(), 3);
    EXPECT_FLOAT_EQ(middle->getRate(), 2);
    EXPECT_EQ(middle->getInnerAction(), inner);
}

// A cc.CallFunc's holder (and with it the roots of its function, `this` and
// data) lives exactly as long as a copy of its closure: the action's, a
// clone's; a replaced closure lets go of its own at once.
// A script may free the object a native works on while its arguments are
// read (a valueOf or getter releasing the last reference): the native then
// fails as on any object without a native, and never reaches the freed one.
TEST_F(ActionNativesTest, AnObjectFreedWhileItsArgumentsAreReadIsNotCalled) {
    // `make` creates the object `a`, `call` frees it half way through its own argument reading,
    // and the last two are the expected error and log name.
    struct Row {
        const char* make;
        const char* call;
        const char* message;
        const char* logName;
    };
    // Each valueOf or getter releases `a` and then returns a usable number, so the failure can
    // only come from the vanished native. It follows that a native has to look its object up again
    // after converting arguments, since a conversion can run script code.
    const Row rows[] = {
        {"line(1, 1)", "a.repeat({valueOf: function () { a.release(); return 2; }})",
         "js_cocos2dx_ActionInterval_repeat : Invalid Native Object", "js_cocos2dx_ActionInterval_repeat"},
        {"line(1, 1)", "a._speed({valueOf: function () { a.release(); return 2; }})",
         "js_cocos2dx_ActionInterval_speed : Invalid Native Object", "js_cocos2dx_ActionInterval_speed"},
        {"line(1, 1)", "a.easing({get tag() { a.release(); return 1; }, param: 2})",
         "js_cocos2dx_ActionInterval_easing : Invalid Native Object", "js_cocos2dx_ActionInterval_easing"},
        {"line(1, 1)", "a.initWithDuration({valueOf: function () { a.release(); return 1; }}, [{}, {}, {}])",
         "js_cocos2dx_Bezier_initWithDuration : Invalid Native Object", "js_BezierActions_initWithDuration"},
        {"cc.CatmullRomBy.create(1, [{x: 0, y: 0}])",
         "a.initWithDuration({valueOf: function () { a.release(); return 1; }}, [{x: 1, y: 1}])",
         "js_cocos2dx_CatmullRom_initWithDuration : Invalid Native Object", "js_CatmullRomActions_initWithDuration"},
        {"new cc.Node()", "a.setTag({valueOf: function () { a.release(); return 1; }})",
         "js_cocos2dx_Node_setTag : Invalid Native Object", "js_cocos2dx_Node_setTag"},
        {"new cc.Node()", "a.setScale({valueOf: function () { a.release(); return 1; }})",
         "js_cocos2dx_Node_setScale : Invalid Native Object", "js_cocos2dx_Node_setScale"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        // The script's retain is needed twice over: it carries the object past the pool's release
        // in the next frame, and it entitles the script to the one release() that then frees it.
        eval(std::string("var a = ") + row.make + "; a.retain();");
        frame();  // the autorelease pool lets go: the script's retain is the last reference
        expectFailure(row.call, row.message, row.logName);
        // Shows that the object really lost its native, and that the call did not just fail for
        // some other reason.
        EXPECT_EQ(eval("a.retain()"), "<exception: Error: js_cocos2dx_retain : Invalid Native Object>") << "the object has no native left";
    }
}

// A wrap pairs the object with a new, autoreleased action and keeps none of
// the script's retains: releasing it would take the pool's reference, and is
// refused with a log line instead of freeing it under the pool.
TEST_F(ActionNativesTest, ReleasingAWrapperTheScriptNeverRetainedIsRefused) {
    eval("var a = line(1, 1); a.retain();");
    // Taken before the wrap, while `a` still stands for the plain move; afterwards `a` leads to
    // the Repeat instead.
    Ref* retained = nativeOf<Ref>("a");
    ASSERT_NE(retained, nullptr);
    // The log line goes to standard output, so capturing must start before the script runs.
    testing::internal::CaptureStdout();
    // By now `a` means the Repeat, so this release() is counted against the Repeat, for which the
    // script has no retain() to its name.
    eval("a.repeat(2); a.release();");
    std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_NE(logged.find("js_cocos2dx_release: ignored, a release() beyond the retain() calls scripts made"),
              std::string::npos)
        << logged;
    // The move had three references: the pool's, the script's and the Repeat's. Draining the pool
    // drops the first and frees the Repeat, which drops its own, so one is left.
    frame();
    frame();
    // The script's retain went to the wrapped action, which its release never
    // reached: once the pool let the repeat go, that retain is all it has.
    EXPECT_EQ(retained->getReferenceCount(), 1u);
    // No script object leads to the move any more, so the test gives back the script's retain in
    // its place.
    retained->release();
}

TEST_F(ActionNativesTest, ACallFuncsRootsGoWithTheLastCopyOfItsClosure) {
    // Counts are compared with this starting value, because holders made elsewhere may be alive
    // already.
    const std::size_t before = ScriptHolder::liveCount();
    eval("var calls = 0; var callback = cc.CallFunc.create(function () { calls++; }, {}, {});");
    EXPECT_EQ(ScriptHolder::liveCount(), before + 1);
    auto* original = nativeOf<CallFuncN>("callback");
    ASSERT_NE(original, nullptr);
    CallFuncN* copy = original->clone();
    // A clone is autoreleased. Without this reference it would go in the frame below, together
    // with the original.
    copy->retain();
    EXPECT_EQ(ScriptHolder::liveCount(), before + 1) << "a clone shares the holder";

    // Replaces the function of the original only. Its old holder survives because the clone's
    // closure still shares it, so two are alive.
    eval("callback.initWithFunction(function () { calls += 10; });");
    EXPECT_EQ(ScriptHolder::liveCount(), before + 2) << "the clone still has the first one";
    eval("callback = null;");
    frame();  // the pool lets the original go
    collect();
    EXPECT_EQ(ScriptHolder::liveCount(), before + 1) << "the replacing closure went with its action";

    // Had the clone followed the replacement, `calls` would be 10 and not 1.
    copy->execute();
    EXPECT_EQ(eval("calls"), "1") << "the clone calls the first function, kept alive by its holder";
    // The pool's reference went in the frame above, so this is the last one and the holder has to
    // go at once, without another collection.
    copy->release();
    EXPECT_EQ(ScriptHolder::liveCount(), before) << "the last copy let the holder go";
}

// A closure that outlives its runtime calls nothing.
TEST_F(ActionNativesTest, AClosureAfterItsRuntimeCallsNothing) {
    // The function records its call in a script variable, which can be read only while the realm
    // exists. After the shutdown, getting through the call is all there is to check.
    eval("var called = false; var f = function () { called = true; };");
    std::function<void(Node*)> callback;
    {
        // Unrooted before the runtime goes: a root outliving it writes to freed memory.
        JS::RootedValue function(cx());
        ASSERT_TRUE(evalValue("f", &function));
        // Both `this` and the data are undefined here; the callback has to work without either.
        callback = scriptCallFuncCallback(function, JS::UndefinedHandleValue, JS::UndefinedHandleValue);
    }
    callback(nullptr);
    EXPECT_EQ(eval("called"), "true");
    // The realm goes before the runtime it belongs to, while `callback` deliberately stays alive
    // past both.
    realm.reset();
    host()->shutdownRuntime();
    callback(nullptr);  // disarmed: no call, no crash
    SUCCEED();
}

}  // namespace
