#pragma once

#include "base/Ref.h"

namespace cocos2d {

// The off-screen grids that grid actions distort.

class GridBase : public Ref {};
class Grid3D : public GridBase {};
class TiledGrid3D : public GridBase {};

} // namespace cocos2d
