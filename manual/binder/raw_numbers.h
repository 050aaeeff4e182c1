#pragma once

// Reading a script value as a number without converting it, beside
// jsb::isSet (numbers.h) for flags: no script runs, nothing can fail.

#include <jsapi.h>

namespace jsb {

// A number as it is (NaN included), true as 1; every other value (false,
// null, undefined, strings, objects) as 0.
inline double rawNumber(const JS::Value& v) {
    if (v.isNumber()) return v.toNumber();
    if (v.isBoolean()) return v.toBoolean() ? 1.0 : 0.0;
    return 0.0;
}

}  // namespace jsb
