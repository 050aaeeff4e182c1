#pragma once

#include "base/Ref.h"

namespace cocos2d {

// One finger on the screen.
class Touch : public Ref {};

} // namespace cocos2d
