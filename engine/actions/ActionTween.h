#pragma once

#include "actions/ActionInterval.h"

namespace cocos2d {

// An action that drives a named property of its target from one value to another.
class ActionTween : public ActionInterval {};

} // namespace cocos2d
