#pragma once

#include "2d/Sprite.h"

namespace cocos2d {

// A sprite meant to face the camera. Drawn as its sprite is: turning to the
// camera is not built yet.
class BillBoard : public Sprite {
public:
    enum class Mode { VIEW_POINT_ORIENTED, VIEW_PLANE_ORIENTED };

    BillBoard() = default;
    Mode getMode() const { return _mode; }
    void setMode(Mode mode) { _mode = mode; }

private:
    Mode _mode = Mode::VIEW_POINT_ORIENTED;
};

}  // namespace cocos2d
