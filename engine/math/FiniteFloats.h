#pragma once

// What may be handed to a library of 32-bit floats (Detour, Recast, Bullet).
// A number is checked as the float the library gets, not as the double a
// script or a JSON file gave: 1e39 is an infinite float and 1e-46 a zero one.
// Detour asserts on some such values (with its assertions on, an abort), and
// a NaN or infinite one in a crowd or a world spreads to what it touches.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

#include "math/Mat4.h"
#include "math/Quaternion.h"
#include "math/Vec3.h"

namespace cocos2d {

enum class FloatRange {
    Finite,    // any finite float
    Positive,  // a finite float above 0 (what the library divides by or asserts so)
};

inline bool fitsFloat(float f, FloatRange range = FloatRange::Finite) {
    return std::isfinite(f) && (range == FloatRange::Finite || f > 0.0f);
}

// The float `d` becomes, when it fits the range; false (`out` untouched)
// otherwise. A double past the largest float does not fit: converting it is
// undefined, not infinite.
inline bool toFloat(double d, float* out, FloatRange range = FloatRange::Finite) {
    if (!(std::abs(d) <= FLT_MAX)) return false;
    const float f = static_cast<float>(d);
    if (!fitsFloat(f, range)) return false;
    *out = f;
    return true;
}

// Whether every component is finite.
inline bool finiteFloats(float f) { return std::isfinite(f); }
inline bool finiteFloats(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finiteFloats(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline bool finiteFloats(const Mat4& m) {
    return std::all_of(std::begin(m.m), std::end(m.m), [](float f) { return std::isfinite(f); });
}

}  // namespace cocos2d
