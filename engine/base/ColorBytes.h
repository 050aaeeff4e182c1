#pragma once

#include <cmath>

#include "base/Types.h"

namespace cocos2d {

// A colour component of 0 to 1 as the nearest byte; out of range (NaN too)
// clamped to 0 or 255.
inline GLubyte colorByte(float component) {
    if (!(component > 0.0f)) return 0;
    if (component >= 1.0f) return 255;
    return static_cast<GLubyte>(std::lround(component * 255.0f));
}

inline Color4B clampedColor4B(const Color4F& c) {
    return Color4B(colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a));
}

} // namespace cocos2d
