#pragma once

#include "actions/ActionGrid.h"

namespace cocos2d {

// Grid effects that move whole tiles.

class ShakyTiles3D : public TiledGrid3DAction {};
class ShatteredTiles3D : public TiledGrid3DAction {};
class ShuffleTiles : public TiledGrid3DAction {};
class FadeOutTRTiles : public TiledGrid3DAction {};
class FadeOutBLTiles : public FadeOutTRTiles {};
class FadeOutUpTiles : public FadeOutTRTiles {};
class FadeOutDownTiles : public FadeOutUpTiles {};
class TurnOffTiles : public TiledGrid3DAction {};
class WavesTiles3D : public TiledGrid3DAction {};
class JumpTiles3D : public TiledGrid3DAction {};
class SplitRows : public TiledGrid3DAction {};
class SplitCols : public TiledGrid3DAction {};

} // namespace cocos2d
