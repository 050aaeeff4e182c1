#pragma once

#include "base/Ref.h"

namespace cocos2d {

// The records a TMX map file is read into.

class TMXTilesetInfo : public Ref {};
class TMXLayerInfo : public Ref {};
class TMXMapInfo : public Ref {};

} // namespace cocos2d
