// Reference counting against the autorelease pool: a release that would take
// the pool's own reference is refused, so the pool never releases a freed
// object.
#include <gtest/gtest.h>

#include "base/AutoreleasePool.h"
#include "base/Ref.h"

using namespace cocos2d;

namespace {

// The destructor counts through a pointer to the test's own variable, so the count can still be
// read after the object is gone.
struct Counted : Ref {
    explicit Counted(int* deaths) : deaths(deaths) {}
    ~Counted() override { ++*deaths; }
    int* deaths;
};

TEST(RefTest, ThePoolsReferenceCannotBeReleasedByAnyoneElse) {
    struct Case {
        const char* name;
        int retains;
        int releases;
        int deathsBeforeClear;
        int deathsAfterClear;
    } cases[] = {
        {"balanced", 1, 1, 0, 1},
        {"one release too many", 0, 1, 0, 1},
        {"many releases too many", 1, 5, 0, 1},
        {"kept past the clear", 2, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int deaths = 0;
        auto* object = new Counted(&deaths);
        // The reference from new passes to the pool here. With 1 retain and 5 releases the count
        // goes 1, 2, 1, and the other four releases are refused.
        object->autorelease();
        for (int i = 0; i < c.retains; ++i) object->retain();
        for (int i = 0; i < c.releases; ++i) object->release();
        EXPECT_EQ(deaths, c.deathsBeforeClear);
        PoolManager::getInstance()->getCurrentPool()->clear();
        EXPECT_EQ(deaths, c.deathsAfterClear);
        if (deaths == 0) {
            // With 2 retains and 1 release the count is 2, and the clear takes the pool's one,
            // leaving 2 - 1 = 1.
            EXPECT_EQ(object->getReferenceCount(), static_cast<unsigned>(c.retains - c.releases));
            while (deaths == 0) object->release();
        }
    }
}

TEST(RefTest, AnObjectInTwoPoolsOutlivesTheFirstClear) {
    int deaths = 0;
    auto* object = new Counted(&deaths);
    object->retain();
    // Both calls add to the current pool, which now owns both references. The two releases are
    // therefore refused, and one clear drops the count from 2 to 0.
    object->autorelease();
    object->autorelease();
    object->release();
    object->release();
    EXPECT_EQ(deaths, 0) << "both references belong to the pool";
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(deaths, 1);
}

}  // namespace
