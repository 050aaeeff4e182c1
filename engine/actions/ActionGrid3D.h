#pragma once

#include "actions/ActionGrid.h"

namespace cocos2d {

// Grid effects that move the vertices of the grid.

class Waves3D : public Grid3DAction {};
class FlipX3D : public Grid3DAction {};
class FlipY3D : public FlipX3D {};
class Lens3D : public Grid3DAction {};
class Ripple3D : public Grid3DAction {};
class Shaky3D : public Grid3DAction {};
class Liquid : public Grid3DAction {};
class Waves : public Grid3DAction {};
class Twirl : public Grid3DAction {};

} // namespace cocos2d
