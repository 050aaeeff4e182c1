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
    // Takes all five counts in one snapshot before the string is allocated, so a collection
    // started by that allocation can't mix earlier and later values.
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
    // ToUint32 may run script and throw. Returning false passes on the exception that is already
    // pending.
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
    // The space is found by its number alone, so this call roots no script object. An unknown
    // handle becomes an ordinary script error.
    auto* space = cpHandles::find<cpSpace>(id);
    if (!space) {
        JS_ReportErrorASCII(cx, "no space");
        return false;
    }
    // Brackets the step: failures of script functions called by Chipmunk can't unwind through its
    // C frames, so they surface when finish() is asked after the step has returned. The object
    // must therefore be made before the step.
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
    // Clears any refusal left by an earlier call, so that the one read after the free belongs to
    // this free alone. The result is true when the space was really freed and false when the free
    // was refused.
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

// Installs the natives, then the scene functions that call them, and takes the counts last.
// Anything a test finds above those counts was therefore made by the test itself.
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
        // Baselines for the teardown tests: after a space and all it held are gone, both tables
        // must be back at exactly these sizes.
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
    // One root for each of the four members. The bodies under the shape and the joint were not
    // added to the space and so are not counted.
    EXPECT_EQ(tables(), "0/0/4/0/0");
    collect();
    // Held by the space alone, the members live on.
    EXPECT_EQ(eval("handles.map(alive).join()"), "true,true,true,true");
    // The script kept only numbers, so each member is reached again through its handle. The found
    // array then holds the members after their removal, until it is cleared below.
    EXPECT_EQ(eval("var found = []; handles.forEach(function (h) {"
                   "  var m = new cp.Base(h); found.push(m); });"
                   "rows.map(function (row, i) { return String(space[row[1]](found[i])); }).join()"),
              "undefined,undefined,undefined,undefined");
    // Removal drops the space's root at once, without waiting for a collection.
    EXPECT_EQ(tables(), "0/0/0/0/0");
    run("found = null");
    collect();
    EXPECT_EQ(eval("handles.map(alive).join()"), "false,false,false,false");
}

TEST_P(ChipmunkSpaceTest, RefusedChangesLeaveSpaceAndRootsAsTheyWere) {
    run("var s = scene(), b = s.space.addBody(new cp.Body(1, 1)), other = new cp.Space();"
        "var loose = new cp.Body(1, 1), shape = ball(s, 0);"
        "function message(f) { try { f(); return 'ok'; } catch (e) { return e.message; } }");
    // Taken after the scene is set up, so that a refused call which adds or drops a root on its
    // way out shows up as a difference.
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
    // After destroy() the script object still exists, but it no longer accepts changes or
    // callbacks, even for a body it held a moment ago.
    EXPECT_EQ(eval("s.space.destroy(); [message(function () { s.space.removeBody(b); }),"
                   " message(function () { s.space.addPostStepCallback(function () {}); })].join('|')"),
              "Error processing arguments|Error processing arguments");
}

// --- post-step callbacks ---------------------------------------------------------------------

TEST_P(ChipmunkSpaceTest, PostStepFunctionsRunAfterTheStepInCallOrder) {
    // The functions are queued from begin, while the step is running. The one named "second" is
    // held by nothing but the queue when gc() runs, so it survives only if the queue roots it.
    // Strict mode keeps `this` as null, where sloppy code would see the global object.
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
    // "twice" was queued two times and runs two times: entries are not merged by function, and
    // they keep the order of the calls.
    EXPECT_EQ(eval("order.join()"),
              "begin,twice:true,second:true,twice:true");
    // One default handler with one function, and three members: the floor, the ball's body and its
    // shape. The queue is empty again after the step.
    EXPECT_EQ(tables(), "1/1/3/0/0");
    // Queued outside a step: it waits for the next one.
    run("order = []; s.space.addPostStepCallback(note('outside')); gc()");
    EXPECT_EQ(eval("order.length"), "0");
    // The waiting function is counted as one post-step entry, and that entry is what kept it alive
    // through the gc() above.
    EXPECT_EQ(tables(), "1/1/3/1/0");
    run("step(s)");
    EXPECT_EQ(eval("order.join()"), "outside:true");
    EXPECT_EQ(tables(), "1/1/3/0/0");
}

TEST_P(ChipmunkSpaceTest, AMemberIsRemovedFromAPostStepFunction) {
    // The order of an arbiter's shapes under the default handler is not relied on, so the script
    // picks out the ball by identity. The removal has to wait for the post-step function because
    // the space refuses it while it steps.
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
    // Two function roots, for begin and separate. The shape is gone from the members, which leaves
    // the floor and the ball's body.
    EXPECT_EQ(tables(), "1/2/2/0/0");
    run("var h = shape.getHandle(); shape = null");
    // The global was the last script reference, and the post-step closure that captured the shape
    // was dropped after it ran. Nothing holds the shape now.
    collect();
    EXPECT_EQ(eval("alive(h)"), "false");
}

TEST_P(ChipmunkSpaceTest, ThrowingPostStepFunctionsFailTheStepAfterTheOthersRan) {
    // Two of the three functions throw. The step keeps the first error, still runs the rest, and
    // throws that error only when all are done.
    run("var s = scene(), ran = [];"
        "s.space.addPostStepCallback(function () { ran.push(1); throw new RangeError('first'); });"
        "s.space.addPostStepCallback(function () { ran.push(2); throw new Error('second'); });"
        "s.space.addPostStepCallback(function () { ran.push(3); })");
    EXPECT_EQ(eval("try { step(s); 'stepped' } catch (e) { e.name + ': ' + e.message }"), "RangeError: first");
    EXPECT_EQ(eval("ran.join()"), "1,2,3");
    // Neither the queue nor the kept error carries over, so the next step succeeds.
    EXPECT_EQ(eval("step(s); 'clean'"), "clean");
}

// --- teardown ----------------------------------------------------------------------------------

TEST_P(ChipmunkSpaceTest, ACollectedSpaceLeavesNoRootRecordOrEntry) {
    // Everything is made inside a function that returns nothing, so no global keeps the space or
    // its members alive. The three steps give the space live contacts, and the function queued
    // afterwards must be dropped without being called.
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
    // Three records: two pairs and the default. The eight handler roots are 4 + 2 + 1 functions
    // and the `this` of the handle form's call. The eight members are the floor, two bodies and
    // two shapes for the balls, two loose bodies and the joint.
    EXPECT_EQ(tables(), "3/8/8/1/0");
    collect();
    // The first collection takes the space's object, and its roots go with it. Members that those
    // roots held may need a second collection, which is why the sizes are compared only after the
    // next one.
    EXPECT_EQ(tables(), "0/0/0/0/0");
    collect();
    // The members went with the space, its arbiters' ids too, and so did the
    // static ground body, which nothing uses any more.
    EXPECT_EQ(c_pointer_table_size(), wrappers);
    EXPECT_EQ(cpHandles::size(), handles);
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
    // Two balls touch the floor, yet only one begin is counted. The first call lets the space's
    // object be collected, and from then on the step calls no more of its functions, neither for
    // the second contact nor after the step.
    EXPECT_EQ(eval("stepByHandle(h); calls"), "1");
    // By the time the step returns, the tear-down that had to wait for it is complete.
    EXPECT_EQ(tables(), "0/0/0/0/0");
    EXPECT_EQ(eval("alive(h)"), "false");
    collect();
    EXPECT_EQ(c_pointer_table_size(), wrappers);
}

TEST_P(ChipmunkSpaceTest, ASpaceIsNotFreedFromItsOwnCallbacks) {
    // Each of the two contacts tries to free the space twice, once from begin and once from the
    // post-step function it queues. That makes four attempts, all refused.
    run("var s = scene(), h = s.space.getHandle(), freed = [], begins = 0;"
        "ball(s, -10); ball(s, 10);"
        "s.space.setDefaultCollisionHandler(function () {"
        "  ++begins; freed.push(freeByHandle(h));"
        "  s.space.addPostStepCallback(function () { freed.push(freeByHandle(h)); });"
        "}, null, null, null)");
    run("step(s)");
    // Refused while it steps and while it runs its post-step callbacks.
    EXPECT_EQ(eval("begins + ':' + freed.join()"), "2:false,false,false,false");
    // Once the step has returned the same free is accepted. The tables empty at once, although s
    // still refers to the space's object.
    EXPECT_EQ(eval("freeByHandle(h)"), "true");
    EXPECT_EQ(tables(), "0/0/0/0/0");
    run("s = null");
    collect();
    // The wrappers need a collection: freeing the C space does not by itself remove the script
    // objects.
    EXPECT_EQ(c_pointer_table_size(), wrappers);
}

// --- collision handlers -----------------------------------------------------------------------

TEST_F(ChipmunkSpaceFixture, KeysAreComputedInUnsigned32BitArithmetic) {
    // The expected keys follow (a + b)(a + b + 1) / 2 + max(a, b), so both orders of a pair share
    // one key: (1, 2) and (2, 1) give 6 + 2 = 8. The last pair shows the wrap before halving:
    // 131072 * 131073 is 2^34 + 2^17, which leaves 131072 in 32 bits; half of that plus 65536 is
    // 131072.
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
    // The two balls are 20 apart with radius 2, so each has its own contact with the floor and
    // begin is called twice in one step.
    run("var s = scene(), begins = 0, posts = 0; ball(s, -10); ball(s, 10);"
        "var thrown = new TypeError('the first');"
        "s.space.addCollisionHandler(0, 0, function () {"
        "  if (++begins === 1) throw thrown;"
        "  throw new Error('the second');"
        "}, null, function () { ++posts; }, null)");
    testing::internal::CaptureStdout();
    // Compared by identity: the step rethrows the very object that the first begin threw, not a
    // new error made from its message.
    EXPECT_EQ(eval("try { step(s); 'stepped' } catch (e) { e === thrown }"), "true");
    std::string logged = testing::internal::GetCapturedStdout();
    // Both begins ran; neither contact goes on.
    EXPECT_EQ(eval("step(s); begins + ':' + posts"), "2:0");
    // The line number that follows this text is left out of the match, so it may change freely.
    EXPECT_NE(logged.find("js_bindings_chipmunk_manual: Line: "), std::string::npos) << logged;
    EXPECT_NE(logged.find("Function: myCollisionBegin\nError calling collision callback: begin\n"), std::string::npos)
        << logged;
    // Not callable: a TypeError, vetoing.
    run("s = scene(); ball(s, 0); s.space.addCollisionHandler(0, 0, {}, null, function () { ++posts; }, null)");
    // The capture only keeps the expected error text out of the test's output, and its content is
    // not checked.
    testing::internal::CaptureStdout();
    EXPECT_EQ(eval("try { step(s); 'stepped' } catch (e) { e.name }"), "TypeError");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(eval("posts"), "0");
}

TEST_P(ChipmunkSpaceTest, CallbacksGetTheArbiterAndTheSpaceOrTheirHandles) {
    // These are the functions' declared lengths, not the number of arguments they insist on:
    // spaceAddCollisionHandler reads 8, while the calls in these tests pass seven.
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
    // Post-solve runs once in each of the two steps and gives three values a time. The gc()
    // between them shows that the function, which no script variable holds, is rooted by its
    // record.
    EXPECT_EQ(eval("seen.join()"), "number,true,true,number,true,true");
    // The object form: a cp.Arbiter and the space's own object (also `this`),
    // the same one after collections; it replaces the handle form's record.
    run("s.space.removeShape(a); seen = [];"
        "s.space.addCollisionHandler(1, 2, function (arb, space) {"
        "  seen.push(arb instanceof cp.Arbiter, space === s.space, this === s.space, arb.getShapes()[0] === b);"
        "}, null, null, function (arb, space) { seen.push('separate', space === s.space, this === s.space); });"
        "var b = ball(s, 20, 1); gc(); step(s); gc()");
    // The arbiter lists the shapes in the order of the handler's types: type 1 comes first, and
    // that is b.
    EXPECT_EQ(eval("seen.join()"), "true,true,true,true");
    // Removing a shape in contact calls separate right away, outside any step, with the same space
    // object.
    EXPECT_EQ(eval("s.space.removeShape(b); seen.join()"), "true,true,true,true,separate,true,true");
    // One record with begin and separate. The members left are the floor and the two balls'
    // bodies, since both shapes were removed.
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
    // The floor has type 2, and the second registration names type 2 first, so the floor is the
    // arbiter's first shape.
    EXPECT_EQ(eval("calls.join()"), "second,true");
    // The handler is found with its types in the other order. Removing it again finds nothing,
    // which is no error and gives undefined too.
    EXPECT_EQ(eval("String(s.space.removeCollisionHandler(1, 2)) + String(s.space.removeCollisionHandler(1, 2))"),
              "undefinedundefined");
    EXPECT_EQ(tables(), "0/0/3/0/0");
}

TEST_P(ChipmunkSpaceTest, HandlersOfOnePairOnTwoSpacesStaySeparate) {
    // Both spaces register the same pair and so the same key. Records must also be told apart by
    // space, or the removal on the first would silence the second.
    run("var one = scene(), two = scene(), calls = [];"
        "[one, two].forEach(function (s, i) {"
        "  ball(s, 0, 1); setType(s.floor, 2);"
        "  s.space.addCollisionHandler(1, 2, null, null, function () { calls.push(i); }, null);"
        "});"
        "one.space.removeCollisionHandler(2, 1)");
    // The second space's handler is left with its one function, and each space holds three
    // members.
    EXPECT_EQ(tables(), "1/1/6/0/0");
    run("step(one); step(two)");
    EXPECT_EQ(eval("calls.join()"), "1");
}

TEST_P(ChipmunkSpaceTest, TheDefaultHandlerAndThePairZeroZeroCoexist) {
    // The ball at -10 and the floor both have type 0 and match the pair's handler. The ball at 10
    // has type 5, for which no pair is registered, so the default takes it. As key(0, 0) is 0, a
    // zero key alone can't mark the default record.
    run("var s = scene(), calls = []; ball(s, -10); ball(s, 10, 5);"
        "s.space.setDefaultCollisionHandler(function () { calls.push('default'); }, null, null, null);"
        "s.space.addCollisionHandler(0, 0, function () { calls.push('pair'); }, null, null, null)");
    EXPECT_EQ(tables(), "2/2/5/0/0");
    run("step(s)");
    // Sorted because the order in which Chipmunk begins the two contacts doesn't matter here.
    EXPECT_EQ(eval("calls.sort().join()"), "default,pair");
    // With the pair's handler gone, a new contact of types 0 and 0 falls back to the default. The
    // older contacts go on and don't begin again, so "default" is seen once.
    run("s.space.removeCollisionHandler(0, 0); calls = []; ball(s, 0); step(s)");
    EXPECT_EQ(eval("calls.join()"), "default");
    EXPECT_EQ(tables(), "1/1/7/0/0");
}

// --- the spatial hash -----------------------------------------------------------------------------

// Worlds on a spatial hash of cells 0.001 wide (65,536 cells a box at most),
// a snapshot of what a space holds, and a function for queries.
constexpr char kHashWorlds[] = R"(
var ALL = 0xffffffff;
function none() {}
// A static floor, a ball resting on it and a bar 2 wide (2,001 cells; turned
// by 45 degrees, two million).
function hashed() {
    var space = new cp.Space(), ground = new cp.Body(Infinity, Infinity);
    space.useSpatialHash(0.001, 1000);
    var floor = space.addStaticShape(new cp.SegmentShape(ground, {x: -0.1, y: 0}, {x: 0.1, y: 0}, 0.01));
    var body = space.addBody(new cp.Body(1, 1));
    body.setPos({x: 0, y: 0.03});
    var ball = space.addShape(new cp.CircleShape(body, 0.02, v0));
    var bar = space.addBody(new cp.Body(1, 1));
    bar.setPos({x: 0, y: 1});
    space.addShape(new cp.SegmentShape(bar, {x: -1, y: 0}, {x: 1, y: 0}, 0));
    space.step(1 / 60);
    return {space: space, ground: ground, floor: floor, body: body, ball: ball, bar: bar};
}
// The same floor and ball in a tree, moved far off (the tree keeps their
// old boxes), before the space takes up the hash, which those boxes fit.
function moved() {
    var space = new cp.Space(), ground = new cp.Body(Infinity, Infinity);
    var floor = space.addStaticShape(new cp.SegmentShape(ground, {x: -0.1, y: 0}, {x: 0.1, y: 0}, 0.01));
    var body = space.addBody(new cp.Body(1, 1));
    var ball = space.addShape(new cp.CircleShape(body, 0.02, v0));
    ground.setPos({x: 1e7, y: 0});
    body.setPos({x: 1e7, y: 1});
    space.useSpatialHash(0.001, 1000);
    return {space: space, ground: ground, floor: floor, body: body, ball: ball};
}
function snapshot(w) {
    var out = [];
    w.space.eachShape(function (s) { var bb = s.getBB(); out.push([bb.l, bb.b, bb.r, bb.t].join()); });
    w.space.eachBody(function (b) {
        var p = b.getPos(), v = b.getVel();
        out.push([p.x, p.y, b.getAngle(), v.x, v.y, b.getAngVel()].join());
    });
    var g = w.ground.getPos();
    return out.join(";") + "|" + [g.x, g.y, w.space.getCurrentTimeStep()].join();
}
)";

// Everything that would make Chipmunk's hash walk more cells than it may
// (one case took 4e12 visits) is refused before Chipmunk sees it, and leaves
// the space as it was.
TEST_F(ChipmunkSpaceFixture, ASpatialHashRefusesWhatWouldWalkTooManyCells) {
    run(kHashWorlds);
    // Some sizes at 0.001 a cell: a circle of radius 1000 has a box of 2,000,000 by 2,000,000
    // cells, hence 4e12, while 1e7 lies 1e10 cells out, beyond the reach of 2^30. A spin of 15 *
    // PI turns the bar by PI / 4 in a step of 1/60, and its box then covers about 1414 by 1414
    // cells. A speed of 1e12 carries the ball some 1.7e10 units in one step.
    const struct {
        const char* name;
        const char* prepare;
        const char* call;
        // Used by a few rows: it either frees what the row made through handles, or shows that the
        // space still works after the refusal. Rows without it keep the empty string and are
        // skipped below.
        const char* after = "";  // must then work
    } cases[] = {
        {"a shape of 4e12 cells", "w = hashed()", "w.space.addShape(new cp.CircleShape(new cp.Body(1, 1), 1000, v0))"},
        {"a static shape", "w = hashed()",
         "w.space.addStaticShape(new cp.SegmentShape(w.ground, {x: -9, y: -9}, {x: 9, y: 9}, 0))"},
        {"a small shape beyond the hash's reach", "w = hashed(); var far = new cp.Body(1, 1); far.setPos({x: 1e7, y: 0})",
         "w.space.addShape(new cp.CircleShape(far, 0.01, v0))"},
        {"a shape at NaN", "w = hashed(); var far = new cp.Body(1, 1); far.setPos({x: NaN, y: 0})",
         "w.space.addShape(new cp.CircleShape(far, 0.01, v0))"},
        {"a shape added through handles", "w = hashed(); var b = cp.bodyNew(1, 1), c = cp.circleShapeNew(b, 1000, v0)",
         "cp.spaceAddShape(w.space.getHandle(), c)", "cp.shapeFree(c); cp.bodyFree(b)"},
        {"a hash that the shapes already there do not fit",
         "w = {space: new cp.Space(), ground: new cp.Body(Infinity, Infinity)};"
         "w.space.addStaticShape(new cp.CircleShape(w.ground, 1000, v0))",
         "w.space.useSpatialHash(0.001, 1000)",
         "w.space.addShape(new cp.CircleShape(w.space.addBody(new cp.Body(1, 1)), 1000, v0)); w.space.step(1 / 60)"},
        {"a move of a body", "w = hashed()", "w.body.setPos({x: 1e7, y: 0})"},
        {"a move of a static body", "w = hashed()", "w.ground.setPos({x: 1e7, y: 0})"},
        {"a turn across two million cells", "w = hashed()", "w.bar.setAngle(Math.PI / 4)"},
        {"a position updated by a velocity", "w = hashed(); w.body.setVel({x: 1e12, y: 0})",
         "w.body.updatePosition(1)"},
        {"a step carrying a body beyond the reach", "w = hashed(); w.body.setVel({x: 1e12, y: 0})",
         "w.space.step(1 / 60)", "w.body.setVel(v0); w.space.step(1 / 60)"},
        {"a step turning the bar", "w = hashed(); w.bar.setAngVel(15 * Math.PI)", "w.space.step(1 / 60)"},
        {"a step to NaN", "w = hashed(); w.body.setVel({x: NaN, y: 0})", "w.space.step(1 / 60)"},
        {"a step through handles", "w = hashed(); w.body.setVel({x: 1e12, y: 0})",
         "cp.spaceStep(w.space.getHandle(), 1 / 60)"},
        {"a step from where a tree let a body go", "w = moved()", "w.space.step(1 / 60)"},
        {"reindexing the static shapes", "w = moved()", "w.space.reindexStatic()"},
        {"reindexing a shape", "w = moved()", "w.space.reindexShape(w.floor)"},
        {"reindexing a body's shapes", "w = moved()", "w.space.reindexShapesForBody(w.ground)"},
        {"recomputing a shape's box", "w = moved()", "w.floor.cacheBB()"},
        {"setting a shape's box", "w = hashed()", "w.ball.bb_l = -1000"},
        {"updating a shape's box", "w = hashed()", "w.ball.update({x: 1e7, y: 0}, {x: 1, y: 0})"},
        {"a box query", "w = hashed()", "w.space.bbQuery({l: -1000, b: -1000, r: 1000, t: 1000}, ALL, 0, none)"},
        {"a nearest-point query", "w = hashed()", "w.space.nearestPointQuery(v0, 1000, ALL, 0, none)"},
        {"the nearest point", "w = hashed()", "w.space.nearestPointQueryNearest(v0, 1000, ALL, 0)"},
        {"a segment query", "w = hashed()", "w.space.segmentQuery({x: -1e5, y: 0}, {x: 1e5, y: 0}, ALL, 0, none)"},
        {"the first segment hit", "w = hashed()", "w.space.segmentQueryFirst({x: 0, y: 1e9}, {x: 0, y: -1e9}, ALL, 0)"},
        {"a point query beyond the reach", "w = hashed()", "w.space.pointQuery({x: 1e7, y: 0}, ALL, 0, none)"},
        {"the first point hit beyond the reach", "w = hashed()", "w.space.pointQueryFirst({x: 0, y: -1e7}, ALL, 0)"},
        {"waking what touches a large shape", "w = hashed(); w.space.setSleepTimeThreshold(1)",
         "w.space.activateShapesTouchingShape(new cp.CircleShape(new cp.Body(1, 1), 1000, v0))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.prepare);
        // The snapshot holds the shapes' boxes, the bodies' positions, angles and velocities, the
        // ground's position and the last time step. A call that moved only part of the world
        // before it was refused would change the text.
        const std::string before = eval("snapshot(w)");
        // The call throws, and eval gives the exception back as text. All the rows expect the same
        // message, so the trace name is what tells a failing row apart.
        EXPECT_EQ(eval(c.call), "<exception: Error: Error processing arguments>");
        EXPECT_EQ(eval("snapshot(w)"), before) << "the space as it was";
        // Runs after the comparison, since it changes the space.
        if (*c.after) run(c.after);
        run("w = null");
    }
}

// The bound: as many cells as the hash has, at least 65,536, each side of a
// box (or a segment's end) at most 2^30 cells from the origin.
TEST_F(ChipmunkSpaceFixture, ASpatialHashWalksAsManyCellsAsItHasOr65536) {
    // Makes a fresh space for each query, with cells 1 wide so that coordinates read directly as
    // cell numbers. The string "ran" is reached only if nothing throws.
    run("var ALL = 0xffffffff; function none() {}"
        "function query(cells, call) { var s = new cp.Space(); s.useSpatialHash(1, cells); call(s); return 'ran'; }");
    // A box covers the cells from floor(l) to floor(r), both included. Up to 255.5 that is 256 a
    // side, and 256 * 256 = 65,536 just fits, while a right edge at 256 makes 257 * 256 = 65,792.
    // With 100,000 cells, 316 * 316 = 99,856 runs and 317 * 317 = 100,489 doesn't. A box whose
    // right edge lies left of its left one covers no cells and runs.
    const struct {
        const char* query;
        // For points, floor(1073741824.5) is 2^30 and still in reach, but one cell more on either
        // side isn't. A segment counts the cells it crosses: 65,535 along the row, but 32,768 +
        // 32,768 + 1 = 65,537 on the diagonal, one too many. The circle of radius 127.5 covers 256
        // by 256 cells, and radius 128 around the origin covers 257 by 257.
        bool runs;
    } cases[] = {
        {"query(1000, function (s) { s.bbQuery({l: 0, b: 0, r: 255.5, t: 255.5}, ALL, 0, none); })", true},
        {"query(1000, function (s) { s.bbQuery({l: 0, b: 0, r: 256, t: 255.5}, ALL, 0, none); })", false},
        {"query(100000, function (s) { s.bbQuery({l: 0, b: 0, r: 315.5, t: 315.5}, ALL, 0, none); })", true},
        {"query(100000, function (s) { s.bbQuery({l: 0, b: 0, r: 316.5, t: 316.5}, ALL, 0, none); })", false},
        {"query(1000, function (s) { s.bbQuery({l: 0, b: 0, r: -5, t: -5}, ALL, 0, none); })", true},
        {"query(1000, function (s) { s.pointQuery({x: 1073741824.5, y: -1073741824}, ALL, 0, none); })", true},
        {"query(1000, function (s) { s.pointQuery({x: 1073741825, y: 0}, ALL, 0, none); })", false},
        {"query(1000, function (s) { s.pointQuery({x: 0, y: -1073741825}, ALL, 0, none); })", false},
        {"query(1000, function (s) { s.pointQuery({x: Infinity, y: 0}, ALL, 0, none); })", false},
        {"query(1000, function (s) { s.segmentQuery({x: 0.5, y: 0.5}, {x: 65534.5, y: 0.5}, ALL, 0, none); })", true},
        {"query(1000, function (s) { s.segmentQuery({x: 0.5, y: 0.5}, {x: 32768.5, y: 32768.5}, ALL, 0, none); })",
         false},
        {"query(1000, function (s) { s.addShape(new cp.CircleShape(new cp.Body(1, 1), 127.5, {x: 127.5, y: 0.5}));"
         "  s.step(1 / 60); })",
         true},
        {"query(1000, function (s) { s.addShape(new cp.CircleShape(new cp.Body(1, 1), 128, v0)); })", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eval(c.query), c.runs ? "ran" : "<exception: Error: Error processing arguments>") << c.query;
    // A tree walks no cells: any box will do.
    EXPECT_EQ(eval("var tree = new cp.Space();"
                   "tree.addShape(new cp.CircleShape(new cp.Body(1, 1), 1e12, v0));"
                   "tree.bbQuery({l: -1e300, b: -1e300, r: 1e300, t: 1e300}, ALL, 0, none); 'ran'"),
              "ran");
}

// --- the runtime ----------------------------------------------------------------------------------

TEST_F(HostTest, RestartsWithLiveSpacesLeaveNothingBehind) {
    launch();
    // Taken after the launch and before the first space, so handles that the running host itself
    // keeps are part of the baseline.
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
            // Read before the shutdown, to make sure there is something to clean up. The pair's
            // record counts as a handler though all its functions are null. The four members are
            // the floor, the body, its shape and the joint; the ground and the joint's second body
            // were never added.
            CPSpaceTables t = cpSpaceTables();
            ASSERT_EQ(t.handlers, 2u);
            ASSERT_EQ(t.memberRoots, 4u);
            ASSERT_EQ(t.postSteps, 1u);
        }
        // The ball is still in contact with the floor and a post-step function is still queued.
        // Taking the space apart must call neither separate nor that function, since both throw.
        host()->shutdownRuntime();
        CPSpaceTables t = cpSpaceTables();
        ASSERT_EQ(t.handlers + t.handlerRoots + t.memberRoots + t.postSteps + t.waitingSpaces, 0u) << i;
        // Zero, not a baseline as in the tests above: the runtime is gone, so no wrapper of any
        // kind may be left. The C handles return to their count from before the loop.
        ASSERT_EQ(c_pointer_table_size(), 0u) << i;
        ASSERT_EQ(cpHandles::size(), handles) << i;
        // Registration has to be set up again before the launch, as the shutdown ended the old
        // runtime. Any leftover from this round would then show in the next one's counts.
        host()->initRegistration();
        ASSERT_TRUE(app->launch());
    }
}

}  // namespace
