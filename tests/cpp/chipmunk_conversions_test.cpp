// Chipmunk objects and values crossing to scripts: handles, the wrappers'
// table, vectors, boxes and vertex lists. Each table runs once per GC mode.

#include <cmath>
#include <string>
#include <vector>

#include "bridge/c_pointer_table.h"
#include "chipmunk/chipmunk62.h"
#include "chipmunk/conversions.h"
#include "conversion_test_fixture.h"

namespace {

// Counts the wrappers finalized; a test sets it to 0 just before the collection it measures. Its
// address also serves the handle test as a pointer that is neither null nor a Chipmunk object.
int finalized = 0;
// Drops the wrapper's table entry along with its proxy, so lookups do not go on giving a dead
// object. The Chipmunk object is left alone: the fixture owns it, and other wrappers may still
// point to it.
void finalizeWrapper(JS::GCContext*, JSObject* obj) {
    c_pointer_table_remove(obj);
    free_c_pointer_proxy(obj);
    ++finalized;
}
// The hooks are given by position; the seventh is the finalizer.
const JSClassOps wrapperOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, finalizeWrapper};
const JSClass wrapperClass = {"Wrapper", kCPointerClassFlags, &wrapperOps};

// Owns the Chipmunk objects that body() and circle() make, so tests need not free them, and offers
// the steps for wrapping a pointer, finding the wrapper again by its global name and collecting
// it.
class ChipmunkConversionFixture : public ValueConversionTest {
protected:
    void TearDown() override {
        // Wrappers die with the runtime; the Chipmunk objects after them.
        ValueConversionTest::TearDown();
        // Shapes go before the bodies they were made on. An object that a test frees itself must
        // not be in these vectors, or it would be freed twice.
        for (cpShape* s : shapes) cp62::cpShapeFree(s);
        for (cpBody* b : bodies) cp62::cpBodyFree(b);
        if (space) cp62::cpSpaceFree(space);
    }

    cpBody* body() { return bodies.emplace_back(cp62::cpBodyNew(1, 1)); }
    cpShape* circle(cpBody* b) { return shapes.emplace_back(cp62::cpCircleShapeNew(b, 1, cpvzero)); }

    // The value of `expression` as a conversion's input (see input()).
    JS::Value in(const std::string& expression) {
        // The root ends with this call, so callers put the result into a RootedValue of their own
        // at once.
        JS::RootedValue v(cx());
        input(expression, &v);
        return v;
    }

    // A new wrapper of `pointer` entered in the table, bound to `name`. It has
    // a prototype of its own, as a class's objects do (and as youngCopy
    // leaves bound objects alone).
    JSObject* wrap(void* pointer, const char* name) {
        JS::RootedObject proto(cx(), JS_NewPlainObject(cx()));
        JS::RootedObject obj(cx(), JS_NewObjectWithGivenProto(cx(), &wrapperClass, proto));
        set_c_pointer_proxy(obj, pointer, 1);
        c_pointer_table_add(obj, pointer);
        JS::RootedObject global(cx(), host()->mainGlobal());
        JS::RootedValue v(cx(), JS::ObjectValue(*obj));
        // Once the roots here are gone, this global property keeps the wrapper alive; a test lets
        // go of it by setting the global to undefined. The returned pointer is raw, so after a
        // collection named() has to be used instead.
        EXPECT_TRUE(JS_SetProperty(cx(), global, name, v));
        return obj;
    }

    // The object a global names now (it may have moved).
    JSObject* named(const char* name) {
        JS::RootedValue v(cx());
        EXPECT_TRUE(evalValue(name, &v)) << name;
        // Null when the global holds no object. The pointer is raw and good only until the next
        // collection.
        return v.isObject() ? &v.toObject() : nullptr;
    }

    // Collects what scripts no longer hold, moving the rest.
    void collect() {
        // Schedules every zone, which has to happen before the call below. That call finishes the
        // collection before it returns, so finalized can be read straight after.
        JS::PrepareForFullGC(cx());
        JS::NonIncrementalGC(cx(), JS::GCOptions::Shrink, JS::GCReason::API);
    }

    std::vector<cpBody*> bodies;
    std::vector<cpShape*> shapes;
    // Null unless the test makes a space, which TearDown then frees last.
    cpSpace* space = nullptr;
};

using ChipmunkConversionTest = UnderEachGcMode<ChipmunkConversionFixture>;
INSTANTIATE_TEST_SUITE_P(GcModes, ChipmunkConversionTest, allGcModes(), gcModeName);

TEST_P(ChipmunkConversionTest, HandlesAreIdsOfLiveObjectsOfTheirKind) {
    space = cp62::cpSpaceNew();
    cpBody* b = body();
    cpShape* s = circle(b);
    // Made directly rather than with body(), because it is freed here and TearDown would free it
    // again. Its id has to be read before the free.
    cpBody* freed = cp62::cpBodyNew(1, 1);
    int32_t stale = cpHandles::idOf(freed);
    cp62::cpBodyFree(freed);

    JS::RootedValue handle(cx(), opaque_to_jsval(cx(), b));
    ASSERT_TRUE(handle.isInt32());
    EXPECT_GT(handle.toInt32(), 0);
    EXPECT_EQ(opaque_to_jsval(cx(), nullptr).toInt32(), 0);
    EXPECT_EQ(opaque_to_jsval(cx(), s).toInt32(), cpHandles::idOf(s));
    // The space's own static body, which no cpBodyNew call here made, has an id too.
    EXPECT_EQ(opaque_to_jsval(cx(), cp62::cpSpaceGetStaticBody(space)).toInt32(),
              cpHandles::idOf(cp62::cpSpaceGetStaticBody(space)));

    const std::string bodyId = std::to_string(handle.toInt32());
    const std::string shapeId = std::to_string(cpHandles::idOf(s));
    // Inputs are turned into numbers and cut to integers: if the body's id were 5, both '5' and
    // 5.7 would name it. Null counts as 0 and succeeds with a null pointer, while undefined
    // becomes NaN and is refused. A shape's id, a freed body's id and the low bits of the body's
    // address are refused as well, since only the id of a live body will do.
    const struct {
        std::string expression;
        bool ok;
        const void* pointer;
    } cases[] = {
        {bodyId, true, b},
        {"'" + bodyId + "'", true, b},
        {bodyId + ".7", true, b},
        {"0", true, nullptr},
        {"null", true, nullptr},
        {shapeId, false, nullptr},
        {std::to_string(stale), false, nullptr},
        {std::to_string(reinterpret_cast<uintptr_t>(b) & 0x7fffffff), false, nullptr},
        {"-" + bodyId, false, nullptr},
        {"2147483647", false, nullptr},
        {"1e12", false, nullptr},
        {"NaN", false, nullptr},
        {"undefined", false, nullptr},
        {"({})", false, nullptr},
    };
    for (const auto& c : cases) {
        JS::RootedValue v(cx(), in(c.expression));
        // Starts at an address that is neither null nor the body, so the check below can tell an
        // output left untouched by a refusal from one set to null. It is only compared, not
        // dereferenced.
        cpBody* out = reinterpret_cast<cpBody*>(&finalized);
        EXPECT_EQ(jsval_to_opaque(cx(), v, &out), c.ok) << c.expression;
        EXPECT_EQ(out, c.ok ? c.pointer : reinterpret_cast<cpBody*>(&finalized)) << c.expression;
        // A refused handle leaves no exception pending, so reporting the failure falls to the
        // caller.
        EXPECT_EQ(takeException(), "") << c.expression;
    }
    // The untyped form takes any live object, a shape as well as a body.
    JS::RootedValue v(cx(), in(shapeId));
    void* any = nullptr;
    EXPECT_TRUE(jsval_to_opaque(cx(), v, &any));
    EXPECT_EQ(any, s);
    cpShape* asShape = nullptr;
    EXPECT_TRUE(jsval_to_opaque(cx(), v, &asShape));
    EXPECT_EQ(asShape, s);
    // A shape's id is live but names no constraint, so the typed form refuses it.
    cpConstraint* asJoint = nullptr;
    EXPECT_FALSE(jsval_to_opaque(cx(), v, &asJoint));
}

// Several wrappers of one pointer: the newest is found; when it goes the
// older one is found again.
TEST_P(ChipmunkConversionTest, TableFindsTheNewestWrapperFirst) {
    cpBody* b = body();
    EXPECT_EQ(c_pointer_table_find(b), nullptr);
    wrap(b, "older");
    disturb();
    EXPECT_EQ(c_pointer_table_find(b), named("older"));
    wrap(b, "newer");
    disturb();
    EXPECT_EQ(c_pointer_table_find(b), named("newer")) << "the newer first";
    // Takes away the global's hold on the newer wrapper. The trailing 0 makes the script's result
    // a fixed value to check.
    EXPECT_EQ(with(JS::UndefinedHandleValue, "newer = undefined, 0"), "0");
    finalized = 0;
    collect();
    // Exactly one: the older wrapper is still held by its own global.
    EXPECT_EQ(finalized, 1);
    EXPECT_EQ(c_pointer_table_find(b), named("older")) << "the older again once the newer is gone";
    // Re-added after its last wrapper went: a fresh object is found.
    EXPECT_EQ(with(JS::UndefinedHandleValue, "older = undefined, 0"), "0");
    collect();
    EXPECT_EQ(c_pointer_table_find(b), nullptr);
    // With no wrapper left in the table, the conversion makes one and enters it, which the lookup
    // below confirms. The root keeps it alive and follows it if it moves.
    JS::RootedValue made(cx(), c_class_to_jsval(cx(), b, nullptr, &wrapperClass));
    ASSERT_TRUE(made.isObject());
    disturb();
    EXPECT_EQ(c_pointer_table_find(b), &made.toObject());
    JS::RootedValue again(cx(), c_class_to_jsval(cx(), b, nullptr, &wrapperClass));
    EXPECT_EQ(&again.toObject(), &made.toObject()) << "one object per pointer";

    // The null pointer is a key like any other; no Chipmunk object wraps it.
    wrap(nullptr, "nothing");
    disturb();
    EXPECT_EQ(c_pointer_table_find(nullptr), named("nothing"));
    EXPECT_TRUE(c_class_to_jsval(cx(), nullptr, nullptr, &wrapperClass).isNull());
    // The address of a local variable was never given a handle, so no wrapper is made for it.
    int unknown = 0;
    EXPECT_TRUE(c_class_to_jsval(cx(), &unknown, nullptr, &wrapperClass).isNull()) << "a pointer without a handle";
}

// A conversion asks for a kind; a freed object's wrappers convert no more.
TEST_P(ChipmunkConversionTest, WrappersOfTheWrongKindOrOfFreedObjectsAreRefused) {
    cpBody* b = body();
    cpShape* s = circle(b);
    wrap(b, "b");
    wrap(s, "s");
    disturb();
    const struct {
        const char* expression;
        bool asBody, asShape;
    } cases[] = {
        {"b", true, false}, {"s", false, true}, {"({})", false, false}, {"null", false, false}, {"7", false, false},
    };
    // Results are gathered while stdout is captured and compared after the capture ends, so that
    // GoogleTest's own failure messages are not swallowed.
    std::vector<std::string> seen;
    testing::internal::CaptureStdout();
    for (const auto& c : cases) {
        JS::RootedValue v(cx(), in(c.expression));
        cpBody* asBody = nullptr;
        cpShape* asShape = nullptr;
        bool body = jsval_to_c_class(cx(), v, &asBody);
        // Taken between the two conversions so that each error is credited to its own call. For
        // the wrapper b the row reads "1/0Error converting jsval to object".
        std::string bodyError = takeException();
        bool shape = jsval_to_c_class(cx(), v, &asShape);
        seen.push_back(std::to_string(body) + bodyError + "/" + std::to_string(shape) + takeException());
    }
    // The shape freed: its wrapper stays but reaches nothing, and leaves the table.
    shapes.clear();
    // The fixture's list was emptied first, so TearDown does not free this shape again. From here
    // on s is only a key to look up, not an object to read.
    cp62::cpShapeFree(s);
    bool left = c_pointer_table_find(s) == nullptr;
    JS::RootedValue v(cx(), in("s"));
    cpShape* asShape = nullptr;
    bool freed = jsval_to_c_class(cx(), v, &asShape);
    std::string freedError = takeException();
    std::string log = testing::internal::GetCapturedStdout();
    const std::string refused = "0Error converting jsval to object";
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], (cases[i].asBody ? std::string("1") : refused) + "/" +
                               (cases[i].asShape ? std::string("1") : refused))
            << cases[i].expression;
    EXPECT_TRUE(left);
    EXPECT_FALSE(freed);
    EXPECT_EQ(freedError, "Error converting jsval to object");
    EXPECT_NE(log.find("Function: jsval_to_c_class"), std::string::npos) << log;
    // The global s still holds the wrapper of the freed shape, so this collection has to carry it
    // along. When it is finalized later, it has already left the table.
    collect();
}

TEST_P(ChipmunkConversionTest, Vectors) {
    // A missing property reads as undefined and becomes NaN without an error. Numbers and strings
    // are accepted as objects that lack x and y, but null and undefined are refused. An exception
    // thrown by a getter or by valueOf reaches the caller unchanged.
    const struct {
        const char* expression;
        bool ok;
        double x, y;
        const char* error;
    } cases[] = {
        {"({x: 1, y: 2})", true, 1, 2, ""},
        {"({x: '3', y: 4})", true, 3, 4, ""},
        {"({})", true, NAN, NAN, ""},
        {"5", true, NAN, NAN, ""},
        {"'xy'", true, NAN, NAN, ""},
        {"null", false, 0, 0, "Not a valid JS object"},
        {"undefined", false, 0, 0, "Not a valid JS object"},
        {"({x: {valueOf: function () { throw new Error('no x'); }}, y: 1})", false, 0, 0, "no x"},
        {"({get x() { throw new Error('no getter'); }})", false, 0, 0, "no getter"},
    };
    testing::internal::CaptureStdout();
    for (const auto& c : cases) {
        JS::RootedValue v(cx(), in(c.expression));
        // A failed conversion must leave both fields at -7, even when only x was at fault.
        cpVect out{-7, -7};
        EXPECT_EQ(jsval_to_cpVect(cx(), v, &out), c.ok) << c.expression;
        EXPECT_EQ(takeException(), c.error) << c.expression;
        double x = c.ok ? c.x : -7, y = c.ok ? c.y : -7;
        // NaN is not equal to itself, so it needs a test of its own.
        EXPECT_TRUE(std::isnan(x) ? std::isnan(out.x) : out.x == x) << c.expression;
        EXPECT_TRUE(std::isnan(y) ? std::isnan(out.y) : out.y == y) << c.expression;
    }
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("js_bindings_chipmunk_manual"), std::string::npos) << log;
    EXPECT_NE(log.find("Function: jsval_to_cpVect"), std::string::npos) << log;

    JS::RootedValue made(cx(), cpVect_to_jsval(cx(), cpv(1.5, -2)));
    EXPECT_EQ(with(made, "Object.keys(r).join() + ':' + r.x + ',' + r.y"), "x,y:1.5,-2");
    // The property cannot be deleted; outside strict mode the attempt fails quietly and the value
    // is still there.
    EXPECT_EQ(with(made, "delete r.x, r.x"), "1.5") << "permanent";
    // Four different values show that no two sides are swapped and that the keys come in the order
    // l, b, r, t.
    JS::RootedValue box(cx(), cpBB_to_jsval(cx(), cpBBNew(0, 1, 2, 3)));
    EXPECT_EQ(with(box, "Object.keys(r).map(function (k) { return k + r[k]; }).join()"), "l0,b1,r2,t3");
}

TEST_P(ChipmunkConversionTest, Boxes) {
    const struct {
        const char* expression;
        bool ok;
        // Only t varies between the rows that succeed; their r is 10 throughout.
        double t;
        const char* error;
    } cases[] = {
        {"({l: 0, b: 0, r: 10, t: 10})", true, 10, ""},
        {"({l: 0, b: 0, r: 10})", true, NAN, ""},
        {"({l: 0, b: 0, r: 10, t: '4'})", true, 4, ""},
        {"null", false, 0, "Not a valid JS object"},
        {"({get l() { throw 1; }})", false, 0, "1"},
        {"({l: 0, b: 0, r: 10, t: {valueOf: function () { throw 2; }}})", false, 0, "2"},
    };
    testing::internal::CaptureStdout();
    for (const auto& c : cases) {
        JS::RootedValue v(cx(), in(c.expression));
        cpBB out{-1, -1, -1, -1};
        EXPECT_EQ(jsval_to_cpBB(cx(), v, &out), c.ok) << c.expression;
        EXPECT_EQ(takeException(), c.error) << c.expression;
        if (c.ok) {
            EXPECT_EQ(out.r, 10) << c.expression;
            EXPECT_TRUE(std::isnan(c.t) ? std::isnan(out.t) : out.t == c.t) << c.expression;
        } else {
            // Even when t, the last side, fails to convert, l must not have been written.
            EXPECT_EQ(out.l, -1) << c.expression;
        }
    }
    std::string log = testing::internal::GetCapturedStdout();
    // The throwing rows fail at different steps, one reading a property and the other converting a
    // value to a number; both messages must appear in the log.
    EXPECT_NE(log.find("Error obtaining point properties"), std::string::npos) << log;
    EXPECT_NE(log.find("Error converting value to numbers"), std::string::npos) << log;
}

TEST_P(ChipmunkConversionTest, VertexLists) {
    // Coordinates come as a flat list, so six numbers make three vertices and an odd count is
    // refused. Text and holes become NaN. The length 16777218 is even, so that row is refused for
    // its size, not for an odd count.
    const struct {
        const char* expression;
        bool ok;
        std::vector<cpVect> verts;
        const char* error;
    } cases[] = {
        {"[0, 0, 10, 0, 10, 10]", true, {{0, 0}, {10, 0}, {10, 10}}, ""},
        {"[]", true, {}, ""},
        {"['a', 1]", true, {{NAN, 1}}, ""},
        {"[, 1]", true, {{NAN, 1}}, ""},
        {"[1, 2, 3]", false, {}, "Array lenght should be even"},
        {"({length: 2})", false, {}, "Object must be an array"},
        {"null", false, {}, "Object must be an array"},
        {"5", false, {}, "Object must be an array"},
        {"[1, {valueOf: function () { throw new Error('bad'); }}]", false, {}, "bad"},
        {"(function () { var a = []; a.length = 16777218; return a; })()", false, {}, "Object must be an array"},
    };
    testing::internal::CaptureStdout();
    for (const auto& c : cases) {
        JS::RootedValue v(cx(), in(c.expression));
        // Starts with one vertex: success must replace it rather than append, so [] leaves the
        // list empty, and failure must keep it.
        std::vector<cpVect> out{{-1, -1}};
        EXPECT_EQ(jsval_to_array_of_cpvect(cx(), v, &out), c.ok) << c.expression;
        EXPECT_EQ(takeException(), c.error) << c.expression;
        const std::vector<cpVect>& expected = c.ok ? c.verts : std::vector<cpVect>{{-1, -1}};
        // Stops the test on a mismatch, since the loop below indexes both lists by the same count.
        ASSERT_EQ(out.size(), expected.size()) << c.expression;
        for (std::size_t i = 0; i < out.size(); ++i) {
            // Only x is tested for NaN because no row expects it in y.
            EXPECT_TRUE(std::isnan(expected[i].x) ? std::isnan(out[i].x) : out[i].x == expected[i].x) << c.expression;
            EXPECT_EQ(out[i].y, expected[i].y) << c.expression;
        }
    }
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Error converting value to nsobject"), std::string::npos) << log;
}

// The cp namespace is made anew by every runtime.
TEST_F(HostTest, CpIsFreshAfterARestart) {
    launch();
    // Having hasOwnProperty as its own property shows that the prototype of cp is Object.prototype
    // itself.
    EXPECT_EQ(eval("typeof cp + ':' + Object.getPrototypeOf(cp).hasOwnProperty('hasOwnProperty')"), "object:true");
    // Marks this cp object; if the mark were still there after the restart, the object would have
    // been carried over.
    eval("cp.left = 1; var firstCp = cp");
    host()->shutdownRuntime();
    // Registration is set up again before the second launch, as the old runtime is gone.
    host()->initRegistration();
    ASSERT_TRUE(app->launch());
    EXPECT_EQ(eval("typeof cp + ':' + typeof cp.left"), "object:undefined");
}

}  // namespace
