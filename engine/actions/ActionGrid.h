#pragma once

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"

namespace cocos2d {

// Actions that distort the grid a node is drawn through.

class GridAction : public ActionInterval {};
class Grid3DAction : public GridAction {};
class TiledGrid3DAction : public GridAction {};

// Switches the target's grid off.
class StopGrid : public ActionInstant {};

// Lets the next grid action reuse the current grid.
class ReuseGrid : public ActionInstant {};

} // namespace cocos2d
