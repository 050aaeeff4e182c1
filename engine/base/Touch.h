#pragma once

#include "base/Ref.h"
#include "math/Vec2.h"

namespace cocos2d {

// One finger on the screen: its identifier and its current, previous and
// first positions, kept in window coordinates (origin top-left) and read in
// GL coordinates through the director.
class Touch : public Ref {
public:
    Touch() = default;

    // The first call also sets the start position.
    void setTouchInfo(int id, float x, float y);
    int getID() const { return _id; }

    Vec2 getLocationInView() const { return _point; }
    Vec2 getPreviousLocationInView() const { return _prevPoint; }
    Vec2 getStartLocationInView() const { return _startPoint; }
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    // From the previous location to the current one, in GL coordinates.
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }

private:
    int _id = 0;
    bool _startPointCaptured = false;
    Vec2 _startPoint;
    Vec2 _point;
    Vec2 _prevPoint;
};

} // namespace cocos2d
