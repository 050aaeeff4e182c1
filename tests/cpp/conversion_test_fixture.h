#pragma once

// A launched host whose main global's realm is entered, for tests that turn
// script values into native values and back.

#include <js/CallAndConstruct.h>
#include <js/CallArgs.h>
#include <js/Conversions.h>
#include <js/GCAPI.h>

#include <optional>
#include <string>

#include "game_fixture.h"
#include "binder/conversions.h"

// How the heap is disturbed around a conversion:
// - None: not at all;
// - Full: a full GC (the nursery emptied, young objects moved) between making
//   a script value and converting it and between converting to script and
//   reading the result back, and a nursery so small that minor GCs also run in
//   the middle of conversions, wherever they allocate;
// - Shrink: a compacting GC at those points, and inputs made with input() that
//   compact the heap on every property read, moving what is being read.
enum class GcMode { None, Full, Shrink };

inline auto allGcModes() { return testing::Values(GcMode::None, GcMode::Full, GcMode::Shrink); }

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
        if (gcMode == GcMode::Full) {
            // The context and this setting end with the test.
            JS_SetGCParameter(cx(), JSGC_MIN_NURSERY_BYTES, kSmallNursery);
            JS_SetGCParameter(cx(), JSGC_MAX_NURSERY_BYTES, kSmallNursery);
        }
        // Lets a getter move every object in the middle of a conversion.
        JS::RootedObject global(cx(), host()->mainGlobal());
        ASSERT_TRUE(JS_DefineFunction(cx(), global, "shrinkingGC", shrinkingGCNative, 0, 0));
        // A copy of plain objects and arrays whose data properties are
        // getters that compact the heap and then give a fresh such copy of
        // their value: each object read from is young when its first property
        // is read, so that read moves it. Bound objects, functions and proxies
        // are given as they are.
        ASSERT_EQ(eval("Object.defineProperty(this, 'youngCopy', {value: function youngCopy(o) {"
                       "  if (o === null || typeof o !== 'object') return o;"
                       "  try {"
                       "    var isArray = Array.isArray(o), proto = Object.getPrototypeOf(o);"
                       "    if (!isArray && proto !== Object.prototype && proto !== null) return o;"
                       "    var copy = isArray ? [] : Object.create(proto);"
                       "    Reflect.ownKeys(o).forEach(function (key) {"
                       "      if (isArray && key === 'length') return;"
                       "      var d = Object.getOwnPropertyDescriptor(o, key);"
                       "      if ('value' in d) {"
                       "        var value = d.value;"
                       "        d = {get: function () { shrinkingGC(); return youngCopy(value); },"
                       "             enumerable: d.enumerable, configurable: d.configurable};"
                       "      }"
                       "      Object.defineProperty(copy, key, d);"
                       "    });"
                       "    if (isArray) copy.length = o.length;"
                       "    return copy;"
                       "  } catch (e) {"
                       "    return o;"
                       "  }"
                       "}}), 1"),
                  "1");
    }
    void TearDown() override {
        realm.reset();
        HostTest::TearDown();
    }

    static constexpr uint32_t kSmallNursery = 4096;  // a minor GC every hundred or so objects

    static bool shrinkingGCNative(JSContext* cx, unsigned argc, JS::Value* vp) {
        shrinkingGC(cx);
        JS::CallArgsFromVp(argc, vp).rval().setUndefined();
        return true;
    }

    void disturb(GcMode mode) {
        if (mode == GcMode::Full) JS_GC(cx());
        if (mode == GcMode::Shrink) shrinkingGC(cx());
    }
    // Disturbs the heap as the test's own mode says.
    void disturb() { disturb(gcMode); }

    // The value of a script expression (which must not throw).
    void value(const std::string& expression, JS::MutableHandleValue out) {
        ASSERT_TRUE(evalValue("(" + expression + ")", out)) << expression;
    }

    // The value of a script expression as a conversion's input: made, then
    // the heap disturbed as the test's mode says. Under the shrinking mode
    // (unless the test cleared compactWhileReading) the input is then a
    // youngCopy of that value, so that the conversion moves every object it
    // reads from, while it holds it.
    void input(const std::string& expression, JS::MutableHandleValue out) {
        value(expression, out);
        disturb();
        if (gcMode == GcMode::Shrink && compactWhileReading && out.isObject()) {
            JS::RootedObject global(cx(), host()->mainGlobal());
            JS::RootedValue made(cx(), out);
            ASSERT_TRUE(JS_CallFunctionName(cx(), global, "youngCopy", JS::HandleValueArray(made), out)) << expression;
        }
    }

    // Evaluates `expression` with the global `r` bound to `v`, after the heap
    // is disturbed as the test's mode says.
    std::string with(JS::HandleValue v, const std::string& expression) {
        disturb();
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
    // Set for the tests run once per mode (see UnderEachGcMode).
    GcMode gcMode = GcMode::None;
    // Cleared by tests whose conversions must not run getters, or that read
    // too many properties to compact the heap in each.
    bool compactWhileReading = true;
};

// A conversion fixture whose tests run once per GC mode.
template <class Fixture>
class UnderEachGcMode : public Fixture, public testing::WithParamInterface<GcMode> {
protected:
    void SetUp() override {
        this->gcMode = this->GetParam();
        Fixture::SetUp();
    }
};
