#pragma once

#include "actions/ActionInterval.h"
#include "base/Ref.h"

namespace cocos2d {

// A clip of bone curves; clip files are not read yet, so it holds none.
class Animation3D : public Ref {
public:
    Animation3D() = default;
};

// An action playing an Animation3D on a 3D sprite's skeleton; with no clip
// it plays nothing yet.
class Animate3D : public ActionInterval {
public:
    Animate3D() = default;
};

}  // namespace cocos2d
