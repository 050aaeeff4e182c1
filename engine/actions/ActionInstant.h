#pragma once

#include "actions/Action.h"

namespace cocos2d {

// Actions that happen at once.

class ActionInstant : public FiniteTimeAction {};
class Show : public ActionInstant {};
class Hide : public ActionInstant {};
class ToggleVisibility : public ActionInstant {};
class RemoveSelf : public ActionInstant {};
class FlipX : public ActionInstant {};
class FlipY : public ActionInstant {};
class Place : public ActionInstant {};
class CallFunc : public ActionInstant {};
class CallFuncN : public CallFunc {};

} // namespace cocos2d
