// The cp classes' objects and the Chipmunk objects they own or borrow:
// which collections free what (counted at the 6.2 layer's free calls), in
// every order of dropping, destroying and freeing, with the heap disturbed
// as each GC mode says; bodies' user data; arbiters' bodies and shapes.

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bridge/c_pointer_table.h"
#include "chipmunk/chipmunk62.h"
#include "chipmunk/cp_binder.h"
#include "chipmunk/chipmunk_natives.h"
#include "chipmunk_test_fixture.h"

namespace {

// Addresses in the order their free calls came. They are only compared, as the objects behind them
// may be gone. The list is shared by the whole process, and an allocator may hand an address out
// again, so tests clear it before counting anew.
std::vector<const void*> freeCalls;
void countFreeCall(const void* object) { freeCalls.push_back(object); }

// add(space, member): adds as the functions on handles do, rooting nothing.
bool addNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Reading with `get` gives undefined for an argument the script left out, so a short call ends
    // in the error below instead of reading past the arguments.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* space = static_cast<cpSpace*>(cObjectOf(args.get(0)));
    void* member = cObjectOf(args.get(1));
    // The kind becomes a single bit and `kindsOf` a mask of several, so a circle, a segment and a
    // polygon all pass the one test for `cpShape`.
    CPKinds kind = cpKindBit(cpHandles::kindOf(member));
    // A refusal left over from an earlier call would otherwise be reported as this one's.
    cp62::clearRefusal();
    if (kind & cpb::kindsOf<cpBody>)
        cp62::cpSpaceAddBody(space, static_cast<cpBody*>(member));
    else if (kind & cpb::kindsOf<cpShape>)
        cp62::cpSpaceAddShape(space, static_cast<cpShape*>(member));
    else if (kind & cpb::kindsOf<cpConstraint>)
        cp62::cpSpaceAddConstraint(space, static_cast<cpConstraint*>(member));
    // The layer notes a broken precondition as text rather than stopping the process; here that
    // text becomes a script error, so a row that adds wrongly fails its test.
    const char* refused = cp62::takeRefusal();
    if (!space || !member || refused) {
        JS_ReportErrorASCII(cx, "add refused: %s", refused ? refused : "no object");
        return false;
    }
    args.rval().setUndefined();
    return true;
}

// step(space): one step of a sixtieth of a second.
bool stepNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* space = static_cast<cpSpace*>(cObjectOf(args.get(0)));
    if (!space) {
        JS_ReportErrorASCII(cx, "no space");
        return false;
    }
    // The `1.0` makes this a division of doubles; `1 / 60` in integers would be a step of zero.
    cp62::cpSpaceStep(space, 1.0 / 60);
    args.rval().setUndefined();
    return true;
}

// free(object): frees the object as the functions on handles do.
bool freeNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    void* object = cObjectOf(args.get(0));
    // The kind is read once, before anything is freed, because the object can't be asked about
    // itself afterwards. A space or a joint matches neither mask below and is left as it is.
    CPKinds kind = cpKindBit(cpHandles::kindOf(object));
    if (kind & cpb::kindsOf<cpBody>) cp62::cpBodyFree(static_cast<cpBody*>(object));
    if (kind & cpb::kindsOf<cpShape>) cp62::cpShapeFree(static_cast<cpShape*>(object));
    args.rval().setUndefined();
    return true;
}

// Gives scripts the three functions above, which work on Chipmunk objects without the classes' own
// methods, and remembers how many handles and wrappers there were at the start. A test that drops
// everything it made and collects must come back to those counts.
class ChipmunkClassFixture : public ChipmunkScriptFixture {
protected:
    void SetUp() override {
        ChipmunkScriptFixture::SetUp();
        // Entries of earlier tests go before the observer is set, so a count begins at nothing for
        // each test.
        freeCalls.clear();
        cp62::freeCallObserver = countFreeCall;
        JS::RootedObject global(cx(), host()->mainGlobal());
        ASSERT_TRUE(JS_DefineFunction(cx(), global, "add", addNative, 2, 0));
        ASSERT_TRUE(JS_DefineFunction(cx(), global, "step", stepNative, 1, 0));
        ASSERT_TRUE(JS_DefineFunction(cx(), global, "free", freeNative, 1, 0));
        // The vectors are globals of the script, so they outlive single `eval` calls. The trailing
        // 1 gives the call a result to check.
        ASSERT_EQ(eval("var v0 = {x: 0, y: 0}, v1 = {x: 1, y: 0}; 1"), "1");
        // Counted after the launch and the definitions above, so what those registered themselves
        // isn't taken for something a test left behind.
        handles = cpHandles::size();
        wrappers = c_pointer_table_size();
    }
    // The base class tears down first, while frees are still being observed. The observer is
    // cleared after that, so tests that don't use this fixture run without it.
    void TearDown() override {
        ChipmunkScriptFixture::TearDown();
        cp62::freeCallObserver = nullptr;
    }

    // 0 means the object wasn't freed, 1 that it was freed once, and 2 or more that it was freed
    // twice or that its address was used again since the last clear.
    std::size_t callsFor(const void* object) const { return std::count(freeCalls.begin(), freeCalls.end(), object); }

    // Live handles and paired wrappers at the end of `SetUp`, the figures tests expect to see
    // again.
    std::size_t handles = 0, wrappers = 0;
};

using ChipmunkClassTest = UnderEachGcMode<ChipmunkClassFixture>;
// Each `TEST_P` on this suite runs once for each GC mode; the `TEST_F` tests on the plain fixture
// run once.
INSTANTIATE_TEST_SUITE_P(GcModes, ChipmunkClassTest, allGcModes(), gcModeName);

// A static body is borrowed too, but goes once nothing uses it any more.
TEST_P(ChipmunkClassTest, CollectingFreesOwnedObjectsAndUnusedStaticBodiesOnceAndBorrowedNever) {
    // `ground` has infinite mass and moment, which makes it static and so borrowed, while
    // `Body(Infinity, 1)` in the list is kinematic and owned. Each `cp.Base` is a second object on
    // a body that already has one, and must not bring a second free.
    run("var b1 = new cp.Body(1, 1), b2 = new cp.Body(2, 2), ground = new cp.Body(Infinity, Infinity);"
        "var owned = [new cp.Space(), b1, b2, new cp.Body(Infinity, 1), new cp.CircleShape(b1, 1, v0),"
        "  new cp.SegmentShape(ground, v0, v1, 1), new cp.PinJoint(b1, b2, v0, v0),"
        "  new cp.SlideJoint(b1, b2, v0, v0, 0, 1), new cp.PivotJoint(b1, b2, v0), new cp.PivotJoint(b1, b2, v0, v1),"
        "  new cp.GrooveJoint(b1, b2, v0, v1, v0), new cp.DampedSpring(b1, b2, v0, v0, 1, 1, 1),"
        "  new cp.DampedRotarySpring(b1, b2, 0, 1, 1), new cp.RotaryLimitJoint(b1, b2, 0, 1),"
        "  new cp.RatchetJoint(b1, b2, 0, 1), new cp.GearJoint(b1, b2, 0, 1), new cp.SimpleMotor(b1, b2, 1)];"
        "var borrowed = [ground, new cp.Base(b1.getHandle()), new cp.Base(ground.getHandle())]");
    std::vector<void*> ownedObjects;
    // The list has 17 entries: a space, three bodies, two shapes and eleven joints. Their C
    // addresses are noted now, since no script value leads to them once the variables are null.
    for (int i = 0; i < 17; ++i) ownedObjects.push_back(cObject("owned[" + std::to_string(i) + "]"));
    auto* ground = cObject<cpBody>("ground");
    ASSERT_NE(ground, nullptr);
    // The number is kept apart from the body so that, after the body is freed, the test can still
    // ask whether the handle is gone without touching the pointer.
    const int32_t groundId = cpHandles::idOf(ground);
    // A body made without the classes, handed to a script as a borrowed cp.Body.
    cpBody* made = cp62::cpBodyNew(1, 1);
    // The rooted value keeps the new object alive, and follows it if it moves, until the global
    // property holds it.
    JS::RootedValue madeObject(cx(), cpb::objectResult(cx(), made));
    JS::RootedObject global(cx(), host()->mainGlobal());
    ASSERT_TRUE(JS_SetProperty(cx(), global, "made", madeObject));
    // Query records owned by their objects, as the shape queries make them.
    for (CPClass c : {CPClass::SegmentQueryInfo, CPClass::NearestPointQueryInfo}) {
        const bool segment = c == CPClass::SegmentQueryInfo;
        void* record = segment ? static_cast<void*>(cp62::segmentQueryInfoNew())
                               : static_cast<void*>(cp62::nearestPointQueryInfoNew());
        JS::RootedObject obj(cx(), cpb::newObjectOf(cx(), c));
        ASSERT_NE(obj, nullptr);
        // Flags of 0 mark the object as owner of its record; the constructor test below shows 1
        // for a borrowed body. So collecting this object must free the record.
        set_c_pointer_proxy(obj, record, 0);
        c_pointer_table_add(obj, record);
        JS::RootedValue held(cx(), JS::ObjectValue(*obj));
        // The root ends with this turn of the loop; from here on the global property is what holds
        // the object.
        ASSERT_TRUE(JS_SetProperty(cx(), global, segment ? "segmentRecord" : "pointRecord", held));
        ownedObjects.push_back(record);
    }
    // A null would spoil the counts: a failed lookup would look like an object that wasn't freed.
    for (void* object : ownedObjects) ASSERT_NE(object, nullptr);
    // With everything still reachable, a collection here must free nothing, even if it moves the
    // objects.
    disturb();
    EXPECT_TRUE(freeCalls.empty()) << "nothing freed while held";

    run("b1 = b2 = ground = owned = borrowed = made = segmentRecord = pointRecord = null");
    collect();
    // By now the list holds 19 addresses, the 17 from the script and the two query records.
    for (std::size_t i = 0; i < ownedObjects.size(); ++i)
        EXPECT_EQ(callsFor(ownedObjects[i]), 1u) << "owned object " << i;
    EXPECT_EQ(callsFor(ground), 1u) << "the static body, once its shape and its objects went";
    EXPECT_EQ(cpHandles::find(groundId, kCPAnyKind), nullptr);
    EXPECT_EQ(callsFor(made), 0u);
    // 19 owned objects and the static body make 20. The total also catches a free of an address
    // the test didn't list, which the single counts would miss.
    EXPECT_EQ(freeCalls.size(), ownedObjects.size() + 1);
    // `made` is dynamic and borrowed, so its object went and the body stayed, handle and all. It
    // is freed by hand so that the handle count can return to its start.
    EXPECT_NE(cpHandles::idOf(made), 0);
    cp62::cpBodyFree(made);
    EXPECT_EQ(cpHandles::size(), handles);
    EXPECT_EQ(c_pointer_table_size(), wrappers);
}

// Orders of dropping, destroying and freeing objects that Chipmunk still
// uses: each ends with every Chipmunk object freed once, no wrapper left in
// the table, and (under the sanitizers) no memory touched after it went.
TEST_P(ChipmunkClassTest, EveryOrderOfDropDestroyAndFreeEndsClean) {
    // Both circles have radius 1 and sit at the origin, so they overlap, and the steps give the
    // space a collision to remember besides its members. `add` roots nothing, so from here the
    // space may hold objects whose script objects get collected.
    const char* setUp =
        "var s = new cp.Space(), b = new cp.Body(1, 1), c = new cp.CircleShape(b, 1, v0);"
        "var b2 = new cp.Body(1, 1), c2 = new cp.CircleShape(b2, 1, v0), j = new cp.PinJoint(b, b2, v0, v0);"
        "add(s, b); add(s, c); add(s, b2); add(s, c2); add(s, j); step(s); step(s)";
    // Every script ends with all six names null, so the `collect` after it can take whatever is
    // left. Steps in between make Chipmunk walk its lists while some members are gone. In the row
    // with `base`, `throw 0` makes the script fail if `getHandle` succeeds: 0 has no message to
    // match, so the catch throws it on.
    const struct {
        const char* name;
        const char* script;
    } rows[] = {
        {"space first", "s = null; gc(); b = c = null; gc(); j = null; gc(); b2 = c2 = null"},
        {"bodies first", "b = b2 = null; gc(); step(s); c = null; gc(); step(s); j = null; gc(); step(s);"
                         "c2 = null; gc(); step(s); s = null"},
        {"shapes first", "c = c2 = null; gc(); step(s); b = null; gc(); step(s); s = null; gc(); j = b2 = null"},
        {"joint first", "j = null; gc(); step(s); b = c = b2 = c2 = null; gc(); step(s); s = null"},
        {"all at once", "s = b = c = b2 = c2 = j = null"},
        {"destroyed, then collected", "[s, b, c, j].forEach(function (o) { o.destroy(); }); step(s); gc();"
                                      "s = b = c = b2 = c2 = j = null"},
        {"destroyed space, members collected first", "s.destroy(); b = c = b2 = c2 = j = null; gc(); step(s);"
                                                     "s = null"},
        {"freed through handles, then collected", "free(c); step(s); free(b); step(s); gc(); step(s);"
                                                  "s = b = c = b2 = c2 = j = null"},
        {"a body's borrowed wrapper outlives it", "var base = new cp.Base(b.getHandle()); b = c = null; gc();"
                                                  "try { base.getHandle(); throw 0; }"
                                                  " catch (e) { if (e.message !== 'Invalid private object') throw e; }"
                                                  "step(s); s = b2 = c2 = j = base = null"},
        {"user data pointing back at its body", "b.setUserData({body: b, space: s, shape: c}); b2.setUserData(b2);"
                                                "s = b = c = b2 = c2 = j = null"},
        {"static shapes on a borrowed static body",
         "var ground = new cp.Body(Infinity, Infinity), floor = new cp.SegmentShape(ground, v0, v1, 1);"
         "add(s, floor); step(s); s = b = c = b2 = c2 = j = null; gc(); floor = null; gc(); free(ground);"
         "ground = null"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new row may be given addresses that an earlier row freed, and old entries would then
        // count as second frees.
        freeCalls.clear();
        run(setUp);
        std::vector<void*> objects;
        // The addresses are taken before the row's script drops or frees the objects. `ground`,
        // `floor` and `base` aren't in this list; the handle and wrapper counts cover them.
        for (const char* name : {"s", "b", "c", "b2", "c2", "j"}) objects.push_back(cObject(name));
        run(row.script);
        collect();
        for (std::size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(callsFor(objects[i]), 1u) << "object " << i;
        EXPECT_EQ(cpHandles::size(), handles);
        EXPECT_EQ(c_pointer_table_size(), wrappers);
        // Matters for the row whose bodies hold data that points back at them: data rooted on its
        // own would keep the whole ring alive.
        EXPECT_EQ(cpUserDataCount(), 0u);
    }
}

// Static bodies made and dropped level after level, with the uses a level
// makes of them: every one goes once nothing uses it any more, its handle
// with it (and, under the sanitizers, its memory, once).
TEST_P(ChipmunkClassTest, StaticBodiesMadeAndDroppedInALoopAllGo) {
    // `kept` outlives every case. `levels` holds what a level leaves behind until the case ends,
    // and `walls` holds handles of shapes that no script object owns.
    run("var kept = new cp.Space(), levels = [], walls = [];"
        "function wall() { return new cp.Body(Infinity, Infinity); }");
    // Counted anew, because `kept` has added a handle and a wrapper to those of `SetUp`.
    const std::size_t handlesBefore = cpHandles::size(), wrappersBefore = c_pointer_table_size();
    const struct {
        const char* name;
        const char* level;  // one level: made with `wall()`, its objects pushed to `levels`
    } cases[] = {
        {"a bare static body", "levels.push(wall())"},
        {"a level's own space with walls and a ball",
         "var s = new cp.Space(), g = wall(), b = s.addBody(new cp.Body(1, 1));"
         "s.addStaticShape(new cp.SegmentShape(g, {x: -9, y: 0}, {x: 9, y: 0}, 1));"
         "s.addStaticShape(new cp.PolyShape(g, [0, 0, 0, 1, 1, 1, 1, 0], {x: -9, y: 0}));"
         "s.addShape(new cp.CircleShape(b, 1, {x: 0, y: 1.5})); s.step(1 / 60); s.step(1 / 60);"
         "levels.push(s)"},
        {"walls taken out of a space that stays",
         "var g = wall(), floor = kept.addStaticShape(new cp.SegmentShape(g, {x: -9, y: 0}, {x: 9, y: 0}, 1));"
         "kept.step(1 / 60); kept.removeStaticShape(floor)"},
        {"a joint to the ground",
         "var g = wall(), b = kept.addBody(new cp.Body(1, 1)), j = kept.addConstraint(new cp.PivotJoint(g, b, v0));"
         "kept.step(1 / 60); kept.removeConstraint(j); kept.removeBody(b)"},
        {"a body with several objects and user data",
         "var g = wall(), shape = new cp.CircleShape(g, 1, v0);"
         "levels.push(new cp.Base(g.getHandle()), shape.getBody(), shape); g.setUserData({level: levels.length})"},
        {"a shape made through handles, freed through them",
         "var g = wall(), c = cp.circleShapeNew(g.getHandle(), 1, v0); levels.push(g); walls.push(c)"},
        {"freed through its handle first", "var g = wall(); cp.bodyFree(g.getHandle()); levels.push(g)"},
        {"a cp.Base moved to another handle", "var o = new cp.Base(wall().getHandle()); o.setHandle(0)"},
        {"a cp.Base set again to its own handle",
         "var o = new cp.Base(wall().getHandle()); gc(); o.setHandle(o.getHandle());"
         "if (!alive(o.getHandle())) throw new Error('gone'); levels.push(o)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each level runs in a function of its own, so its variables let go when it returns and
        // only `levels`, `walls` and `kept` carry anything on. Of the 20 levels, a collection
        // follows those with `i` at 4, 9, 14 and 19, so both fresh and older objects meet it.
        run(std::string("for (var i = 0; i < 20; ++i) { (function () {") + c.level + "})(); if (i % 5 == 4) gc(); }");
        // Shapes made through handles have no owner to free them, and each still uses its static
        // body, so they are freed before the lists are emptied. In the other cases `walls` is
        // empty and the loop does nothing.
        run("walls.forEach(function (c) { cp.shapeFree(c); }); walls = []; levels = []");
        collect();
        // Checked after each case, so something left behind is reported under the case that left
        // it.
        EXPECT_EQ(cpHandles::size(), handlesBefore) << "every static body and its handle went";
        EXPECT_EQ(c_pointer_table_size(), wrappersBefore);
        EXPECT_EQ(cpUserDataCount(), 0u);
    }
}

// A static body whose object went stays while a shape, a joint or another
// object uses it, keeping its handle and its user data; the last of them
// to go takes it along.
TEST_P(ChipmunkClassTest, AStaticBodyStaysWhileAnythingUsesIt) {
    // After `g = null` the body has three uses left: `floor`, `j` and `base`. `h` is only a number
    // and keeps nothing alive; `data` stays a variable so that identity can be checked later.
    run("var s = new cp.Space(), g = new cp.Body(Infinity, Infinity), h = g.getHandle(), data = {};"
        "var floor = s.addStaticShape(new cp.SegmentShape(g, v0, v1, 1));"
        "var b = s.addBody(new cp.Body(1, 1)), j = s.addConstraint(new cp.PivotJoint(g, b, v0));"
        "var base = new cp.Base(h); g.setUserData(data); g = null");
    collect();
    // The rows build on each other. `base` goes, comes back and is set again to the same handle,
    // then goes for good along with `floor`. Removing `j` from the space isn't enough, since the
    // joint still refers to the body and can be used, as `setMaxForce` shows. Only when `j` itself
    // is dropped does the last use end.
    const struct {
        const char* lets;  // what lets go of it next
        bool stays;
    } steps[] = {
        {"s.step(1 / 60)", true},
        {"if (floor.getBody().getHandle() !== h) throw new Error('another body')", true},
        {"base = null", true},
        {"base = new cp.Base(h); base.setHandle(h)", true},
        {"base = null; s.removeStaticShape(floor); floor = null", true},
        {"s.step(1 / 60); s.removeConstraint(j); j.setMaxForce(1)", true},
        {"j = null", false},
    };
    for (const auto& step : steps) {
        run(step.lets);
        // Dropping a variable changes nothing by itself; a use ends when its object is collected,
        // so each step collects before it looks.
        collect();
        EXPECT_EQ(eval("alive(h)"), step.stays ? "true" : "false") << step.lets;
        // The data is asked for only while the handle still names a body. The test is for the same
        // object, not an equal one.
        if (step.stays) {
            EXPECT_EQ(eval("cp.bodyGetUserData(h) === data"), "true") << step.lets;
        }
    }
    run("s = b = data = null");
    collect();
    EXPECT_EQ(cpHandles::size(), handles);
    EXPECT_EQ(c_pointer_table_size(), wrappers);
}

// Two infinities make a static body, infinite mass alone a kinematic one, and finite mass a
// dynamic one, even with an infinite moment.
TEST_F(ChipmunkClassFixture, BodyConstructorMakesStaticKinematicAndDynamicBodies) {
    // `flags` is 1 for a body the object borrows and 0 for one it owns. In the second row the
    // moment passed is 1 but infinity is read back, as a kinematic body keeps no finite moment.
    // The last two rows show arguments converted as JavaScript converts to numbers: `[5]` becomes
    // "5" and then 5.
    const struct {
        const char* arguments;
        cpBodyType type;
        int flags;
        double mass, moment;
    } cases[] = {
        {"Infinity, Infinity", CP_BODY_TYPE_STATIC, 1, INFINITY, INFINITY},
        {"Infinity, 1", CP_BODY_TYPE_KINEMATIC, 0, INFINITY, INFINITY},
        {"1, Infinity", CP_BODY_TYPE_DYNAMIC, 0, 1, INFINITY},
        {"'2', '3'", CP_BODY_TYPE_DYNAMIC, 0, 2, 3},
        {"{valueOf: function () { return 4; }}, [5]", CP_BODY_TYPE_DYNAMIC, 0, 4, 5},
    };
    for (const auto& c : cases) {
        JS::RootedValue v(cx());
        // The rooted value holds the object through the checks; without it a collection could free
        // an owned body while `body` still points at it.
        ASSERT_TRUE(evalValue(std::string("new cp.Body(") + c.arguments + ")", &v)) << c.arguments;
        CPointerProxy* proxy = get_c_pointer_proxy(&v.toObject());
        ASSERT_NE(proxy, nullptr) << c.arguments;
        auto* body = static_cast<cpBody*>(proxy->live(cpb::kindsOf<cpBody>));
        ASSERT_NE(body, nullptr) << c.arguments;
        // The pairing must hold both ways: the object leads to the body through its proxy, and the
        // body leads back to the same object through the table.
        EXPECT_EQ(c_pointer_table_find(body), &v.toObject()) << c.arguments;
        EXPECT_EQ(proxy->flags, c.flags) << c.arguments;
        EXPECT_EQ(cpBodyGetType(body), c.type) << c.arguments;
        EXPECT_EQ(cp62::cpBodyGetMass(body), c.mass) << c.arguments;
        EXPECT_EQ(cp62::cpBodyGetMoment(body), c.moment) << c.arguments;
        // Borrowed, so freed by hand here; an owned body is left to its object.
        if (c.flags) cp62::cpBodyFree(body);
    }
}

// Failures log their two lines from the source file of their kind.
TEST_F(ChipmunkClassFixture, FailuresLogTheirNativeAndSource) {
    // The source differs by row because the log names the file that the failing function belongs
    // to. In the third row `destroy` leaves `d` a proper `cp.Body` with nothing behind it, so it
    // is the conversion of the argument that fails.
    const struct {
        const char* call;
        const char* native;
        const char* source;
        const char* message;
    } cases[] = {
        {"new cp.Shape()", "JSB_cpShape_constructor", "js_bindings_chipmunk_auto_classes", "No constructor"},
        {"new cp.Space(1)", "JSB_cpSpace_constructor", "js_bindings_chipmunk_auto_classes",
         "Invalid number of arguments"},
        {"var d = new cp.Body(1, 1); d.destroy(); new cp.CircleShape(d, 1, v0)", "JSB_cpCircleShape_constructor",
         "js_bindings_chipmunk_auto_classes", "Error processing arguments"},
        {"new cp.Body(1, 1).destroy(2)", "JSB_cpBody_destroy", "js_bindings_chipmunk_auto_classes",
         "Invalid number of arguments"},
        {"cp.Body.prototype.destroy.call({})", "JSB_cpBody_destroy", "js_bindings_chipmunk_auto_classes",
         "Invalid private object"},
        {"new cp.Body(0, 1)", "JSB_cpBody_constructor", "js_bindings_chipmunk_manual", "Error processing arguments"},
        {"new cp.Base()", "JSB_cpBase_constructor", "js_bindings_chipmunk_manual", "Invalid arguments. Expecting 1"},
        {"cp.bodySetUserData('x', 1)", "JSB_cpBodySetUserData", "js_bindings_chipmunk_manual",
         "Error parsing arguments"},
        {"cp.Arbiter.prototype.getBodies.call({})", "JSB_cpArbiter_getBodies", "js_bindings_chipmunk_manual",
         "Invalid private object"},
    };
    for (const auto& c : cases) {
        // Output is captured for one call at a time, so a line logged by another row can't satisfy
        // this one.
        testing::internal::CaptureStdout();
        std::string result = eval(c.call);
        std::string logged = testing::internal::GetCapturedStdout();
        // The backslashes are part of the logged text, not a path that gets opened. The search is
        // split around the line number, which is left unchecked so that edits to the sources don't
        // break the test.
        std::string header = std::string("File ..\\manual\\chipmunk\\") + c.source + ": Line: ";
        EXPECT_NE(logged.find(header), std::string::npos) << c.call << "\n" << logged;
        EXPECT_NE(logged.find(std::string(", Function: ") + c.native + "\n" + c.message + "\n"), std::string::npos)
            << c.call << "\n"
            << logged;
        // The script sees the same message as the log, without the native's name or source.
        EXPECT_EQ(result, std::string("<exception: Error: ") + c.message + ">") << c.call;
    }
    // "Error processing arguments" only logged when a conversion raised its own.
    testing::internal::CaptureStdout();
    // `{}` has no Chipmunk object behind it, so the conversion raises a more exact error. The
    // script gets that one, while the log still carries the general text.
    EXPECT_EQ(eval("new cp.CircleShape({}, 1, v0)"), "<exception: Error: Error converting jsval to object>");
    std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_NE(logged.find("Function: JSB_cpCircleShape_constructor\nError processing arguments\n"), std::string::npos)
        << logged;
}

TEST_P(ChipmunkClassTest, UserDataLivesAsLongAsItIsStored) {
    // Owned bodies' data is traced from their object: identity across moves.
    run("var body = new cp.Body(1, 1), data = {tag: 1}; body.setUserData(data)");
    collect();
    // Asked through the object and through the handle, both must give the very object that was
    // stored, even where the collection moved it.
    EXPECT_EQ(eval("body.getUserData() === data && cp.bodyGetUserData(body.getHandle()) === data"), "true");
    // The body is now the only way to the data, so the tag can be read only if the body's object
    // is traced to it.
    run("data = null");
    collect();
    EXPECT_EQ(eval("body.getUserData().tag"), "1");
    EXPECT_EQ(cpUserDataCount(), 1u);

    // Data that refers back to its body keeps neither alive.
    auto* body = cObject<cpBody>("body");
    run("body.setUserData({body: body}); body = null");
    collect();
    EXPECT_EQ(callsFor(body), 1u);
    EXPECT_EQ(cpUserDataCount(), 0u);

    // A body no object owns roots its data until the data goes.
    cpBody* loose = cp62::cpBodyNew(1, 1);
    JS::RootedObject global(cx(), host()->mainGlobal());
    // The script gets just the handle. No object is made for this body, so there is none to trace
    // its data from.
    JS::RootedValue handle(cx(), opaque_to_jsval(cx(), loose));
    ASSERT_TRUE(JS_SetProperty(cx(), global, "h", handle));
    run("cp.bodySetUserData(h, {tag: 2})");
    collect();
    EXPECT_EQ(eval("cp.bodyGetUserData(h).tag"), "2");
    // Storing null gives up the root at once, with no collection needed.
    run("cp.bodySetUserData(h, null)");
    EXPECT_EQ(cpUserDataCount(), 0u);
    // The same root ends in a second way, with the body freed while its data is still stored.
    run("cp.bodySetUserData(h, {tag: 3})");
    cp62::cpBodyFree(loose);
    EXPECT_EQ(cpUserDataCount(), 0u) << "released when the body is freed";

    // An owned body freed from elsewhere releases its data; its object is disarmed.
    run("var owned = new cp.Body(1, 1); owned.setUserData({})");
    // Freed from C++ behind the object's back. `owned` is still a live script object, so its
    // methods must raise an error instead of reaching the freed body.
    cp62::cpBodyFree(cObject<cpBody>("owned"));
    EXPECT_EQ(cpUserDataCount(), 0u);
    EXPECT_EQ(eval("owned.getUserData()"), "<exception: Error: Invalid private object>");

    // An object that stops owning its body (setHandle) leaves the data rooted.
    // (Free calls are counted by address, which a new body may reuse.)
    freeCalls.clear();
    // Calling the `cp.Base` setter on a `cp.Body` with 0 makes the object let go of its body
    // without freeing it. `oh` keeps the number, the script's only way back to the body.
    run("var orphan = new cp.Body(1, 1), oh = orphan.getHandle(); orphan.setUserData({tag: 4});"
        "cp.Base.prototype.setHandle.call(orphan, 0); orphan = null");
    collect();
    EXPECT_EQ(eval("cp.bodyGetUserData(oh).tag"), "4");
    JS::RootedValue oh(cx());
    ASSERT_TRUE(evalValue("oh", &oh));
    // The body is found by its handle, as no object leads to it any more. It has no owner either,
    // so the test frees it below.
    cpBody* orphan = cpHandles::find<cpBody>(oh.toInt32());
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(callsFor(orphan), 0u);
    cp62::cpBodyFree(orphan);
    EXPECT_EQ(cpUserDataCount(), 0u);
}

TEST_P(ChipmunkClassTest, ArbitersGiveTheirBodiesAndShapesInTheirOwnOrder) {
    // Two overlapping circles; the second shape is made without the classes.
    run("var space = new cp.Space(), b1 = new cp.Body(1, 1), b2 = new cp.Body(1, 1);"
        "var c1 = new cp.CircleShape(b1, 1, v0); add(space, b1); add(space, b2); add(space, c1)");
    auto* space = cObject<cpSpace>("space");
    auto* b2 = cObject<cpBody>("b2");
    // The centres are 1.5 apart and the radii add up to 2, so the circles overlap and the step
    // makes an arbiter.
    cp62::cpBodySetPos(b2, cpv(1.5, 0));
    cpShape* c2 = cp62::cpCircleShapeNew(b2, 1, cpvzero);
    cp62::cpSpaceAddShape(space, c2);
    cp62::cpSpaceStep(space, 1.0 / 60);
    cpArbiter* arb = nullptr;
    // The callback captures nothing, as it must to pass as a plain C function pointer, so the
    // arbiter comes back through the user pointer. It keeps the last one it is given; only two
    // shapes touch here, so there is one.
    cp62::cpBodyEachArbiter(
        cObject<cpBody>("b1"), [](cpBody*, cpArbiter* a, void* out) { *static_cast<cpArbiter**>(out) = a; }, &arb);
    ASSERT_NE(arb, nullptr);
    // The arbiter belongs to the space, and its script object only borrows it.
    JS::RootedValue arbiter(cx(), cpb::objectResult(cx(), arb));
    JS::RootedObject global(cx(), host()->mainGlobal());
    ASSERT_TRUE(JS_SetProperty(cx(), global, "arb", arbiter));
    cpBody *bodyA, *bodyB;
    cpShape *shapeA, *shapeB;
    cp62::cpArbiterGetBodies(arb, &bodyA, &bodyB);
    cp62::cpArbiterGetShapes(arb, &shapeA, &shapeB);
    // Chipmunk may put either shape first in an arbiter, so the expected order is read from the
    // arbiter and not from the order of creation.
    const std::string order = cpHandles::idOf(bodyA) == cpHandles::idOf(b2) ? "b2,b1" : "b1,b2";
    disturb();

    EXPECT_EQ(eval("var bodies = arb.getBodies(); Array.isArray(bodies) + ':' + bodies.length"), "true:2");
    // Compared by identity: `b1` and `b2` already have objects, and new ones made for the same
    // bodies would show as '?'.
    EXPECT_EQ(eval("bodies.map(function (b) { return b === b1 ? 'b1' : b === b2 ? 'b2' : '?'; }).join()"), order)
        << "the bodies' own objects";
    EXPECT_EQ(eval("cp.arbiterGetBodies(arb.getHandle()).join()"),
              std::to_string(cpHandles::idOf(bodyA)) + "," + std::to_string(cpHandles::idOf(bodyB)));
    EXPECT_EQ(eval("cp.arbiterGetShapes(arb.getHandle()).join()"),
              std::to_string(cpHandles::idOf(shapeA)) + "," + std::to_string(cpHandles::idOf(shapeB)));
    // `mine` is the shape that has a class object and `other` the one that has none yet, whichever
    // way round the arbiter holds them.
    const bool c1First = shapeA != c2;
    run("var shapes = arb.getShapes(); var mine = shapes[" + std::string(c1First ? "0" : "1") +
        "], other = shapes[" + std::string(c1First ? "1" : "0") + "]");
    // `c2` got its object only in the call above; it must survive and keep its pairing when the
    // heap is disturbed.
    disturb();
    EXPECT_EQ(eval("mine === c1"), "true");
    EXPECT_EQ(eval("Object.getPrototypeOf(other) === cp.Shape.prototype"), "true")
        << "a shape met first here is a plain cp.Shape";
    // `indexOf` compares strictly, so finding `other` shows that the second call returned the
    // object made by the first.
    EXPECT_EQ(eval("arb.getShapes().indexOf(other) >= 0 && arb.getBodies().indexOf(b1) >= 0"), "true")
        << "the same objects again";
    EXPECT_EQ(eval("arb.getBodies(1)"), "<exception: Error: Invalid number of arguments>");

    // A handle that names no arbiter ends the script, raising nothing.
    EXPECT_EQ(eval("cp.arbiterGetBodies('x')"), "<uncatchable>");
    EXPECT_EQ(eval("cp.arbiterGetShapes(b1.getHandle())"), "<uncatchable>");
    EXPECT_EQ(eval("cp.bodyGetUserData(space.getHandle())"), "<uncatchable>");

    // The shape freed: its borrowed object is disarmed.
    cp62::cpShapeFree(c2);
    EXPECT_EQ(eval("other.getHandle()"), "<exception: Error: Invalid private object>");
    // Every global that could hold one of the objects is cleared, the arrays included, as one that
    // was missed would keep its objects from being collected.
    run("space = b1 = b2 = c1 = arb = bodies = shapes = mine = other = null");
    collect();
    EXPECT_EQ(cpHandles::size(), handles);
    EXPECT_EQ(c_pointer_table_size(), wrappers);
}

// The wrapper pattern over each conversion by C type, on rows of this test
// put on the classes' prototypes (the classes' own rows come with their
// methods).
constexpr char kRowSource[] = "rows_test";

// Returning `bool` is the point of this adapter: the conversion follows the C++ type, so scripts
// get true or false here, but 0 or 1 from `getSensor`, which is bound directly.
bool shapeActive(const cpShape* shape) { return cp62::cpShapeActive(shape); }

// The rows join numbers and vectors with `getSpace`, which returns an object or null. `JS_FS_END`
// closes the list; defining the functions reads up to it and would run past the array without it.
struct BodyRows : cpb::Table<jsb::Name{"JSB_cpBody", kRowSource}> {
    static constexpr JSFunctionSpec methods[] = {
        CP_METHOD(getPos, cpBodyGetPos),   CP_METHOD(setPos, cpBodySetPos),
        CP_METHOD(getMass, cpBodyGetMass), CP_METHOD(setMass, cpBodySetMass),
        CP_METHOD(getSpace, cpBodyGetSpace), JS_FS_END,
    };
};
// Covers unsigned values, a box and an object result, and puts a direct binding beside an adapter.
struct ShapeRows : cpb::Table<jsb::Name{"JSB_cpShape", kRowSource}> {
    static constexpr JSFunctionSpec methods[] = {
        CP_METHOD(getSensor, cpShapeGetSensor),
        CP_METHOD(setSensor, cpShapeSetSensor),
        CP_ADAPTER(active, shapeActive),
        CP_METHOD(getCollisionType, cpShapeGetCollisionType),
        CP_METHOD(setCollisionType, cpShapeSetCollisionType),
        CP_METHOD(getLayers, cpShapeGetLayers),
        CP_METHOD(setLayers, cpShapeSetLayers),
        CP_METHOD(getBB, cpShapeGetBB),
        CP_METHOD(getBody, cpShapeGetBody),
        JS_FS_END,
    };
};
// The adders return the member they were given, so they test an object as argument and as result;
// the query can also return null.
struct SpaceRows : cpb::Table<jsb::Name{"JSB_cpSpace", kRowSource}> {
    static constexpr JSFunctionSpec methods[] = {
        CP_METHOD(addBody, cpSpaceAddBody),
        CP_METHOD(addShape, cpSpaceAddShape),
        CP_METHOD(pointQueryFirst, cpSpacePointQueryFirst),
        JS_FS_END,
    };
};

// Rows placed on a prototype are seen by every object of the class, so `body`, `shape` and `space`
// below find them by inheritance.
TEST_P(ChipmunkClassTest, WrappersConvertByCType) {
    for (auto [c, methods] : {std::pair{CPClass::Body, BodyRows::methods}, std::pair{CPClass::Shape, ShapeRows::methods},
                              std::pair{CPClass::Space, SpaceRows::methods}}) {
        // Rooted because defining functions allocates, and a collection during that could move the
        // prototype.
        JS::RootedObject proto(cx(), cpClassRecord(c)->prototype);
        ASSERT_TRUE(JS_DefineFunctions(cx(), proto, methods));
    }
    run("var space = new cp.Space(), body = new cp.Body(2, 1), shape = new cp.CircleShape(body, 1, v0)");
    disturb();
    // The rows run in order on the same three objects, so each starts from what the last one left.
    // -1 wraps to 2^32 - 1 = 4294967295. With the body at (3, 4) and a radius of 1, the box is 2,
    // 3, 4, 5, and a query at (3, 4) hits where one at (30, 4) misses. `active` turns true only
    // once body and shape are in the space.
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        // numbers and vectors
        {"body.getMass()", "2"},
        {"body.setMass('4'); body.getMass()", "4"},
        {"body.setPos({x: 3, y: '4'}); var p = body.getPos(); p.x + ',' + p.y", "3,4"},
        // booleans as 0 and 1; active alone true or false
        {"shape.getSensor()", "0"},
        {"shape.setSensor(1); shape.getSensor() + ':' + shape.active()", "1:false"},
        {"shape.setSensor('x')", "<exception: Error: Error processing arguments>"},
        {"shape.setSensor(0); shape.getSensor()", "0"},
        // unsigned numbers
        {"shape.setCollisionType(-1); shape.getCollisionType()", "4294967295"},
        {"shape.setLayers(2147483648); shape.getLayers()", "2147483648"},
        // objects: the paired object, a borrowed one of the base class, or null
        {"body.getSpace()", "null"},
        {"space.addBody(body) === body && body.getSpace() === space && body.getSpace() === space", "true"},
        {"space.addShape(shape) === shape && shape.getBody() === body && shape.active()", "true"},
        {"var bb = shape.getBB(); [bb.l, bb.b, bb.r, bb.t].join()", "2,3,4,5"},
        {"space.pointQueryFirst({x: 3, y: 4}, 0xffffffff, 0) === shape", "true"},
        {"space.pointQueryFirst({x: 30, y: 4}, 0xffffffff, 0)", "null"},
        // counts, `this` and arguments
        {"body.getMass(1)", "<exception: Error: Invalid number of arguments>"},
        {"body.setPos()", "<exception: Error: Invalid number of arguments>"},
        {"cp.Body.prototype.getMass.call({})", "<exception: Error: Invalid private object>"},
        {"cp.Body.prototype.getMass.call(shape)", "<exception: Error: Invalid private object>"},
        {"cp.Body.prototype.getMass.call(cp.Body.prototype)", "<exception: Error: Invalid private object>"},
        {"body.setPos(null)", "<exception: Error: Not a valid JS object>"},
        {"space.pointQueryFirst({x: 0, y: 0}, NaN, 0)", "<exception: Error: Error processing arguments>"},
        {"space.addBody(shape)", "<exception: Error: Error converting jsval to object>"},
        // a precondition Chipmunk would stop the process on
        {"body.setMass(0)", "<exception: Error: Error processing arguments>"},
        {"space.addBody(body)", "<exception: Error: Error processing arguments>"},
        // `this` freed by a later argument's conversion
        {"var doomed = new cp.Body(1, 1); doomed.setPos({get x() { free(doomed); return 0; }, y: 0})",
         "<exception: Error: Invalid private object>"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(eval(c.expression), c.result) << c.expression;
        std::string logged = testing::internal::GetCapturedStdout();
        // Rows that raise must also log, under the source name given to the tables. The other rows
        // may print what they like.
        if (std::string(c.result).starts_with("<exception")) {
            EXPECT_NE(logged.find("File rows_test: Line: "), std::string::npos) << c.expression << "\n" << logged;
        }
    }
    // The mass of 4 comes from `setMass('4')` near the top; the refused `setMass(0)` came after it
    // and must have left no trace.
    EXPECT_EQ(eval("body.getMass()"), "4") << "refused calls change nothing";
    // `doomed` is a global too, made by the last row. Its body is freed already, but its object
    // must go as well for the wrapper count to match.
    run("space = body = shape = doomed = null");
    collect();
    EXPECT_EQ(cpHandles::size(), handles);
    EXPECT_EQ(c_pointer_table_size(), wrappers);
}

// Data of a body that outlives the runtime goes with the runtime.
TEST_F(HostTest, UserDataGoesWithTheRuntime) {
    launch();
    // A body made through handles: nothing frees it but the script.
    const std::string h = eval("var ground = cp.bodyNewStatic(); cp.bodySetUserData(ground, {}); ground");
    cpBody* ground = cpHandles::find<cpBody>(std::stoi(h));
    ASSERT_NE(ground, nullptr) << h;
    EXPECT_EQ(cpUserDataCount(), 1u);
    // The body stays allocated through the shutdown, but the data is a script object and can't
    // outlive its runtime, so its entry has to go now.
    host()->shutdownRuntime();
    EXPECT_EQ(cpUserDataCount(), 0u);
    // Registration is set up again before the second launch, so that the new runtime has the `cp`
    // functions the next script calls.
    host()->initRegistration();
    ASSERT_TRUE(app->launch());
    // The handle from the first runtime still names the same body, which now answers null rather
    // than an object of a runtime that is gone.
    EXPECT_EQ(eval("cp.bodyGetUserData(" + h + ")"), "null");
    cp62::cpBodyFree(ground);
}

}  // namespace
