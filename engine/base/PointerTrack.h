#pragma once

#include "math/Vec2.h"

namespace cocos2d {

// Where a pointer (a finger, the mouse) is, was at the last move, and
// started. The first move also sets the start and previous positions.
struct PointerTrack {
    Vec2 point;
    Vec2 previous;
    Vec2 start;
    bool started = false;

    void moveTo(float x, float y) {
        previous = point;
        point.set(x, y);
        if (!started) {
            start = point;
            previous = point;
            started = true;
        }
    }
};

} // namespace cocos2d
