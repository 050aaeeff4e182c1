#pragma once

#include "base/Ref.h"

namespace cocos2d {

// Runs the actions of their targets every frame.
class ActionManager : public Ref {};

} // namespace cocos2d
