// Number and string conversions: each row is a script expression and what the
// conversion must make of it.
#include <js/GCAPI.h>
#include <js/Realm.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "game_fixture.h"
#include "binder/conversions.h"

namespace {

// Checks conversions between script values and native integers, strings and raw pointers, in both
// directions. Most tests toward native code evaluate a row's expression, run the conversion on an
// output already holding a sentinel such as 77 or 9, and compare both the returned flag and that
// output, so a failure that leaves the output alone can be told from one that overwrites it. Tests
// toward script inspect the resulting value's type, length or text. All of them share one context,
// so a test that may leave an exception pending clears it before going on.
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

class ConversionTest : public LaunchedHostTest {
protected:
    // Collects everything and compacts: kept objects move.
    void shrinkingGC() {
        JS::PrepareForFullGC(cx());
        JS::NonIncrementalGC(cx(), JS::GCOptions::Shrink, JS::GCReason::API);
    }

    // Converts the value of `expression` with `convert`; the result is left as
    // `initial` when the conversion fails.
    template <typename T, typename F>
    std::pair<bool, T> convert(const char* expression, F convert, T initial = T()) {
        JS::RootedValue value(cx());
        EXPECT_TRUE(evalValue(expression, &value)) << expression;
        T result = initial;
        bool ok = convert(cx(), value, &result);
        JS_ClearPendingException(cx());
        return {ok, result};
    }

    // Gives a script string as UTF-8. The type is checked first because JSUtf8String yields "" for
    // a non-string, which would look the same as a real empty string. The characters are copied
    // into the returned std::string before the holder goes out of scope.
    std::string text(JS::HandleValue value) {
        if (!value.isString()) return "<not a string>";
        JSUtf8String utf8(value, cx());
        return utf8.get();
    }

};

// One case: the script expression, whether the conversion succeeds, and the output afterwards. For
// a failing row, expected is normally the sentinel passed as initial.
template <typename T>
struct ConversionRow {
    const char* expression;
    bool ok;
    T expected;
};

TEST_F(ConversionTest, Int32) {
    // Fractions are cut toward zero, so -3.9 gives -3. Numbers beyond the int32 range are expected
    // to give kInt32Min whatever their sign; script's own ToInt32 would turn Infinity into 0. Rows
    // that end as NaN fail and keep the 77.
    const ConversionRow<int32_t> rows[] = {
        {"3.9", true, 3},          {"-3.9", true, -3},          {"'42'", true, 42},
        {"null", true, 0},         {"true", true, 1},           {"false", true, 0},
        {"''", true, 0},           {"'4x'", false, 77},         {"undefined", false, 77},
        {"NaN", false, 77},        {"Math.pow(2, 31)", true, kInt32Min}, {"Infinity", true, kInt32Min},
        {"-Infinity", true, kInt32Min}, {"-2147483648", true, kInt32Min}, {"2147483647", true, 2147483647},
        {"({valueOf: function () { return 7; }})", true, 7},
    };
    for (const auto& row : rows) {
        auto [ok, result] = convert<int32_t>(row.expression, jsval_to_int32, 77);
        EXPECT_EQ(ok, row.ok) << row.expression;
        EXPECT_EQ(result, row.expected) << row.expression;
    }
}

TEST_F(ConversionTest, ThrowingValueOfFailsWithTheExceptionPending) {
    JS::RootedValue value(cx());
    ASSERT_TRUE(evalValue("({valueOf: function () { throw new Error('no number'); }})", &value));
    // The 5 must survive: a throwing valueOf fails the conversion without touching the output, and
    // the exception stays pending for the caller.
    int32_t result = 5;
    EXPECT_FALSE(jsval_to_int32(cx(), value, &result));
    EXPECT_TRUE(JS_IsExceptionPending(cx()));
    JS_ClearPendingException(cx());
    EXPECT_EQ(result, 5);
}

TEST_F(ConversionTest, UnsignedAndNarrowIntegers) {
    // 3e9 does not fit in an int32, and the expected 2147483648 is the bit pattern of kInt32Min
    // read as unsigned, unlike the modulo result the uint32 rows below expect.
    const ConversionRow<unsigned> uints[] = {{"-1", true, 4294967295u}, {"3e9", true, 2147483648u}, {"NaN", false, 9}};
    for (const auto& row : uints) {
        auto [ok, result] = convert<unsigned>(row.expression, jsval_to_uint, 9);
        EXPECT_EQ(ok, row.ok) << row.expression;
        EXPECT_EQ(result, row.expected) << row.expression;
    }
    // Only the low 16 bits are kept: 65537 - 65536 = 1, and -1 becomes 65535.
    const ConversionRow<uint16_t> shorts[] = {{"65537", true, 1}, {"-1", true, 65535}, {"'12'", true, 12}, {"undefined", false, 9}};
    for (const auto& row : shorts) {
        auto [ok, result] = convert<uint16_t>(row.expression, jsval_to_uint16, 9);
        EXPECT_EQ(ok, row.ok) << row.expression;
        EXPECT_EQ(result, row.expected) << row.expression;
    }
    // These wrap modulo 2^32 after the fraction is dropped: 2^32 + 5 leaves 5, while 2^63 and
    // -2^64 are multiples of 2^32 and leave 0.
    const ConversionRow<uint32_t> uint32s[] = {{"-1", true, 4294967295u},       {"Math.pow(2, 32) + 5", true, 5},
                                     {"Math.pow(2, 63)", true, 0},     {"-Math.pow(2, 64)", true, 0},
                                     {"4294967295.7", true, 4294967295u}, {"NaN", false, 9}};
    for (const auto& row : uint32s) {
        auto [ok, result] = convert<uint32_t>(row.expression, jsval_to_uint32, 9);
        EXPECT_EQ(ok, row.ok) << row.expression;
        EXPECT_EQ(result, row.expected) << row.expression;
    }
}

TEST_F(ConversionTest, SsizeWritesZeroOnFailure) {
    // Starting from 9 shows that the 0 is written by the failing conversion rather than left over.
    auto [ok, result] = convert<ssize_t>("undefined", jsval_to_ssize, 9);
    EXPECT_FALSE(ok);
    EXPECT_EQ(result, 0);
    auto [ok2, result2] = convert<ssize_t>("-12.5", jsval_to_ssize, 9);
    EXPECT_TRUE(ok2);
    EXPECT_EQ(result2, -12);
}

TEST_F(ConversionTest, LongLongFromDecimalText) {
    // The value is read as decimal text up to the first character that does not fit. 1e21 prints
    // as "1e+21", so parsing stops at the e and gives 1; text without leading digits, including
    // "undefined", succeeds with 0. Numbers past the range stop at the limit.
    const ConversionRow<long long> rows[] = {
        {"' 42'", true, 42},
        {"'-9223372036854775808'", true, std::numeric_limits<long long>::min()},
        {"'9223372036854775808'", true, std::numeric_limits<long long>::max()},
        {"'12abc'", true, 12},
        {"'abc'", true, 0},
        {"undefined", true, 0},
        {"12.9", true, 12},
        {"1e21", true, 1},
    };
    for (const auto& row : rows) {
        auto [ok, result] = convert<long long>(row.expression, jsval_to_long_long, 9);
        EXPECT_EQ(ok, row.ok) << row.expression;
        EXPECT_EQ(result, row.expected) << row.expression;
    }
    // A long long reaches script as a decimal string, not a number; text() would return "<not a
    // string>" otherwise.
    JS::RootedValue v(cx(), long_long_to_jsval(cx(), -1));
    EXPECT_EQ(text(v), "-1");
    v = long_long_to_jsval(cx(), std::numeric_limits<long long>::min());
    EXPECT_EQ(text(v), "-9223372036854775808");
}

TEST_F(ConversionTest, StdString) {
    const ConversionRow<std::string> rows[] = {
        {"5", true, "5"},        {"0.5", true, "0.5"},          {"1e21", true, "1e+21"},
        {"''", true, ""},        {"'h\\u00e9llo'", true, "h\xc3\xa9llo"}, {"'a\\u0000b'", true, "a"},
        {"true", false, "x"},    {"null", false, "x"},           {"undefined", false, "x"},
        {"({})", false, "x"},
    };
    for (const auto& row : rows) {
        auto [ok, result] = convert<std::string>(row.expression, jsval_to_std_string, std::string("x"));
        EXPECT_EQ(ok, row.ok) << row.expression;
        EXPECT_EQ(result, row.expected) << row.expression;
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
    }
}

TEST_F(ConversionTest, Charptr) {
    // Unlike the std::string conversion, this one applies script's string conversion to any value,
    // so undefined and null become words and toString is called.
    const ConversionRow<std::string> rows[] = {
        {"undefined", true, "undefined"},
        {"null", true, "null"},
        {"({toString: function () { return 'made'; }})", true, "made"},
        {"'text'", true, "text"},
    };
    for (const auto& row : rows) {
        JS::RootedValue value(cx());
        ASSERT_TRUE(evalValue(row.expression, &value));
        const char* result = nullptr;
        EXPECT_EQ(jsval_to_charptr(cx(), value, &result), row.ok) << row.expression;
        // Must be fatal, since the comparison below needs a real string.
        ASSERT_NE(result, nullptr);
        EXPECT_STREQ(result, row.expected.c_str()) << row.expression;
    }
    JS::RootedValue throwing(cx());
    ASSERT_TRUE(evalValue("({toString: function () { throw new Error('nope'); }})", &throwing));
    // Capture begins after the expression is evaluated, so the text searched comes from the
    // conversion alone. The check in between is not fatal, so the capture is always ended.
    testing::internal::CaptureStdout();
    const char* result = nullptr;
    EXPECT_FALSE(jsval_to_charptr(cx(), throwing, &result));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("invalid string"), std::string::npos);
    JS_ClearPendingException(cx());
}

TEST_F(ConversionTest, StringsToScript) {
    JS::RootedValue v(cx(), c_string_to_jsval(cx(), nullptr));
    EXPECT_TRUE(v.isNull());
    // An explicit length of 0 means an empty string, not "up to the NUL".
    v = c_string_to_jsval(cx(), "abcdef", 0);
    EXPECT_EQ(text(v), "");
    v = c_string_to_jsval(cx(), "abcdef", 3);
    EXPECT_EQ(text(v), "abc");
    // The byte 0xff never occurs in valid UTF-8; such input gives null and leaves no exception
    // pending.
    v = c_string_to_jsval(cx(), "\xff\xfe not utf-8");
    EXPECT_TRUE(v.isNull());
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    // The explicit 3 keeps the NUL inside the std::string. The length is compared because text()
    // goes through a C string and would stop at that NUL.
    v = std_string_to_jsval(cx(), std::string("a\0b", 3));
    EXPECT_EQ(JS_GetStringLength(v.toString()), 3u);
    v = charptr_to_jsval(cx(), "h\xc3\xa9");
    // Three UTF-8 bytes become two UTF-16 units.
    EXPECT_EQ(JS_GetStringLength(v.toString()), 2u);
}

TEST_F(ConversionTest, NumbersToScript) {
    // One past the largest int32, so it has to become a double to stay positive. An unrooted
    // JS::Value is enough here because numbers are not heap things.
    JS::Value v = uint32_to_jsval(cx(), 0x80000000u);
    EXPECT_TRUE(v.isDouble());
    EXPECT_EQ(v.toDouble(), 2147483648.0);
    EXPECT_TRUE(uint32_to_jsval(cx(), 5).isInt32());
    EXPECT_TRUE(ushort_to_jsval(cx(), 65535).isInt32());
    // 64-bit longs: int32 when they fit, else a double.
    EXPECT_TRUE(long_to_jsval(cx(), -7).isInt32());
    v = long_to_jsval(cx(), 1L << 40);
    EXPECT_TRUE(v.isDouble());
    EXPECT_EQ(v.toDouble(), 1099511627776.0);
    EXPECT_TRUE(ssize_to_jsval(cx(), 3).isInt32());
}

TEST_F(ConversionTest, RawCountsAndOffsets) {
    const char* throwing = "({valueOf: function () { throw new Error('no number'); }})";
    const struct {
        const char* expression;
        bool ok;
        size_t expected;
        // Tells a failure that leaves the script's exception pending from a silent one, such as
        // NaN.
        bool pending;
    } sizes[] = {
        {"5", true, 5, false},
        {"-1", true, SIZE_MAX, false},
        {"3.9", true, 3, false},
        {"'12'", true, 12, false},
        {"null", true, 0, false},
        {"[]", true, 0, false},
        {"Math.pow(2, 32) + 5", true, 5, false},
        {"NaN", false, 77, false},
        {"undefined", false, 77, false},
        {"'x'", false, 77, false},
        {"({})", false, 77, false},
        {throwing, false, 77, true},
    };
    for (const auto& row : sizes) {
        JS::RootedValue v(cx());
        ASSERT_TRUE(evalValue(row.expression, &v)) << row.expression;
        size_t result = 77;
        EXPECT_EQ(jsval_to_size_t(cx(), v, &result), row.ok) << row.expression;
        EXPECT_EQ(result, row.expected) << row.expression;
        EXPECT_EQ(JS_IsExceptionPending(cx()), row.pending) << row.expression;
        // Keeps a throwing row's exception from leaking into later evaluations.
        JS_ClearPendingException(cx());
    }
    JS::RootedValue five(cx(), JS::Int32Value(5));
    // The value 5 converts when there is somewhere to put it, so the null output pointer is what
    // makes this fail.
    EXPECT_FALSE(jsval_to_size_t(cx(), five, nullptr));

    const struct {
        const char* expression;
        intptr_t expected;
    } offsets[] = {
        {"16", 16},   {"-4", -4},         {"2.9", 2},
        {"'8'", 8},   {"null", 0},        {"Math.pow(2, 31)", INT32_MIN},
        {"NaN", 0},   {"undefined", 0},   {"'x'", 0},
        {"({})", 0},  {throwing, 0},
    };
    for (const auto& row : offsets) {
        JS::RootedValue v(cx());
        ASSERT_TRUE(evalValue(row.expression, &v)) << row.expression;
        void* result = reinterpret_cast<void*>(77);
        EXPECT_TRUE(jsval_to_raw_pointer(cx(), v, &result)) << row.expression;
        EXPECT_EQ(reinterpret_cast<intptr_t>(result), row.expected) << row.expression;
        // Holds for the throwing row too: the conversion itself drops the exception, whereas
        // jsval_to_size_t leaves it pending.
        EXPECT_FALSE(JS_IsExceptionPending(cx())) << row.expression;
        JS_ClearPendingException(cx());
    }
}

TEST_F(ConversionTest, Utf8Holder) {
    JSUtf8String empty;
    // A holder without a string gives "" rather than a null pointer.
    EXPECT_STREQ(empty.get(), "");
    JS::RootedValue number(cx(), JS::Int32Value(5));
    JSUtf8String notString(number, cx());
    EXPECT_STREQ(notString.get(), "") << "non-strings are never turned into text";
    JS::RootedValue string(cx(), c_string_to_jsval(cx(), "caf\xc3\xa9"));
    JSUtf8String utf8(string);  // the host's context
    EXPECT_STREQ(utf8.get(), "caf\xc3\xa9");
}

}  // namespace
