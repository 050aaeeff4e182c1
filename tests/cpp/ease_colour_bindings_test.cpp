// The ease, fade, tint, blink and progress classes as scripts see them: their
// messages, the low bits that narrow parameters keep, their tables and
// constructors, and what they do to a node stepped through the director's
// scheduler.
#include <string>
#include <typeinfo>

#include "cocos2d.h"
#include "game_fixture.h"

using namespace cocos2d;

namespace {

// The tests share script globals made in SetUp: scheduler, n, a, fadeIn and the helpers r, rgb and
// at. They drive them through eval and compare its result as text, so an expected value such as
// "true,44" is what join() makes of an array.
class EaseColourBindingsTest : public ScriptSceneTest {
protected:
    // The base is set up before the first eval, and TearDown mirrors this: the script objects are
    // released first and the base goes last.
    void SetUp() override {
        ScriptSceneTest::SetUp();
        // The retains keep n, a and fadeIn alive across evals. Entering n by hand makes it a
        // running node without any scene, so its actions advance when a script calls
        // scheduler.update. The action a lasts 2 seconds and moves by 10, which the durations and
        // distances expected further down come from. The helper at() calls update itself, so its
        // times are fractions of the action from 0 to 1, not seconds.
        eval("var scheduler = cc.director.getScheduler();"
             "var n = new cc.Node(); n.retain(); n.onEnter();"
             "var a = cc.MoveBy.create(2, {x: 10, y: 0}); a.retain();"
             "var fadeIn = cc.FadeIn.create(1); fadeIn.retain();"
             "function r(v) { return Math.round(v * 1000) / 1000; }"
             "function rgb(c) { return [c.r, c.g, c.b].join(); }"
             // Starts `act` on a fresh node as `s` and moves it straight to
             // each time of `times`; what `read` gives at each.
             "function at(act, times, read, prepare) {"
             "  var s = new cc.Node(); if (prepare) prepare(s); act.startWithTarget(s);"
             "  return times.map(function (t) { act.update(t); return read(s); }).join(' ');"
             "}");
    }
    void TearDown() override {
        // One release for each retain in SetUp. A test that puts another node into n has to put
        // the first one back, or this releases the wrong node.
        eval("n.stopAllActions(); n.onExit(); n.release(); a.release(); fadeIn.release();");
        ScriptSceneTest::TearDown();
    }
};

TEST_F(EaseColourBindingsTest, FailuresAreLoggedOrRaisedAtOnce) {
    // One script call that has to fail, with the exact message it raises.
    struct Row {
        const char* call;
        const char* message;
        const char* logName;  // null: raised without log lines
    };
    // Count errors are raised without log lines, whereas failed conversions and missing native
    // objects also log the binding's name. That name belongs to the class that defines the method,
    // so setRate on an EaseOut reports EaseRateAction. Instance methods state the count they got
    // and the one they expected; the static creates do not. An unpaired object passed as an
    // argument gives the bare "Invalid Native Object", while an unsuitable `this` gives that text
    // after the binding's name.
    const Row rows[] = {
        // Eases: one signature.
        {"cc.EaseIn.create(a, NaN)", "js_cocos2dx_EaseIn_create : Error processing arguments",
         "js_cocos2dx_EaseIn_create"},
        {"cc.EaseIn.create(a, 'two')", "js_cocos2dx_EaseIn_create : Error processing arguments",
         "js_cocos2dx_EaseIn_create"},
        {"cc.EaseIn.create(5, 2)", "js_cocos2dx_EaseIn_create : Error processing arguments",
         "js_cocos2dx_EaseIn_create"},
        {"cc.EaseIn.create({}, 2)", "Invalid Native Object", "js_cocos2dx_EaseIn_create"},
        {"cc.EaseIn.create(a)", "js_cocos2dx_EaseIn_create : wrong number of arguments", nullptr},
        {"cc.EaseRateAction.create(a)", "js_cocos2dx_EaseRateAction_create : wrong number of arguments", nullptr},
        {"cc.EaseSineIn.create(a, 1)", "js_cocos2dx_EaseSineIn_create : wrong number of arguments", nullptr},
        // A node is no interval action.
        {"cc.EaseSineIn.create(n)", "js_cocos2dx_EaseSineIn_create : Error processing arguments",
         "js_cocos2dx_EaseSineIn_create"},
        {"cc.EaseBounceOut.create(new cc.Show())", "js_cocos2dx_EaseBounceOut_create : Error processing arguments",
         "js_cocos2dx_EaseBounceOut_create"},
        // The elastic create is overloaded: a failed conversion reads as a count error.
        {"cc.EaseElasticOut.create(a, 'long')", "js_cocos2dx_EaseElasticOut_create : wrong number of arguments",
         nullptr},
        {"cc.EaseElasticOut.create(a, 1, 2)", "js_cocos2dx_EaseElasticOut_create : wrong number of arguments",
         nullptr},
        {"cc.EaseElasticOut.create(5)", "js_cocos2dx_EaseElasticOut_create : wrong number of arguments", nullptr},
        {"cc.EaseElasticIn.create({}, 0.3)", "Invalid Native Object", "js_cocos2dx_EaseElasticIn_create"},
        // Instance methods of the bases, reached from the concrete classes.
        {"new cc.EaseElasticIn().initWithAction()",
         "js_cocos2dx_EaseElastic_initWithAction : wrong number of arguments: 0, was expecting 1", nullptr},
        {"new cc.EaseElasticIn().initWithAction(a, 1, 2)",
         "js_cocos2dx_EaseElastic_initWithAction : wrong number of arguments: 3, was expecting 1", nullptr},
        {"new cc.EaseIn().initWithAction(a)",
         "js_cocos2dx_EaseRateAction_initWithAction : wrong number of arguments: 1, was expecting 2", nullptr},
        {"cc.EaseIn.create(a, 2).getRate(1)",
         "js_cocos2dx_EaseRateAction_getRate : wrong number of arguments: 1, was expecting 0", nullptr},
        {"cc.EaseOut.create(a, 2).setRate('fast')", "js_cocos2dx_EaseRateAction_setRate : Error processing arguments",
         "js_cocos2dx_EaseRateAction_setRate"},
        {"cc.EaseRateAction.prototype.getRate.call(a)", "js_cocos2dx_EaseRateAction_getRate : Invalid Native Object",
         "js_cocos2dx_EaseRateAction_getRate"},
        {"cc.EaseElastic.prototype.setPeriod.call(cc.EaseIn.create(a, 2), 1)",
         "js_cocos2dx_EaseElastic_setPeriod : Invalid Native Object", "js_cocos2dx_EaseElastic_setPeriod"},
        {"cc.EaseElasticOut.create(a).getPeriod(1)",
         "js_cocos2dx_EaseElastic_getPeriod : wrong number of arguments: 1, was expecting 0", nullptr},
        {"new cc.EaseBezierAction().setBezierParamer(0, 0.5, 1)",
         "js_cocos2dx_EaseBezierAction_setBezierParamer : wrong number of arguments: 3, was expecting 4", nullptr},
        {"new cc.EaseBezierAction().setBezierParamer(0, 0.5, 'x', 1)",
         "js_cocos2dx_EaseBezierAction_setBezierParamer : Error processing arguments",
         "js_cocos2dx_EaseBezierAction_setBezierParamer"},
        // Fades.
        {"cc.FadeTo.create(1, 'x')", "js_cocos2dx_FadeTo_create : Error processing arguments",
         "js_cocos2dx_FadeTo_create"},
        {"cc.FadeTo.create(1)", "js_cocos2dx_FadeTo_create : wrong number of arguments", nullptr},
        {"cc.FadeIn.create()", "js_cocos2dx_FadeIn_create : wrong number of arguments", nullptr},
        {"new cc.FadeTo().initWithDuration(1)",
         "js_cocos2dx_FadeTo_initWithDuration : wrong number of arguments: 1, was expecting 2", nullptr},
        {"fadeIn.setReverseAction({})", "Invalid Native Object", "js_cocos2dx_FadeIn_setReverseAction"},
        {"fadeIn.setReverseAction(5)", "js_cocos2dx_FadeIn_setReverseAction : Error processing arguments",
         "js_cocos2dx_FadeIn_setReverseAction"},
        {"fadeIn.setReverseAction(a)", "js_cocos2dx_FadeIn_setReverseAction : Error processing arguments",
         "js_cocos2dx_FadeIn_setReverseAction"},
        {"cc.FadeOut.create(1).setReverseAction()",
         "js_cocos2dx_FadeOut_setReverseAction : wrong number of arguments: 0, was expecting 1", nullptr},
        {"cc.FadeIn.prototype.setReverseAction.call(cc.FadeOut.create(1), null)",
         "js_cocos2dx_FadeIn_setReverseAction : Invalid Native Object", "js_cocos2dx_FadeIn_setReverseAction"},
        // Tints: the colour or the three components, by count.
        {"cc.TintTo.create(2, 255, 0)", "js_cocos2dx_TintTo_create : wrong number of arguments", nullptr},
        {"cc.TintTo.create(2, 'red')", "js_cocos2dx_TintTo_create : wrong number of arguments", nullptr},
        {"cc.TintTo.create(2, 255, 'x', 0)", "js_cocos2dx_TintTo_create : wrong number of arguments", nullptr},
        {"new cc.TintTo().initWithDuration(2, {r: 255, g: 0, b: 0})",
         "js_cocos2dx_TintTo_initWithDuration : wrong number of arguments: 2, was expecting 4", nullptr},
        {"cc.TintBy.create(1, 'a', 0, 0)", "js_cocos2dx_TintBy_create : Error processing arguments",
         "js_cocos2dx_TintBy_create"},
        {"new cc.TintBy().initWithDuration(1, 0, 0, NaN)",
         "js_cocos2dx_TintBy_initWithDuration : Error processing arguments", "js_cocos2dx_TintBy_initWithDuration"},
        // Blink and progress.
        {"cc.Blink.create(2)", "js_cocos2dx_Blink_create : wrong number of arguments", nullptr},
        {"cc.Blink.create(2, 'often')", "js_cocos2dx_Blink_create : Error processing arguments",
         "js_cocos2dx_Blink_create"},
        {"new cc.ProgressTo().initWithDuration(1)",
         "js_cocos2dx_ProgressTo_initWithDuration : wrong number of arguments: 1, was expecting 2", nullptr},
        {"cc.ProgressTo.prototype.initWithDuration.call({}, 1, 2)",
         "js_cocos2dx_ProgressTo_initWithDuration : Invalid Native Object", "js_cocos2dx_ProgressTo_initWithDuration"},
        {"cc.ProgressFromTo.create(1, 0)", "js_cocos2dx_ProgressFromTo_create : wrong number of arguments", nullptr},
        {"new cc.ProgressFromTo().initWithDuration(1, 0, undefined)",
         "js_cocos2dx_ProgressFromTo_initWithDuration : Error processing arguments",
         "js_cocos2dx_ProgressFromTo_initWithDuration"},
    };
    // The check after this loop uses an object whose valueOf sets a flag: if the flag stays false,
    // the second argument was not converted after the first had failed.
    for (const Row& row : rows) expectFailure(row.call, row.message, row.logName);

    // An unpaired action ends the call before the rate is read.
    EXPECT_EQ(eval("var read = false; try { cc.EaseIn.create({}, {valueOf: function () { read = true; return 2; }}); }"
                   " catch (e) {} read"),
              "false");
}

// Opacities and colour components keep the low byte of their integer,
// tint amounts the low 16 bits (signed): read back from what the actions do
// to a node. A tint of d from 128 is 128 + d/1000 at 1/1000 of its time
// (cut toward the start).
TEST_F(EaseColourBindingsTest, NarrowParametersKeepTheirLowBits) {
    // Each value is read at the end of the action, so it is the stored target. 300 is 256 + 44 and
    // keeps 44, -1 becomes 255, and 65792.9 is cut to 65792, which is 257 times 256 and leaves 0.
    // As a signed 16-bit amount 40000 is -25536, so a thousandth of it is -25.5, cut to -25, and
    // 128 becomes 103; 65536 leaves 0. With amounts in range, -255 at 0.2 is -51, which gives 77.
    const ScriptCase cases[] = {
        {"at(cc.FadeTo.create(1, 128), [1], function (s) { return s.getOpacity(); })", "128"},
        {"at(cc.FadeTo.create(1, 300), [1], function (s) { return s.getOpacity(); })", "44"},
        {"at(cc.FadeTo.create(1, -1), [1], function (s) { return s.getOpacity(); })", "255"},
        {"at(cc.FadeTo.create(1, '65792.9'), [1], function (s) { return s.getOpacity(); })", "0"},
        {"var f = new cc.FadeOut(); [f.initWithDuration(1, 300), at(f, [1], function (s) { return s.getOpacity(); })]"
         ".join()",
         "true,44"},
        {"at(cc.TintTo.create(2, {r: 255, g: 0, b: 0}), [1], function (s) { return rgb(s.getColor()); })",
         "255,0,0"},
        {"at(cc.TintTo.create(2, 300, -1, 256), [1], function (s) { return rgb(s.getColor()); })", "44,255,0"},
        {"at(cc.TintTo.create(2, {r: 300, g: -1, b: 7.9}), [1], function (s) { return rgb(s.getColor()); })",
         "44,255,7"},
        {"var t = new cc.TintTo(); t.initWithDuration(2, 511, 1, 2);"
         " at(t, [1], function (s) { return rgb(s.getColor()); })",
         "255,1,2"},
        {"at(cc.TintBy.create(1, -255, 0, 255), [0.2], function (s) { return rgb(s.getColor()); },"
         " function (s) { s.setColor({r: 128, g: 128, b: 128}); })",
         "77,128,179"},
        {"at(cc.TintBy.create(1, -25000, 0, 25000), [0.001], function (s) { return rgb(s.getColor()); },"
         " function (s) { s.setColor({r: 128, g: 128, b: 128}); })",
         "103,128,153"},
        {"at(cc.TintBy.create(1, 40000, 65536, -40000), [0.001], function (s) { return rgb(s.getColor()); },"
         " function (s) { s.setColor({r: 128, g: 128, b: 128}); })",
         "103,128,153"},
        {"var b = new cc.TintBy(); b.initWithDuration(1, 40000, 65537, 0);"
         " at(b, [0.001], function (s) { return rgb(s.getColor()); }, function (s) { s.setColor({r: 128, g: 128, b: 128}); })",
         "103,128,128"},
        // Five blinks, not six, at a time when the two differ.
        {"at(cc.Blink.create(2, 5.9), [0.05, 0.18], function (s) { return s.isVisible(); })", "false true"},
        {"at(cc.Blink.create(2, 6), [0.05, 0.18], function (s) { return s.isVisible(); })", "false false"},
    };
    // In the two blink rows, five blinks last 0.2 each and six about 0.167, and a visible node is
    // hidden in the first half of each. At 0.18 five blinks are in the second half of the first,
    // visible, while six have just begun their second, hidden. That tells 5.9 cut to 5 from 5.9
    // rounded to 6.
    for (const ScriptCase& c : cases) EXPECT_EQ(eval(c.script), c.expected) << c.script;
}

// Declared counts, table order, statics where the classes have them, the
// prototype chain that shadows initWithAction.
TEST_F(EaseColourBindingsTest, Tables) {
    // Object.keys lists own properties in the order they were defined, so the slices fix the order
    // in which members are registered. A function's length is the count it declares, not what it
    // accepts: EaseElasticIn.create says 1 but also takes a period, and TintTo.create says 2 but
    // also takes three components. The rows with === check that a class inherits the very same
    // function object from its base and has no copy of its own.
    const ScriptCase cases[] = {
        {"Object.keys(cc.EaseRateAction.prototype).slice(0, 4).join()", "__nativeObj,setRate,initWithAction,getRate"},
        {"Object.keys(cc.EaseElastic.prototype).slice(0, 4).join()", "__nativeObj,setPeriod,initWithAction,getPeriod"},
        {"Object.getOwnPropertyNames(cc.EaseBounce.prototype).filter(function (k) { return k !== 'constructor'; })"
         ".join()",
         "__nativeObj"},
        {"Object.keys(cc.EaseBezierAction.prototype).slice(0, 3).join()", "__nativeObj,setBezierParamer,ctor"},
        {"Object.keys(cc.FadeIn.prototype).slice(0, 3).join()", "__nativeObj,setReverseAction,ctor"},
        {"Object.keys(cc.TintTo.prototype).slice(0, 3).join()", "__nativeObj,initWithDuration,ctor"},
        {"[typeof cc.EaseRateAction.create, typeof cc.EaseElastic.create, typeof cc.EaseBounce.create,"
         " typeof cc.EaseBackIn.create, typeof cc.EaseBounceIn.create].join()",
         "function,undefined,undefined,function,function"},
        {"[cc.EaseIn.create, cc.EaseRateAction.create, cc.EaseElasticIn.create, cc.EaseSineOut.create,"
         " cc.EaseBezierAction.create, cc.EaseRateAction.prototype.initWithAction, cc.EaseRateAction.prototype.setRate,"
         " cc.EaseRateAction.prototype.getRate, cc.EaseElastic.prototype.initWithAction,"
         " cc.EaseBezierAction.prototype.setBezierParamer, cc.EaseSineIn.prototype.ctor]"
         ".map(function (f) { return f.length; }).join()",
         "2,2,1,1,1,2,1,0,1,4,0"},
        {"[cc.FadeTo.create, cc.FadeIn.create, cc.FadeOut.create, cc.TintTo.create, cc.TintBy.create, cc.Blink.create,"
         " cc.ProgressTo.create, cc.ProgressFromTo.create, cc.FadeTo.prototype.initWithDuration,"
         " cc.FadeIn.prototype.setReverseAction, cc.TintTo.prototype.initWithDuration,"
         " cc.TintBy.prototype.initWithDuration, cc.Blink.prototype.initWithDuration,"
         " cc.ProgressTo.prototype.initWithDuration, cc.ProgressFromTo.prototype.initWithDuration]"
         ".map(function (f) { return f.length; }).join()",
         "2,1,1,2,4,2,2,3,2,1,4,4,2,2,3"},
        {"cc.EaseIn.prototype.initWithAction === cc.EaseRateAction.prototype.initWithAction &&"
         " cc.EaseElasticOut.prototype.initWithAction === cc.EaseElastic.prototype.initWithAction &&"
         " cc.EaseSineIn.prototype.initWithAction === cc.ActionEase.prototype.initWithAction &&"
         " cc.FadeOut.prototype.initWithDuration === cc.FadeTo.prototype.initWithDuration",
         "true"},
        {"[cc.FadeIn.create(1) instanceof cc.FadeTo, cc.EaseElasticIn.create(a) instanceof cc.EaseElastic,"
         " cc.EaseBounceOut.create(a) instanceof cc.EaseBounce, cc.EaseOut.create(a, 2) instanceof cc.EaseRateAction,"
         " cc.EaseBackIn.create(a) instanceof cc.ActionEase].join()",
         "true,true,true,true,true"},
    };
    for (const ScriptCase& c : cases) EXPECT_EQ(eval(c.script), c.expected) << c.script;
}

TEST_F(EaseColourBindingsTest, Construction) {
    // These classes serve as bases only: new on them ends the script in a way that try and catch
    // cannot stop. EaseRateAction still has a create, which other tests use.
    for (const char* abstract : {"EaseRateAction", "EaseElastic", "EaseBounce"})
        EXPECT_EQ(eval(std::string("new cc.") + abstract + "()"), "<uncatchable>") << abstract;
    // A temporary _ctor on the prototype records how many arguments the constructor passes on. It
    // is deleted straight after the construction, so that later objects of the class do not run
    // it.
    EXPECT_EQ(eval("cc.EaseSineIn.prototype._ctor = function () { this.made = arguments.length; };"
                   " var e = new cc.EaseSineIn(a, 2); delete cc.EaseSineIn.prototype._ctor; e.made"),
              "2");
    // typeid on the dereferenced pointer gives the dynamic type, so this proves that the native
    // object is an EaseSineIn itself and not one of its bases.
    EXPECT_EQ(typeid(*nativeOf<Action>("e")), typeid(EaseSineIn));
    // The constructor was given an action and a rate, but passes them to _ctor alone. The native
    // ease has no inner action yet, which the next step puts to the test by running it.
    EXPECT_EQ(eval("e.getInnerAction()"), "null") << "uninitialised until initWithAction";
    // An uninitialised ease, or a fade, runs on a node without harm.
    EXPECT_EQ(eval("n.runAction(e); n.runAction(new cc.FadeTo()); scheduler.update(0); scheduler.update(1);"
                   " n.getNumberOfRunningActions()"),
              "0");
    // A FadeOut has no initWithDuration of its own and uses the one of FadeTo, so it takes an
    // opacity as well. The native object must still be a FadeOut.
    EXPECT_EQ(eval("var o = new cc.FadeOut(); o.initWithDuration(1, 0)"), "true");
    EXPECT_EQ(typeid(*nativeOf<Action>("o")), typeid(FadeOut));
    for (const char* cls : {"FadeTo", "FadeIn", "FadeOut", "TintTo", "TintBy", "Blink", "ProgressTo", "ProgressFromTo",
                            "EaseIn", "EaseElasticInOut", "EaseBezierAction", "EaseQuinticActionOut"}) {
        // A script subclass is made without any init call. The && yields the duration when the
        // instanceof holds, so the single text "0" confirms both the prototype chain and an
        // untouched duration.
        EXPECT_EQ(eval(std::string("var X = cc.") + cls + ".extend({}); var x = new X(); x instanceof cc." + cls +
                       " && x.getDuration()"),
                  "0")
            << cls;
    }
}

// A null inner action makes no ease; rates, periods and Bezier values are
// kept by copies and reverses.
TEST_F(EaseColourBindingsTest, EaseParameters) {
    // The rows run in order and share globals: el is made in one row and initialised again in the
    // next two, and bz is used once more after the loop. Four nulls joined give ",,,". Rates and
    // periods are stored as floats, so 0.1 comes back as 0.10000000149011612, while 0.5 is exact.
    // An ease takes its duration from the inner action, hence the 2 from a. MoveTo has no reverse,
    // so an ease around it has none either.
    const ScriptCase cases[] = {
        {"[cc.EaseBackIn.create(null), cc.EaseIn.create(null, 2), cc.EaseElasticOut.create(null),"
         " cc.EaseRateAction.create(null, 1)].join()",
         ",,,"},
        {"cc.EaseIn.create(a, '2').getRate()", "2"},
        {"var rate = cc.EaseRateAction.create(a, 3); rate instanceof cc.EaseRateAction && rate.getRate()", "3"},
        {"var i = cc.EaseInOut.create(a, 2); i.setRate(0.1); i.getRate()", "0.10000000149011612"},
        {"cc.EaseElasticOut.create(a).getPeriod()", "0.30000001192092896"},
        {"cc.EaseElasticOut.create(a, 0.5).getPeriod()", "0.5"},
        {"var el = new cc.EaseElasticIn(); [el.initWithAction(a), el.getPeriod(), el.getInnerAction() === a].join()",
         "true,0.30000001192092896,true"},
        {"el.initWithAction(a, 0.75); el.getPeriod()", "0.75"},
        {"el.initWithAction(null)", "false"},
        {"var ri = new cc.EaseOut(); [ri.initWithAction(a, 4), ri.getRate(), ri.getDuration()].join()", "true,4,2"},
        {"var c = cc.EaseInOut.create(a, 3).clone(); c instanceof cc.EaseInOut && c.getRate()", "3"},
        {"var p = cc.EaseElasticInOut.create(a, 0.6); p.clone().getPeriod() === p.getPeriod() &&"
         " p.reverse() instanceof cc.EaseElasticInOut && p.reverse().getPeriod()",
         "0.6000000238418579"},
        {"[cc.EaseIn.create(a, 2).reverse() instanceof cc.EaseOut, cc.EaseSineIn.create(a).reverse() instanceof"
         " cc.EaseSineOut, cc.EaseBackInOut.create(a).reverse() instanceof cc.EaseBackInOut,"
         " cc.EaseBounceOut.create(a).clone() instanceof cc.EaseBounceOut].join()",
         "true,true,true,true"},
        {"cc.EaseSineIn.create(cc.MoveTo.create(1, {x: 0, y: 0})).reverse()", "null"},
        {"var bz = cc.EaseBezierAction.create(a); bz.setBezierParamer(0, 0.5, 0.5, 1) === undefined &&"
         " bz.clone() instanceof cc.EaseBezierAction",
         "true"},
    };
    for (const ScriptCase& c : cases) EXPECT_EQ(eval(c.script), c.expected) << c.script;
    // The Bezier values survive a copy: at half time the copy and the
    // original have moved a node alike.
    EXPECT_EQ(eval("bz.setBezierParamer(0, 1, 1, 1); [at(bz, [0.5], function (s) { return r(s.getPositionX()); }),"
                   " at(bz.clone(), [0.5], function (s) { return r(s.getPositionX()); })].join()"),
              "8.75,8.75");
}

// An ease advances its inner action the way the manager steps actions, so a
// script subclass's update override gets the eased time.
TEST_F(EaseColourBindingsTest, AnEaseDrivesAScriptOverrideOfItsInnerAction) {
    // The override replaces the native update, so it records times and moves nothing. The
    // quadratic ease squares the time: halfway through, 0.5 arrives as 0.25. If the ease called
    // the native update directly, the script would see no times at all.
    EXPECT_EQ(eval("var seen = [];"
                   "var Watched = cc.MoveBy.extend({update: function (t) { seen.push(r(t)); }});"
                   "var w = new Watched(); w.initWithDuration(1, {x: 10, y: 0});"
                   "n.runAction(cc.EaseQuadraticActionIn.create(w));"
                   "scheduler.update(0); scheduler.update(0.5); scheduler.update(0.5); seen.join(' ')"),
              "0 0.25 1");
}

// Each action on a running node, in frames of 0.3 + 0.7 seconds to the half
// of 2 and 0.45 + 0.6 past the end; then its reverse (where it has one) from
// there, which brings the node back.
TEST_F(EaseColourBindingsTest, WhatTheActionsDoToANode) {
    // One action and the state it leaves on the node at three moments, each written as the text
    // that eval returns.
    struct Row {
        const char* setup;  // makes `act`, may change the node `n` first
        // An expression, not a value: it is evaluated again after each group of steps.
        const char* read;   // the node's state
        const char* half;
        const char* end;
        const char* back;  // after the reverse; null: no reverse
    };
    // Fractions are cut toward the start value: a fade in from 0 reaches 127.5 and shows 127, a
    // fade out from 255 shows 128. EaseBackIn first swings backwards, which would lift the opacity
    // above 255, so it stays at 255 halfway. EaseBackOut overshoots to 1.0877 of the way, hence
    // 10.877. In the clamped tint 200 + 100 stops at 255, and the reverse takes 100 from that,
    // giving 155 and not 200. The elastic ease is at 1/32 halfway: 3.125 of 100, so 255 becomes
    // 252.
    const Row rows[] = {
        {"n.setOpacity(0); act = cc.FadeIn.create(2)", "n.getOpacity()", "127", "255", "0"},
        {"act = cc.FadeOut.create(2)", "n.getOpacity()", "128", "0", "255"},
        {"n.setOpacity(200); act = cc.FadeTo.create(2, 100)", "n.getOpacity()", "150", "100", nullptr},
        {"n.setColor({r: 0, g: 100, b: 255}); act = cc.TintTo.create(2, 200, 0, 255)", "rgb(n.getColor())",
         "100,50,255", "200,0,255", nullptr},
        {"n.setColor({r: 100, g: 100, b: 100}); act = cc.TintBy.create(2, 100, -100, 40)", "rgb(n.getColor())",
         "150,50,120", "200,0,140", "100,100,100"},
        // Values are kept within a byte: past it a tint stops at 0 or 255, and
        // its reverse starts from there.
        {"n.setColor({r: 200, g: 10, b: 0}); act = cc.TintBy.create(2, 100, -100, 0)", "rgb(n.getColor())",
         "250,0,0", "255,0,0", "155,100,0"},
        {"act = cc.EaseBackIn.create(cc.FadeTo.create(2, 0))", "n.getOpacity()", "255", "0", nullptr},
        // Two blinks: halfway the second one begins, hidden.
        {"act = cc.Blink.create(2, 2)", "n.isVisible()", "false", "true", "true"},
        {"n.setVisible(false); act = cc.Blink.create(2, 3)", "n.isVisible()", "false", "false", "false"},
        {"act = cc.EaseSineInOut.create(cc.MoveBy.create(2, {x: 10, y: 0}))", "r(n.getPositionX())", "5", "10", "0"},
        {"act = cc.EaseBackOut.create(cc.MoveBy.create(2, {x: 10, y: 20}))",
         "[r(n.getPositionX()), r(n.getPositionY())].join()", "10.877,21.754", "10,20", "0,0"},
        {"act = cc.EaseElasticIn.create(cc.TintBy.create(2, 0, 0, -100), 0.5)", "n.getColor().b", "252", "155",
         "255"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.setup);
        // Each row gets a fresh, entered node under the name n, so no opacity, colour or action
        // carries over. The fixture's own node waits in t.
        eval("var t = n; n = new cc.Node(); n.onEnter(); var act;");
        // Evaluated on its own before the action runs, because the action takes its start values
        // from the node when it starts, so changes to n have to be in place by then.
        eval(row.setup);
        // Wrapping the expression in a function lets it follow other statements in one script and
        // still be the value that eval returns.
        std::string read = "(function () { return " + std::string(row.read) + "; })()";
        // The first step an action receives only starts it at time 0, whatever the delta, so
        // update(0) comes first and the steps after it count in full.
        EXPECT_EQ(eval("n.runAction(act); scheduler.update(0); scheduler.update(0.3); scheduler.update(0.7);" + read),
                  row.half);
        // The two steps bring the total to 2.05 seconds. Running past the end must still leave the
        // exact final value, and the action must have removed itself, which the next check
        // confirms.
        EXPECT_EQ(eval("scheduler.update(0.45); scheduler.update(0.6);" + read), row.end);
        EXPECT_EQ(eval("n.getNumberOfRunningActions()"), "0");
        if (row.back) {
            // A single step of 2.5 seconds passes the whole reverse at once, so its end value must
            // not depend on any steps in between.
            EXPECT_EQ(eval("var back = act.reverse(); n.runAction(back); scheduler.update(0); scheduler.update(2.5);" +
                           read),
                      row.back);
        } else {
            // Actions that move to a fixed target do not know where they started, so they have no
            // reverse. Null is expected here and not an error.
            EXPECT_EQ(eval("act.reverse()"), "null");
        }
        // Puts the fixture's node back, because TearDown exits and releases whatever n holds.
        eval("n.stopAllActions(); n.onExit(); n = t;");
    }
}

// Stopped early, a blink gives the node back its visibility; a fade's reverse
// can be another fade, and a fade given itself, or a ring of fades, is
// refused.
TEST_F(EaseColourBindingsTest, BlinkStopsAndReverseFades) {
    // The rows build on each other through n, b, fadeIn and rev. A blink starts with the opposite
    // of the node's visibility: 0.1 of 2 seconds is 0.05 of the action, and four blinks last 0.25
    // each, so this is the first half of the first one. A visible node is hidden there and a
    // hidden one shown, and both stop calls give back what was there before. In the last row o
    // lasts 2 seconds and fadeIn 1, so a reverse lasting 1 is fadeIn's and not a default made from
    // o.
    const ScriptCase cases[] = {
        {"var b = cc.Blink.create(2, 4); n.runAction(b); scheduler.update(0); scheduler.update(0.1);"
         " var mid = n.isVisible(); n.stopAction(b); [mid, n.isVisible()].join()",
         "false,true"},
        {"n.setVisible(false); b = cc.Blink.create(2, 4); n.runAction(b); scheduler.update(0); scheduler.update(0.1);"
         " mid = n.isVisible(); n.stopAllActions(); [mid, n.isVisible()].join()",
         "true,false"},
        {"fadeIn.setReverseAction(cc.FadeTo.create(3, 40)); var rev = fadeIn.reverse();"
         " [rev instanceof cc.FadeTo, rev.getDuration()].join()",
         "true,3"},
        {"at(rev, [1], function (s) { return s.getOpacity(); })", "40"},
        {"fadeIn.clone().reverse().getDuration()", "3"},
        {"fadeIn.setReverseAction(null); fadeIn.reverse() instanceof cc.FadeOut", "true"},
        {"fadeIn.setReverseAction(fadeIn); fadeIn.reverse() instanceof cc.FadeOut", "true"},
        {"var o = cc.FadeOut.create(2); o.setReverseAction(fadeIn); fadeIn.setReverseAction(o);"
         " [fadeIn.reverse() instanceof cc.FadeOut, o.reverse() instanceof cc.FadeIn, o.reverse().getDuration()]"
         ".join()",
         "true,true,1"},
    };
    for (const ScriptCase& c : cases) EXPECT_EQ(eval(c.script), c.expected) << c.script;
}

// A progress action drives a progress timer and leaves other nodes alone.
TEST_F(EaseColourBindingsTest, ProgressActions) {
    // The timer carries its percentage from row to row. Halfway from 20 to 80 is 50, and a quarter
    // of the reversed run from 100 to 0 leaves 75, where the infinite target then starts. Infinity
    // times 0 is not a number, so at time 0 the start value has to come through untouched, and at
    // the end the timer stops at 100. The last row runs on a plain node, which has no percentage
    // and must not move.
    const ScriptCase cases[] = {
        {"var timer = cc.ProgressTimer.create(null); timer.setPercentage(20); var to = cc.ProgressTo.create(1, 80); to.startWithTarget(timer); to.update(0.5);"
         " var half = timer.getPercentage(); to.update(1); [half, timer.getPercentage()].join()",
         "50,80"},
        {"var ft = cc.ProgressFromTo.create(1, 0, 100); ft.startWithTarget(timer); ft.update(0.25);"
         " var q = timer.getPercentage(); var back = ft.reverse(); back.startWithTarget(timer); back.update(0.25);"
         " [q, timer.getPercentage()].join()",
         "25,75"},
        {"var inf = cc.ProgressTo.create(1, Infinity); inf.startWithTarget(timer); inf.update(0);"
         " var start = timer.getPercentage(); inf.update(1); [start, timer.getPercentage()].join()",
         "75,100"},
        {"to.reverse()", "null"},
        {"at(cc.ProgressFromTo.create(1, 0, 100), [0.5, 1], function (s) { return r(s.getPositionX()); })", "0 0"},
    };
    for (const ScriptCase& c : cases) EXPECT_EQ(eval(c.script), c.expected) << c.script;
}

}  // namespace
