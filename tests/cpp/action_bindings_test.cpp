// The generated natives of the action roots, the action manager and the
// movement actions: their messages with the log lines and the source file
// they name, the count forms, the object rule, node vectors, null targets
// and results, the overload order of every movement native, and what
// reached the engine, read from a node stepped through the director's
// scheduler.
#include <string>
#include <typeinfo>

#include <re2/re2.h>

#include "cocos2d.h"
#include "game_fixture.h"

using namespace cocos2d;

namespace {

// Runs script snippets through eval and compares their printed result, their log output and the
// engine objects behind them. SetUp leaves script globals behind that the tables use by name: the
// running node n, the separate action manager m, the two-second MoveBy a, and the helpers r and
// xyz. Rows of one table share these globals, so an earlier row can change what a later one sees.
// Actions given to m advance only when a row calls m.update, while actions run on a node advance
// with scheduler.update.
class ActionBindingsTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        // The base fixture comes first because the eval below needs the script environment it
        // prepares.
        ScriptSceneTest::SetUp();
        // The retain calls keep the engine objects alive between separate eval calls, and TearDown
        // pairs each with a release. onEnter marks n as running, since the engine would start
        // actions run on a node outside a scene as paused. The helper r rounds to thousandths, so
        // a float that widens to 0.30000001192092896 reads as 0.3, and xyz joins three such values
        // into text like "5,10,7".
        eval("var scheduler = cc.director.getScheduler();"
             "var n = new cc.Node(); n.retain(); n.onEnter();"
             "var m = new cc.ActionManager(); m.retain();"
             "var a = cc.MoveBy.create(2, {x: 10, y: 0}); a.retain();"
             "function r(v) { return Math.round(v * 1000) / 1000; }"
             "function xyz(v) { return [r(v.x), r(v.y), r(v.z)].join(); }");
    }
    void TearDown() override {
        // Actions are dropped before the releases so that neither manager still holds the node
        // when its last reference may go. This releases whatever n names at that moment, so a test
        // that points n at another node must put the fixture's node back first. The base fixture
        // goes last because this script still has to run.
        eval("n.stopAllActions(); n.onExit(); n.release(); m.removeAllActions(); m.release(); a.release();");
        ScriptSceneTest::TearDown();
    }

    // Evaluates `call`, which must raise `message`: after the two log lines
    // that name the core module's file and `logName`, or, with a null
    // `logName`, logging nothing.
    void expectRaised(const std::string& call, const std::string& message, const char* logName) {
        // The capture surrounds the one call and nothing else. It is closed before any check,
        // because googletest allows a single stdout capture at a time and an open one would break
        // the next row. A script error does not skip that step, since eval hands it back as text.
        testing::internal::CaptureStdout();
        std::string result = eval(call);
        std::string logged = testing::internal::GetCapturedStdout();
        // The whole text is compared, not a part of it. For a.setTag() it must be "<exception:
        // Error: js_cocos2dx_Action_setTag : wrong number of arguments: 0, was expecting 1>".
        EXPECT_EQ(result, "<exception: Error: " + message + ">") << call;
        // Silence is part of the expectation here: a native that logged as well as raised would
        // fail. The early return also keeps the null pointer out of the string comparison further
        // down.
        if (!logName) {
            EXPECT_EQ(logged, "") << call;
            return;
        }
        // Any positive line number is accepted, so natives may move within their source file
        // without breaking the rows. The dot does not match a line break in RE2, so the second
        // group is exactly one log line. The pattern is static and therefore compiled once for all
        // rows.
        static const RE2 lines(R"(jsb: ERROR: File \.\.\\auto\\jsb_cocos2dx_auto: Line: [1-9][0-9]*, Function: (\S+)\n(.*)\n)");
        std::string function, line;
        // FullMatch has to come first, as it fills function and line for the comparisons after it.
        // It also anchors both ends, so a third log line fails the row. The logged message must
        // equal the raised one: for a.setTarget({}) both are the bare "Invalid Native Object", and
        // only the first log line names the native.
        EXPECT_TRUE(RE2::FullMatch(logged, lines, &function, &line) && function == logName && line == message)
            << call << "\n"
            << logged;
    }
};

TEST_F(ActionBindingsTest, FailuresAreLoggedOrRaisedAtOnce) {
    struct Row {
        const char* call;
        const char* message;
        const char* logName;  // null: raised without log lines
    };
    // The rows follow a pattern that a new row should fit. A wrong argument count is raised with
    // no log, while a bad receiver or a failed conversion is logged too. A plain {} passed where
    // an engine object belongs gives the bare "Invalid Native Object"; a number or an object of
    // the wrong class gives "Error processing arguments" with the native's name. Counts are
    // spelled out by the instance methods with one signature, whereas the create functions and the
    // overloaded natives say just "wrong number of arguments".
    const Row rows[] = {
        // The roots.
        {"cc.Action.prototype.getTag.call({})", "js_cocos2dx_Action_getTag : Invalid Native Object",
         "js_cocos2dx_Action_getTag"},
        {"a.setTag('seven')", "js_cocos2dx_Action_setTag : Error processing arguments", "js_cocos2dx_Action_setTag"},
        {"a.setTag()", "js_cocos2dx_Action_setTag : wrong number of arguments: 0, was expecting 1", nullptr},
        {"a.getTag(1)", "js_cocos2dx_Action_getTag : wrong number of arguments: 1, was expecting 0", nullptr},
        {"a.setTarget({})", "Invalid Native Object", "js_cocos2dx_Action_setTarget"},
        {"a.setTarget(5)", "js_cocos2dx_Action_setTarget : Error processing arguments", "js_cocos2dx_Action_setTarget"},
        {"a.update(NaN)", "js_cocos2dx_Action_update : Error processing arguments", "js_cocos2dx_Action_update"},
        {"cc.FiniteTimeAction.prototype.getDuration.call(n)",
         "js_cocos2dx_FiniteTimeAction_getDuration : Invalid Native Object",
         "js_cocos2dx_FiniteTimeAction_getDuration"},
        {"cc.ActionInterval.prototype.initWithDuration.call(a)",
         "js_cocos2dx_ActionInterval_initWithDuration : wrong number of arguments: 0, was expecting 1", nullptr},
        {"cc.ActionEase.prototype.initWithAction.call(a, a)",
         "js_cocos2dx_ActionEase_initWithAction : Invalid Native Object", "js_cocos2dx_ActionEase_initWithAction"},
        {"cc.GridAction.prototype.initWithDuration.call(a, 1, {width: 2, height: 2})",
         "js_cocos2dx_GridAction_initWithDuration : Invalid Native Object", "js_cocos2dx_GridAction_initWithDuration"},
        // The manager.
        {"m.addAction(a, n)", "js_cocos2dx_ActionManager_addAction : wrong number of arguments: 2, was expecting 3",
         nullptr},
        {"m.addAction(5, n, false)", "js_cocos2dx_ActionManager_addAction : Error processing arguments",
         "js_cocos2dx_ActionManager_addAction"},
        {"m.addAction({}, n, false)", "Invalid Native Object", "js_cocos2dx_ActionManager_addAction"},
        // A node is no action, and an action no node.
        {"m.addAction(n, n, false)", "js_cocos2dx_ActionManager_addAction : Error processing arguments",
         "js_cocos2dx_ActionManager_addAction"},
        {"m.pauseTarget(a)", "js_cocos2dx_ActionManager_pauseTarget : Error processing arguments",
         "js_cocos2dx_ActionManager_pauseTarget"},
        {"m.getActionByTag('x', n)", "js_cocos2dx_ActionManager_getActionByTag : Error processing arguments",
         "js_cocos2dx_ActionManager_getActionByTag"},
        {"m.resumeTargets({})", "js_cocos2dx_ActionManager_resumeTargets : Error processing arguments",
         "js_cocos2dx_ActionManager_resumeTargets"},
        {"cc.ActionManager.prototype.update.call({}, 1)", "js_cocos2dx_ActionManager_update : Invalid Native Object",
         "js_cocos2dx_ActionManager_update"},
        {"cc.ActionManager.prototype.ctor.call(5)", "js_cocos2dx_ActionManager_ctor : Invalid Native Object",
         "js_cocos2dx_ActionManager_ctor"},
        // Overloaded natives: a failed conversion reads as a count error.
        {"cc.MoveTo.create(1, {x: 'a', y: 2})", "js_cocos2dx_MoveTo_create : wrong number of arguments", nullptr},
        {"cc.MoveTo.create(1, 5)", "js_cocos2dx_MoveTo_create : wrong number of arguments", nullptr},
        {"cc.MoveBy.create(1)", "js_cocos2dx_MoveBy_create : wrong number of arguments", nullptr},
        {"new cc.MoveTo().initWithDuration(1, {x: 1})",
         "js_cocos2dx_MoveTo_initWithDuration : wrong number of arguments", nullptr},
        {"new cc.RotateTo().initWithDuration(2, 90)",
         "js_cocos2dx_RotateTo_initWithDuration : wrong number of arguments", nullptr},
        {"cc.RotateTo.prototype.initWithDuration.call({}, 1, 2, 3)",
         "js_cocos2dx_RotateTo_initWithDuration : Invalid Native Object", "js_cocos2dx_RotateTo_initWithDuration"},
        {"cc.RotateBy.create(1, 2, 3, 4)", "js_cocos2dx_RotateBy_create : wrong number of arguments", nullptr},
        {"cc.ScaleTo.create(1)", "js_cocos2dx_ScaleTo_create : wrong number of arguments", nullptr},
        {"cc.ScaleTo.create(1, 'x')", "js_cocos2dx_ScaleTo_create : wrong number of arguments", nullptr},
        {"cc.ScaleBy.create(1, 2, 3, 4, 5)", "js_cocos2dx_ScaleBy_create : wrong number of arguments", nullptr},
        // One signature.
        {"cc.JumpBy.create(1, {x: 0, y: 0}, 50)", "js_cocos2dx_JumpBy_create : wrong number of arguments", nullptr},
        {"cc.JumpTo.create(1, 5, 50, 1)", "js_cocos2dx_JumpTo_create : Error processing arguments",
         "js_cocos2dx_JumpTo_create"},
        {"new cc.JumpTo().initWithDuration(1, {x: 0}, 50, 3)",
         "js_cocos2dx_JumpTo_initWithDuration : Error processing arguments", "js_cocos2dx_JumpTo_initWithDuration"},
        {"new cc.JumpTo().initWithDuration(1)",
         "js_cocos2dx_JumpTo_initWithDuration : wrong number of arguments: 1, was expecting 4", nullptr},
        {"cc.SkewTo.create(1, 'a', 2)", "js_cocos2dx_SkewTo_create : Error processing arguments",
         "js_cocos2dx_SkewTo_create"},
        {"cc.SkewBy.prototype.initWithDuration.call({}, 1, 2, 3)",
         "js_cocos2dx_SkewBy_initWithDuration : Invalid Native Object", "js_cocos2dx_SkewBy_initWithDuration"},
        {"new cc.SkewBy().initWithDuration(1, 2)",
         "js_cocos2dx_SkewBy_initWithDuration : wrong number of arguments: 2, was expecting 3", nullptr},
        // Every generated core native names the core module's file, cc.Node's too.
        {"cc.Node.prototype.getTag.call({})", "js_cocos2dx_Node_getTag : Invalid Native Object",
         "js_cocos2dx_Node_getTag"},
        {"n.setTag('x')",
         "js_cocos2dx_Node_setTag : Error processing arguments", "js_cocos2dx_Node_setTag"},
    };
    // The checks inside are non-fatal, so one failing row does not hide the others, and each
    // failure prints its own call.
    for (const Row& row : rows) expectRaised(row.call, row.message, row.logName);
}

// `new` on an abstract root fails without an error text; the manager and the
// movement classes make their own engine objects.
TEST_F(ActionBindingsTest, Construction) {
    // There is no message to compare, so the check looks for eval's "<uncatchable>" text instead
    // of going through expectRaised.
    for (const char* root : {"Action", "FiniteTimeAction", "ActionInstant", "ActionInterval", "ActionEase",
                             "GridAction", "Grid3DAction", "TiledGrid3DAction"})
        EXPECT_EQ(eval(std::string("new cc.") + root + "()"), "<uncatchable>") << root;
    EXPECT_EQ(eval("var made = new cc.ActionManager(); made instanceof cc.ActionManager && made !== "
                   "cc.director.getActionManager()"),
              "true");
    // Two different script objects could still stand for one engine object, so the pointers are
    // compared as well as the script values above.
    EXPECT_NE(nativeOf<ActionManager>("made"), nullptr);
    EXPECT_NE(nativeOf<ActionManager>("made"), Director::getInstance()->getActionManager());
    for (const char* cls : {"MoveBy", "MoveTo", "JumpBy", "JumpTo", "BezierBy", "BezierTo", "RotateBy", "RotateTo",
                            "ScaleTo", "ScaleBy", "SkewTo", "SkewBy"}) {
        // The && chain yields its last operand, so "0" proves both instanceof tests and the
        // duration of an action not yet initialised. If either test failed, the text would be
        // "false".
        EXPECT_EQ(eval(std::string("var o = new cc.") + cls + "(); o instanceof cc." + cls +
                       " && o instanceof cc.ActionInterval && o.getDuration()"),
                  "0")
            << cls;
    }
    // The variable o still holds the object from the last turn of the loop, so this depends on
    // SkewBy being the final name in the list. Dereferencing makes typeid report the object's
    // dynamic type, not the Action that the pointer is declared with.
    EXPECT_EQ(typeid(*nativeOf<Action>("o")), typeid(SkewBy));
    // B exists in script alone, so its constructor must still end in a native ScaleBy.
    // initWithDuration is reached through the prototype chain, because ScaleBy's own prototype
    // holds just __nativeObj and ctor.
    EXPECT_EQ(eval("var B = cc.ScaleBy.extend({}); var b = new B(); b.initWithDuration(1, 2)"), "true");
    EXPECT_EQ(typeid(*nativeOf<Action>("b")), typeid(ScaleBy));
}

// Tables: declared counts, order, what each prototype holds of its own.
TEST_F(ActionBindingsTest, Tables) {
    // Object.keys gives own properties in the order they were defined, so a reordered table fails
    // too. The slice to 16 covers __nativeObj plus the fifteen names after it and ignores
    // properties added later. For overloaded natives, length is the smallest accepted count:
    // RotateBy.create reports 2 but also takes a duration with two angles. It does not promise
    // that every pair works, as RotateTo's initWithDuration reports 2 and still refuses (2, 90).
    const ScriptCase cases[] = {
        {"Object.keys(cc.Action.prototype).slice(0, 16).join()",
         "__nativeObj,startWithTarget,setOriginalTarget,clone,getOriginalTarget,stop,update,getTarget,getFlags,"
         "step,setTag,setFlags,getTag,setTarget,isDone,reverse"},
        {"Object.keys(cc.ActionInstant.prototype).join()", "__nativeObj"},
        {"Object.keys(cc.TiledGrid3DAction.prototype).join()", "__nativeObj"},
        {"Object.keys(cc.ActionManager.prototype).slice(0, 16).join()",
         "__nativeObj,getActionByTag,removeActionByTag,removeActionsByFlags,removeAllActions,addAction,"
         "resumeTarget,update,pauseTarget,getNumberOfRunningActionsInTarget,removeAllActionsFromTarget,"
         "resumeTargets,removeAction,removeAllActionsByTag,pauseAllRunningActions,ctor"},
        {"Object.keys(cc.ScaleBy.prototype).join()", "__nativeObj,ctor"},
        {"Object.keys(cc.RotateTo.prototype).join()",
         "__nativeObj,initWithDuration,ctor"},
        {"[cc.MoveBy.create, cc.MoveTo.prototype.initWithDuration, cc.JumpBy.create, cc.JumpTo.prototype."
         "initWithDuration, cc.RotateBy.create, cc.RotateTo.create, cc.RotateTo.prototype.initWithDuration,"
         " cc.ScaleTo.create, cc.ScaleBy.create, cc.SkewTo.create, cc.SkewBy.prototype.initWithDuration,"
         " cc.ActionManager.prototype.addAction, cc.Action.prototype.update, cc.GridAction.prototype."
         "initWithDuration].map(function (f) { return f.length; }).join()",
         "2,2,4,4,2,2,2,2,2,3,3,3,1,2"},
        {"cc.MoveTo.create !== cc.MoveBy.create && !cc.MoveTo.prototype.hasOwnProperty('update')", "true"},
        {"a.__nativeObj", "true"},
    };
    for (const ScriptCase& c : cases) EXPECT_EQ(eval(c.script), c.expected) << c.script;
}

// Values both ways: float widening, unsigned flags, null targets and
// results, node vectors in and out.
TEST_F(ActionBindingsTest, ValuesAndNodeVectors) {
    // Script numbers are doubles and the engine's fields here are floats, so 0.1 comes back as
    // 0.10000000149011612. Flags are unsigned 32-bit, which turns -1 into 4294967295. A null
    // engine pointer reads as null, and join prints null as nothing, hence ",," for three of them.
    const ScriptCase cases[] = {
        {"a.setDuration(0.1); a.getDuration()", "0.10000000149011612"},
        {"a.setTag('7'); a.getTag()", "7"},
        {"a.setFlags(-1); a.getFlags()", "4294967295"},
        {"a.setAmplitudeRate(0.3); a.getAmplitudeRate()", "0.30000001192092896"},
        {"[a.getTarget(), a.getOriginalTarget(), a.clone().getTarget()].join()", ",,"},
        {"a.setTarget(n); a.getTarget() === n", "true"},
        {"a.setTarget(null); a.getTarget()", "null"},
        {"a.reverse() instanceof cc.MoveBy && cc.MoveTo.create(1, {x: 0, y: 0}).reverse()", "null"},
        {"a.clone() instanceof cc.MoveBy && a.clone() !== a", "true"},
        // Stepped, updated, stopped or reversed without a target: nothing.
        {"var loose = cc.MoveTo.create(1, {x: 5, y: 5}); loose.step(0); loose.step(0.5); loose.update(1);"
         " loose.stop(); [loose.isDone(), loose.getElapsed()].join()",
         "false,0.5"},
        {"m.getActionByTag(1, null)", "null"},
        {"m.getActionByTag(1, n)", "null"},
        {"m.getNumberOfRunningActionsInTarget(null)", "0"},
        {"m.addAction(null, n, false); m.addAction(a, null, false); m.removeAction(null); m.pauseTarget(null);"
         " m.resumeTarget(null); m.removeAllActionsFromTarget(null); m.removeActionByTag(1, null);"
         " m.getNumberOfRunningActionsInTarget(n)",
         "0"},
        {"m.pauseAllRunningActions().length", "0"},
        // Out: the paused nodes; in: only the paired nodes of an array.
        {"var n2 = new cc.Node(); m.addAction(cc.MoveBy.create(1, {x: 1, y: 0}), n, false);"
         " m.addAction(cc.MoveBy.create(1, {x: 1, y: 0}), n2, false); var paused = m.pauseAllRunningActions();"
         " [paused.length, paused[0] === n, paused[1] === n2].join()",
         "2,true,true"},
        {"m.resumeTargets([n, 5, {}, a, null]); m.update(0); m.update(0.5); [r(n.getPositionX()), "
         "r(n2.getPositionX())].join()",
         "0.5,0"},
        {"m.resumeTargets(paused); m.update(0.25); [r(n.getPositionX()), r(n2.getPositionX())].join()", "0.75,0"},
        {"m.getNumberOfRunningActionsInTarget(n2)", "1"},
    };
    // Order matters, because the last rows build on each other through m, n2 and paused. With both
    // nodes paused, the mixed array resumes n alone; update(0) starts its clock and update(0.5)
    // brings it to 0.5. Resuming paused then frees n2 as well, and update(0.25) moves n to 0.75.
    // For n2 that frame is the action's first step, which only starts the clock, so it stays at 0
    // while its action still counts as running.
    for (const ScriptCase& c : cases) EXPECT_EQ(eval(c.script), c.expected) << c.script;
}

// Each movement native, in each of its forms, steps a node placed at (0, 0)
// with z 7: its state at half the duration and at the end. The frames are
// uneven: 0.3 + 0.7 seconds reach the half of 2, 0.45 + 0.6 more pass the
// end, where the action stops exactly.
TEST_F(ActionBindingsTest, WhatReachedTheEngine) {
    struct Row {
        const char* setup;  // makes `act`, may change the node first
        const char* read;   // the node's state
        const char* half;
        const char* end;
    };
    // Each pair can be worked out from the start state. MoveBy with z 4 goes from 7 through 9 to
    // 11. JumpTo from (4, 4) to (10, 10) with height 8 is at x 7 and y 7 + 8 = 15 halfway; three
    // arcs are at the top of the second one there, so 5 + 8 = 13. RotateTo from 350 to 90 starts
    // from -10 in effect, so halfway is 40. ScaleBy multiplies: scale x 2 by 3 ends at 6 and
    // passes 4.
    const Row rows[] = {
        // A point without "z" takes the plane's form; z stays.
        {"act = cc.MoveBy.create(2, {x: 10, y: 20})", "xyz(n.getPosition3D())", "5,10,7", "10,20,7"},
        {"act = cc.MoveBy.create(2, {x: 10, y: 20, z: 4})", "xyz(n.getPosition3D())", "5,10,9", "10,20,11"},
        {"act = new cc.MoveBy(); act.initWithDuration(2, {x: 10, y: 20})", "xyz(n.getPosition3D())", "5,10,7",
         "10,20,7"},
        {"act = cc.MoveTo.create(2, {x: 10, y: 20})", "xyz(n.getPosition3D())", "5,10,7", "10,20,7"},
        {"act = cc.MoveTo.create(2, {x: 10, y: 20, z: 1})", "xyz(n.getPosition3D())", "5,10,4", "10,20,1"},
        {"act = new cc.MoveTo(); act.initWithDuration(2, {x: 10, y: 20, z: 1})", "xyz(n.getPosition3D())", "5,10,4",
         "10,20,1"},
        // One arc is at its top halfway; the count is truncated (2.9 arcs: two,
        // back on the line halfway).
        {"act = cc.JumpBy.create(2, {x: 10, y: 0}, 8, 1)", "xyz(n.getPosition3D())", "5,8,7", "10,0,7"},
        {"act = cc.JumpBy.create(2, {x: 10, y: 0}, 8, 2.9)", "xyz(n.getPosition3D())", "5,0,7", "10,0,7"},
        {"n.setPosition(4, 4); act = cc.JumpTo.create(2, {x: 10, y: 10}, 8, 1)", "xyz(n.getPosition3D())",
         "7,15,7", "10,10,7"},
        {"act = new cc.JumpTo(); act.initWithDuration(2, {x: 10, y: 10}, 8, 3)", "xyz(n.getPosition3D())",
         "5,13,7", "10,10,7"},
        // Two numbers before a vector.
        {"act = cc.RotateBy.create(2, 90)", "[n.getRotationX(), n.getRotationY()].join()", "45,45", "90,90"},
        {"act = cc.RotateBy.create(2, 30, 60)", "[n.getRotationX(), n.getRotationY()].join()", "15,30", "30,60"},
        {"act = cc.RotateBy.create(2, {x: 10, y: 0, z: 90})", "xyz(n.getRotation3D())", "5,0,45", "10,0,90"},
        {"act = new cc.RotateBy(); act.initWithDuration(2, 90)", "n.getRotation()", "45", "90"},
        // To turns the short way.
        {"n.setRotation(350); act = cc.RotateTo.create(2, 90)", "n.getRotation()", "40", "90"},
        {"act = cc.RotateTo.create(2, 270)", "n.getRotation()", "-45", "-90"},
        {"act = cc.RotateTo.create(2, 30, 60)", "[n.getRotationX(), n.getRotationY()].join()", "15,30", "30,60"},
        {"act = cc.RotateTo.create(2, {x: 0, y: 20, z: -90})", "xyz(n.getRotation3D())", "0,10,-45", "0,20,-90"},
        {"act = new cc.RotateTo(); act.initWithDuration(2, 30, 60)", "[n.getRotationX(), n.getRotationY()].join()",
         "15,30", "30,60"},
        // One count, one form; z goes to 1 in the two-number form.
        {"act = cc.ScaleTo.create(2, 3)", "[n.getScaleX(), n.getScaleY(), n.getScaleZ()].join()", "2,2,2", "3,3,3"},
        {"act = cc.ScaleTo.create(2, 3, 5)", "[n.getScaleX(), n.getScaleY(), n.getScaleZ()].join()", "2,3,1",
         "3,5,1"},
        {"act = cc.ScaleTo.create(2, 3, 5, 7)", "[n.getScaleX(), n.getScaleY(), n.getScaleZ()].join()", "2,3,4",
         "3,5,7"},
        {"n.setScaleX(2); act = cc.ScaleBy.create(2, 3)", "[n.getScaleX(), n.getScaleY(), n.getScaleZ()].join()",
         "4,2,2", "6,3,3"},
        {"act = cc.ScaleBy.create(2, 3, 5)", "[n.getScaleX(), n.getScaleY(), n.getScaleZ()].join()", "2,3,1",
         "3,5,1"},
        {"act = new cc.ScaleBy(); act.initWithDuration(2, 3, 5, 7)",
         "[n.getScaleX(), n.getScaleY(), n.getScaleZ()].join()", "2,3,4", "3,5,7"},
        {"act = cc.SkewTo.create(2, 10, 20)", "[n.getSkewX(), n.getSkewY()].join()", "5,10", "10,20"},
        {"n.setSkewX(4); act = cc.SkewBy.create(2, 10, 20)", "[n.getSkewX(), n.getSkewY()].join()", "9,10",
         "14,20"},
        {"act = new cc.SkewBy(); act.initWithDuration(2, 10, 20)", "[n.getSkewX(), n.getSkewY()].join()", "5,10",
         "10,20"},
    };
    for (const Row& row : rows) {
        // Every row gets a new node, so no position, rotation or scale carries over from the row
        // before. The fixture's node is parked in t while n names the new one, which lets the row
        // texts say n. Without onEnter the action would stay paused.
        eval("var s = new cc.Node(); s.setPosition3D({x: 0, y: 0, z: 7}); s.onEnter(); var t = n; n = s; var act;");
        // The setup has to run before runAction, because an action takes its starting values from
        // the node when it starts. That is how setRotation(350) or setScaleX(2) enters the result.
        eval(row.setup);
        std::string read = "(function () { return " + std::string(row.read) + "; })()";
        // An interval action's first step sets its clock to 0 whatever the frame's length, so
        // update(0) uses that step up. Without it the 0.3 would be lost, and a move by 10 would
        // read 3.5 rather than 5. As floats, 0.3 and 0.7 still add up to 1, which lets rows read
        // rotation and scale without rounding.
        EXPECT_EQ(eval("n.runAction(act); scheduler.update(0); scheduler.update(0.3); scheduler.update(0.7);" + read),
                  row.half)
            << row.setup;
        // At 1.45 of 2 seconds the action must still be running, which shows that the coming stop
        // is caused by the duration and not by an earlier frame.
        EXPECT_EQ(eval("scheduler.update(0.45); [act.isDone(), n.getNumberOfRunningActions()].join()"), "false,1")
            << row.setup;
        // The clock reaches 2.05 here, but progress is capped at 1, so a move by 10 ends at 10 and
        // not at 10.25.
        EXPECT_EQ(eval("scheduler.update(0.6);" + read), row.end) << row.setup;
        // The manager removes a finished action in the same frame, so no further update is needed
        // before the count drops.
        EXPECT_EQ(eval("n.getNumberOfRunningActions()"), "0") << row.setup;
        // Giving n its old node back lets the next row park it again and lets TearDown release the
        // node that SetUp retained.
        eval("n.onExit(); n = t;");
    }
}

}  // namespace
