// A native whose object, or an object argument, is freed while its later
// arguments are read: a valueOf or getter that releases the script's last
// reference runs in the middle of the call. The native then fails as on an
// object without a native, and never reaches the freed one.
#include <string>

#include "game_fixture.h"

namespace {

using FreedWhileReadingTest = ScriptSceneTest;

TEST_F(FreedWhileReadingTest, TheCallFailsAsOnAnObjectWithoutANative) {
    struct Row {
        const char* make;  // sets `o`, the object the call frees
        const char* call;
        const char* message;
        const char* logName;  // null: raised without log lines
        const char* after = "";
    };
    const Row rows[] = {
        // `this`, in the hand-written node natives.
        {"var o = new cc.Node();", "o.setPosition({get x() { o.release(); return 1; }, y: 2})",
         "Invalid Native Object", nullptr},
        {"var o = new cc.Node();", "o.setContentSize(1, {valueOf: function () { o.release(); return 2; }})",
         "Invalid Native Object", nullptr},
        {"var o = new cc.Node();",
         "o.setAdditionalTransform({get a() { o.release(); return 1; }, b: 0, c: 0, d: 1, tx: 0, ty: 0})",
         "js_cocos2dx_Node_setAdditionalTransform : Invalid Native Object", "js_cocos2dx_Node_setAdditionalTransform"},
        // `this`, in the scheduling natives: a number read, or the "update" looked up.
        {"var o = new cc.Node();", "o.schedule(function () {}, {valueOf: function () { o.release(); return 1; }})",
         "Invalid Native Object", "js_CCNode_schedule"},
        {"var o = new cc.Node();", "o.scheduleOnce(function () {}, {valueOf: function () { o.release(); return 1; }})",
         "Invalid Native Object", "js_CCNode_scheduleOnce"},
        {"var o = new cc.Node();",
         "o.scheduleUpdateWithPriority({valueOf: function () { o.release(); return 1; }})", "Invalid Native Object",
         "js_cocos2dx_CCNode_scheduleUpdateWithPriority"},
        {"var o = new cc.Node();",
         "Object.defineProperty(o, 'update', {get: function () { o.release(); return function () {}; }});"
         "o.scheduleUpdate()",
         "Invalid Native Object", "js_cocos2dx_CCNode_scheduleUpdate"},
        {"var o = new cc.Scheduler();",
         "o.schedule(function () {}, {}, {valueOf: function () { o.release(); return 1; }})", "Invalid Native Object",
         "js_CCScheduler_schedule"},
        {"var o = new cc.Scheduler();",
         "o.scheduleCallbackForTarget({}, function () {}, {valueOf: function () { o.release(); return 1; }})",
         "Invalid Native Object", "js_CCScheduler_scheduleCallbackForTarget"},
        {"var o = new cc.Scheduler();",
         "o.scheduleUpdateForTarget({get update() { o.release(); return function () {}; }}, 0)",
         "Invalid Native Object", "js_CCScheduler_scheduleUpdateForTarget"},
        {"var o = new cc.Scheduler();",
         "o.unscheduleAllCallbacksWithMinPriority({valueOf: function () { o.release(); return 1; }})",
         "Invalid Native Object", "js_cocos2dx_CCScheduler_unscheduleAllCallbacksWithMinPriority"},
        // `this`, in a bound overloaded method.
        {"var o = new cc.Node();", "o.addChild(new cc.Node(), {valueOf: function () { o.release(); return 1; }})",
         "js_cocos2dx_Node_addChild : Invalid Native Object", "js_cocos2dx_Node_addChild"},
        // An object argument read before the argument that frees it: an
        // overloaded method, a one-signature one.
        {"var p = new cc.Node(); p.retain(); var o = new cc.Node();",
         "p.addChild(o, {valueOf: function () { o.release(); return 1; }})", "Invalid Native Object",
         "js_cocos2dx_Node_addChild", "p.release();"},
        {"var o = cc.EventListenerCustom.create('freed', function () {});",
         "cc.director.getEventDispatcher().addEventListenerWithFixedPriority(o, "
         "{valueOf: function () { o.release(); return 1; }})",
         "Invalid Native Object", "js_cocos2dx_EventDispatcher_addEventListenerWithFixedPriority"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        eval(std::string(row.make) + " o.retain();");
        frame();  // the autorelease pool lets go: the script's retain is the last reference
        expectFailure(row.call, row.message, row.logName);
        EXPECT_EQ(eval("o.retain()"), "<exception: Error: js_cocos2dx_retain : Invalid Native Object>")
            << "the object has no native left";
        eval(row.after);
    }
}

}  // namespace
