#pragma once

// The number rules every conversion follows: one place for reading a script
// value as a number and for the truncations the conversions apply.

#include <jsapi.h>
#include <js/Conversions.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace jsb {

// What a reading does with NaN: the strict conversions refuse it, the lenient
// ones store it.
enum class NaNs { Refused, Kept };

// The number rule: a number as it is, any other value through the script
// engine's ToNumber (null reads as 0, booleans as 0 and 1, numeric strings as
// their value, undefined as NaN, objects through valueOf). False when ToNumber
// throws (its exception stays pending) or when the number is a refused NaN.
inline bool readNumber(JSContext* cx, JS::HandleValue v, double* out, NaNs nans = NaNs::Kept) {
    if (v.isNumber())
        *out = v.toNumber();
    else if (!JS::ToNumber(cx, v, out))
        return false;
    return nans == NaNs::Kept || !std::isnan(*out);
}

// Whether a value counts as set, read as it is with no conversion (so no
// script runs): true, a non-zero number, or any object, string, symbol or
// big integer; false, 0, NaN, null and undefined do not.
inline bool isSet(const JS::Value& v) {
    if (v.isBoolean()) return v.toBoolean();
    if (v.isInt32()) return v.toInt32() != 0;
    if (v.isDouble()) return v.toDouble() != 0 && !std::isnan(v.toDouble());
    return v.isObject() || v.isString() || v.isSymbol() || v.isBigInt();
}

// Truncation toward zero as the x86 conversion does it: NaN and numbers
// outside the int32 range give INT32_MIN.
inline int32_t truncateToInt32(double d) {
    double t = std::trunc(d);
    if (!(t >= -2147483648.0 && t <= 2147483647.0)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(t);
}

// Truncation toward zero to 64 bits (NaN and magnitudes from 2^63 give 0),
// then the low 32 bits: -1 gives 4294967295, 2^32 + 5 gives 5.
inline uint32_t truncateToUint32(double d) {
    double t = std::trunc(d);
    int64_t wide = (t >= -9223372036854775808.0 && t < 9223372036854775808.0) ? static_cast<int64_t>(t) : 0;
    return static_cast<uint32_t>(wide);
}

// A colour byte: the low 8 bits of the int32 truncation, no clamping (300
// gives 44, -1 gives 255, NaN gives 0).
inline uint8_t colourByte(double d) { return static_cast<uint8_t>(truncateToInt32(d)); }

// The two integer readings; both refuse NaN. A narrower result keeps the low
// bits of the reading.
enum class IntegerRule {
    Int32,   // truncateToInt32 (an int32 value is taken as it is)
    Uint32,  // truncateToUint32
};

template <IntegerRule R, class T>
bool readInteger(JSContext* cx, JS::HandleValue v, T* out) {
    if constexpr (R == IntegerRule::Int32) {
        if (v.isInt32()) {
            *out = static_cast<T>(v.toInt32());
            return true;
        }
    }
    double d;
    if (!readNumber(cx, v, &d, NaNs::Refused)) return false;
    *out = static_cast<T>(R == IntegerRule::Int32 ? static_cast<int64_t>(truncateToInt32(d)) : truncateToUint32(d));
    return true;
}

// The reading of each integer parameter type: unsigned types of 32 bits and
// more read as uint32; every other integer type and enumeration as int32, cut
// to its own width.
template <class T>
constexpr IntegerRule integerRuleOf =
    std::is_unsigned_v<T> && sizeof(T) >= 4 ? IntegerRule::Uint32 : IntegerRule::Int32;

}  // namespace jsb
