#pragma once

#include "2d/Transition.h"

namespace cocos2d {

// Transitions that reveal the incoming scene through a progress timer.

class TransitionProgress : public TransitionScene {};
class TransitionProgressRadialCCW : public TransitionProgress {};
class TransitionProgressRadialCW : public TransitionProgress {};
class TransitionProgressHorizontal : public TransitionProgress {};
class TransitionProgressVertical : public TransitionProgress {};
class TransitionProgressInOut : public TransitionProgress {};
class TransitionProgressOutIn : public TransitionProgress {};

} // namespace cocos2d
