#pragma once

// A launched host whose main global's realm is entered, for tests that turn
// script values into native values and back.

#include <js/CallArgs.h>
#include <js/Conversions.h>
#include <js/GCAPI.h>

#include <optional>
#include <string>

#include "game_fixture.h"
#include "js_manual_conversions.h"

// How the heap is disturbed between making a script value and converting it.
enum class GcMode { None, Full, Shrink };

inline std::string gcModeName(const testing::TestParamInfo<GcMode>& info) {
    switch (info.param) {
        case GcMode::None: return "NoGC";
        case GcMode::Full: return "FullGC";
        case GcMode::Shrink: return "ShrinkingGC";
    }
    return "?";
}

// Empties the nursery and compacts the heap: every object moves.
inline void shrinkingGC(JSContext* cx) {
    JS::PrepareForFullGC(cx);
    JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
}

class ValueConversionTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        launch();
        realm.emplace(cx(), host()->mainGlobal());
        // Lets a getter move every object in the middle of a conversion.
        JS::RootedObject global(cx(), host()->mainGlobal());
        ASSERT_TRUE(JS_DefineFunction(cx(), global, "shrinkingGC", shrinkingGCNative, 0, 0));
    }
    void TearDown() override {
        realm.reset();
        HostTest::TearDown();
    }

    static bool shrinkingGCNative(JSContext* cx, unsigned argc, JS::Value* vp) {
        shrinkingGC(cx);
        JS::CallArgsFromVp(argc, vp).rval().setUndefined();
        return true;
    }

    void disturb(GcMode mode) {
        if (mode == GcMode::Full) JS_GC(cx());
        if (mode == GcMode::Shrink) shrinkingGC(cx());
    }

    // The value of a script expression (which must not throw).
    void value(const std::string& expression, JS::MutableHandleValue out) {
        ASSERT_TRUE(evalValue("(" + expression + ")", out)) << expression;
    }

    // Evaluates `expression` with the global `r` bound to `v`.
    std::string with(JS::HandleValue v, const std::string& expression) {
        JS::RootedObject global(cx(), host()->mainGlobal());
        if (!JS_SetProperty(cx(), global, "r", v)) return "<cannot bind r>";
        return eval(expression);
    }

    // The message of the pending exception ("" when none), which is cleared.
    std::string takeException() {
        JS::RootedValue exception(cx());
        if (!JS_GetPendingException(cx(), &exception)) return "";
        JS_ClearPendingException(cx());
        JS::RootedObject global(cx(), host()->mainGlobal());
        JS_SetProperty(cx(), global, "e", exception);
        return eval("e instanceof Error ? e.message : String(e)");
    }

    std::optional<JSAutoRealm> realm;
};
