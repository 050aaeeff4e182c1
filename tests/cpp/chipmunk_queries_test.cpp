// A space's walks and queries against objects that scripts cannot make
// yet (made without JS objects, shapes with layers and groups), with every
// object moved by a compacting collection inside each script function.

#include <cstdio>
#include <string>
#include <vector>

#include "bridge/c_pointer_table.h"
#include "chipmunk/chipmunk62.h"
#include "chipmunk_test_fixture.h"

namespace {

class ChipmunkQueryTest : public ChipmunkScriptFixture {
protected:
    void SetUp() override {
        ChipmunkScriptFixture::SetUp();
        // A space with one body of its own; `each` and `query` give the
        // names of what a walk or a query reported, and compact the heap
        // (when the mode says) at each report.
        ASSERT_EQ(eval("var v0 = {x: 0, y: 0}, ALL = 0xffffffff, space = new cp.Space();"
                       "var body = space.addBody(new cp.Body(1, 1)); var names = new Map();"
                       "function named(o, name) { names.set(o, name); return o; }"
                       "function report(out) {"
                       "  return function (o) { if (move) shrinkingGC(); out.push(names.get(o) || '?'); };"
                       "}"
                       "function each(walk) { var out = []; walk(report(out)); return out.sort().join(); }"
                       "var move = " +
                       std::string(gcMode == GcMode::Shrink ? "true" : "false") + "; 1"),
                  "1");
        space = cObject<cpSpace>("space");
        ASSERT_NE(space, nullptr);
    }
    void TearDown() override {
        for (cpShape* shape : shapes) cp62::cpShapeFree(shape);
        for (cpBody* body : bodies) cp62::cpBodyFree(body);
        ChipmunkScriptFixture::TearDown();
    }

    cpSpace* space = nullptr;
    // Made here, without JS objects.
    std::vector<cpBody*> bodies;
    std::vector<cpShape*> shapes;
};

using ChipmunkQueryGcTest = UnderEachGcMode<ChipmunkQueryTest>;
INSTANTIATE_TEST_SUITE_P(GcModes, ChipmunkQueryGcTest, allGcModes(), gcModeName);

TEST_P(ChipmunkQueryGcTest, ObjectsWithoutJSObjectsAreSkipped) {
    ASSERT_EQ(eval("named(body, 'body'); named(space.addShape(new cp.CircleShape(body, 1, v0)), 'circle');"
                   "named(space.addConstraint(new cp.PivotJoint(body, space.addBody(named(new cp.Body(1, 1), 'b2')),"
                   "                                            v0)), 'joint'); 1"),
              "1");
    // The same kinds of objects, made as the functions on handles make them.
    cpBody* bare = cp62::cpBodyNew(1, 1);
    bodies.push_back(bare);
    cp62::cpBodySetPos(bare, {20, 0});
    cpShape* bareShape = cp62::cpCircleShapeNew(bare, 1, {0, 0});
    shapes.push_back(bareShape);
    cp62::clearRefusal();
    cp62::cpSpaceAddBody(space, bare);
    cp62::cpSpaceAddShape(space, bareShape);
    ASSERT_EQ(cp62::takeRefusal(), nullptr);
    disturb();
    const struct {
        const char* expression;
        const char* reported;
    } cases[] = {
        {"each(function (f) { space.eachBody(f); })", "b2,body"},
        {"each(function (f) { space.eachShape(f); })", "circle"},
        {"each(function (f) { space.eachConstraint(f); })", "joint"},
        {"each(function (f) { body.eachShape(f); })", "circle"},
        {"each(function (f) { space.bbQuery({l: -50, b: -50, r: 50, t: 50}, ALL, 0, f); })", "circle"},
        {"each(function (f) { space.pointQuery({x: 20, y: 0}, ALL, 0, f); })", ""},
        {"each(function (f) { space.segmentQuery({x: -30, y: 0}, {x: 30, y: 0}, ALL, 0, f); })", "circle"},
        {"each(function (f) { space.nearestPointQuery({x: 10, y: 0}, 100, ALL, 0, f); })", "circle"},
        // A first hit on such a shape still gives its record.
        {"space.segmentQueryFirst({x: 30, y: 0}, {x: 15, y: 0}, ALL, 0) !== null", "true"},
    };
    for (const auto& c : cases) EXPECT_EQ(eval(c.expression), c.reported) << c.expression;
}

TEST_P(ChipmunkQueryGcTest, LayersAndGroupFilterEveryQuery) {
    // Three circles over the origin: a in layer 1, b in layer 2, c in both
    // and in group 7.
    ASSERT_EQ(eval("['a', 'b', 'c'].forEach(function (n) {"
                   "  this[n] = named(space.addShape(new cp.CircleShape(body, 1, v0)), n);"
                   "}, this); 1"),
              "1");
    const struct {
        const char* name;
        cp62::cpLayers layers;
        uint32_t group;
    } shapeRows[] = {{"a", 1, 0}, {"b", 2, 0}, {"c", 3, 7}};
    for (const auto& r : shapeRows) {
        cpShape* shape = cObject<cpShape>(r.name);
        ASSERT_NE(shape, nullptr);
        cp62::cpShapeSetLayers(shape, r.layers);
        cp62::cpShapeSetGroup(shape, cp62::cpGroup(r.group));
    }
    disturb();
    // A query's layers and group: the shapes it reports.
    const struct {
        const char* layersAndGroup;
        const char* reported;
    } cases[] = {
        {"ALL, 0", "a,b,c"}, {"1, 0", "a,c"}, {"2, 0", "b,c"}, {"4, 0", ""},
        {"ALL, 7", "a,b"},   {"1, 7", "a"},   {"3, 8", "a,b,c"},
    };
    const char* queries[] = {
        "space.pointQuery(v0, %s, f)",
        "space.bbQuery({l: -1, b: -1, r: 1, t: 1}, %s, f)",
        "space.nearestPointQuery({x: 0, y: 3}, 5, %s, f)",
        "space.segmentQuery({x: -5, y: 0}, {x: 5, y: 0}, %s, f)",
    };
    for (const char* query : queries)
        for (const auto& c : cases) {
            char call[200];
            std::snprintf(call, sizeof call, query, c.layersAndGroup);
            std::string expression = std::string("each(function (f) { ") + call + "; })";
            EXPECT_EQ(eval(expression), c.reported) << expression;
        }
    // The first hits: one of those reported, or none.
    for (const auto& c : cases) {
        const std::string args = c.layersAndGroup;
        bool none = std::string(c.reported).empty();
        std::string first = "names.get(space.pointQueryFirst(v0, " + args + ")) || 'none'";
        std::string found = eval(first);
        EXPECT_TRUE(none ? found == "none" : std::string(c.reported).find(found) != std::string::npos)
            << first << " gave " << found;
        EXPECT_EQ(eval("space.segmentQueryFirst({x: -5, y: 0}, {x: 5, y: 0}, " + args + ") === null"),
                  none ? "true" : "false")
            << args;
        EXPECT_EQ(eval("space.nearestPointQueryNearest({x: 0, y: 3}, 5, " + args + ") === null"),
                  none ? "true" : "false")
            << args;
    }
}

}  // namespace
