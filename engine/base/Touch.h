#pragma once

#include "base/Ref.h"
#include "base/PointerTrack.h"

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

    Vec2 getLocationInView() const { return _track.point; }
    Vec2 getPreviousLocationInView() const { return _track.previous; }
    Vec2 getStartLocationInView() const { return _track.start; }
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    // From the previous location to the current one, in GL coordinates.
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }

private:
    int _id = 0;
    PointerTrack _track;
};

} // namespace cocos2d
