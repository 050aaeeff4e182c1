#pragma once

#include "base/Ref.h"

namespace cocos2d {

// A named piece of behaviour attached to a node.
class Component : public Ref {};

} // namespace cocos2d
