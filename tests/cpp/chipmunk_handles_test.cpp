// The handles of Chipmunk objects: ids that name one live object of one
// kind, never reused.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "chipmunk/chipmunk_handles.h"

namespace {

// Filled by noteRemoval. It is global because an observer is a plain function that receives only
// the object and its kind.
std::vector<std::pair<const void*, CPKind>> removed;
void noteRemoval(const void* object, CPKind kind) { removed.emplace_back(object, kind); }

TEST(ChipmunkHandles, IdsNameOneLiveObjectOfOneKind) {
    // The handles need only distinct addresses, so three chars stand in for Chipmunk objects.
    char objects[3] = {};
    int32_t body = cpHandles::add(&objects[0], CPKind::Body);
    int32_t circle = cpHandles::add(&objects[1], CPKind::CircleShape);
    int32_t pin = cpHandles::add(&objects[2], CPKind::PinJoint);
    EXPECT_GT(body, 0);
    EXPECT_GT(circle, body);
    EXPECT_EQ(cpHandles::add(&objects[0], CPKind::Body), body) << "an object keeps its id";
    EXPECT_EQ(cpHandles::add(nullptr, CPKind::Body), 0);
    EXPECT_EQ(cpHandles::idOf(&objects[1]), circle);
    EXPECT_EQ(cpHandles::idOf(nullptr), 0);
    EXPECT_EQ(cpHandles::kindOf(&objects[2]), CPKind::PinJoint);

    // Kinds are a set of bits: a circle is found when any shape is asked for, but not when only a
    // polygon is. Zero, negative ids and ids beyond those given out must find nothing.
    const struct {
        int32_t id;
        CPKinds kinds;
        const void* found;
    } lookups[] = {
        {body, CPKindsOf<cpBody>::value, &objects[0]},
        {body, CPKindsOf<cpShape>::value, nullptr},
        {circle, CPKindsOf<cpShape>::value, &objects[1]},
        {circle, cpKindBit(CPKind::PolyShape), nullptr},
        {pin, CPKindsOf<cpConstraint>::value, &objects[2]},
        {pin, cpKindBit(CPKind::PivotJoint), nullptr},
        {pin, kCPAnyKind, &objects[2]},
        {0, kCPAnyKind, nullptr},
        {-body, kCPAnyKind, nullptr},
        {pin + 1000000, kCPAnyKind, nullptr},
        {std::numeric_limits<int32_t>::max(), kCPAnyKind, nullptr},
        {std::numeric_limits<int32_t>::min(), kCPAnyKind, nullptr},
    };
    for (const auto& l : lookups) EXPECT_EQ(cpHandles::find(l.id, l.kinds), l.found) << l.id << " as " << l.kinds;

    // Removed: its id finds nothing, and the object made again gets a new one.
    cpHandles::addObserver(noteRemoval);
    // Starts the record empty, so the count below covers only the two removals that follow; the
    // second finds nothing to remove.
    removed.clear();
    cpHandles::remove(&objects[1]);
    cpHandles::remove(&objects[1]);
    ASSERT_EQ(removed.size(), 1u) << "observers hear of each removal once";
    EXPECT_EQ(removed[0].first, &objects[1]);
    EXPECT_EQ(removed[0].second, CPKind::CircleShape);
    EXPECT_EQ(cpHandles::find<cpShape>(circle), nullptr);
    // The same address gets an id above pin, the highest so far, so a script that kept the old id
    // cannot reach the new object.
    int32_t again = cpHandles::add(&objects[1], CPKind::CircleShape);
    EXPECT_GT(again, pin) << "ids are not reused";
    EXPECT_EQ(cpHandles::find<cpShape>(circle), nullptr);
    EXPECT_EQ(cpHandles::find(again, kCPShapeKinds), &objects[1]);
    cpHandles::removeObserver(noteRemoval);
    // The handles outlast this test while its array does not. An entry left behind would give a
    // later object at the same address the old id.
    for (char& o : objects) cpHandles::remove(&o);
}

// Pages of ids whose objects are all gone are let go; the ids stay unused.
TEST(ChipmunkHandles, ManyObjectsComeAndGo) {
    // Not resized after this, so the addresses used as keys stay valid.
    std::vector<char> objects(5000);
    std::vector<int32_t> ids;
    // Sizes are compared with this count because handles made elsewhere in the process may still
    // be live.
    std::size_t before = cpHandles::size();
    for (char& o : objects) ids.push_back(cpHandles::add(&o, CPKind::Body));
    EXPECT_EQ(cpHandles::size(), before + objects.size());
    // Removes the even indexes first, so pages that still hold live objects must keep finding the
    // odd ones.
    for (std::size_t i = 0; i < objects.size(); i += 2) cpHandles::remove(&objects[i]);
    for (std::size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(cpHandles::find(ids[i], kCPAnyKind), i % 2 ? &objects[i] : nullptr) << i;
    for (std::size_t i = 1; i < objects.size(); i += 2) cpHandles::remove(&objects[i]);
    for (int32_t id : ids) EXPECT_EQ(cpHandles::find(id, kCPAnyKind), nullptr);
    EXPECT_EQ(cpHandles::size(), before);
    // Even with every id of the batch gone, numbering goes on above the last one.
    EXPECT_GT(cpHandles::add(&objects[0], CPKind::Body), ids.back());
    cpHandles::remove(&objects[0]);
}

}  // namespace
