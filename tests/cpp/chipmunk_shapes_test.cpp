// Shapes' query records and poly shapes' planes as the C side sees them:
// what a query leaves allocated, what collecting a record frees, and the
// planes' objects across every kind of collection.

#include <string>

#include "bridge/c_pointer_table.h"
#include "chipmunk/chipmunk62.h"
#include "conversion_test_fixture.h"

namespace {

// The observer gets only the freed object, so the count is kept at namespace scope. SetUp() zeroes
// it so that each test starts from none.
int recordsFreed = 0;
// Reads the object's kind from the handle table, so it counts correctly only if it is called while
// the object is still registered.
void countRecordFree(const void* object) {
    CPKind kind = cpHandles::kindOf(object);
    if (kind == CPKind::SegmentQueryInfo || kind == CPKind::NearestPointQueryInfo) ++recordsFreed;
}

class ChipmunkShapeTest : public ValueConversionTest {
protected:
    void SetUp() override {
        ValueConversionTest::SetUp();
        recordsFreed = 0;
        cp62::freeCallObserver = countRecordFree;
        ASSERT_EQ(eval("var v0 = {x: 0, y: 0}, body = new cp.Body(1, 1), circle = new cp.CircleShape(body, 5, v0);"
                       "circle.cacheBB(); 1"),
                  "1");
    }
    void TearDown() override {
        // The observer goes before the base fixture's teardown, so records freed from there on are
        // not counted.
        cp62::freeCallObserver = nullptr;
        ValueConversionTest::TearDown();
    }
};

using ChipmunkShapeGcTest = UnderEachGcMode<ChipmunkShapeTest>;
INSTANTIATE_TEST_SUITE_P(GcModes, ChipmunkShapeGcTest, allGcModes(), gcModeName);

TEST_F(ChipmunkShapeTest, AMissLeavesNothingAndACollectedRecordIsFreed) {
    std::size_t handles = cpHandles::size();
    // The circle has radius 5 around the origin, so a segment along y = 6 passes 1 above it.
    EXPECT_EQ(eval("circle.segmentQuery({x: -10, y: 6}, {x: 10, y: 6})"), "null");
    EXPECT_EQ(cpHandles::size(), handles) << "a miss leaves no record";
    EXPECT_EQ(recordsFreed, 1) << "the miss's record was freed at once";
    EXPECT_EQ(eval("var hits = [circle.segmentQuery({x: -10, y: 0}, {x: 10, y: 0}),"
                   "            circle.nearestPointQuery({x: 10, y: 0})]; hits.length"),
              "2");
    // The array keeps both records alive, each with its own handle, until hits is cleared.
    EXPECT_EQ(cpHandles::size(), handles + 2);
    EXPECT_EQ(eval("hits = null; 1"), "1");
    shrinkingGC(cx());
    EXPECT_EQ(cpHandles::size(), handles);
    EXPECT_EQ(recordsFreed, 3) << "each collected record frees its own";
}

TEST_P(ChipmunkShapeGcTest, PlanesAndRecordShapesKeepTheirObjects) {
    ASSERT_EQ(eval("var poly = new cp.PolyShape(new cp.Body(1, 1), [0, 0, 0, 10, 10, 10, 10, 0], v0);"
                   "var planes = poly.planes, info = circle.segmentQuery({x: -10, y: 0}, {x: 10, y: 0}); 1"),
              "1");
    disturb();
    EXPECT_EQ(eval("var again = poly.planes; planes.every(function (p, i) { return again[i] === p; })"), "true");
    // d is the distance from the origin to an edge along its outward normal. The edges in vertex
    // order are x = 0, y = 10, x = 10 and y = 0, which give 0, 10, 10, 0.
    EXPECT_EQ(eval("planes.map(function (p) { return p.d; }).join()"), "0,10,10,0");
    EXPECT_EQ(eval("info.shape === circle"), "true");
    // A shape with no object (made through handles) gets one borrowed
    // cp.Shape, found again by every later read, until the shape is freed.
    JS::RootedValue info(cx());
    ASSERT_TRUE(evalValue("info", &info));
    // Reaches the C record behind the script object, so that its shape can be swapped for one that
    // no script object stands for.
    auto* record = static_cast<cp62::cpSegmentQueryInfo*>(get_c_pointer_proxy(&info.toObject())->handle);
    cpBody* body = cp62::cpBodyNew(1, 1);
    cpShape* bare = cp62::cpCircleShapeNew(body, 1, {0, 0});
    record->shape = bare;
    EXPECT_EQ(eval("var first = info.shape; Object.getPrototypeOf(first) === cp.Shape.prototype"), "true");
    disturb();
    EXPECT_EQ(eval("info.shape === first"), "true");
    // The record still points at this shape when it is freed. The next read must find null there
    // and give undefined instead of following a dangling pointer.
    cp62::cpShapeFree(bare);
    cp62::cpBodyFree(body);
    EXPECT_EQ(record->shape, nullptr) << "freeing the shape clears the record";
    EXPECT_EQ(eval("info.shape"), "undefined");
}

}  // namespace
