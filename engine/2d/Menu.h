#pragma once

#include "2d/Layer.h"

namespace cocos2d {

// A layer that lays out menu items and routes touches to them.
class Menu : public Layer {};

} // namespace cocos2d
