#pragma once

#include "actions/ActionInterval.h"

namespace cocos2d {

// Actions that move the target's camera.

class ActionCamera : public ActionInterval {};
class OrbitCamera : public ActionCamera {};

} // namespace cocos2d
