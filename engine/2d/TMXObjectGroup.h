#pragma once

#include "base/Ref.h"

namespace cocos2d {

// A named group of objects of a TMX map.
class TMXObjectGroup : public Ref {};

} // namespace cocos2d
