#pragma once

// What the cp C++ tests share: a script host with a "gc()" that collects as
// the run's GC mode says and an "alive(handle)" that tells whether a handle
// names a live Chipmunk object, the live Chipmunk object behind a cp value,
// and scripts that must not throw.

#include <string>

#include "bridge/c_pointer_table.h"
#include "chipmunk/chipmunk_handles.h"
#include "conversion_test_fixture.h"

// The live Chipmunk object a cp object stands for; null for anything else.
inline void* cObjectOf(JS::HandleValue v) {
    CPointerProxy* proxy = v.isObject() ? get_c_pointer_proxy(&v.toObject()) : nullptr;
    return proxy ? proxy->live(kCPAnyKind) : nullptr;
}

class ChipmunkScriptFixture : public ValueConversionTest {
protected:
    void SetUp() override {
        ValueConversionTest::SetUp();
        mode() = gcMode;
        JS::RootedObject global(cx(), host()->mainGlobal());
        ASSERT_TRUE(JS_DefineFunction(cx(), global, "gc", gcNative, 0, 0));
        ASSERT_TRUE(JS_DefineFunction(cx(), global, "alive", aliveNative, 1, 0));
    }

    // A full collection (with the tiny nursery of the Full mode, minor ones
    // run all along), or a compacting one in the Shrink mode.
    static void collectNow(JSContext* cx) {
        if (mode() == GcMode::Shrink)
            shrinkingGC(cx);
        else
            JS_GC(cx);
    }

    // Two collections: what the first unroots, the second collects.
    void collect() {
        collectNow(cx());
        collectNow(cx());
    }

    // Runs a script that must not throw.
    void run(const std::string& script) { EXPECT_EQ(eval(script + "; 'ran'"), "ran") << script; }

    // The live Chipmunk object a script expression's object stands for.
    template <class T = void>
    T* cObject(const std::string& expression) {
        JS::RootedValue v(cx());
        EXPECT_TRUE(evalValue(expression, &v)) << expression;
        return static_cast<T*>(cObjectOf(v));
    }

private:
    // The mode of the running test, for gc() called from scripts.
    static GcMode& mode() {
        static GcMode current = GcMode::None;
        return current;
    }
    static bool gcNative(JSContext* cx, unsigned argc, JS::Value* vp) {
        collectNow(cx);
        JS::CallArgsFromVp(argc, vp).rval().setUndefined();
        return true;
    }
    static bool aliveNative(JSContext* cx, unsigned argc, JS::Value* vp) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        int32_t id = 0;
        if (!JS::ToInt32(cx, args.get(0), &id)) return false;
        args.rval().setBoolean(cpHandles::find(id, kCPAnyKind) != nullptr);
        return true;
    }
};
