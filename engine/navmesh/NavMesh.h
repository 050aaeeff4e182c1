#pragma once

#include "base/Ref.h"

namespace cocos2d {

// A navigation mesh a scene's agents move on. A placeholder until navigation
// is built: nothing makes one yet.
class NavMesh : public Ref {};

}  // namespace cocos2d
