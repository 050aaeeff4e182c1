// The native memory that waits for the collection of JS objects, as the
// script engine is told of it: what each kind of object tells, that every
// byte told is taken back, and that collections run as that memory grows.
#include <js/GCAPI.h>

#include <chipmunk/chipmunk_structs.h>

#include <string>

#include "2d/AutoPolygon.h"
#include "bridge/c_pointer_table.h"
#include "bridge/native_memory.h"
#include "game_fixture.h"

namespace {

class NativeMemoryTest : public LaunchedHostTest {
protected:
    // What `script` (which keeps its object in `kept`) tells while the object
    // lives; the object is then dropped and collected.
    std::size_t toldWhileAlive(const std::string& script) {
        JS_GC(cx());
        const std::size_t before = nativeMemoryTold();
        EXPECT_EQ(eval(script + "; 'made'"), "made") << script;
        const std::size_t told = nativeMemoryTold() - before;
        EXPECT_EQ(eval("kept = null; 'dropped'"), "dropped");
        JS_GC(cx());
        EXPECT_EQ(nativeMemoryTold(), before) << script << ": every byte told is taken back at its collection";
        return told;
    }
};

struct Telling {
    const char* script;
    std::size_t atLeast;
    std::size_t atMost;
};

TEST_F(NativeMemoryTest, WhatEachKindOfObjectTells) {
    const std::size_t proxy = sizeof(CPointerProxy);
    const Telling rows[] = {
        // Chipmunk objects their wrappers own: the C object and the wrapper's record.
        {"var kept = new cp.Body(1, 1)", sizeof(cpBody) + proxy, 2 * sizeof(cpBody)},
        {"var kept = new cp.Space()", sizeof(cpSpace) + proxy, 2 * sizeof(cpSpace)},
        {"var kept = new cp.CircleShape(new cp.Body(1, 1), 1, {x: 0, y: 0})",
         sizeof(cpCircleShape) + sizeof(cpBody) + 2 * proxy, 2 * (sizeof(cpCircleShape) + sizeof(cpBody))},
        // Borrowed ones: the record alone (a body of two infinities is static,
        // and its object borrows it).
        {"var kept = new cp.Body(Infinity, Infinity)", proxy, proxy},
        {"var kept = new cp.Base(0)", proxy, proxy},
        // A native its JS object owns (a weak pairing): the class's size.
        {"var kept = new jsb.PolygonInfo()", sizeof(cocos2d::PolygonInfo), sizeof(cocos2d::PolygonInfo)},
        // Reference-counted natives go with their last reference, collected
        // or not: nothing.
        {"var kept = new cc.Node()", 0, 0},
        {"var kept = new XMLHttpRequest()", 0, 0},
    };
    for (const Telling& row : rows) {
        const std::size_t told = toldWhileAlive(row.script);
        EXPECT_GE(told, row.atLeast) << row.script;
        EXPECT_LE(told, row.atMost) << row.script;
    }
}

TEST_F(HostTest, EveryByteToldIsTakenBackAtShutdown) {
    launch();
    EXPECT_EQ(eval("var keep = [new cp.Body(1, 1), new cp.Space(), new jsb.PolygonInfo(), new cp.Base(0)];"
                   "keep[3].setHandle(0); keep.length"),
              "4");
    EXPECT_GT(nativeMemoryTold(), 0u);
    host()->shutdownRuntime();
    EXPECT_EQ(nativeMemoryTold(), 0u) << "what the last collection and the unpairing take back";
}

struct Dropped {
    const char* what;
    const char* make;
    // The native memory each holds.
    std::size_t bytes;
    // The objects of the kind still paired.
    std::size_t (*live)();
};

// Made and dropped many times in one script, without a frame or a collection
// asked for: the memory told starts collections, which keep what waits for
// one to a few MiB of natives.
TEST_F(NativeMemoryTest, CollectionsRunAsTheMemoryToldGrows) {
    const Dropped rows[] = {
        {"a Chipmunk body", "new cp.Body(1, 1)", sizeof(cpBody), [] { return c_pointer_table_size(); }},
        {"an owned native", "new jsb.PolygonInfo()", sizeof(cocos2d::PolygonInfo), [] { return proxyCount(); }},
    };
    constexpr int kMade = 200000;
    constexpr std::size_t kWaiting = 4 << 20;
    for (const Dropped& row : rows) {
        JS_GC(cx());
        const std::size_t before = row.live();
        EXPECT_EQ(eval(std::string("for (var i = 0; i < ") + std::to_string(kMade) + "; i++) " + row.make + "; 'made'"),
                  "made");
        EXPECT_LT((row.live() - before) * row.bytes, kWaiting) << row.what << ": " << row.live() - before << " waiting";
    }
}

}  // namespace
