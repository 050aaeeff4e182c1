#pragma once

#include "2d/Transition.h"

namespace cocos2d {

// A transition that turns the outgoing scene like a page.
class TransitionPageTurn : public TransitionScene {};

} // namespace cocos2d
