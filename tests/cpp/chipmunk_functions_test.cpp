// The flat cp functions beside what the cp.Space methods keep for scripts,
// under each GC mode: a removal or a free through a handle lets go of the
// members' JS objects, handler records and post-step functions that a
// method kept; the family's failures are logged from its own source with the
// native's name.

#include <string>

#include "bridge/c_pointer_table.h"
#include "chipmunk/chipmunk_handles.h"
#include "chipmunk/function_natives.h"
#include "chipmunk/space_natives.h"
#include "chipmunk_test_fixture.h"

namespace {

class ChipmunkFunctionsFixture : public ChipmunkScriptFixture {
protected:
    void SetUp() override {
        ChipmunkScriptFixture::SetUp();
        JS::RootedObject global(cx(), host()->mainGlobal());
        wrappers = c_pointer_table_size();
    }

    // "members/handlers/postSteps" of the spaces' tables.
    static std::string tables() {
        CPSpaceTables t = cpSpaceTables();
        return std::to_string(t.memberRoots) + "/" + std::to_string(t.handlers) + "/" + std::to_string(t.postSteps);
    }

    std::size_t wrappers = 0;
};

using ChipmunkFunctionsTest = UnderEachGcMode<ChipmunkFunctionsFixture>;
INSTANTIATE_TEST_SUITE_P(GcModes, ChipmunkFunctionsTest, allGcModes(), gcModeName);

TEST_P(ChipmunkFunctionsTest, RemovalsThroughHandlesLetGoOfWhatTheMethodsKept) {
    // [remove, the method that added the member, what is added]
    run("var space = new cp.Space(), h = space.getHandle(), ground = new cp.Body(Infinity, Infinity);"
        "var rows = ["
        "  ['spaceRemoveBody', 'addBody', function () { return new cp.Body(1, 1); }],"
        "  ['spaceRemoveShape', 'addShape', function () {"
        "     return new cp.CircleShape(space.addBody(new cp.Body(1, 1)), 1, {x: 0, y: 0}); }],"
        "  ['spaceRemoveStaticShape', 'addStaticShape', function () {"
        "     return new cp.SegmentShape(ground, {x: 0, y: 0}, {x: 1, y: 0}, 1); }],"
        "  ['spaceRemoveConstraint', 'addConstraint', function () {"
        "     return new cp.PivotJoint(new cp.Body(1, 1), new cp.Body(1, 1), {x: 0, y: 0}); }]];"
        "var handles = rows.map(function (row) { return space[row[1]](row[2]()).getHandle(); })");
    EXPECT_EQ(tables(), "5/0/0");
    collect();
    EXPECT_EQ(eval("handles.map(alive).join()"), "true,true,true,true");
    EXPECT_EQ(eval("rows.map(function (row, i) { return String(cp[row[0]](h, handles[i])); }).join()"),
              "undefined,undefined,undefined,undefined");
    // The shape's body, added by its own row, is still in the space.
    EXPECT_EQ(tables(), "1/0/0");
    collect();
    EXPECT_EQ(eval("handles.map(alive).join()"), "false,false,false,false");
}

TEST_P(ChipmunkFunctionsTest, FreeingASpaceThroughItsHandleLeavesNothingOfTheScripts) {
    // A space made through handles, reached by a borrowed cp.Space object
    // whose methods keep a member, a handler and a post-step function.
    run("var h = cp.spaceNew(), loose = cp.bodyNew(1, 1), probe = new cp.Body(1, 1);"
        "cp.spaceAddBody(h, probe.getHandle());"
        "var space = probe.getSpace(), member = space.addBody(new cp.Body(1, 1)).getHandle();"
        "cp.spaceRemoveBody(h, probe.getHandle());"
        "space.addCollisionHandler(1, 2, function () {}, null, null, function () {});"
        "cp.spaceAddCollisionHandler(h, 3, 4, null, null, null, function () {});"
        "space.addPostStepCallback(function () { throw new Error('never runs'); });"
        "cp.spaceAddBody(h, loose)");
    EXPECT_EQ(tables(), "1/2/1");
    EXPECT_EQ(eval("cp.spaceFree(h)"), "undefined");
    EXPECT_EQ(tables(), "0/0/0");
    EXPECT_EQ(eval("alive(h) + ':' + cp.bodyGetSpace(loose) + ':' + cp.bodyGetSpace(member)"), "false:0:0");
    expectFailure("space.getIterations()", "Invalid private object", "JSB_cpSpace_getIterations");
    run("space = null");
    collect();
    // The member's object is collected with the body it owned; the body
    // made through its handle lives on.
    EXPECT_EQ(eval("alive(member) + ':' + alive(loose)"), "false:true");
    run("cp.bodyFree(loose)");
}

TEST_P(ChipmunkFunctionsTest, AStepThroughAHandleFailsWithTheFirstExceptionOfItsCallbacks) {
    run("var space = cp.spaceNew(), ground = cp.spaceGetStaticBody(space), calls = 0;"
        "cp.spaceAddStaticShape(space, cp.segmentShapeNew(ground, {x: -9, y: 0}, {x: 9, y: 0}, 1));"
        "[-4, 4].forEach(function (x) {"
        "  cp.spaceAddShape(space, cp.circleShapeNew(cp.spaceAddBody(space, cp.bodyNew(1, 1)), 2, {x: x, y: 1}));"
        "});"
        "cp.spaceAddCollisionHandler(space, 0, 0, function () { gc(); throw new Error('begin ' + ++calls); },"
        "                            null, null, null)");
    // Both contacts begin: the second call still runs, the first error is the step's.
    EXPECT_EQ(eval("try { cp.spaceStep(space, 1 / 60); 'no error' } catch (e) { e.message + ':' + calls }"),
              "begin 1:2");
    EXPECT_EQ(eval("cp.spaceStep(space, 1 / 60); calls"), "2");
    run("cp.spaceFree(space)");
    EXPECT_EQ(tables(), "0/0/0");
}

TEST_F(ChipmunkFunctionsFixture, FailuresAreLoggedWithTheNativesNameFromTheFamilysSource) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(eval("try { cp.vperp(); } catch (e) { e.message }"), "Invalid number of arguments");
    EXPECT_EQ(eval("try { cp.spacePointQueryFirst(0, {}, 1, 1); } catch (e) { e.message }"),
              "Error processing arguments");
    std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_NE(logged.find("jsb: ERROR: File ..\\manual\\chipmunk\\js_bindings_chipmunk_functions: Line: "),
              std::string::npos)
        << logged;
    EXPECT_NE(logged.find(", Function: JSB_cpvperp\nInvalid number of arguments\n"), std::string::npos) << logged;
    EXPECT_NE(logged.find(", Function: JSB_cpSpacePointQueryFirst\nError processing arguments\n"), std::string::npos)
        << logged;
    EXPECT_EQ(cpFlatFunctionCount(), 273u);
}

}  // namespace
