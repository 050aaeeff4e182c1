// cp.Space's members, post-step callbacks, collision handlers and teardown,
// driven by scripts inside the host: what stays rooted (counted in the
// spaces' tables), what is collected, which callbacks run in which order
// with which arguments, and how failures of script functions surface.

#include <chipmunk/chipmunk.h>

#include <string>

#include "bridge/c_pointer_table.h"
#include "chipmunk/chipmunk62.h"
#include "chipmunk/cp_binder.h"
#include "chipmunk/space_natives.h"
#include "chipmunk_test_fixture.h"

namespace {

// tables(): what the spaces' tables hold, as "handlers/handlerRoots/
// memberRoots/postSteps/waitingSpaces".
bool tablesNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    CPSpaceTables t = cpSpaceTables();
    std::string text = std::to_string(t.handlers) + "/" + std::to_string(t.handlerRoots) + "/" +
                       std::to_string(t.memberRoots) + "/" + std::to_string(t.postSteps) + "/" +
                       std::to_string(t.waitingSpaces);
    JSString* s = JS_NewStringCopyZ(cx, text.c_str());
    if (!s) return false;
    JS::CallArgsFromVp(argc, vp).rval().setString(s);
    return true;
}

// key(a, b): the handler key of a pair.
bool keyNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    uint32_t a = 0, b = 0;
    if (!JS::ToUint32(cx, args.get(0), &a) || !JS::ToUint32(cx, args.get(1), &b)) return false;
    args.rval().setNumber(cpCollisionHandlerKey(a, b));
    return true;
}

// setType(shape, type): the shape's collision type.
bool setTypeNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* shape = static_cast<cpShape*>(cObjectOf(args.get(0)));
    uint32_t type = 0;
    if (!shape || !JS::ToUint32(cx, args.get(1), &type)) return false;
    cp62::cpShapeSetCollisionType(shape, cp62::cpCollisionType(type));
    args.rval().setUndefined();
    return true;
}

// stepByHandle(handle): a step as the functions on handles make it, so that
// nothing keeps the space's object alive meanwhile.
bool stepByHandleNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int32_t id = 0;
    if (!JS::ToInt32(cx, args.get(0), &id)) return false;
    auto* space = cpHandles::find<cpSpace>(id);
    if (!space) {
        JS_ReportErrorASCII(cx, "no space");
        return false;
    }
    cpb::ScriptCalls calls(cx);
    cp62::cpSpaceStep(space, 1.0 / 60);
    if (!calls.finish()) return false;
    args.rval().setUndefined();
    return true;
}

// freeByHandle(handle): a space freed as the functions on handles free it.
bool freeByHandleNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int32_t id = 0;
    if (!JS::ToInt32(cx, args.get(0), &id)) return false;
    cp62::clearRefusal();
    cp62::cpSpaceFree(cpHandles::find<cpSpace>(id));
    args.rval().setBoolean(cp62::takeRefusal() == nullptr);
    return true;
}

// Scenes: a space with a static ground segment along the x axis, and balls
// that overlap it from the start (their first step begins a contact).
constexpr char kScenes[] = R"(
var v0 = {x: 0, y: 0};
function scene() {
    var space = new cp.Space();
    var ground = new cp.Body(Infinity, Infinity);
    var floor = space.addStaticShape(new cp.SegmentShape(ground, {x: -100, y: 0}, {x: 100, y: 0}, 1));
    return {space: space, floor: floor};
}
// A ball at x touching the floor; its shape.
function ball(s, x, type) {
    var body = s.space.addBody(new cp.Body(1, 1));
    var shape = s.space.addShape(new cp.CircleShape(body, 2, {x: x, y: 1}));
    if (type !== undefined) setType(shape, type);
    return shape;
}
function step(s, n) { for (var i = 0; i < (n || 1); ++i) s.space.step(1 / 60); }
)";

class ChipmunkSpaceFixture : public ChipmunkScriptFixture {
protected:
    void SetUp() override {
        ChipmunkScriptFixture::SetUp();
        JS::RootedObject global(cx(), host()->mainGlobal());
        ASSERT_TRUE(JS_DefineFunction(cx(), global, "tables", tablesNative, 0, 0));
        ASSERT_TRUE(JS_DefineFunction(cx(), global, "key", keyNative, 2, 0));
        ASSERT_TRUE(JS_DefineFunction(cx(), global, "setType", setTypeNative, 2, 0));
        ASSERT_TRUE(JS_DefineFunction(cx(), global, "stepByHandle", stepByHandleNative, 1, 0));
        ASSERT_TRUE(JS_DefineFunction(cx(), global, "freeByHandle", freeByHandleNative, 1, 0));
        run(kScenes);
        handles = cpHandles::size();
        wrappers = c_pointer_table_size();
    }

    std::string tables() { return eval("tables()"); }

    std::size_t handles = 0, wrappers = 0;
};

using ChipmunkSpaceTest = UnderEachGcMode<ChipmunkSpaceFixture>;
INSTANTIATE_TEST_SUITE_P(GcModes, ChipmunkSpaceTest, allGcModes(), gcModeName);

// --- membership --------------------------------------------------------------------------------

TEST_P(ChipmunkSpaceTest, MembersLiveWhileInTheSpaceAndGoAfterRemoval) {
    // [add, remove, what is added]
    run("var space = new cp.Space(), ground = new cp.Body(Infinity, Infinity);"
        "var rows = ["
        "  ['addBody', 'removeBody', function () { return new cp.Body(1, 1); }],"
        "  ['addShape', 'removeShape', function () { return new cp.CircleShape(new cp.Body(1, 1), 1, v0); }],"
        "  ['addStaticShape', 'removeStaticShape', function () {"
        "     return new cp.SegmentShape(ground, v0, {x: 1, y: 0}, 1); }],"
        "  ['addConstraint', 'removeConstraint', function () {"
        "     return new cp.PivotJoint(new cp.Body(1, 1), new cp.Body(1, 1), v0); }]];"
        "var handles = rows.map(function (row) {"
        "  var member = row[2]();"
        "  if (space[row[0]](member) !== member) throw new Error(row[0] + ' result');"
        "  return member.getHandle();"
        "})");
    EXPECT_EQ(tables(), "0/0/4/0/0");
    collect();
    // Held by the space alone, the members live on.
    EXPECT_EQ(eval("handles.map(alive).join()"), "true,true,true,true");
    EXPECT_EQ(eval("var found = []; handles.forEach(function (h) {"
                   "  var m = new cp.Base(h); found.push(m); });"
                   "rows.map(function (row, i) { return String(space[row[1]](found[i])); }).join()"),
              "undefined,undefined,undefined,undefined");
    EXPECT_EQ(tables(), "0/0/0/0/0");
    run("found = null");
    collect();
    EXPECT_EQ(eval("handles.map(alive).join()"), "false,false,false,false");
}

TEST_P(ChipmunkSpaceTest, RefusedChangesLeaveSpaceAndRootsAsTheyWere) {
    run("var s = scene(), b = s.space.addBody(new cp.Body(1, 1)), other = new cp.Space();"
        "var loose = new cp.Body(1, 1), shape = ball(s, 0);"
        "function message(f) { try { f(); return 'ok'; } catch (e) { return e.message; } }");
    const std::string before = tables();
    // [call, message]: counts, `this`, twice, not held, held by another
    // space, locked (from a handler), destroyed.
    EXPECT_EQ(eval("[function () { s.space.addBody(); },"
                   " function () { s.space.addBody(b, b); },"
                   " function () { s.space.addBody.call({}, loose); },"
                   " function () { s.space.addBody(b); },"
                   " function () { s.space.removeBody(loose); },"
                   " function () { other.addBody(b); },"
                   " function () { s.space.addBody(other); },"
                   " function () { s.space.addPostStepCallback(); },"
                   " function () { s.space.addCollisionHandler(1, 2, null, null, null); },"
                   " function () { s.space.setDefaultCollisionHandler(null, null, null); },"
                   " function () { s.space.removeCollisionHandler(1); },"
                   " function () { cp.spaceAddCollisionHandler(s.space.getHandle(), 1, 2, null, null, null); },"
                   " function () { cp.spaceAddCollisionHandler('x', 1, 2, null, null, null, null); },"
                   " function () { cp.spaceRemoveCollisionHandler(s.space.getHandle(), 1); },"
                   " function () { s.space.addCollisionHandler(NaN, 2, null, null, null, null); },"
                   " function () { s.space.removeCollisionHandler(1, NaN); },"
                   "].map(message).join('|')"),
              "Invalid number of arguments|Invalid number of arguments|Invalid private object|"
              "Error processing arguments|Error processing arguments|Error processing arguments|"
              "Error converting jsval to object|Invalid number of arguments|Invalid number of arguments|"
              "Invalid number of arguments|Invalid number of arguments|Invalid number of arguments|"
              "Error parsing arguments|Invalid number of arguments|Error parsing arguments|"
              "Error parsing arguments");
    EXPECT_EQ(tables(), before);
    // While the space steps, every change is refused.
    EXPECT_EQ(eval("var seen = [];"
                   "s.space.setDefaultCollisionHandler(function () {"
                   "  seen.push(message(function () { s.space.addBody(loose); }),"
                   "            message(function () { s.space.removeShape(shape); }),"
                   "            message(function () { s.space.addCollisionHandler(1, 2, null, null, null, null); }),"
                   "            message(function () { s.space.removeCollisionHandler(0, 0); }),"
                   "            message(function () { s.space.setDefaultCollisionHandler(null, null, null, null); }),"
                   "            message(function () { s.space.step(1); }));"
                   "}, null, null, null); step(s); seen.join('|')"),
              "Error processing arguments|Error processing arguments|Error processing arguments|"
              "Error processing arguments|Error processing arguments|Error processing arguments");
    EXPECT_EQ(eval("s.space.destroy(); [message(function () { s.space.removeBody(b); }),"
                   " message(function () { s.space.addPostStepCallback(function () {}); })].join('|')"),
              "Error processing arguments|Error processing arguments");
}

// --- post-step callbacks ---------------------------------------------------------------------

TEST_P(ChipmunkSpaceTest, PostStepFunctionsRunAfterTheStepInCallOrder) {
    run("var s = scene(), shape = ball(s, 0), order = [];"
        "function note(name) { return function () { 'use strict'; order.push(name + ':' + (this === null)); }; }"
        "var twice = note('twice');"
        "s.space.setDefaultCollisionHandler(function () {"
        "  order.push('begin');"
        "  s.space.addPostStepCallback(twice);"
        "  s.space.addPostStepCallback(note('second'));"
        "  s.space.addPostStepCallback(twice);"
        "  gc();"
        "}, null, null, null)");
    run("step(s)");
    EXPECT_EQ(eval("order.join()"),
              "begin,twice:true,second:true,twice:true");
    EXPECT_EQ(tables(), "1/1/3/0/0");
    // Queued outside a step: it waits for the next one.
    run("order = []; s.space.addPostStepCallback(note('outside')); gc()");
    EXPECT_EQ(eval("order.length"), "0");
    EXPECT_EQ(tables(), "1/1/3/1/0");
    run("step(s)");
    EXPECT_EQ(eval("order.join()"), "outside:true");
    EXPECT_EQ(tables(), "1/1/3/0/0");
}

TEST_P(ChipmunkSpaceTest, AMemberIsRemovedFromAPostStepFunction) {
    run("var s = scene(), shape = ball(s, 0), events = [];"
        "s.space.setDefaultCollisionHandler(function (arb, space) {"
        "  var pair = arb.getShapes(), mine = pair[0] === shape ? pair[0] : pair[1];"
        "  space.addPostStepCallback(function () {"
        "    space.removeShape(mine); events.push('removed');"
        "  });"
        "}, null, null, function () { events.push('separate'); })");
    run("step(s)");
    // The removal ends the contact: Chipmunk calls "separate" for it.
    EXPECT_EQ(eval("events.join()"), "separate,removed");
    EXPECT_EQ(tables(), "1/2/2/0/0");
    run("var h = shape.getHandle(); shape = null");
    collect();
    EXPECT_EQ(eval("alive(h)"), "false");
}

TEST_P(ChipmunkSpaceTest, ThrowingPostStepFunctionsFailTheStepAfterTheOthersRan) {
    run("var s = scene(), ran = [];"
        "s.space.addPostStepCallback(function () { ran.push(1); throw new RangeError('first'); });"
        "s.space.addPostStepCallback(function () { ran.push(2); throw new Error('second'); });"
        "s.space.addPostStepCallback(function () { ran.push(3); })");
    EXPECT_EQ(eval("try { step(s); 'stepped' } catch (e) { e.name + ': ' + e.message }"), "RangeError: first");
    EXPECT_EQ(eval("ran.join()"), "1,2,3");
    EXPECT_EQ(eval("step(s); 'clean'"), "clean");
}

// --- teardown ----------------------------------------------------------------------------------

TEST_P(ChipmunkSpaceTest, ACollectedSpaceLeavesNoRootRecordOrEntry) {
    run("(function () {"
        "  var s = scene(), a = ball(s, -10, 1), b = ball(s, 10, 2);"
        "  var bodies = [new cp.Body(1, 1), new cp.Body(1, 1)];"
        "  bodies.forEach(function (b) { s.space.addBody(b); });"
        "  s.space.addConstraint(new cp.PivotJoint(bodies[0], bodies[1], v0));"
        "  s.space.addCollisionHandler(1, 0, function () {}, function () {}, function () {}, function () {});"
        "  cp.spaceAddCollisionHandler(s.space.getHandle(), 2, 0, function () {}, null, null, function () {});"
        "  s.space.setDefaultCollisionHandler(null, function () {}, null, null);"
        "  step(s, 3);"
        "  s.space.addPostStepCallback(function () { throw new Error('never runs'); });"
        "})()");
    EXPECT_EQ(tables(), "3/8/8/1/0");
    collect();
    EXPECT_EQ(tables(), "0/0/0/0/0");
    collect();
    // The members went with the space, its arbiters' ids too; the static
    // ground body stays, as its object only borrows it.
    EXPECT_EQ(c_pointer_table_size(), wrappers);
    EXPECT_EQ(cpHandles::size(), handles + 1);
}

TEST_P(ChipmunkSpaceTest, ASpaceCollectedWhileItStepsIsTakenApartAfterTheStep) {
    // The handle form's functions get numbers: nothing of theirs holds the
    // space's object.
    run("var s = scene(), h = s.space.getHandle(), calls = 0;"
        "ball(s, -10); ball(s, 10);"
        "cp.spaceAddCollisionHandler(h, 0, 0, function () {"
        "  ++calls; s = null; gc(); gc();"
        "}, null, null, null);"
        "s.space.addPostStepCallback(function () { throw new Error('never runs'); })");
    EXPECT_EQ(eval("stepByHandle(h); calls"), "1");
    EXPECT_EQ(tables(), "0/0/0/0/0");
    EXPECT_EQ(eval("alive(h)"), "false");
    collect();
    EXPECT_EQ(c_pointer_table_size(), wrappers);
}

TEST_P(ChipmunkSpaceTest, ASpaceIsNotFreedFromItsOwnCallbacks) {
    run("var s = scene(), h = s.space.getHandle(), freed = [], begins = 0;"
        "ball(s, -10); ball(s, 10);"
        "s.space.setDefaultCollisionHandler(function () {"
        "  ++begins; freed.push(freeByHandle(h));"
        "  s.space.addPostStepCallback(function () { freed.push(freeByHandle(h)); });"
        "}, null, null, null)");
    run("step(s)");
    // Refused while it steps and while it runs its post-step callbacks.
    EXPECT_EQ(eval("begins + ':' + freed.join()"), "2:false,false,false,false");
    EXPECT_EQ(eval("freeByHandle(h)"), "true");
    EXPECT_EQ(tables(), "0/0/0/0/0");
    run("s = null");
    collect();
    EXPECT_EQ(c_pointer_table_size(), wrappers);
}

// --- collision handlers -----------------------------------------------------------------------

TEST_F(ChipmunkSpaceFixture, KeysAreComputedInUnsigned32BitArithmetic) {
    EXPECT_EQ(eval("[[0, 0], [1, 0], [0, 1], [1, 1], [2, 0], [1, 2], [2, 1], [3, 3], [100, 200],"
                   " [65536, 65536]].map(function (p) { return key(p[0], p[1]); }).join()"),
              "0,2,2,4,5,8,8,24,45350,131072");
}

TEST_P(ChipmunkSpaceTest, OnlyTheBooleanFalseVetoesAContact) {
    // [begin's result, whether post-solve ran]
    EXPECT_EQ(eval("[false, true, 0, undefined, null, {}, 'no'].map(function (verdict) {"
                   "  var s = scene(), posts = 0; ball(s, 0);"
                   "  s.space.addCollisionHandler(0, 0, function () { return verdict; }, null,"
                   "    function () { ++posts; }, null);"
                   "  step(s, 2);"
                   "  return posts > 0;"
                   "}).join()"),
              "false,true,true,true,true,true,true");
    // The same for pre-solve.
    EXPECT_EQ(eval("[false, 1].map(function (verdict) {"
                   "  var s = scene(), posts = 0; ball(s, 0);"
                   "  s.space.setDefaultCollisionHandler(null, function () { return verdict; },"
                   "    function () { ++posts; }, null);"
                   "  step(s, 2);"
                   "  return posts > 0;"
                   "}).join()"),
              "false,true");
}

TEST_P(ChipmunkSpaceTest, AThrowingBeginVetoesLogsAndFailsTheStep) {
    run("var s = scene(), begins = 0, posts = 0; ball(s, -10); ball(s, 10);"
        "var thrown = new TypeError('the first');"
        "s.space.addCollisionHandler(0, 0, function () {"
        "  if (++begins === 1) throw thrown;"
        "  throw new Error('the second');"
        "}, null, function () { ++posts; }, null)");
    testing::internal::CaptureStdout();
    EXPECT_EQ(eval("try { step(s); 'stepped' } catch (e) { e === thrown }"), "true");
    std::string logged = testing::internal::GetCapturedStdout();
    // Both begins ran; neither contact goes on.
    EXPECT_EQ(eval("step(s); begins + ':' + posts"), "2:0");
    EXPECT_NE(logged.find("js_bindings_chipmunk_manual: Line: "), std::string::npos) << logged;
    EXPECT_NE(logged.find("Function: myCollisionBegin\nError calling collision callback: begin\n"), std::string::npos)
        << logged;
    // Not callable: a TypeError, vetoing.
    run("s = scene(); ball(s, 0); s.space.addCollisionHandler(0, 0, {}, null, function () { ++posts; }, null)");
    testing::internal::CaptureStdout();
    EXPECT_EQ(eval("try { step(s); 'stepped' } catch (e) { e.name }"), "TypeError");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(eval("posts"), "0");
}

TEST_P(ChipmunkSpaceTest, CallbacksGetTheArbiterAndTheSpaceOrTheirHandles) {
    EXPECT_EQ(eval("cp.spaceAddCollisionHandler.length + ':' + cp.spaceRemoveCollisionHandler.length + ':' + "
                   "cp.Space.prototype.addCollisionHandler.length"),
              "8:3:6");
    // The handle form: numbers, and the `this` of the call that added it.
    run("var s = scene(), a = ball(s, 0, 1), seen = [], receiver = {};"
        "setType(s.floor, 2);"
        "cp.spaceAddCollisionHandler.call(receiver, s.space.getHandle(), 2, 1, null, null,"
        "  function (arb, space) {"
        "    seen.push(typeof arb, space === s.space.getHandle(), this === receiver);"
        "  }, null);"
        "step(s); gc(); step(s)");
    EXPECT_EQ(eval("seen.join()"), "number,true,true,number,true,true");
    // The object form: a cp.Arbiter and the space's own object (also `this`),
    // the same one after collections; it replaces the handle form's record.
    run("s.space.removeShape(a); seen = [];"
        "s.space.addCollisionHandler(1, 2, function (arb, space) {"
        "  seen.push(arb instanceof cp.Arbiter, space === s.space, this === s.space, arb.getShapes()[0] === b);"
        "}, null, null, function (arb, space) { seen.push('separate', space === s.space, this === s.space); });"
        "var b = ball(s, 20, 1); gc(); step(s); gc()");
    EXPECT_EQ(eval("seen.join()"), "true,true,true,true");
    EXPECT_EQ(eval("s.space.removeShape(b); seen.join()"), "true,true,true,true,separate,true,true");
    EXPECT_EQ(tables(), "1/2/3/0/0");
}

TEST_P(ChipmunkSpaceTest, ThePairAddedLastReplacesTheFirstInItsOrder) {
    run("var s = scene(), a = ball(s, 0, 1), calls = [];"
        "setType(s.floor, 2);"
        "s.space.addCollisionHandler(1, 2, function () { calls.push('first'); }, function () {}, null, null);"
        "s.space.addCollisionHandler(2, 1, function (arb) {"
        "  calls.push('second', arb.getShapes()[0] === s.floor);"
        "}, null, null, null)");
    // One record, holding the second's single function.
    EXPECT_EQ(tables(), "1/1/3/0/0");
    run("step(s)");
    EXPECT_EQ(eval("calls.join()"), "second,true");
    EXPECT_EQ(eval("String(s.space.removeCollisionHandler(1, 2)) + String(s.space.removeCollisionHandler(1, 2))"),
              "undefinedundefined");
    EXPECT_EQ(tables(), "0/0/3/0/0");
}

TEST_P(ChipmunkSpaceTest, HandlersOfOnePairOnTwoSpacesStaySeparate) {
    run("var one = scene(), two = scene(), calls = [];"
        "[one, two].forEach(function (s, i) {"
        "  ball(s, 0, 1); setType(s.floor, 2);"
        "  s.space.addCollisionHandler(1, 2, null, null, function () { calls.push(i); }, null);"
        "});"
        "one.space.removeCollisionHandler(2, 1)");
    EXPECT_EQ(tables(), "1/1/6/0/0");
    run("step(one); step(two)");
    EXPECT_EQ(eval("calls.join()"), "1");
}

TEST_P(ChipmunkSpaceTest, TheDefaultHandlerAndThePairZeroZeroCoexist) {
    run("var s = scene(), calls = []; ball(s, -10); ball(s, 10, 5);"
        "s.space.setDefaultCollisionHandler(function () { calls.push('default'); }, null, null, null);"
        "s.space.addCollisionHandler(0, 0, function () { calls.push('pair'); }, null, null, null)");
    EXPECT_EQ(tables(), "2/2/5/0/0");
    run("step(s)");
    EXPECT_EQ(eval("calls.sort().join()"), "default,pair");
    run("s.space.removeCollisionHandler(0, 0); calls = []; ball(s, 0); step(s)");
    EXPECT_EQ(eval("calls.join()"), "default");
    EXPECT_EQ(tables(), "1/1/7/0/0");
}

// --- the runtime ----------------------------------------------------------------------------------

TEST_F(HostTest, RestartsWithLiveSpacesLeaveNothingBehind) {
    launch();
    const std::size_t handles = cpHandles::size();
    for (int i = 0; i < 100; ++i) {
        {
            // The ground's body is in no space: its object owns it.
            ASSERT_EQ(eval("var space = new cp.Space(), ground = new cp.Body(1, 1);"
                           "space.addStaticShape(new cp.SegmentShape(ground, {x: -9, y: 0}, {x: 9, y: 0}, 1));"
                           "var body = space.addBody(new cp.Body(1, 1));"
                           "space.addShape(new cp.CircleShape(body, 2, {x: 0, y: 1}));"
                           "space.addConstraint(new cp.PivotJoint(body, new cp.Body(1, 1), {x: 0, y: 0}));"
                           "space.setDefaultCollisionHandler(function () {}, null, null, function () {"
                           "  throw new Error('no script runs at shutdown'); });"
                           "cp.spaceAddCollisionHandler(space.getHandle(), 1, 2, null, null, null, null);"
                           "space.step(1 / 60);"
                           "space.addPostStepCallback(function () { throw new Error('not run'); });"
                           "'set'"),
                      "set");
            CPSpaceTables t = cpSpaceTables();
            ASSERT_EQ(t.handlers, 2u);
            ASSERT_EQ(t.memberRoots, 4u);
            ASSERT_EQ(t.postSteps, 1u);
        }
        host()->shutdownRuntime();
        CPSpaceTables t = cpSpaceTables();
        ASSERT_EQ(t.handlers + t.handlerRoots + t.memberRoots + t.postSteps + t.waitingSpaces, 0u) << i;
        ASSERT_EQ(c_pointer_table_size(), 0u) << i;
        ASSERT_EQ(cpHandles::size(), handles) << i;
        host()->initRegistration();
        ASSERT_TRUE(app->launch());
    }
}

}  // namespace
