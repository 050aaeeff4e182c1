#pragma once

#include "base/Ref.h"

namespace cocos2d {

// A scene's 3D physics world. A placeholder until 3D physics is built:
// nothing makes one yet, so a scene has none.
class Physics3DWorld : public Ref {};

}  // namespace cocos2d
