// The generated natives of the instant and callback actions and of the
// composite and time-control actions: their messages (the crossed callback
// names, the speed accessors, the follow action's counts, the const twins,
// the bool-only natives that fail only by count), their tables, what the
// count forms pass to the engine, and the grid switches on a grid node.
#include <string>
#include <typeinfo>

#include "2d/Grid.h"
#include "cocos2d.h"
#include "game_fixture.h"

using namespace cocos2d;

namespace {

// Drives the action natives with small scripts and compares either the failure they report or the
// text they return. SetUp leaves six retained objects in script globals, and the tables of the
// tests read and change these objects by name. One test checks failures, one the shape of the
// prototypes, one the values that come back from the engine, and the last one steps real actions
// on nodes through the scheduler. Rows of a table run from top to bottom in one script world, so a
// row can depend on what an earlier row left behind.
class CompositeActionBindingsTest : public ScriptSceneTest {
protected:
    // The base fixture goes first because eval needs its script host.
    void SetUp() override {
        ScriptSceneTest::SetUp();
        // Actions from create() are autoreleased, so each global is retained to outlive the pool
        // that holds it; otherwise a later row could call into a freed native. The numbers matter
        // to the tests below: `a` lasts 1 second and `speed` starts at factor 2.
        eval("var n = new cc.Node(); n.retain();"
             "var a = cc.MoveBy.create(1, {x: 10, y: 0}); a.retain();"
             "var speed = cc.Speed.create(cc.MoveBy.create(1, {x: 1, y: 0}), 2); speed.retain();"
             "var follow = cc.Follow.create(n); follow.retain();"
             "var targeted = cc.TargetedAction.create(n, a); targeted.retain();"
             "var animate = cc.Animate.create(new cc.Animation()); animate.retain();");
    }
    // Gives back the six references taken in SetUp while the script host can still run a script,
    // hence before the base TearDown. An object added to the SetUp script needs its name in this
    // list too.
    void TearDown() override {
        eval("[n, a, speed, follow, targeted, animate].forEach(function (o) { o.release(); });");
        ScriptSceneTest::TearDown();
    }
};

// The message shows which check refused the call. In this table a wrong count is raised without
// log lines, while a missing native or an argument that does not convert also names the function
// in the log. Static creates give the short count message; methods mostly add the numbers, as in
// "1, was expecting 0".
TEST_F(CompositeActionBindingsTest, FailuresAreLoggedOrRaisedAtOnce) {
    struct Row {
        const char* call;
        const char* message;
        const char* logName;  // null: raised without log lines
    };
    // A receiver of {} has no native, and `a` has one of another class; both end in "Invalid
    // Native Object". Arguments differ: Repeat.create(5, 3) fails to convert because 5 is no
    // object, while Repeat.create({}, 3) gets as far as looking for a native and reports that it
    // is missing.
    const Row rows[] = {
        // The crossed callback names keep the engine's.
        {"cc._CallFunc.prototype.execute.call({})", "js_cocos2dx_CallFunc_execute : Invalid Native Object",
         "js_cocos2dx_CallFunc_execute"},
        {"cc.CallFunc.create(function () {}).execute(1)",
         "js_cocos2dx_CallFunc_execute : wrong number of arguments: 1, was expecting 0", nullptr},
        {"cc.CallFunc.prototype.ctor.call(5)", "js_cocos2dx_CallFuncN_ctor : Invalid Native Object",
         "js_cocos2dx_CallFuncN_ctor"},
        // Bool-only natives fail only by count or for want of an object.
        {"cc.FlipX.create()", "js_cocos2dx_FlipX_create : wrong number of arguments", nullptr},
        {"cc.FlipY.create(true, false)", "js_cocos2dx_FlipY_create : wrong number of arguments", nullptr},
        {"cc.RemoveSelf.create(true, false)", "js_cocos2dx_RemoveSelf_create : wrong number of arguments", nullptr},
        {"new cc.FlipX().initWithFlipX()", "js_cocos2dx_FlipX_initWithFlipX : wrong number of arguments: 0, was expecting 1",
         nullptr},
        {"cc.FlipY.prototype.initWithFlipY.call({}, true)", "js_cocos2dx_FlipY_initWithFlipY : Invalid Native Object",
         "js_cocos2dx_FlipY_initWithFlipY"},
        {"new cc.RemoveSelf().init()", "js_cocos2dx_RemoveSelf_init : wrong number of arguments: 0, was expecting 1",
         nullptr},
        {"cc.RemoveSelf.prototype.init.call(a, true)", "js_cocos2dx_RemoveSelf_init : Invalid Native Object",
         "js_cocos2dx_RemoveSelf_init"},
        // Argument-free creates fail only when given one.
        {"cc.Hide.create(1)", "js_cocos2dx_Hide_create : wrong number of arguments", nullptr},
        {"cc.Show.create(1)", "js_cocos2dx_Show_create : wrong number of arguments", nullptr},
        {"cc.StopGrid.create(1)", "js_cocos2dx_StopGrid_create : wrong number of arguments", nullptr},
        {"cc.ToggleVisibility.create(1)", "js_cocos2dx_ToggleVisibility_create : wrong number of arguments", nullptr},
        // Converted arguments.
        {"cc.Place.create(5)", "js_cocos2dx_Place_create : Error processing arguments", "js_cocos2dx_Place_create"},
        {"new cc.Place().initWithPosition({x: 1, y: NaN})",
         "js_cocos2dx_Place_initWithPosition : Error processing arguments", "js_cocos2dx_Place_initWithPosition"},
        {"cc.ReuseGrid.create('many')", "js_cocos2dx_ReuseGrid_create : Error processing arguments",
         "js_cocos2dx_ReuseGrid_create"},
        {"cc.DelayTime.create()", "js_cocos2dx_DelayTime_create : wrong number of arguments", nullptr},
        {"cc.DelayTime.create(NaN)", "js_cocos2dx_DelayTime_create : Error processing arguments",
         "js_cocos2dx_DelayTime_create"},
        {"cc.Repeat.create(5, 3)", "js_cocos2dx_Repeat_create : Error processing arguments",
         "js_cocos2dx_Repeat_create"},
        {"cc.Repeat.create(a, 'x')", "js_cocos2dx_Repeat_create : Error processing arguments",
         "js_cocos2dx_Repeat_create"},
        {"cc.Repeat.create({}, 3)", "Invalid Native Object", "js_cocos2dx_Repeat_create"},
        {"new cc.Sequence().initWithTwoActions(a)",
         "js_cocos2dx_Sequence_initWithTwoActions : wrong number of arguments: 1, was expecting 2", nullptr},
        {"new cc.Spawn().initWithTwoActions(a, 'b')", "js_cocos2dx_Spawn_initWithTwoActions : Error processing arguments",
         "js_cocos2dx_Spawn_initWithTwoActions"},
        // An action paired with the wrong class, a node where an action goes
        // and the other way round, is refused.
        {"cc.RepeatForever.create(cc.Hide.create())", "js_cocos2dx_RepeatForever_create : Error processing arguments",
         "js_cocos2dx_RepeatForever_create"},
        {"cc.ReverseTime.create(n)", "js_cocos2dx_ReverseTime_create : Error processing arguments",
         "js_cocos2dx_ReverseTime_create"},
        {"cc.TargetedAction.create(a, a)", "js_cocos2dx_TargetedAction_create : Error processing arguments",
         "js_cocos2dx_TargetedAction_create"},
        {"cc.Animate.create(n)", "js_cocos2dx_Animate_create : Error processing arguments",
         "js_cocos2dx_Animate_create"},
        {"cc.Speed.prototype._getSpeed.call(a)", "js_cocos2dx_Speed_getSpeed : Invalid Native Object",
         "js_cocos2dx_Speed_getSpeed"},
        // The speed accessors keep the engine names.
        {"speed._setSpeed(1, 2)", "js_cocos2dx_Speed_setSpeed : wrong number of arguments: 2, was expecting 1", nullptr},
        {"speed._setSpeed('fast')", "js_cocos2dx_Speed_setSpeed : Error processing arguments",
         "js_cocos2dx_Speed_setSpeed"},
        {"speed._getSpeed(1)", "js_cocos2dx_Speed_getSpeed : wrong number of arguments: 1, was expecting 0", nullptr},
        {"cc.Speed.create(a)", "js_cocos2dx_Speed_create : wrong number of arguments", nullptr},
        // The follow action's rectangle is chosen by count.
        {"cc.Follow.create()", "js_cocos2dx_Follow_create : wrong number of arguments", nullptr},
        {"cc.Follow.create(n, {x: 0, y: 0, width: 1, height: 1}, 3)",
         "js_cocos2dx_Follow_create : wrong number of arguments", nullptr},
        {"follow.initWithTarget(n, {x: 0, y: 0, width: 1, height: 1}, 3)",
         "js_cocos2dx_Follow_initWithTarget : wrong number of arguments: 3, was expecting 1", nullptr},
        {"follow.initWithTarget(n, 5)", "js_cocos2dx_Follow_initWithTarget : Error processing arguments",
         "js_cocos2dx_Follow_initWithTarget"},
        {"follow.setBoundarySet()", "js_cocos2dx_Follow_setBoundarySet : wrong number of arguments: 0, was expecting 1",
         nullptr},
        // The const twins give the short count message.
        {"targeted.getForcedTarget(1)", "js_cocos2dx_TargetedAction_getForcedTarget : wrong number of arguments",
         nullptr},
        {"animate.getAnimation(1)", "js_cocos2dx_Animate_getAnimation : wrong number of arguments", nullptr},
        {"cc.Animate.prototype.getAnimation.call({})", "js_cocos2dx_Animate_getAnimation : Invalid Native Object",
         "js_cocos2dx_Animate_getAnimation"},
        {"animate.getCurrentFrameIndex(1)",
         "js_cocos2dx_Animate_getCurrentFrameIndex : wrong number of arguments: 1, was expecting 0", nullptr},
    };
    for (const Row& row : rows) expectFailure(row.call, row.message, row.logName);
}

// Tables: parents, order and declared counts, the generated statics, and
// what each class may be subclassed with.
TEST_F(CompositeActionBindingsTest, Tables) {
    // Object.keys lists own enumerable names in the order they were defined, so each joined string
    // fixes both the set and the order of a table. getOwnPropertyNames would also show hidden
    // names, which is why 'constructor' is filtered out there. A function's length is the declared
    // count and not the limit: Follow.create declares 1, yet the next test passes it two
    // arguments. A class whose extend is undefined cannot be subclassed that way from script.
    const ScriptCase cases[] = {
        {"Object.keys(cc._CallFunc.prototype).join()", "__nativeObj,execute,ctor"},
        {"[Object.getPrototypeOf(cc.CallFunc.prototype) === cc._CallFunc.prototype, "
         "Object.getOwnPropertyNames(cc.CallFunc.prototype).filter(function (k) { return k !== 'constructor'; })"
         ".join()].join()",
         "true,__nativeObj,ctor,initWithFunction"},
        {"[cc.CallFunc.name, typeof cc._CallFunc.create, typeof cc.CallFunc.extend, typeof cc._CallFunc.extend].join()",
         "CallFunc,undefined,function,function"},
        {"Object.keys(cc.FlipX.prototype).join() + '/' + Object.keys(cc.Place.prototype).join()",
         "__nativeObj,initWithFlipX,ctor/__nativeObj,initWithPosition,ctor"},
        {"['RemoveSelf', 'ReuseGrid', 'StopGrid', 'ToggleVisibility'].map(function (c) {"
         " return Object.keys(cc[c].prototype).join(' ') + ':' + typeof cc[c].extend; }).join()",
         "__nativeObj init:undefined,__nativeObj initWithTimes:undefined,__nativeObj:undefined,__nativeObj:undefined"},
        {"Object.keys(cc.Sequence.prototype).join() + '/' + Object.keys(cc.Spawn.prototype).join()",
         "__nativeObj,initWithTwoActions,ctor/__nativeObj,initWithTwoActions,ctor"},
        {"Object.keys(cc.Repeat.prototype).join()", "__nativeObj,setInnerAction,initWithAction,getInnerAction,ctor"},
        {"Object.keys(cc.RepeatForever.prototype).join()",
         "__nativeObj,setInnerAction,initWithAction,getInnerAction,ctor"},
        {"Object.keys(cc.Speed.prototype).join()",
         "__nativeObj,setInnerAction,_getSpeed,_setSpeed,initWithAction,getInnerAction"},
        {"[typeof speed.getSpeed, typeof speed.setSpeed, typeof speed.repeat, typeof cc.Speed.extend].join()",
         "undefined,undefined,undefined,undefined"},
        {"Object.keys(cc.TargetedAction.prototype).join()",
         "__nativeObj,getForcedTarget,initWithTarget,setForcedTarget,ctor"},
        {"Object.keys(cc.Follow.prototype).join()", "__nativeObj,setBoundarySet,initWithTarget,isBoundarySet,ctor"},
        {"Object.keys(cc.Animate.prototype).join()",
         "__nativeObj,initWithAnimation,getAnimation,getCurrentFrameIndex,setAnimation,ctor"},
        {"[follow instanceof cc.Action, follow instanceof cc.ActionInterval, speed instanceof cc.ActionInterval,"
         " typeof cc.Animate.prototype.repeatForever].join()",
         "true,false,false,function"},
        {"[cc.Repeat.create, cc.Repeat.prototype.initWithAction, cc.Speed.prototype.initWithAction, cc.Follow.create,"
         " cc.Follow.prototype.initWithTarget, cc.RemoveSelf.create, cc.TargetedAction.create,"
         " cc.TargetedAction.prototype.getForcedTarget, cc.Animate.prototype.getAnimation, cc.Place.create]"
         ".map(function (f) { return f.length; }).join()",
         "2,2,2,1,1,0,2,0,0,1"},
    };
    for (const ScriptCase& c : cases) EXPECT_EQ(eval(c.script), c.expected) << c.script;
}

// What the count forms and conversions passed, read back from the engine.
TEST_F(CompositeActionBindingsTest, WhatReachedTheEngine) {
    // Array join writes null as nothing, so "true,1,true," ends in a null target. Durations come
    // from `a`: 3 repeats of 1 second give 3, and 1 + 0.5 gives 1.5. The factor 0.1 is stored as a
    // float and reads back as 0.10000000149011612. A follow rectangle with x 1 but no width or
    // height still sets the boundary, and leaving the rectangle out clears it again.
    const ScriptCase cases[] = {
        {"cc.Repeat.create(a, '3').getDuration()", "3"},
        {"[speed._getSpeed(), (speed._setSpeed(0.1), speed._getSpeed())].join()", "2,0.10000000149011612"},
        {"[follow.isBoundarySet(), cc.Follow.create(n, {x: 0, y: 0, width: 5, height: 5}).isBoundarySet(),"
         " follow.initWithTarget(n, {x: 1, y: 0, width: 0, height: 0}), follow.isBoundarySet(),"
         " follow.initWithTarget(n), follow.isBoundarySet()].join()",
         "false,true,true,true,true,false"},
        {"[targeted.getForcedTarget() === n, targeted.getDuration(), targeted.initWithTarget(null, a),"
         " targeted.getForcedTarget()].join()",
         "true,1,true,"},
        {"var seq = new cc.Sequence(); [seq.initWithTwoActions(a, cc.DelayTime.create(0.5)), seq.getDuration(),"
         " seq.initWithTwoActions(a, null)].join()",
         "true,1.5,false"},
        {"var rep = new cc.Repeat(); [rep.initWithAction(a, 2), rep.getInnerAction() === a, rep.getDuration()].join()",
         "true,true,2"},
        {"var fe = new cc.RepeatForever(); fe.setInnerAction(a); fe.setInnerAction(null); fe.getInnerAction() === a",
         "true"},
        {"var rt = new cc.ReverseTime(); [rt.initWithAction(a), rt.getDuration(), rt.reverse() instanceof cc.ReverseTime]"
         ".join()",
         "true,1,true"},
        {"[animate.getAnimation() instanceof cc.Animation, animate.getCurrentFrameIndex(),"
         " (animate.setAnimation(null), animate.getAnimation())].join()",
         "true,0,"},
        {"[cc.ReuseGrid.create('2') instanceof cc.ReuseGrid, new cc.RemoveSelf() instanceof cc.ActionInstant].join()",
         "true,true"},
    };
    // Several rows change the shared globals: `speed` ends with factor 0.1, `targeted` without a
    // target and `animate` without an animation. A new row that needs the SetUp state must come
    // before the row that changes it.
    for (const ScriptCase& c : cases) EXPECT_EQ(eval(c.script), c.expected) << c.script;

    // `o` is assigned anew on every pass, so after the loop it holds an instance of the last class
    // in the list.
    for (const char* cls : {"Hide", "Show", "StopGrid", "ToggleVisibility", "DelayTime", "Sequence", "Spawn"}) {
        EXPECT_EQ(eval(std::string("var o = new cc.") + cls + "(); o instanceof cc." + cls), "true") << cls;
        // instanceof looks only at the prototype chain; this shows that the constructor also
        // paired an engine object with it.
        EXPECT_NE(nativeOf<Action>("o"), nullptr) << cls;
    }
    // Relies on Spawn being last in the list above. typeid on the dereferenced pointer gives the
    // dynamic type, so this tells a real Spawn from some other action under the same prototype.
    EXPECT_EQ(typeid(*nativeOf<Action>("o")), typeid(Spawn));
    EXPECT_EQ(eval("var c = new cc.CallFunc(); c instanceof cc._CallFunc"), "true");
    // The script class inherits from cc._CallFunc, but its constructor makes a CallFuncN, in line
    // with the crossed name in its error message.
    EXPECT_EQ(typeid(*nativeOf<Action>("c")), typeid(CallFuncN));
}

// The grid switches act on a grid node's grid, and on other nodes do nothing.
TEST_F(CompositeActionBindingsTest, GridSwitchesActOnAGridNodesGrid) {
    // Neither node is in a scene, so onEnter is called by hand: the engine adds an action paused
    // when its node is not running, and a paused action would not be stepped by the updates below.
    eval("var g = cc.NodeGrid.create(); g.retain(); g.onEnter(); var plain = new cc.Node(); plain.retain();"
         " plain.onEnter(); var scheduler = cc.director.getScheduler();");
    auto* node = nativeOf<NodeGrid>("g");
    ASSERT_NE(node, nullptr);
    // create() returns an autoreleased grid, so it goes to the node at once, which then keeps it
    // for the rest of the test.
    Grid3D* grid = Grid3D::create(Size(2, 2));
    ASSERT_NE(grid, nullptr);
    node->setGrid(grid);
    // The rows build on each other. With the grid inactive the reuse count stays 0. Once it is
    // active, two actions finish in one update and add up, 2 + 3 = 5. Adding 2147483647 to that 5
    // would overflow a 32-bit int, so the expected value shows that the sum stops at the largest
    // int. An update of 0 seconds is enough because an instant action is done at its first step.
    // On `plain`, which has no grid, both actions simply finish and are removed.
    const ScriptCase cases[] = {
        // An inactive grid keeps no vertices to reuse.
        {"g.runAction(cc.ReuseGrid.create(2)); scheduler.update(0); g.getGrid().getReuseGrid()", "0"},
        {"g.getGrid().setActive(true); g.runAction(cc.ReuseGrid.create(2)); g.runAction(cc.ReuseGrid.create(3));"
         " scheduler.update(0); g.getGrid().getReuseGrid()",
         "5"},
        {"g.runAction(cc.ReuseGrid.create(2147483647)); scheduler.update(0); g.getGrid().getReuseGrid()", "2147483647"},
        {"g.runAction(cc.StopGrid.create()); scheduler.update(0); g.getGrid().isActive()", "false"},
        {"plain.runAction(cc.StopGrid.create()); plain.runAction(cc.ReuseGrid.create(1)); scheduler.update(0);"
         " plain.getNumberOfRunningActions()",
         "0"},
    };
    for (const ScriptCase& c : cases) EXPECT_EQ(eval(c.script), c.expected) << c.script;
    // Undoes the onEnter and retain calls from the top of the test, leaving the nodes before their
    // last test reference goes.
    eval("g.onExit(); g.release(); plain.onExit(); plain.release();");
}

}  // namespace
